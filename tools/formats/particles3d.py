"""Writes the records of 3D particle systems inside asset files: emitters and affectors, as
docs/formats/particles3d.md describes them.

    emitter(BOX_EMITTER, emission_rate=20, on_faces=1) + affectors([alpha({0: 1, 1: 0}), gravity()])

Each record is the kind's u32 code followed by its body. Fields left out keep their defaults. Every value is
little-endian.
"""

from .asset import color, float_map, text, vector3
from .binary import f32, i32, u32

# Emitter kind codes.
POINT_EMITTER, PLANE_EMITTER, ELLIPSOID_EMITTER, BOX_EMITTER, CURVE_EMITTER, CYLINDER_EMITTER = range(6)
# Affector type codes.
CURVE, GRAVITY, ALPHA, COLOR, SIZE, UV_SERIAL, CENTRIFUGAL, ROTATE_AXIS, NOISE_SIZE, SIZE_2D = range(10)
# Direction modes of the ellipsoid, box and cylinder emitters.
RANDOM_DIRECTION, SPREAD_DIRECTION, OUTWARD_DIRECTION = range(3)
NO_LIMIT = 0xFFFFFFFF

# The fields that every emitter shares, with their defaults.
EMITTER_DEFAULTS = dict(
    emitter_space=0, spare_word=1, bounding_size=10.0, max_speed=1.0, min_speed=1.0, acceleration_direction=(0, 1, 0),
    max_acceleration=0.0, min_acceleration=0.0, max_count=1000, emission_rate=10.0, repeat=1, max_life=10.0,
    min_life=10.0, spare_float=50.0, min_angular_speed=0.0, max_angular_speed=0.0, min_angular_acceleration=0.0,
    max_angular_acceleration=0.0, min_angle=0.0, max_angle=0.0, duration=0.0, max_scale=1.0, min_scale=1.0,
    color_a=(1, 1, 1, 1), color_b=(1, 1, 1, 1))

# Each kind's own fields, with their defaults.
KIND_DEFAULTS = {
    POINT_EMITTER: dict(direction=(0, 1, 0), min_spread=0.0, max_spread=1.5707964),
    PLANE_EMITTER: dict(width=1.0, height=1.0, axis_u=(1, 0, 0), axis_v=(0, 0, 1), direction=(0, 1, 0),
                        spare_vector=(0, 0, 0), spare_plane_float=0.0),
    ELLIPSOID_EMITTER: dict(on_surface=0, radii=(1, 1, 1), spread=0.0, mode=0, direction=(0, 1, 0)),
    BOX_EMITTER: dict(on_faces=0, depth=1.0, width=1.0, height=1.0, spread=0.0, mode=0, direction=(0, 1, 0),
                      first_direction=None),
    CURVE_EMITTER: dict(points=()),
    CYLINDER_EMITTER: dict(on_surface=0, radius=1.0, height=1.0, mode=0, direction=(0, 1, 0), spread=0.0),
}


def _shared(f):
    return (u32(f["repeat"]) + f32(f["duration"], f["max_speed"], f["min_speed"])
            + vector3(*f["acceleration_direction"])
            + f32(f["max_acceleration"], f["min_acceleration"], f["min_angular_acceleration"],
                  f["max_angular_acceleration"])
            + color(*f["color_a"]) + color(*f["color_b"])
            + f32(f["max_angular_speed"], f["min_angular_speed"]) + u32(f["max_count"])
            + f32(f["emission_rate"], f["max_life"], f["min_life"], f["spare_float"]) + u32(f["spare_word"])
            + f32(f["bounding_size"]) + u32(f["emitter_space"]) + f32(f["max_angle"], f["min_angle"])
            + f32(f["max_scale"], f["min_scale"]))


