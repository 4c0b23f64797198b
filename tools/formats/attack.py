"""Writes attack-effect files ("MM.ATE", version 1.19) and the attack-event descriptors that sequence combine actions
keep, as docs/formats/attack-effects.md describes them.

    flight = FlightHit(flight_effect_file="/effect/bolt.amd", strategy=Straight(init_velocity=8.0))
    write(root, "/skill/bolt.ate", AttackEffect(flight, emit_effect_count=3).encode())
    event = AttackEvent(AttackEffectDesc("/skill/bolt.ate", target_host_socket_name="chest")).encode()

File names are strings of UTF-16 units, socket names and hit actions byte strings; every number is four bytes
little-endian, flags are 0 or 1 in four bytes.
"""

from dataclasses import dataclass, field, fields
import math

from .asset import ATTACK_EFFECT_SIGNATURE, flag, header, text, vector3
from .binary import byte_string, f32, i32, u32

STRAIGHT, LINK, METEOR, PROJECTILE, HELIX, MISSILE = range(1, 7)
ANGLE_SPREAD = 2


class _Strategy:
    """A flight kind's record: its numbers as floats in declaration order, then its own reserved word."""

    def fields(self):
        values = [getattr(self, f.name) for f in fields(self) if f.name != "reserved"]
        return (f32(*values) if values else b"") + i32(self.reserved)


@dataclass
class Straight(_Strategy):
    init_velocity: float = 1.0
    acceleration: float = 1.0
    reserved: int = 0
    type = STRAIGHT


@dataclass
class Link(_Strategy):
    reserved: int = 0
    type = LINK


@dataclass
class Meteor(_Strategy):
    init_velocity: float = 100.0
    acceleration: float = 10.0
    emit_height: float = 40.0
    reserved: int = 0
    type = METEOR


@dataclass
class Projectile(_Strategy):
    init_velocity: float = 1.0
    acceleration: float = 1.0
    projectile_height: float = 5.0
    projectile_offset_angle: float = 0.0
    reserved: int = 0
    type = PROJECTILE


@dataclass
class Helix(_Strategy):
    init_velocity: float = 1.0
    acceleration: float = 1.0
    helix_speed: float = math.pi
    helix_max_radius: float = 3.0
    start_fraction: float = 0.4
    end_fraction: float = 0.6
    reserved: int = 0
    type = HELIX


@dataclass
class Missile(_Strategy):
    init_velocity: float = 1.0
    acceleration: float = 1.0
    random_flight_distance: float = 10.0
    reserved: int = 0
    type = MISSILE


def strategy_record(strategy, base_reserved=0):
    """The type, the kind's fields ending in its own reserved word, then the base's reserved word."""
    return u32(strategy.type) + strategy.fields() + i32(base_reserved)


@dataclass
class FlightHit:
    """The flight-and-hit record. A file always carries a strategy, so this one starts with a straight flight."""
    flight_effect_file: str = ""
    from_target_to_emit_point: bool = False
    hit_effect_on_emit_point: bool = False
    emit_point_random_radius: float = 0.0
    flight_delay: float = 0.0
    flight_prepare: float = 0.0
    flight_max_life: float = 5.0
    flight_last: float = 0.0
    flight_fade_out: float = 0.0
    strategy: object = field(default_factory=Straight)
    hit_effect_file: str = ""
    hit_delay: float = 0.0
    hit_max_life: float = 2.0
    hit_action: str = ""
    extended: bool = True  # False ends the record at the extension word: face-fly-dir stays true
    hit_face_fly_dir: bool = True
    reserved: int = 0

    def encode(self):
        data = (text(self.flight_effect_file) + flag(self.from_target_to_emit_point)
                + flag(self.hit_effect_on_emit_point)
                + f32(self.emit_point_random_radius, self.flight_delay, self.flight_prepare, self.flight_max_life,
                      self.flight_last, self.flight_fade_out)
                + strategy_record(self.strategy) + text(self.hit_effect_file) + f32(self.hit_delay, self.hit_max_life)
                + byte_string(self.hit_action))
        if not self.extended:
            return data + i32(0)
        return data + i32(1) + flag(self.hit_face_fly_dir) + i32(self.reserved)


