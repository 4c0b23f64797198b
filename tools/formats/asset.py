"""Writes and reads the binary files of the 3D engine: the header that opens each of them and asset files ("MM.AMD"),
as docs/formats/assets.md describes them.

    write(root, "/model/tree.amd", Asset(SPRITE_MODEL, translation=(0, 1, 0), body=...).encode())

Bodies of the asset kinds and of animation data are given as bytes; the modules that define a kind add its encoder
beside the others. Every value is little-endian.
"""

import struct
from dataclasses import dataclass, field

from .binary import byte_string, f32, i32, u32

MAJOR, MINOR = 1, 19

ASSET_SIGNATURE = "MM.AMD"
MESH_SIGNATURE = "MM.MDL"
SKELETON_SIGNATURE = "MM.SKEL"
COLLISION_SIGNATURE = "MM.COL"
MATERIAL_SIGNATURE = "MM.MAT"
ATTACK_EFFECT_SIGNATURE = "MM.ATE"

# Asset type codes.
GROUP, PARTICLE, RIBBON, TRAIL, PLANE_2D = 0, 1, 2, 4, 5
PLANE_3D, PARABOLOID, RING, SUB_EFFECT, LIGHT, GRID_3D, GRID_MESH, EFFECT_AUDIO, EFFECT_SPRITE = range(7, 16)
SPRITE_MODEL, ANIMATION_MESH, SKIN_MESH, AUDIO, MODEL_GROUP, MOTION_BLUR, CAMERA_SHAKE, SCREEN_PLANE = (
    64, 66, 67, 68, 69, 70, 71, 72)
ASSET_TYPES = {GROUP, PARTICLE, RIBBON, TRAIL, PLANE_2D, *range(7, 16), 64, *range(66, 73)}

# Animation-data type codes that a record may carry.
MODEL_TSR, LOCAL_TSR, SKELETON_ANIMATION = 0, 1, 2
UV_ROW_COLUMN, BLEND_COLOR_KEY_FRAME = 0x1006, 0x1007
TRANSLATION, SELF_ROTATION, REVOLUTION, CENTRIFUGAL_MOTION, ROTATION_AXIS, SCALE = range(0x1009, 0x100F)
CURVE_TRANSLATION, CURVE_XYZ_TRANSLATION, CURVE_XYZ_ROTATION, NOISE, LIGHT_ON_OFF, RING_ANIMATION = range(0x100F, 0x1015)
NOISE_SCALE, NOISE_COLOR, MOVEMENT_TSR, ANIM_CURVE_TRANSLATION, UV_SPEED = range(0x1016, 0x101B)
TEXTURE_LAYER_ALPHA_CLIP_REF, SCALE_3D = 0x1020, 0x1021
TEXTURE_LAYER_ALPHA_CLIP_REF_MIN_MAX, MOTION_BLUR_ANIMATION = 0x1023, 0x1024
RECORD_CODES = {0, 1, 2, 0x1006, 0x1007, *range(0x1009, 0x1015), *range(0x1016, 0x101B), 0x1020, 0x1021, 0x1023,
                0x1024}

IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


@dataclass
class HostSocket:
    """A socket that others hang on: its name, its matrix and the bone it follows. Mesh and skeleton files write it
    alike: its key (the name again), then the name, matrix and bone name."""
    name: str
    matrix: tuple = IDENTITY
    bone: str = ""

    def encode(self):
        return byte_string(self.name) + byte_string(self.name) + f32(*self.matrix) + byte_string(self.bone)

    @staticmethod
    def read(r):
        r.byte_string()
        return HostSocket(r.byte_string(), r.f32(16), r.byte_string())


@dataclass
class ClientSocket:
    """A socket by which a model hangs on another: its key (the name again), then the name and matrix."""
    name: str
    matrix: tuple = IDENTITY

    def encode(self):
        return byte_string(self.name) + byte_string(self.name) + f32(*self.matrix)

    @staticmethod
    def read(r):
        r.byte_string()
        return ClientSocket(r.byte_string(), r.f32(16))