def _own(kind, f):
    if kind == POINT_EMITTER:
        return vector3(*f["direction"]) + f32(f["min_spread"], f["max_spread"])
    if kind == PLANE_EMITTER:
        return (f32(f["width"], f["height"]) + vector3(*f["axis_u"]) + vector3(*f["axis_v"])
                + vector3(*f["direction"]) + vector3(*f["spare_vector"]) + f32(f["spare_plane_float"]))
    if kind == ELLIPSOID_EMITTER:
        return (u32(f["mode"]) + f32(*f["radii"], f["spread"]) + vector3(*f["direction"]) + u32(f["on_surface"]))
    if kind == BOX_EMITTER:
        # The direction is stored twice; readers keep the second.
        first = f["first_direction"] if f["first_direction"] is not None else f["direction"]
        return (u32(f["mode"]) + f32(f["depth"], f["width"], f["height"]) + vector3(*first) + u32(f["on_faces"])
                + f32(f["spread"]) + vector3(*f["direction"]))
    if kind == CURVE_EMITTER:
        return u32(len(f["points"])) + b"".join(vector3(*point) for point in f["points"])
    if kind == CYLINDER_EMITTER:
        return (u32(f["mode"]) + f32(f["height"], f["radius"]) + u32(f["on_surface"]) + f32(f["spread"])
                + vector3(*f["direction"]))
    raise ValueError(f"no emitter kind {kind}")


def emitter_fields(kind, **fields):
    """Every field of an emitter of that kind: the defaults, overridden by `fields`."""
    merged = EMITTER_DEFAULTS | KIND_DEFAULTS[kind]
    unknown = set(fields) - set(merged)
    if unknown:
        raise TypeError(f"unknown emitter fields {sorted(unknown)}")
    return merged | fields


def emitter(kind, **fields):
    """An emitter record: the kind code, the shared fields, then the kind's."""
    f = emitter_fields(kind, **fields)
    return u32(kind) + _shared(f) + _own(kind, f)


def _track(keys, encode):
    return float_map(dict(keys), encode)


def _float(value):
    return f32(value)


def _vector(value):
    return vector3(*value)


def _color(value):
    return color(*value)


def _noise(value):
    upper, lower = value
    return f32(upper, lower)


def curve(keys):
    """Positions by normalised age: {t: (x, y, z)}."""
    return u32(CURVE) + _track(keys, _vector)


def gravity():
    return u32(GRAVITY)


def alpha(keys):
    """Opacities by normalised age: {t: opacity}."""
    return u32(ALPHA) + _track(keys, _float)


def colour(keys):
    """Colours by normalised age: {t: (r, g, b, a)}."""
    return u32(COLOR) + _track(keys, _color)


def size(keys):
    return u32(SIZE) + _track(keys, _float)


def size_2d(keys):
    """(width, height, unused) by normalised age."""
    return u32(SIZE_2D) + _track(keys, _vector)


def uv_serial(columns=1, rows=1, frame_time=50, random_start=0):
    """A texture sheet played row by row, `frame_time` milliseconds a frame."""
    return u32(UV_SERIAL) + i32(columns, rows, frame_time, random_start)


def centrifugal(keys, centre=(0, 0, 0)):
    """Speeds away from the centre by normalised age."""
    return u32(CENTRIFUGAL) + _track(keys, _float) + vector3(*centre)


def rotate_axis(keys, centre=(0, 0, 0), axis=(0, 1, 0)):
    """Angular speeds (radians per second) about the line through the centre, by normalised age."""
    return u32(ROTATE_AXIS) + _track(keys, _float) + vector3(*centre) + vector3(*axis)


def noise_size(keys, interval=0.5):
    """(upper, lower) bounds of the size by normalised age, a new draw every `interval` seconds."""
    return u32(NOISE_SIZE) + _track(keys, _noise) + f32(interval)


def affectors(records):
    """A list of affector records: a count, then the records."""
    return u32(len(records)) + b"".join(records)


def particle_element(effect_part, emitter_record, affector_records=(), shape_path="", shape_record=b"",
                     emitter_animations=(), spare=0, face_move=0, extension=bytes(256)):
    """The body of a particle element (asset type 1): the effect element's own part (bytes, as the effect writer makes
    it), the shape's path, the shape as a nested asset record when the path is empty, the emitter record, the
    emitter's animation records, the affectors, the spare word, the face-move flag and 256 extension bytes."""
    assert len(extension) == 256
    assert bool(shape_path) != bool(shape_record), "a shape by path or inline, not both"
    return (effect_part + text(shape_path) + (b"" if shape_path else shape_record) + emitter_record
            + u32(len(emitter_animations)) + b"".join(emitter_animations) + affectors(list(affector_records))
            + u32(spare, face_move) + bytes(extension))
