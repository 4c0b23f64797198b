"""Anti-aliased painting and PNG output for generated art.

    canvas = Canvas(48, 48)
    coin = circle(24, 24, 20)
    canvas.fill(coin.moved(0, 2), rgb("000000", 0.5), blur=5)
    canvas.fill(coin, vertical(4, 44, rgb("f6dd9a"), rgb("a87a2e")))
    data = canvas.png()

Coordinates are pixels from the top left corner. A colour is (red, green, blue, alpha), each 0 to 1. A paint is a colour
or a function from (x, y) to one.
"""

import functools
import math
import struct
import zlib

CLEAR = (0.0, 0.0, 0.0, 0.0)


def _unit(value):
    return min(1.0, max(0.0, value))


# Paints


def rgb(text, alpha=1.0):
    return (*(channel / 255 for channel in bytes.fromhex(text)), alpha)


def mix(a, b, share):
    return tuple(x + (y - x) * share for x, y in zip(a, b))


def ramp(colours, position):
    """The colour that lies `position`, from 0 to 1, of the way through the colours."""
    position = _unit(position) * (len(colours) - 1)
    index = min(int(position), len(colours) - 2)
    return mix(colours[index], colours[index + 1], position - index)


def vertical(top, bottom, *colours):
    """Passes evenly through the colours, as do the two below."""
    return lambda x, y: ramp(colours, (y - top) / (bottom - top))


def horizontal(left, right, *colours):
    return lambda x, y: ramp(colours, (x - left) / (right - left))


def radial(cx, cy, radius, *colours):
    return lambda x, y: ramp(colours, math.hypot(x - cx, y - cy) / radius)


# Shapes


class Shape:
    """A distance from an outline, negative inside, and a box (left, top, right, bottom) that holds the inside.

    Shapes combine with | (either), & (both) and - (the first without the second).
    """

    def __init__(self, distance, box):
        self.distance = distance
        self.box = box

    def grown(self, by):
        """Outward corners become round. A negative amount shrinks."""
        left, top, right, bottom = self.box
        return Shape(lambda x, y: self.distance(x, y) - by, (left - by, top - by, right + by, bottom + by))

    def moved(self, dx, dy):
        left, top, right, bottom = self.box
        return Shape(lambda x, y: self.distance(x - dx, y - dy), (left + dx, top + dy, right + dx, bottom + dy))

    def rim(self, width):
        """The band just inside the outline."""
        return Shape(lambda x, y: abs(self.distance(x, y) + width / 2) - width / 2, self.box)

    def __or__(self, other):
        box = (*map(min, self.box[:2], other.box[:2]), *map(max, self.box[2:], other.box[2:]))
        return Shape(lambda x, y: min(self.distance(x, y), other.distance(x, y)), box)

    def __and__(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), other.distance(x, y)), self.box)

    def __sub__(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), -other.distance(x, y)), self.box)


def rectangle(left, top, right, bottom, radius=0):
    def distance(x, y):
        dx = max(left - x, x - right) + radius
        dy = max(top - y, y - bottom) + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius

    return Shape(distance, (left, top, right, bottom))


def circle(cx, cy, radius):
    return rectangle(cx - radius, cy - radius, cx + radius, cy + radius, radius)


