"""Writes animation packs (".vum"), composite effects (".efct.xml") and the records of the 3D engine's movement and
light animations.

The formats are described in docs/formats/animation.md, docs/formats/effects.md and docs/formats/assets.md.

    frames = strip("_0.png", 4, (-16, -32, 16, 0))
    write(root, "/effect/ani/spark.vum", Pack([frames], time=400).encode())
    write(root, "/effect/geffect/spell.efct.xml", composite([clip("ani/spark", pos=[(0, 0, 0), (8, 40, 0)])]))
"""

from dataclasses import dataclass
from xml.etree import ElementTree

from . import asset
from .asset import Record, float_map
from .binary import counted, f32, i32, u32, unit_string

NEWEST_VERSION = 14

# The direction modes, and the directions that each stores (0 is up, then clockwise).
NONE, ONE_FOR_ALL, EIGHT, FOUR, THREE, EIGHT_FROM_FIVE, EIGHT_FROM_ONE, TWO, TWO_FROM_ONE = range(9)
STORED_DIRECTIONS = [(), (0,), tuple(range(8)), (1, 3, 5, 7), (3, 4, 5), (0, 1, 2, 3, 4), (2,), (3, 7), (3,)]


@dataclass
class Piece:
    """One rectangle of one frame, cut from a picture."""

    picture: str  # appended to the pack's path without its ".vum"
    rect: tuple  # left, top, right, bottom, relative to the anchor
    texture: tuple = (0, 0, 1, 1)  # in fractions of the picture
    outline: list = None  # points from the piece's top left; its corners when None

    def encode(self, version, center):
        left, top, right, bottom = self.rect
        x, y = center if version == 10 else (0, 0)
        data = i32(left + x, top + y, right + x, bottom + y) + unit_string(self.picture) + f32(*self.texture)
        if version < 14:
            return data
        w, h = right - left - 1, bottom - top - 1
        outline = [(0, 0), (w, 0), (w, h), (0, h)] if self.outline is None else self.outline
        return data + counted(outline, lambda point: i32(*point))


def strip(picture, count, rect, row=0, rows=1):
    """The `count` frames, of one piece each, that lie side by side in one of a picture's `rows`."""
    return [[Piece(picture, rect, (n / count, row / rows, (n + 1) / count, (row + 1) / rows))] for n in range(count)]


@dataclass
class Pack:
    directions: list  # for each stored direction of the mode a list of frames, each a list of pieces
    mode: int = ONE_FOR_ALL
    time: int = 1000  # of one pass over all frames, in milliseconds
    blend: int = 0
    texture_format: int = 0
    file_format: int = 0
    unused: int = 0
    system_level: int = 0
    bind_type: int = 0
    base: tuple = (-10, 0, 10, 0)
    center: tuple = (0, 0)
    border: tuple = None  # the box around all pieces when None

    def encode(self, version=NEWEST_VERSION):
        frames = self.directions[0] if self.directions else []
        pieces = [piece for direction in self.directions for frame in direction for piece in frame]
        data = i32(version, self.file_format, self.texture_format, self.blend, self.time)
        data += i32(len(frames[0]) if frames else 0, len(frames), self.mode, self.unused, self.system_level, self.bind_type)
        if version == 10:
            data += i32(*self.center, *self.base[:2], 0, 0, *self.base[2:], 0, 0)
        else:
            data += i32(*self.base) + (i32(*self.center) if version >= 12 else b"")
        data += i32(*(self.border or _bounds(pieces)))
        return data + b"".join(piece.encode(version, self.center) for piece in pieces)


def _bounds(pieces):
    lefts, tops, rights, bottoms = zip(*[piece.rect for piece in pieces] or [(0, 0, 0, 0)])
    return min(lefts), min(tops), max(rights), max(bottoms)


_KEY_FIELDS = {"pos": "xy", "scale": "xy", "rotation": "z", "alpha": "a", "color": "bgra", "divide": "d"}


def _element(tag, attributes):
    return ElementTree.Element(tag, {name: str(value) for name, value in attributes.items()})


def keyed(tag, **settings):
    """An element with key tables. `pos`, `scale`, `rotation`, `alpha`, `color` and `divide` each take a list of
    keys (frame, values...); any other setting becomes an attribute."""
    element = _element(tag, {name: value for name, value in settings.items() if name not in _KEY_FIELDS})
    for name, fields in _KEY_FIELDS.items():
        if name in settings:
            table = ElementTree.SubElement(element, name + "_keys")
            table.extend([_element("key", dict(zip(["frame", *fields], key))) for key in settings[name]])
    return element


def clip(effect, **settings):
    """A clip that plays the effect of that name; for the settings see `keyed`."""
    return keyed("clip", res_file=effect, **settings)


def composite(clips, total_frames=8, **attributes):
    """The text of an effect file."""
    root = _element("data", {"total_frames": total_frames, **attributes})
    root.extend(clips)
    return ElementTree.tostring(root, encoding="unicode")


# Records of the 3D engine's movement animations. Tracks are dicts of time to value; speeds are per second.
UNBOUNDED = 3.4e38


def _floats(value):
    return f32(value)


def _vectors(value):
    return f32(*value)


def translation(speed, direction=(0.0, 1.0, 0.0)):
    return Record(asset.TRANSLATION, f32(*direction) + float_map(speed, _floats))


def self_rotation(speed, axis=(0.0, 0.0, -1.0)):
    return Record(asset.SELF_ROTATION, float_map(speed, _floats) + f32(*axis))


def revolution(speed, axis=(0.0, 0.0, 0.0), centre=(0.0, 0.0, 0.0)):
    return Record(asset.REVOLUTION, f32(*axis) + f32(*centre) + float_map(speed, _floats))


def centrifugal(speed, centre=(0.0, 0.0, 0.0)):
    return Record(asset.CENTRIFUGAL_MOTION, f32(*centre) + float_map(speed, _floats))


def rotation_axis(speed, axis=(0.0, 0.0, 0.0), pivot=(0.0, 0.0, 0.0)):
    return Record(asset.ROTATION_AXIS, f32(*axis) + f32(*pivot) + float_map(speed, _floats))


def scale(track):
    return Record(asset.SCALE, float_map(track, _floats))


def scale_3d(track):
    return Record(asset.SCALE_3D, float_map(track, _vectors))


def movement_tsr(track):
    """Each key is (scale, translation, rotation quaternion x, y, z, w)."""
    return Record(asset.MOVEMENT_TSR, float_map(track, lambda key: f32(*key[0], *key[1], *key[2])))


def noise(amplitude, direction=(0.0, 1.0, 0.0), max_time=UNBOUNDED):
    return Record(asset.NOISE, f32(max_time, amplitude, *direction))


def noise_scale(frames, interval=1.0):
    """Each frame is (upper, lower)."""
    return Record(asset.NOISE_SCALE, float_map(frames, lambda frame: f32(*frame)) + f32(interval))


def light_on_off(ranges):
    """The (start, end) ranges in which the light is on."""
    return Record(asset.LIGHT_ON_OFF, u32(len(ranges)) + b"".join(f32(*r) for r in ranges))
