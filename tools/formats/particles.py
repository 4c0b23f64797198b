"""Writes particle definitions (".psl") and their companion files, as docs/formats/particles.md describes them.

    write(root, TEXTURES + "glow.png", glow(16))
    write(root, DEFINITIONS + "fountain.psl", definition(["glow.png"], fEmissionDirection=90, fGravity=30))

The effect is then called "particle/psl/fountain". File names must be in lower case.
"""

import math

from .binary import byte_string, counted, f32, i32, png

DEFINITIONS = "/effect/particle/psl/"
TEXTURES = "/effect/particle/texture/"
PATHS = "/effect/particle/path/"
SHAPES = "/effect/particle/vertex/"

# Values of nPosType, nMoveType and nDestBlendMode.
POINT, LINE, ELLIPSE, RECTANGLE, PATH = range(5)
STAY_IN_WORLD, FOLLOW_EMITTER, FILL_SCREEN = range(3)
ADD_BY_ALPHA, ADD, BLEND = 2, 3, 6


def definition(textures=(), version=4, **keys):
    """A definition with those texture names. Each further argument is a key; those left out keep their defaults."""
    keys |= {"TextureNum": len(textures)} | {f"Texture{index}": name for index, name in enumerate(textures)}
    lines = [f"[ParticleSystem {version}.00]"] + [f"{key}={value}" for key, value in keys.items()]
    return "".join(line + "\n" for line in ["\ufeff" + lines[0], *lines[1:]]).encode("utf-16-le")


def colors(start, end=None):
    """The keys for particles of one (red, green, blue), or that run from one to another: `**colors(...)`."""
    keys = {"bParticleColorChange": int(end is not None)}
    for name, color in (("Strt", start), ("End", end or start)):
        keys |= {f"nParColor{name}{channel}": value for channel, value in zip("RGB", color)}
    return keys


def glow(size):
    """A PNG of a white dot that fades to its edge, for particles to tint."""
    middle = (size - 1) / 2
    return png(size, size, lambda x, y: (255, 255, 255, round(255 * max(0, 1 - math.hypot(x - middle, y - middle) / middle))))


def _path_header(version, points_only, polyline):
    return i32(version, points_only) + (i32(polyline) if version > 1 else b"")


def point_path(points, version=3):
    """A path of exactly these (x, y), with y upwards."""
    return _path_header(version, 1, 0) + counted(points, lambda point: i32(*point))


def curved_path(knots, polyline=False, version=3):
    """A path through knots (point, control point before it, control point after it). A polyline has only the points."""

    def knot(entry):
        point, before, after = entry
        return i32(*point, 0, 0, *before, *after) + (i32(0) if version >= 3 else b"")

    return _path_header(version, 0, polyline) + counted(knots, knot)


def shape_list(shapes, header=(1, 0, 0, 0), version=4):
    """The pieces (anchor, vertices) of a shape system; all points are fractions of the picture."""

    def point(xy):
        return (f32(-1, -1) if version < 3 else b"") + f32(*xy)

    def shape(entry):
        anchor, vertices = entry
        return i32(len(vertices)) + b"".join(map(point, [anchor, *vertices]))

    header_length = {1: 0, 2: 3, 3: 3}.get(version, 4)
    return i32(version, *header[:header_length]) + counted(shapes, shape)


def grid(columns, rows):
    """Shapes that cut a picture into equal tiles."""

    def tile(column, row):
        at = lambda x, y: ((column + x) / columns, (row + y) / rows)
        return at(0.5, 0.5), [at(0, 0), at(1, 0), at(1, 1), at(0, 1)]

    return [tile(column, row) for row in range(rows) for column in range(columns)]


def parameters(value=0, line_length=-1, rect_size=(-1, -1), blind_areas=(), block_lines=(), reflect_lines=()):
    """Saved parameters. Areas are (left, top, right, bottom) and lines (x0, y0, x1, y1)."""
    lists = (counted(items, lambda item: i32(*item)) for items in (blind_areas, block_lines, reflect_lines))
    return i32(1, value) + f32(line_length, *rect_size) + b"".join(lists)


def group(entries):
    """A group of entries (name, number, number)."""
    return i32(1) + counted(entries, lambda entry: byte_string(entry[0]) + i32(*entry[1:]))
