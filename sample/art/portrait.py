"""The elder's face for the portrait screen: a deformable model (docs/formats/live2d.md) whose head turns toward the
finger, whose eyes blink through its idle motion and whose mouth opens with its voice. Painted and shaped here, the
same bytes every time."""

import math

from formats.binary import png, write
from formats.live2d import Deformation, Mesh, Model, Param, Part, grid, motion, quad, to_json
from formats.sound import wav

BASE = "/live/elder/"
CANVAS = 400
ATLAS = 256
RATE = 22050

SKIN = (238, 196, 160)
HAIR = (228, 228, 236)
EYE = (52, 40, 44)
MOUTH = (150, 50, 60)

# Where each picture lies in the atlas, in pixels: left, top, width, height.
FACE_AREA = (0, 0, 160, 192)
EYE_AREA = (176, 0, 48, 32)
MOUTH_AREA = (176, 48, 64, 32)
BROW_AREA = (176, 96, 56, 16)


def _inside_ellipse(x, y, area, border=0.0):
    left, top, width, height = area
    dx = (x + 0.5 - left - width / 2) / (width / 2)
    dy = (y + 0.5 - top - height / 2) / (height / 2)
    return dx * dx + dy * dy <= 1 - border


def _coverage(x, y, area):
    """How much of the pixel an ellipse covers, with a soft edge one pixel wide."""
    left, top, width, height = area
    dx = (x + 0.5 - left - width / 2) / (width / 2)
    dy = (y + 0.5 - top - height / 2) / (height / 2)
    pixels_inside = (1 - math.hypot(dx, dy)) * min(width, height) / 2
    return max(0.0, min(1.0, pixels_inside + 0.5))


def _soft(colour, x, y, area):
    return (*colour[:3], round(255 * _coverage(x, y, area)))


def _pixel(x, y):
    left, top, width, height = FACE_AREA
    if left <= x < left + width and top <= y < top + height:
        alpha = round(255 * _coverage(x, y, FACE_AREA))
        if alpha == 0:
            return (0, 0, 0, 0)
        v = (y - top) / height
        u = (x - left) / width
        # White hair over the brow and down the sides, a beard below the mouth.
        hairline = 0.22 + 0.08 * math.cos((u - 0.5) * 6)
        if v < hairline or (v > 0.8 and abs(u - 0.5) < 0.34):
            return (*HAIR, alpha)
        shade = 1 - 0.25 * ((u - 0.5) ** 2 + (v - 0.5) ** 2)
        return (*(round(c * shade) for c in SKIN), alpha)
    if _coverage(x, y, EYE_AREA) > 0:
        highlight = _inside_ellipse(x, y, (EYE_AREA[0] + 28, EYE_AREA[1] + 6, 8, 8))
        return _soft((250, 250, 250) if highlight else EYE, x, y, EYE_AREA)
    if _coverage(x, y, MOUTH_AREA) > 0:
        inner = _inside_ellipse(x, y, MOUTH_AREA, border=0.45)
        return _soft((90, 20, 30) if inner else MOUTH, x, y, MOUTH_AREA)
    if _coverage(x, y, BROW_AREA) > 0:
        return _soft(HAIR, x, y, BROW_AREA)
    return (0, 0, 0, 0)


def _uv(area):
    left, top, width, height = area
    return left / ATLAS, top / ATLAS, (left + width) / ATLAS, (top + height) / ATLAS


def _feature(name, x, y, width, height, area, depth, extra=()):
    """A quad of the atlas that the head's turn moves by `depth` pixels at full angle."""
    vertices, triangles = quad(x, y, width, height, *_uv(area))
    count = len(vertices)
    turn_x = Deformation(0, [(-30, [(-depth, 0)] * count), (30, [(depth, 0)] * count)])
    turn_y = Deformation(1, [(-30, [(0, depth * 0.7)] * count), (30, [(0, -depth * 0.7)] * count)])
    tilt = Deformation(2, [(-30, [(-(vy - 200) * 0.3, (vx - 200) * 0.3) for vx, vy, _, _ in vertices]),
                           (30, [((vy - 200) * 0.3, -(vx - 200) * 0.3) for vx, vy, _, _ in vertices])])
    return Mesh(name, 0, 0, vertices, triangles, [turn_x, turn_y, tilt, *extra])


def _squash(param, vertices, closed_height, centre_y, open_value=1, grow=0.0):
    """Keys that close a quad toward its middle line at 0 and leave it (or open it by `grow`) at `open_value`."""
    shut, opened = [], []
    for _, vy, _, _ in vertices:
        side = 1 if vy > centre_y else -1
        half = abs(vy - centre_y)
        shut.append((0, side * (closed_height / 2 - half)))
        opened.append((0, side * grow))
    return Deformation(param, [(0, shut), (open_value, opened)])


