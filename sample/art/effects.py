"""Animations, particle systems, and the spell that is composed of both."""

import math

from clay import FORESHORTENING, SHADOW
from formats import particles
from formats.animation import Pack, clip, composite, strip
from formats.binary import write
from paint import Canvas, Shape, circle, ellipse, radial, rgb, stroke

WHITE, CLEAR_WHITE = rgb("ffffff"), rgb("ffffff", 0)
MAGIC, GOLD = rgb("57c8ff"), rgb("ffe08a")


def _animation(root, name, size, count, time, paint):
    """`paint(canvas, phase)` paints each frame, with the phase from 0 towards 1. The anchor is the middle."""
    width, height = size
    sheet = Canvas(width * count, height, CLEAR_WHITE)
    for frame in range(count):
        canvas = Canvas(width, height, CLEAR_WHITE)
        paint(canvas, frame / count)
        sheet.draw(canvas, frame * width, 0)
    frames = strip(".png", count, (-width // 2, -height // 2, width // 2, height // 2))
    write(root, f"/effect/ani/{name}.png", sheet.png())
    write(root, f"/effect/ani/{name}.vum", Pack([frames], time=time).encode())


def _ring(canvas, radius, width):
    return ellipse(canvas.width / 2, canvas.height / 2, radius, radius * FORESHORTENING).rim(width)


def _ripple(canvas, phase):
    for age in (phase, (phase + 0.5) % 1):
        canvas.fill(_ring(canvas, 4 + 26 * age, 1.4), rgb("ffffff", 0.6 * (1 - age)))


def _marker(canvas, phase):
    radius = 23 + 3 * math.sin(math.tau * phase)
    canvas.fill(_ring(canvas, radius + 2, 7), rgb("a3601c", 0.55), blur=3).fill(_ring(canvas, radius, 3), GOLD)
    canvas.fill(ellipse(canvas.width / 2, canvas.height / 2, 6, 4), GOLD)


def _runes(canvas, phase):
    """Two triangles in a ring, which look the same after a sixth of a turn."""

    def at(radius, turns):
        angle = math.tau * (turns + phase / 6)
        x, y = radius * math.cos(angle), radius * math.sin(angle)
        return canvas.width / 2 + x, canvas.height / 2 + y * FORESHORTENING

    lines = [_ring(canvas, 82, 2.4), _ring(canvas, 68, 1.6)]
    lines += [stroke(1.6, at(66, n / 6), at(66, (n + 2) / 6)) for n in range(6)]
    lines += [circle(*at(74.5, n / 18), 1.9) for n in range(18)]
    canvas.fill(ellipse(canvas.width / 2, canvas.height / 2, 82, 82 * FORESHORTENING), rgb("2a7dff", 0.38), blur=10)
    canvas.fill(_ring(canvas, 85, 20), (*MAGIC[:3], 0.65), blur=6)
    for line in lines:
        canvas.fill(line, rgb("eafcff"))


def _flash(canvas, phase):
    """A missile's hit: a disc of pure magenta that swells from 10 to 32 pixels' radius; nothing else in the art has
    that colour."""
    radius = 10 + 22 * phase
    canvas.fill(circle(canvas.width / 2, canvas.height / 2, radius), rgb("ff00ff"))


def _textures():
    def blank():
        return Canvas(32, 32, CLEAR_WHITE)

    star = Shape(lambda x, y: 3 * (math.sqrt(abs(x - 16)) + math.sqrt(abs(y - 16)) - 4), (0, 0, 32, 32))
    glow = blank().fill(circle(16, 16, 16), radial(16, 16, 16, WHITE, rgb("ffffff", 0.35), CLEAR_WHITE))
    return {
        "glow": glow,
        "drop": blank().fill(circle(16, 16, 11), WHITE, blur=9),
        "star": blank().draw(glow, 0, 0).fill(star, WHITE),
        "petal": blank().fill(ellipse(16, 16, 13, 7), WHITE, blur=3),
    }


def _system(texture, rate, life, speed, size, colours, alphas, **keys):
    """`life` and `speed` are ranges; `size` and `colours` run from birth to death, as do the three `alphas`."""
    keys = {"fEmissionDirection": 90, "nDestBlendMode": particles.BLEND} | keys
    return particles.definition(
        [texture + ".png"], nEmissionRate=rate, nSysMaxParticles=math.ceil(rate * life[1]),
        fParticleLifeMin=life[0], fParticleLifeMax=life[1], fSpeedMin=speed[0], fSpeedMax=speed[1],
        fParSizeStrtX=size[0], fParSizeStrtY=size[0], fParSizeEndX=size[1], fParSizeEndY=size[1],
        nParAlphaStrt=alphas[0], nParAlphaMid=alphas[1], nParAlphaEnd=alphas[2], **particles.colors(*colours), **keys,
    )


def _area(width, height):
    box = {"nRctLeft": -width // 2, "nRctTop": -height // 2, "nRctRight": width // 2, "nRctBottom": height // 2}
    return {"nPosType": particles.RECTANGLE, "bParFillMode": 1, **box}


SYSTEMS = {
    "fountain": _system("drop", 300, (1.05, 1.3), (130, 175), (0.14, 0.24), ((255, 255, 255), (150, 220, 255)),
                        (240, 220, 60), fEmissionSpread=50, fGravity=33),
    "smoke": _system("glow", 5, (3, 4), (18, 26), (0.7, 2.4), ((255, 250, 245),), (170, 120, 0),
                     fEmissionDirection=72, fEmissionSpread=20),
    "sparks": _system("star", 60, (0.6, 1.1), (60, 140), (0.7, 0.2), ((255, 255, 255), (255, 236, 150)), (255, 255, 0),
                      nPosType=particles.ELLIPSE, nSysPosRadiusX=70, nSysPosRadiusY=46),
    "petals": _system("petal", 3, (3, 5), (18, 32), (0.3, 0.3), ((255, 205, 222),), (255, 255, 0),
                      fEmissionDirection=-50, fEmissionSpread=40, nParticleRandAngle=1, fParSpinEnd=400,
                      **_area(130, 70)),
    "fireflies": _system("glow", 12, (3, 6), (4, 18), (0.45, 0.3), ((255, 226, 130),), (0, 255, 0),
                         fEmissionSpread=200, **_area(1280, 320)),
}


def _spell():
    """The ring lies on layer 0, behind the caster."""
    ring = clip("ani/runes", layer=0, scale=[(0, 0.2, 0.2), (4, 1, 1), (24, 1, 1), (30, 1.25, 1.25)],
                alpha=[(0, 0), (3, 1), (23, 1), (30, 0)])
    sparks = clip("particle/psl/sparks", layer=1, start_frame=2)
    return composite([ring, sparks], total_frames=30, fps=20, divide_layer=1)


def write_all(root):
    _animation(root, "ripple", (64, 44), 16, 2600, _ripple)
    _animation(root, "marker", (64, 48), 8, 700, _marker)
    _animation(root, "runes", (184, 128), 8, 500, _runes)
    _animation(root, "flash", (72, 72), 8, 1000, _flash)
    for name, canvas in _textures().items():
        write(root, f"{particles.TEXTURES}{name}.png", canvas.png())
    for name, definition in SYSTEMS.items():
        write(root, f"{particles.DEFINITIONS}{name}.psl", definition)
    write(root, "/effect/geffect/spell.efct.xml", _spell())
    write(root, "/image/shadow.png", Canvas(64, 64).fill(circle(32, 32, 24), SHADOW, blur=16).png())
