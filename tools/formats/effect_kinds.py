"""Writes the own fields of the geometric effect elements and the animation data that only effects play, as
docs/formats/effect-kinds.md describes them. Each element class gives the bytes that follow its element base and
material fields (formats.effect):

    ring = Element(RING, common=Common(), tail=Ring(segments=24, outer=3.0).encode())

Curve, ring and motion-blur animation data are `Record`s of formats.asset (type code, then body). Every value is
little-endian and four bytes wide.
"""

from dataclasses import dataclass, field

from .asset import (ANIM_CURVE_TRANSLATION, CURVE_TRANSLATION, CURVE_XYZ_ROTATION, CURVE_XYZ_TRANSLATION, IDENTITY,
                    MOTION_BLUR_ANIMATION, RING_ANIMATION, Record, text)
from .binary import f32, i32, u32

# Interpolation kinds of a curve key; curve kinds of a ribbon path.
LINEAR, CATMULL_ROM = 1, 2
LERP_CURVE, CATMULL_ROM_CURVE = 0, 2


def key_track(keys):
    """A count, then each time and float value, in ascending time: {time: value}."""
    return u32(len(keys)) + b"".join(f32(time, value) for time, value in sorted(keys.items()))


@dataclass
class Plane2D:
    width: float = 1.0
    height: float = 1.0
    pivot: tuple = (0.5, 0.5)

    def encode(self):
        return f32(self.height, self.width, *self.pivot)


@dataclass
class Plane3D:
    decal: int = 0
    axis_billboard: int = 0
    width: float = 1.0
    height: float = 1.0
    axis: tuple = (0.0, 1.0, 0.0)
    scale: float = 1.0
    offset: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = IDENTITY
    pivot: tuple = (0.5, 0.5)

    def encode(self):
        return (u32(self.decal, self.axis_billboard) + f32(self.width, self.height, *self.axis, self.scale,
                                                           *self.offset, *self.rotation, *self.pivot))


@dataclass
class MeshGrid:
    """Draws the first sub-mesh of a mesh file."""
    mesh_file: str = ""

    def encode(self):
        return text(self.mesh_file)


@dataclass
class EmbeddedGrid:
    """Carries its own triangles: a formats.mesh Indices block, then a Vertices block."""
    indices: object = None
    vertices: object = None

    def encode(self):
        return self.indices.encode() + self.vertices.encode()


@dataclass
class Ribbon:
    curve_kind: int = CATMULL_ROM_CURVE
    points: list = field(default_factory=list)
    segments: int = 2
    tail_time: float = 1.0
    face_camera: int = 0
    progressive: int = 1
    width: tuple = (1.0, 1.0, 1.0)  # start, end, middle, as stored
    direction: tuple = (0.0, 0.0, 1.0)
    alpha: tuple = (1.0, 1.0, 1.0)  # start, middle, end
    alpha_by_index: int = 0
    reveal_time: float = 0.1
    jitter: float = 0.0
    jitter_interval: float = 1.0
    spare: float = 1.0

    def encode(self):
        curve = i32(self.curve_kind) + u32(len(self.points)) + b"".join(f32(*p) for p in self.points)
        return (curve + i32(self.segments) + f32(self.tail_time) + i32(self.face_camera, self.progressive) +
                f32(*self.width, *self.direction, *self.alpha) + i32(self.alpha_by_index) +
                f32(self.reveal_time, self.jitter, self.jitter_interval, self.spare))


@dataclass
class Trail:
    length: float = 1.0
    start: tuple = (-0.1, 0.0, 0.0)
    end: tuple = (0.1, 0.0, 0.0)
    segments: int = 16
    flag: int = 0
    alpha_fade: int = 1

    def encode(self):
        return f32(self.length, *self.start, *self.end) + i32(self.segments, self.flag, self.alpha_fade)


@dataclass
class Ring:
    segments: int = 36
    outer: float = 2.0
    inner: float = 1.0
    height: float = 1.0

    def encode(self):
        return u32(self.segments) + f32(self.outer, self.inner, self.height)


@dataclass
class Paraboloid:
    rings: int = 10
    slices: int = 36
    focus: float = 1.0
    depth: float = 5.0

    def encode(self):
        return i32(self.rings, self.slices) + f32(self.focus, self.depth)


@dataclass
class ScreenPlane:
    width: float = 1.0
    height: float = 1.0
    pivot: tuple = (0.5, 0.5)
    adapt_width: int = 0
    adapt_height: int = 0

    def encode(self):
        return f32(self.height, self.width, *self.pivot) + i32(self.adapt_width, self.adapt_height, 0)


@dataclass
class MotionBlur:
    factor: float = 0.0
    affect_range: float = 5.0

    def encode(self):
        return f32(self.factor, self.affect_range)


@dataclass
class CameraShake:
    amplitude: dict = field(default_factory=dict)  # {time: amplitude}
    random_direction: int = 0
    min_range: float = 10.0
    max_range: float = 20.0

    def encode(self):
        return i32(self.random_direction) + key_track(self.amplitude) + f32(self.min_range, self.max_range)


def multi_curve(keys, start=None, end=None):
    """Start and end time, then each key as kind, time and value; `keys` lists (time, kind, value) in time order.
    The bounds default to the first and last key times."""
    times = [time for time, _, _ in keys] or [0.0]
    start = times[0] if start is None else start
    end = times[-1] if end is None else end
    return f32(start, end) + u32(len(keys)) + b"".join(u32(kind) + f32(time, *value) for time, kind, value in keys)


def curve_translation(keys, start=None, end=None):
    return Record(CURVE_TRANSLATION, multi_curve(keys, start, end))


def curve_xyz(code, x, y, z):
    """Three axis curves of two-component values; each axis takes the second component."""
    return Record(code, multi_curve(x) + multi_curve(y) + multi_curve(z))


def curve_xyz_translation(x, y, z):
    return curve_xyz(CURVE_XYZ_TRANSLATION, x, y, z)


def curve_xyz_rotation(x, y, z):
    return curve_xyz(CURVE_XYZ_ROTATION, x, y, z)


def anim_curve_translation(keys):
    """Catmull-Rom keys: (time, (x, y, z)) in stored order."""
    return Record(ANIM_CURVE_TRANSLATION, u32(len(keys)) + b"".join(f32(time, *value) for time, value in keys))


def ring_animation(keys):
    """{time: (inner radius, outer radius, height)}."""
    return Record(RING_ANIMATION, u32(len(keys)) + b"".join(f32(t, *v) for t, v in sorted(keys.items())))


def motion_blur_animation(keys):
    """{time: factor}."""
    return Record(MOTION_BLUR_ANIMATION, key_track(keys))
