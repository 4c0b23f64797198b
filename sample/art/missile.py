"""The walker's missile skill: a blue glow that leaves the caster, swerves through a random waypoint and homes on its
target, where a white flash bursts. Written as "/skill/missile.ate" with its two effects; `missile_event()` is the
attack-event descriptor that a combine action fires to cast it. The village measures in world pixels, fifty to the
metre, so its copy of the skill, "/skill/village_missile.ate" (`village_missile_event()`), flies fifty times as far.
"""

from formats.attack import AttackEffect, AttackEffectDesc, AttackEvent, FlightHit, FlightHitTransform, Missile
from formats.binary import write
from formats.effect import Element, Group
from formats.asset import LIGHT
from formats.light import POINT, light

SKILL_PATH = "/skill/missile.ate"
VILLAGE_SKILL_PATH = "/skill/village_missile.ate"
VILLAGE_SCALE = 50  # world pixels to the metre
FLIGHT_PATH = "/effect/3d/missile.amd"
HIT_PATH = "/effect/3d/missile_hit.amd"


def glow(color, range_, seconds):
    return Group([Element(LIGHT, end=seconds, tail=light(POINT, color=color, range_=range_))])


def skill(scale=1.0):
    """Speeds and the swerve in metres, times `scale`."""
    strategy = Missile(init_velocity=6.0 * scale, acceleration=12.0 * scale, random_flight_distance=2.5 * scale)
    flight = FlightHit(FLIGHT_PATH, flight_max_life=3.0, flight_last=0.1, flight_fade_out=0.2, strategy=strategy,
                       hit_effect_file=HIT_PATH, hit_max_life=0.6, hit_action="missile_hit")
    return AttackEffect(flight, emit_delay=0.1)


def missile_event(path=SKILL_PATH, scale=1.0):
    """From the caster's hand (its "hand" socket) to a little above the target's middle."""
    offsets = FlightHitTransform(hit_trans=(0.0, 1.0 * scale, 0.0))
    return AttackEvent(AttackEffectDesc(path, offsets, emit_host_socket_name="hand",
                                        update_emit_position=True)).encode()


def village_missile_event():
    return missile_event(VILLAGE_SKILL_PATH, VILLAGE_SCALE)


def write_all(root):
    write(root, FLIGHT_PATH, glow((0.35, 0.7, 1.0, 1.0), 3.0, 5.0).encode())
    write(root, HIT_PATH, glow((1.0, 1.0, 1.0, 1.0), 5.0, 0.6).encode())
    write(root, SKILL_PATH, skill().encode())
    write(root, VILLAGE_SKILL_PATH, skill(VILLAGE_SCALE).encode())
