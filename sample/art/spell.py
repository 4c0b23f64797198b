"""The walker's spell in 3D: a rune ring that grows around its feet, a trail swept along its casting hand's arc, a
ribbon of lightning from the hand towards the target, sparks rising from the ring, a blue light over the ring and the
spell's sound. Written as
"/effect/3d/spell.aef" with its textures.
"""

from formats.binary import png, write
from formats.effect import Common, Element, Group
from formats.asset import EFFECT_AUDIO, LIGHT, PARTICLE, PLANE_2D, RIBBON, RING, TRAIL
from formats.effect_kinds import (CATMULL_ROM_CURVE, LINEAR, Plane2D, Ribbon, Ring, Trail, curve_translation,
                                  ring_animation)
from formats.light import POINT, light
from formats.particles3d import CYLINDER_EMITTER, SPREAD_DIRECTION, alpha, emitter, particle_element, size
from formats.material import TextureLayer
from formats.sound import effect_audio_body

SPELL_PATH = "/effect/3d/spell.aef"  # as the 2D world names its 3D effects
SOUND_PATH = "/sound/hero/spell.wav"  # sounds.py writes it
RING_TEXTURE = "/effect/3d/rune_ring.png"
GLOW_TEXTURE = "/effect/3d/glow.png"
ADDITIVE = 1  # blend mode of light that adds up
SPARK_BLEND = 4  # adds the sparks' colour, faded by their alpha
SIZE = 64


def _ring_picture(x, y):
    """Bright at the band's inner edge (v = 1), fading outwards, with notches like runes around it."""
    v = y / (SIZE - 1)
    notch = 0.55 if (x // 8) % 2 else 1.0
    alpha = int(255 * v * notch)
    return (120, 210, 255, alpha)


def _glow_picture(x, y):
    """A soft band across u, bright in the middle."""
    u = abs(x / (SIZE - 1) - 0.5) * 2
    alpha = int(255 * max(0.0, 1 - u) ** 2)
    return (255, 230, 150, alpha)


def spell():
    ring_layers = [TextureLayer(RING_TEXTURE)]
    glow_layers = [TextureLayer(GLOW_TEXTURE)]
    ring = Element(RING, end=1.5, common=Common(blend_mode=ADDITIVE, layers=ring_layers),
                   tail=Ring(segments=48, outer=1.6, inner=0.4, height=0.1).encode(),
                   mesh_animations=[ring_animation({0.0: (0.1, 0.3, 0.0), 1.0: (1.2, 1.8, 0.1)})])
    trail = Element(TRAIL, end=1.0, render_layer=5, common=Common(blend_mode=ADDITIVE, layers=glow_layers),
                    tail=Trail(length=0.4, start=(0.0, -0.12, 0.0), end=(0.0, 0.12, 0.0), segments=16).encode(),
                    mesh_animations=[curve_translation([(0.0, LINEAR, (0.6, 1.0, 0.3)), (0.5, LINEAR, (0.0, 1.7, 0.5)),
                                                        (1.0, LINEAR, (-0.6, 1.0, 0.3))])])
    ribbon = Element(RIBBON, start=0.5, end=1.5, render_layer=6,
                     common=Common(blend_mode=ADDITIVE, layers=glow_layers),
                     tail=Ribbon(curve_kind=CATMULL_ROM_CURVE, points=[(0, 0, 0), (0.2, 0.1, 1), (0, 0, 2)],
                                 segments=12, face_camera=1, progressive=1, reveal_time=0.3, tail_time=2.0,
                                 width=(0.35, 0.1, 0.25), jitter=0.15, jitter_interval=0.05).encode(),
                     translation=(0.0, 1.2, 0.3))
    glow = Element(LIGHT, end=1.5, tail=light(POINT, color=(0.35, 0.75, 1.0, 1.0), position=(0.0, 0.5, 0.0),
                                              range_=4.0), translation=(0.0, 0.5, 0.0))
    spark = Element(PLANE_2D, common=Common(blend_mode=SPARK_BLEND, layers=glow_layers),
                    tail=Plane2D(width=0.25, height=0.25).encode())
    sparks = Element(PARTICLE, end=1.5, render_layer=7, tail=particle_element(
        b"", emitter(CYLINDER_EMITTER, on_surface=1, radius=1.0, height=0.1, mode=SPREAD_DIRECTION, spread=0.4,
                     min_speed=0.8, max_speed=1.6, min_life=0.5, max_life=1.0, emission_rate=40.0, max_count=60,
                     color_a=(0.6, 0.9, 1.0, 1.0), color_b=(1.0, 1.0, 1.0, 1.0), acceleration_direction=(0, -1, 0),
                     min_acceleration=0.5, max_acceleration=1.0),
        [alpha({0.0: 1.0, 1.0: 0.0}), size({0.0: 1.0, 1.0: 0.3})], shape_record=spark.encode()))
    sound = Element(EFFECT_AUDIO, end=1.5, tail=effect_audio_body(SOUND_PATH, min_distance=2.0, max_distance=12.0))
    return Group([ring, trail, ribbon, sparks, glow, sound])


def write_all(root):
    write(root, RING_TEXTURE, png(SIZE, SIZE, _ring_picture))
    write(root, GLOW_TEXTURE, png(SIZE, SIZE, _glow_picture))
    write(root, SPELL_PATH, spell().encode())