def header(signature, version=(MAJOR, MINOR)):
    """The opening of every file: the signature as a byte string, then the major and minor version."""
    return byte_string(signature) + i32(*version)


def text(value):
    """A count of UTF-16 code units, then the units."""
    units = value.encode("utf-16-le")
    return u32(len(units) // 2) + units


def vector3(x, y, z):
    return f32(x, y, z)


def matrix(elements=IDENTITY):
    """Sixteen floats, row by row; the translation is the fourth row."""
    assert len(elements) == 16
    return f32(*elements)


def color(r, g, b, a=1.0):
    return f32(r, g, b, a)


def flag(value):
    """A truth value in four bytes."""
    return u32(1 if value else 0)


def float_map(entries, encode_value):
    """A key-frame track: a count, then each time (float) and value in ascending time order."""
    return u32(len(entries)) + b"".join(f32(time) + encode_value(value) for time, value in sorted(entries.items()))


@dataclass
class Record:
    """An animation-data record: the type code, then the datum's own body."""
    code: int
    body: bytes = b""

    def encode(self):
        return u32(self.code) + self.body


def records(items):
    """A count, then the records."""
    return u32(len(items)) + b"".join(item.encode() for item in items)


@dataclass
class Asset:
    """An asset file. `body` is the kind's own encoding, which follows the common fields."""
    type: int
    translation: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = IDENTITY
    scale: tuple = (1.0, 1.0, 1.0)
    mesh_animations: list = field(default_factory=list)
    material_animations: list = field(default_factory=list)
    body: bytes = b""

    def encode(self, signature=ASSET_SIGNATURE, version=(MAJOR, MINOR)):
        return (header(signature, version) + u32(self.type) + vector3(*self.translation) + matrix(self.rotation) +
                vector3(*self.scale) + records(self.mesh_animations) + records(self.material_animations) + self.body)


class Reader:
    """Reads the same encodings back, failing with ValueError where the bytes run out."""

    def __init__(self, data):
        self.data = bytes(data)
        self.position = 0

    def take(self, count):
        if count > len(self.data) - self.position:
            raise ValueError(f"{count} bytes wanted at {self.position}, {len(self.data) - self.position} left")
        chunk = self.data[self.position:self.position + count]
        self.position += count
        return chunk

    def values(self, code, count=1):
        values = struct.unpack(f"<{count}{code}", self.take(4 * count))
        return values[0] if count == 1 else values

    def u32(self, count=1):
        return self.values("I", count)

    def i32(self, count=1):
        return self.values("i", count)

    def f32(self, count=1):
        return self.values("f", count)

    def byte_string(self):
        return self.take(self.u32()).decode()

    def text(self):
        return self.take(2 * self.u32()).decode("utf-16-le")

    def header(self, signature):
        found = self.byte_string()
        if found != signature:
            raise ValueError(f"signature {found!r}, not {signature!r}")
        version = self.i32(2)
        if version != (MAJOR, MINOR):
            raise ValueError(f"version {version}")

    def records(self, read_body):
        """The records of a list; `read_body(code, reader)` answers the body of one as the bytes it took."""
        items = []
        for _ in range(self.u32()):
            code = self.u32()
            start = self.position
            read_body(code, self)
            items.append(Record(code, self.data[start:self.position]))
        return items

    def at_end(self):
        return self.position == len(self.data)


def read_asset(data, read_body, read_record_body):
    """The Asset in the bytes of an asset file. `read_body(type, reader)` and `read_record_body(code, reader)` read the
    kinds' own encodings; the Asset's body is the bytes that the first of them took."""
    reader = Reader(data)
    reader.header(ASSET_SIGNATURE)
    asset = Asset(reader.u32(), reader.f32(3), reader.f32(16), reader.f32(3))
    asset.mesh_animations = reader.records(read_record_body)
    asset.material_animations = reader.records(read_record_body)
    start = reader.position
    read_body(asset.type, reader)
    asset.body = reader.data[start:reader.position]
    if not reader.at_end():
        raise ValueError(f"{len(reader.data) - reader.position} bytes after the asset")
    return asset
