"""The walker's missile skill: a blue glow that leaves the caster, swerves through a random waypoint and homes on its
target, where a white flash bursts. Written as "/skill/missile.ate" with its two effects and the glow's picture;
`missile_event()` is the attack-event descriptor that a combine action fires to cast it. The village measures in world
pixels, fifty to the metre, so its copy of the skill, "/skill/village_missile.ate" (`village_missile_event()`), flies
fifty times as far, and its glow is fifty times as large.
"""

from formats.attack import AttackEffect, AttackEffectDesc, AttackEvent, FlightHit, FlightHitTransform, Missile
from formats.binary import png, write
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D
from formats.asset import LIGHT, PLANE_2D
from formats.light import POINT, light
from formats.material import TextureLayer

SKILL_PATH = "/skill/missile.ate"
VILLAGE_SKILL_PATH = "/skill/village_missile.ate"
VILLAGE_SCALE = 50  # world pixels to the metre
FLIGHT_PATH = "/effect/3d/missile.amd"
HIT_PATH = "/effect/3d/missile_hit.amd"
GLOW_PATH = "/effect/3d/missile_glow.png"
GLOW_SIZE = 32
CORE = (60, 140, 255)  # the glow's opaque middle: nothing else in the art has this colour
GLOW_METRES = 0.6


def _glow_picture(x, y):
    """An opaque disc of the core colour over the middle half, fading out to the edge."""
    half = (GLOW_SIZE - 1) / 2
    reach = ((x - half) ** 2 + (y - half) ** 2) ** 0.5 / half
    alpha = 1.0 if reach <= 0.5 else max(0.0, 1 - (reach - 0.5) / 0.5)
    return (*CORE, int(255 * alpha))


def glow(color, range_, seconds):
    return Group([Element(LIGHT, end=seconds, tail=light(POINT, color=color, range_=range_))])


def flight_glow(seconds):
    """The missile as it flies: its light, and a glowing disc that faces the viewer."""
    disc = Element(PLANE_2D, end=seconds, common=Common(blend_mode=0, layers=[TextureLayer(GLOW_PATH)]),
                   tail=Plane2D(width=GLOW_METRES, height=GLOW_METRES).encode())
    return Group([disc, *glow((0.35, 0.7, 1.0, 1.0), 3.0, seconds).elements])


def skill(scale=1.0):
    """Speeds and the swerve in metres, times `scale`."""
    strategy = Missile(init_velocity=6.0 * scale, acceleration=12.0 * scale, random_flight_distance=2.5 * scale)
    flight = FlightHit(FLIGHT_PATH, flight_max_life=3.0, flight_last=0.1, flight_fade_out=0.2, strategy=strategy,
                       hit_effect_file=HIT_PATH, hit_max_life=0.6, hit_action="missile_hit")
    return AttackEffect(flight, emit_delay=0.1)


def missile_event(path=SKILL_PATH, scale=1.0):
    """From the caster's hand (its "hand" socket) to a little above the target's middle."""
    offsets = FlightHitTransform(emit_scale=(scale, scale, scale), hit_trans=(0.0, 1.0 * scale, 0.0))
    return AttackEvent(AttackEffectDesc(path, offsets, emit_host_socket_name="hand",
                                        update_emit_position=True)).encode()


def village_missile_event():
    return missile_event(VILLAGE_SKILL_PATH, VILLAGE_SCALE)


def write_all(root):
    write(root, GLOW_PATH, png(GLOW_SIZE, GLOW_SIZE, _glow_picture))
    write(root, FLIGHT_PATH, flight_glow(5.0).encode())
    write(root, HIT_PATH, glow((1.0, 1.0, 1.0, 1.0), 5.0, 0.6).encode())
    write(root, SKILL_PATH, skill().encode())
    write(root, VILLAGE_SKILL_PATH, skill(VILLAGE_SCALE).encode())