def ellipse(cx, cy, rx, ry):
    def distance(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        reach, slope = math.hypot(u, v), math.hypot(u / rx, v / ry)
        return reach * (reach - 1) / slope if slope else -min(rx, ry)

    return Shape(distance, (cx - rx, cy - ry, cx + rx, cy + ry))


def _path(points):
    def to_segment(x, y, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        along = _unit(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1))
        return math.hypot(x - ax - along * dx, y - ay - along * dy)

    segments = [(*a, *b) for a, b in zip(points, points[1:])]
    xs, ys = zip(*points)
    box = (min(xs), min(ys), max(xs), max(ys))
    return Shape(lambda x, y: min(to_segment(x, y, *segment) for segment in segments), box)


def stroke(width, *points):
    """A line through the points, with round ends and joints."""
    return _path(points).grown(width / 2)


def polygon(*points):
    closed = (*points, points[0])
    outline = _path(closed)

    def distance(x, y):
        crossings = sum(
            (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay)
            for (ax, ay), (bx, by) in zip(closed, closed[1:])
        )
        return -outline.distance(x, y) if crossings % 2 else outline.distance(x, y)

    return Shape(distance, outline.box)


def diamond(cx, cy, radius):
    return polygon((cx, cy - radius), (cx + radius, cy), (cx, cy + radius), (cx - radius, cy))


# Pictures


def _over(top, below, coverage=1.0):
    alpha = top[3] * coverage
    kept = below[3] * (1 - alpha)
    total = alpha + kept
    if total == 0:
        return below
    return (*((t * alpha + b * kept) / total for t, b in zip(top[:3], below)), total)


class Canvas:
    """Rows of colours; alpha is not premultiplied. The painting operations answer the canvas."""

    def __init__(self, width, height, colour=CLEAR):
        self.width = width
        self.height = height
        self.rows = [[colour] * width for _ in range(height)]

    def inset(self, by=0, radius=0):
        """The canvas's own rectangle, as a shape."""
        return rectangle(by, by, self.width - by, self.height - by, radius)

    def fill(self, shape, paint, blur=1):
        """Paints over what is there. The edge fades over `blur` pixels; 1 is crisp."""
        left, top, right, bottom = shape.grown(blur).box
        columns = range(max(0, int(left)), min(self.width, math.ceil(right)))
        for y in range(max(0, int(top)), min(self.height, math.ceil(bottom))):
            row = self.rows[y]
            for x in columns:
                coverage = _unit(0.5 - shape.distance(x + 0.5, y + 0.5) / blur)
                if coverage == 0:
                    continue
                if blur > 1:
                    coverage *= coverage * (3 - 2 * coverage)
                row[x] = _over(paint(x + 0.5, y + 0.5) if callable(paint) else paint, row[x], coverage)
        return self

    def draw(self, picture, left, top):
        """Lays another canvas over this one."""
        for y in range(max(0, top), min(self.height, top + picture.height)):
            row, source = self.rows[y], picture.rows[y - top]
            for x in range(max(0, left), min(self.width, left + picture.width)):
                row[x] = _over(source[x - left], row[x])
        return self

    def png(self):
        encode = functools.lru_cache(maxsize=1024)(lambda pixel: bytes([round(255 * channel) for channel in pixel]))
        return png(self.width, [b"".join(map(encode, row)) for row in self.rows])


def png(width, rows):
    """A PNG file from rows of bytes, three (RGB) or four (RGBA) to a pixel."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    colour_type = {3: 2, 4: 6}[len(rows[0]) // width]
    header = struct.pack(">IIBBBBB", width, len(rows), 8, colour_type, 0, 0, 0)
    pixels = zlib.compress(b"".join(b"\0" + row for row in rows))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def pack(pictures, width):
    """Puts named canvases on one whose height is a power of two. Answers it, and each one's (left, top) by name.

    Each picture's outermost pixels are repeated around it, so that filtering never reaches a neighbour.
    """
    places = {}
    x = y = shelf = 0
    for name, picture in sorted(pictures.items(), key=lambda item: -item[1].height):
        if x + picture.width + 2 > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + 1, y + 1)
        x += picture.width + 2
        shelf = max(shelf, picture.height + 2)

    atlas = Canvas(width, 1 << (y + shelf - 1).bit_length())
    for name, (left, top) in places.items():
        rows = pictures[name].rows
        for y, row in enumerate([rows[0], *rows, rows[-1]], top - 1):
            atlas.rows[y][left - 1 : left + len(row) + 1] = [row[0], *row, row[-1]]
    return atlas, places
