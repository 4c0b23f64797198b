"""Models made of balls and flat faces, and their pictures under one sun.

A model is a list of parts. Its x runs to the right, y towards the viewer and z up, in pixels from the spot it stands
on. Colours are those of paint.py.
"""

import collections
import functools
import itertools
import math

from paint import CLEAR, Canvas

FORESHORTENING = 2 / 3  # of the ground, as in the engine, whose cells are 24 pixels by 16
ELEVATION = math.asin(FORESHORTENING)
SUN = (-0.58, 0.33, 0.745)  # the way to it
SUNLIGHT = (0.54, 0.46, 0.30)
SKYLIGHT = (0.66, 0.68, 0.78)
SHADOW = (0.05, 0.13, 0.22, 0.42)
NOTHING = -1e9  # the depth where no part is

# A canvas, and where its top left corner is from the model's spot.
Picture = collections.namedtuple("Picture", "canvas left top")


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]


def plus(a, b, times=1):
    return a[0] + b[0] * times, a[1] + b[1] * times, a[2] + b[2] * times


def unit(v):
    length = math.hypot(*v) or 1
    return v[0] / length, v[1] / length, v[2] / length


def turned(v, angle):
    """Clockwise, seen from above."""
    cos, sin = math.cos(angle), math.sin(angle)
    return v[0] * cos - v[1] * sin, v[0] * sin + v[1] * cos, v[2]


def toned(colour, brightness):
    return colour[0] * brightness, colour[1] * brightness, colour[2] * brightness, colour[3]


# Parts. Each knows its box and its depths in a view, and the normal and colour at a point of its surface.


class Ball:
    """With `lean`, a direction, it is lit mostly as a surface facing that way: many then read as one soft mass."""

    textured = False

    def __init__(self, centre, radius, colour, lean=(0, 0, 0)):
        self.centre, self.radius, self.colour = centre, radius, colour
        self.core = plus(centre, lean, -radius)

    def bounds(self, view):
        (x, y, _), radius = view.project(self.centre), self.radius * view.scale
        return x - radius, y - radius, x + radius, y + radius

    def spans(self, view):
        (cx, cy, depth), radius = view.project(self.centre), self.radius * view.scale
        for y in range(math.ceil(cy - radius), math.ceil(cy + radius)):
            square = abs(radius * radius - (y - cy) ** 2)
            columns = range(math.ceil(cx - square**0.5), math.ceil(cx + square**0.5))
            yield columns.start, y, [depth + abs(square - (x - cx) ** 2) ** 0.5 for x in columns]

    def surface(self, point):
        return unit(plus(point, self.core, -1)), self.colour


class Face:
    """A flat convex polygon, anticlockwise from outside. `paint` is a colour, or a function of (u, v): how far a point
    is from the first corner, along the first edge and across it."""

    def __init__(self, corners, paint):
        self.corners, self.colour, self.textured = corners, paint, callable(paint)
        self.along = unit(plus(corners[1], corners[0], -1))
        self.normal = unit(cross(plus(corners[2], corners[0], -1), self.along))
        self.across = cross(self.along, self.normal)

    def bounds(self, view):
        xs, ys, _ = zip(*map(view.project, self.corners))
        return min(xs), min(ys), max(xs), max(ys)

    def spans(self, view):
        nx, ny, nz = view.project(self.normal)
        if abs(nz) < 0.01:
            return
        corners = [view.project(corner) for corner in self.corners]
        edges = list(zip(corners, corners[1:] + corners[:1]))
        plane = dot(corners[0], (nx, ny, nz))
        for y in range(math.ceil(min(c[1] for c in corners)), math.ceil(max(c[1] for c in corners))):
            xs = [a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]) for a, b in edges if (a[1] <= y) != (b[1] <= y)]
            columns = range(math.ceil(min(xs)), math.ceil(max(xs)))
            yield columns.start, y, [(plane - ny * y - nx * x) / nz for x in columns]

    def surface(self, point):
        if not self.textured:
            return self.normal, self.colour
        offset = plus(point, self.corners[0], -1)
        return self.normal, self.colour(dot(offset, self.along), dot(offset, self.across))


def limb(start, end, radius, colour):
    way = plus(end, start, -1)
    steps = math.ceil(math.hypot(*way) / radius * 1.6)
    return [Ball(plus(start, way, step / steps), radius, colour) for step in range(steps + 1)]


def prism(lower, upper, paint):
    """The walls between two rings of corners."""
    return [Face([lower[n], lower[n - 1], upper[n - 1], upper[n]], paint) for n in range(len(lower))]


def box(xs, ys, zs, paint):
    """Each range is a pair, in either order."""
    (left, right), (back, front) = sorted(xs), sorted(ys)
    lower, upper = ([(left, back, z), (right, back, z), (right, front, z), (left, front, z)] for z in sorted(zs))
    return prism(lower, upper, paint) + [Face(upper[::-1], paint)]


def lathe(profile, paint, at=(0, 0, 0), sides=14):
    """Turns a profile of (radius, z), from the bottom up, round an upright axis. A third value shifts its ring in y."""

    def ring(radius, z, shift=0):
        middle = plus(at, (0, shift, z))
        return [plus(middle, turned((max(radius, 0.01), 0, 0), math.tau * n / sides)) for n in range(sides)]

    rings = itertools.starmap(ring, profile)
    return [face for lower, upper in itertools.pairwise(rings) for face in prism(lower, upper, paint)]