@dataclass
class AttackEffect:
    flight_hit: FlightHit = field(default_factory=FlightHit)
    emit_delay: float = 0.0
    emit_effect_count: int = 1
    emit_effect_interval: float = 0.5
    reserved: int = 0

    def encode(self):
        return (header(ATTACK_EFFECT_SIGNATURE) + self.flight_hit.encode() + f32(self.emit_delay)
                + u32(self.emit_effect_count) + f32(self.emit_effect_interval) + i32(self.reserved))


@dataclass
class FlightHitTransform:
    emit_trans: tuple = (0.0, 0.0, 0.0)
    emit_scale: tuple = (1.0, 1.0, 1.0)
    hit_trans: tuple = (0.0, 0.0, 0.0)
    hit_rotate: tuple = (0.0, 0.0, 0.0)  # x pitch, y yaw, z roll
    hit_scale: tuple = (1.0, 1.0, 1.0)
    reserved: int = 0

    def encode(self):
        return (vector3(*self.emit_trans) + vector3(*self.emit_scale) + vector3(*self.hit_trans)
                + vector3(*self.hit_rotate) + vector3(*self.hit_scale) + i32(self.reserved))


@dataclass
class AttackEffectDesc:
    attack_effect_file: str = ""
    transform: FlightHitTransform = field(default_factory=FlightHitTransform)
    emit_host_socket_name: str = ""
    target_host_socket_name: str = ""
    update_emit_position: bool = False
    update_target_position: bool = False
    extended: bool = True
    model_origin_as_default_target_position: bool = False
    reserved: int = 0

    def encode(self):
        data = (text(self.attack_effect_file) + self.transform.encode() + byte_string(self.emit_host_socket_name)
                + byte_string(self.target_host_socket_name) + flag(self.update_emit_position)
                + flag(self.update_target_position))
        if not self.extended:
            return data + i32(0)
        return data + i32(1) + flag(self.model_origin_as_default_target_position) + i32(self.reserved)


@dataclass
class AccompaniedEffect:
    file: str = ""
    delay: float = 0.0
    max_life: float = 2.0
    reserved: int = 0
    trans: tuple = (0.0, 0.0, 0.0)
    rotate: tuple = (0.0, 0.0, 0.0)  # x pitch, y yaw, z roll
    scale: tuple = (1.0, 1.0, 1.0)
    transform_reserved: int = 0
    desc_reserved: int = 0

    def encode(self):
        return (text(self.file) + f32(self.delay, self.max_life) + i32(self.reserved) + vector3(*self.trans)
                + vector3(*self.rotate) + vector3(*self.scale) + i32(self.transform_reserved) + i32(self.desc_reserved))


@dataclass
class VirtualTargets:
    type: int = 1
    x_radius: float = 0.0
    y_radius: float = 0.0
    x_random: bool = True
    y_random: bool = True
    emit_group_count: int = 1
    emit_group_interval: float = 1.0
    emit_count_in_group: int = 1
    extended: bool = True  # False: z radius stays 0 and z random true
    z_radius: float = 0.0
    z_random: bool = True
    reserved: int = 0

    def encode(self):
        data = (i32(self.type) + f32(self.x_radius, self.y_radius) + flag(self.x_random) + flag(self.y_random)
                + i32(self.emit_group_count) + f32(self.emit_group_interval) + i32(self.emit_count_in_group))
        if not self.extended:
            return data + i32(0)
        return data + i32(1) + f32(self.z_radius) + flag(self.z_random) + i32(self.reserved)


@dataclass
class AttackEvent:
    """One attack-event descriptor, as sequence combine actions store them in a vector per time."""
    attack_effect: AttackEffectDesc = field(default_factory=AttackEffectDesc)
    emit_point_effect: AccompaniedEffect = field(default_factory=AccompaniedEffect)
    virtual_targets_point_effect: AccompaniedEffect = field(default_factory=AccompaniedEffect)
    virtual_targets: VirtualTargets = field(default_factory=VirtualTargets)
    reserved: int = 0

    def encode(self):
        return (self.attack_effect.encode() + self.emit_point_effect.encode()
                + self.virtual_targets_point_effect.encode() + self.virtual_targets.encode() + i32(self.reserved))
