"""Writes the bodies of character assets, as docs/formats/sprite-models.md describes them: sprite models (asset type
64) with their combine actions, skin meshes (67) and model groups (69). Wrap a body in an asset file with
`formats.asset.Asset(SPRITE_MODEL, body=model.encode()).encode()`.

A combine action is a list of steps, each a skeleton action played `repeat` times (ENDLESS: never ending by itself);
objects hang on sockets from their start time, on the clock of the list that holds them, and id lists are handed to
the game at their times. Every value is little-endian; file names and paths are counted UTF-16 text, the other
names a byte count and the bytes.
"""

from dataclasses import dataclass, field

from .asset import IDENTITY, text
from .binary import byte_string, counted, f32, i32, u32

ENDLESS = 0xFFFFFFFF


def timed_ids(entries):
    """Seconds to id lists: a count, then each time (ascending) with its ids."""
    return counted(sorted(entries.items()), lambda item: f32(item[0]) + counted(item[1], u32))


def attack_events(entries):
    """Seconds to attack-event descriptors; given here as bytes already encoded, a list per time."""
    return counted(sorted(entries.items()), lambda item: f32(item[0]) + u32(len(item[1])) + b"".join(item[1]))


@dataclass
class HangingObject:
    file: str = ""
    host_socket: str = ""
    client_socket: str = ""
    start: float = 0.0
    translation: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = (0.0, 0.0, 0.0)  # pitch, yaw, roll
    scale: tuple = (1.0, 1.0, 1.0)
    action: str = ""
    play_action: int = 0
    repeat: int = 1  # -1: endless
    play_speed: float = 1.0
    fade_out: float = 0.0
    name: str = ""
    color_mask: tuple = (1.0, 1.0, 1.0, 1.0)
    is_sound: int = 0
    min_distance: float = 1.0
    max_distance: float = 0.0
    reserved: float = 0.0  # stored, not interpreted

    def encode(self):
        return (text(self.name) + byte_string(self.host_socket) + byte_string(self.client_socket) +
                f32(*self.translation) + f32(*self.rotation) + byte_string(self.action) +
                i32(self.play_action, self.repeat) + f32(self.play_speed) + text(self.file) +
                f32(*self.scale) + f32(*self.color_mask) + f32(self.fade_out) + i32(self.is_sound) +
                f32(self.min_distance, self.max_distance) + f32(self.start, self.reserved) + i32(1))


@dataclass
class Step:
    action: str
    repeat: int = 1
    step_objects: list = field(default_factory=list)
    cycle_objects: list = field(default_factory=list)
    ids: dict = field(default_factory=dict)
    attack_events: dict = field(default_factory=dict)

    def encode(self):
        return (u32(self.repeat) + byte_string(self.action) + counted(self.step_objects, HangingObject.encode) +
                counted(self.cycle_objects, HangingObject.encode) + timed_ids(self.ids) +
                attack_events(self.attack_events))


@dataclass
class CombineAction:
    name: str
    steps: list = field(default_factory=list)
    objects: list = field(default_factory=list)
    ids: dict = field(default_factory=dict)
    attack_events: dict = field(default_factory=dict)

    def encode(self):
        return (byte_string(self.name) + counted(self.steps, Step.encode) +
                counted(self.objects, HangingObject.encode) + timed_ids(self.ids) + attack_events(self.attack_events))

    def length(self, action_lengths):
        """The action's total seconds, given each skeleton action's length; None when a step never ends."""
        total = 0.0
        for step in self.steps:
            if step.repeat == ENDLESS:
                return None
            total += action_lengths[step.action] * step.repeat
        return total


@dataclass
class FixedObject:
    """A model fixed on a socket of the character when it is made."""
    file: str
    host_socket: str = ""
    client_socket: str = ""
    name: str = ""
    position: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = (0.0, 0.0, 0.0)
    action: str = ""
    speed: float = 1.0
    animate: int = 0

    def encode(self):
        return (text(self.file) + byte_string(self.host_socket) + byte_string(self.client_socket) +
                byte_string(self.name) + f32(*self.position) + f32(*self.rotation) + byte_string(self.action) +
                f32(self.speed) + i32(self.animate))


@dataclass
class SpriteModel:
    skeleton: str
    mesh_dir: str = ""
    actions: list = field(default_factory=list)
    fixed_objects: list = field(default_factory=list)
    bone_channels: dict = field(default_factory=dict)  # id: (name, [bone ids])
    cast_shadow: int = 0
    receive_shadow: int = 0
    extra_skins: list = field(default_factory=list)

    def encode(self):
        channels = sorted(self.bone_channels.items())
        return (text(self.mesh_dir) + text(self.skeleton) +
                counted(sorted(self.actions, key=lambda a: a.name.encode()), lambda a: byte_string(a.name) + a.encode()) +
                counted(self.fixed_objects, FixedObject.encode) +
                counted(channels, lambda c: i32(c[0]) + byte_string(c[1][0]) + counted(c[1][1], i32)) +
                i32(self.cast_shadow, self.receive_shadow) + counted(self.extra_skins, text))


def skin_mesh(mesh_dir):
    """The body of a skin-mesh asset: the folder of its model."""
    return text(mesh_dir)


@dataclass
class GroupMember:
    file: str
    transform: tuple = IDENTITY
    loop: int = 1
    action: str = ""

    def encode(self):
        return text(self.file) + f32(*self.transform) + i32(self.loop) + byte_string(self.action)


def model_group(members):
    """The body of a model group: its members in order."""
    return counted(members, GroupMember.encode)


def effect_sprite(sprite_file, action="", blend_mode=0):
    """The own bytes of an effect-sprite element (asset type 15), which follow the element base: the sprite model's
    file, the action it plays and the blend mode it is drawn with."""
    return text(sprite_file) + byte_string(action) + u32(blend_mode)