# Pictures


class View:
    """A model seen from a direction, `scale` samples to a pixel: for each sample the nearest part and its depth."""

    MARGIN = 4

    def __init__(self, parts, direction, scale):
        right = unit((direction[1], -direction[0], 0))
        self.axes, self.scale = (right, cross(direction, right), direction), scale
        lefts, tops, rights, bottoms = zip(*(part.bounds(self) for part in parts))
        self.left, self.top = self._even(min(lefts) - self.MARGIN), self._even(min(tops) - self.MARGIN)
        self.width = self._even(max(rights) + self.MARGIN + 2) - self.left
        self.height = self._even(max(bottoms) + self.MARGIN + 2) - self.top

        self.depths = depths = [NOTHING] * (self.width * self.height)
        self.parts = nearest = [None] * len(depths)
        for part in parts:
            for x, y, span in part.spans(self):
                for index, depth in enumerate(span, (y - self.top) * self.width + x - self.left):
                    if depth > depths[index]:
                        depths[index], nearest[index] = depth, part

    @staticmethod
    def _even(value):
        return 2 * math.floor(value / 2)

    def project(self, point):
        (right, down, near), scale = self.axes, self.scale
        return dot(point, right) * scale, dot(point, down) * scale, dot(point, near) * scale

    def point_at(self, index):
        y, x = divmod(index, self.width)
        x, y, depth = (x + self.left) / self.scale, (y + self.top) / self.scale, self.depths[index] / self.scale
        (a, b, c), (d, e, f), (g, h, i) = self.axes
        return a * x + d * y + g * depth, b * x + e * y + h * depth, c * x + f * y + i * depth

    def hides(self, point):
        x, y, depth = self.project(point)
        x, y = round(x) - self.left, round(y) - self.top
        return 0 <= x < self.width and 0 <= y < self.height and self.depths[y * self.width + x] > depth + 1


class Photo:
    """A model, turned by an angle, as the player sees it."""

    SHADOW_BLUR = 3

    def __init__(self, parts, turn=0, elevation=ELEVATION, shadows=True, zoom=1):
        self.turn, self.sun = turn, turned(SUN, -turn)
        self.view = View(parts, turned((0, math.cos(elevation), math.sin(elevation)), -turn), scale=2 * zoom)
        self.from_sun = View(parts, self.sun, scale=1) if shadows else None
        self._shade = functools.cache(self._shade)  # Pictures of a part of the model come cheap.

    def picture(self, only=None):
        """With `only`, a colour, just what shows of the parts that have it."""
        view, parts = self.view, self.view.parts
        canvas = Canvas(view.width // 2, view.height // 2)
        for y, row in enumerate(canvas.rows):
            for x in range(canvas.width):
                first = 2 * (y * view.width + x)
                samples = (first, first + 1, first + view.width, first + view.width + 1)
                a, b, c, d = parts[first], parts[first + 1], parts[samples[2]], parts[samples[3]]
                if a is b is c is d and not (a and a.textured):
                    if a and only in (None, a.colour):
                        row[x] = (*self._shade(first), 1)
                elif colours := [self._shade(i) for i in samples if parts[i] and only in (None, parts[i].colour)]:
                    row[x] = (*[sum(channel) / len(colours) for channel in zip(*colours)], len(colours) / 4)
        return Picture(canvas, view.left // 2, view.top // 2)

    def _shade(self, index):
        view = self.view
        point = view.point_at(index)
        normal, colour = view.parts[index].surface(point)
        sun = max(0, dot(normal, self.sun))
        if sun and self.from_sun and self.from_sun.hides(plus(point, normal, 1.5)):
            sun *= 0.15
        sky = 0.88 + 0.16 * normal[2]

        # A darker rim along the outline keeps small things legible.
        depths, step = view.depths, 2 * view.width
        if min(depths[index - 2], depths[index + 2], depths[index - step], depths[index + step]) == NOTHING:
            sun, sky = sun * 0.7, sky * 0.7
        return [min(1, colour[n] * (SKYLIGHT[n] * sky + SUNLIGHT[n] * sun)) for n in range(3)]

    def shadow(self):
        """What the model casts on the ground."""
        sun, margin = self.from_sun, 3 * self.SHADOW_BLUR
        lit = [turned(sun.point_at(index), self.turn) for index in range(0, len(sun.parts), 3) if sun.parts[index]]
        xs, ys, _ = zip(*(plus(point, SUN, -point[2] / SUN[2]) for point in lit))
        columns = range(int(min(xs)) - margin, int(max(xs)) + margin)
        rows = range(int(min(ys) * FORESHORTENING) - margin, int(max(ys) * FORESHORTENING) + margin)

        cover = [[sun.hides(turned((x, y / FORESHORTENING, -1), -self.turn)) for x in columns] for y in rows]
        for _ in range(4):  # Twice each way.
            cover = [_blurred(line, self.SHADOW_BLUR) for line in zip(*cover)]
        canvas = Canvas(len(columns), len(rows))
        canvas.rows = [[(*SHADOW[:3], SHADOW[3] * share) if share > 0 else CLEAR for share in row] for row in cover]
        return Picture(canvas, columns.start, rows.start)


def _blurred(line, radius):
    sums = list(itertools.accumulate([0] * (radius + 1) + list(line) + [0] * radius))
    return [(after - before) / (2 * radius + 1) for before, after in zip(sums, sums[2 * radius + 1 :])]