def model():
    params = [
        Param("PARAM_ANGLE_X", -30, 30, 0),
        Param("PARAM_ANGLE_Y", -30, 30, 0),
        Param("PARAM_ANGLE_Z", -30, 30, 0),
        Param("PARAM_EYE_L_OPEN", 0, 1, 1),
        Param("PARAM_EYE_R_OPEN", 0, 1, 1),
        Param("PARAM_MOUTH_OPEN_Y", 0, 1, 0),
        Param("PARAM_BREATH", 0, 1, 0),
        Param("PARAM_BODY_ANGLE_X", -10, 10, 0),
        Param("PARAM_EYE_BALL_X", -1, 1, 0),
        Param("PARAM_EYE_BALL_Y", -1, 1, 0),
    ]
    # The head: a grid whose middle moves further than its rim, which reads as a turn.
    vertices, triangles = grid(80, 40, 240, 300, 4, 5)

    def bulge(vx, vy):
        return max(0.0, 1 - abs(vx - 200) / 120) * max(0.0, 1 - abs(vy - 190) / 150) + 0.25

    head = Mesh("head", 0, 0, [(x, y, u * 160 / ATLAS, v * 192 / ATLAS) for x, y, u, v in vertices], triangles, [
        Deformation(0, [(-30, [(-14 * bulge(x, y), 0) for x, y, _, _ in vertices]),
                        (30, [(14 * bulge(x, y), 0) for x, y, _, _ in vertices])]),
        Deformation(1, [(-30, [(0, 10 * bulge(x, y)) for x, y, _, _ in vertices]),
                        (30, [(0, -10 * bulge(x, y)) for x, y, _, _ in vertices])]),
        Deformation(2, [(-30, [(-(y - 200) * 0.3, (x - 200) * 0.3) for x, y, _, _ in vertices]),
                        (30, [((y - 200) * 0.3, -(x - 200) * 0.3) for x, y, _, _ in vertices])]),
        Deformation(6, [(0, [(0, 0)] * len(vertices)), (1, [(0, -3 * (y - 40) / 300) for x, y, _, _ in vertices])]),
    ])

    left_eye, _ = quad(140, 160, 44, 28)
    right_eye, _ = quad(216, 160, 44, 28)
    mouth, _ = quad(170, 236, 60, 22)
    meshes = [
        head,
        _feature("brow_l", 136, 136, 52, 14, BROW_AREA, 24),
        _feature("brow_r", 212, 136, 52, 14, BROW_AREA, 24),
        _feature("eye_l", 140, 160, 44, 28, EYE_AREA, 26, [_squash(3, left_eye, 3, 174)]),
        _feature("eye_r", 216, 160, 44, 28, EYE_AREA, 26, [_squash(4, right_eye, 3, 174)]),
        _feature("mouth", 170, 236, 60, 22, MOUTH_AREA, 22, [_squash(5, mouth, 4, 247, grow=12)]),
    ]
    return Model(CANVAS, CANVAS, params, [Part("PARTS_FACE")], meshes).encode()


def voice():
    """Two seconds of murmured syllables: a low hum whose loudness rises and falls five times a second."""
    out = []
    for i in range(round(2.0 * RATE)):
        t = i / RATE
        syllable = max(0.0, math.sin(math.tau * 2.5 * t)) ** 0.6
        hum = math.sin(math.tau * 140 * t) + 0.4 * math.sin(math.tau * 280 * t)
        out.append(0.5 * syllable * hum / 1.4)
    return wav(out, rate=RATE)


def write_all(root):
    write(root, BASE + "elder.dfm", model())
    write(root, BASE + "elder.png", png(ATLAS, ATLAS, _pixel))
    blink = {"PARAM_EYE_L_OPEN": [(0, 1), (2400, 1), (2480, 0), (2560, 1)],
             "PARAM_EYE_R_OPEN": [(0, 1), (2400, 1), (2480, 0), (2560, 1)]}
    write(root, BASE + "blink.json", motion(blink, duration=3000))
    write(root, BASE + "nod.json", motion({"PARAM_ANGLE_Y": [(0, 0), (300, -12), (600, 0)]}, duration=600))
    write(root, BASE + "hello.wav", voice())
    settings = {
        "model": "elder.dfm",
        "textures": ["elder.png"],
        "layout": {"width": 2, "center_x": 0, "center_y": 0},
        "motions": {
            "idle": [{"file": "blink.json", "fade_in": 0, "fade_out": 0}],
            "greet": [{"file": "nod.json", "fade_in": 100, "fade_out": 200}],
        },
    }
    write(root, BASE + "elder.model.json", to_json(settings))
