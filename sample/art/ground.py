"""The ground: grass, roads, cobbles and water, painted into big tiles.

Millions of pixels leave time for little each. So shapes and light are measured on a coarse grid, detail comes from
small repeating textures, and a pixel's colour is one look-up in its material's table of tones.
"""

import functools
import itertools
import math
from random import Random

import plan
from clay import FORESHORTENING
from formats.binary import write
from formats.map import large_tile_path
from noise import clouds, speck
from paint import Canvas, png, ramp, rgb

NAME = "village"
TILE = 512
TILES = [(column, row) for row in range(plan.HEIGHT // TILE) for column in range(plan.WIDTH // TILE)]
THUMBNAIL = 40
GRID = 16
BANK_HEIGHT = 11
LEVELS = 40


def _tones(*names):
    """From dark to light in LEVELS steps. Levels beyond either end, as far again, give that end."""
    colours = [rgb(name) for name in names]
    levels = [*range(2 * LEVELS), *range(-LEVELS, 0)]
    return [bytes(round(255 * channel) for channel in ramp(colours, level / LEVELS)[:3]) for level in levels]


GRASS = _tones("2f6b4a", "4f9248", "79b44e", "a3cc5c", "d2e481")
EARTH = _tones("6b4c3a", "a67f55", "d2b078", "e8cf98", "f8ebc4")
COBBLES = _tones("6c665f", "9b9081", "c4b8a2", "ded3ba", "f5eed8")
WATER = _tones("24659c", "2f8bb8", "4cb4cc", "86d9d6", "effdf6")


def _texture(seed, marks):
    """A tile's worth of changes of level, which repeats. `marks` gives the (x, y, change) of its pixels."""
    rows = [[0] * TILE for _ in range(TILE)]
    for x, y, change in marks(Random(seed)):
        rows[int(y) % TILE][int(x) % TILE] = change
    return rows


def _blades(random):
    for _ in range(3400):
        x, y, tone = random.randrange(TILE), random.randrange(TILE), random.choice((-3, -2, 2, 3, 4))
        for lean in (-0.6, 0, 0.6):
            height = random.randint(4, 8)
            for up in range(height):
                yield x + lean * (3 + up * up / height), y - up, tone * (up + 2) // height - 1
                yield x + lean * (3 + up * up / height) + 1, y - up, (tone - 2) // 2


def _grit(random):
    for size in [5] * 500 + [1] * 2400 + [2] * 160 + [3] * 50:
        x, y = random.randrange(TILE), random.randrange(TILE)
        tone = random.choice((-1, 1)) if size == 5 else random.choice((-2, 2, 4))
        for dx, dy in itertools.product(range(-size, size + 1), repeat=2):
            if dx * dx + 2 * dy * dy <= size * size:
                yield x + dx, y + dy, tone
                if size in (2, 3):  # A pebble has a shadow.
                    yield x + dx + 1, y + dy + 1, -6


@functools.cache
def _textures():
    return _texture(1, _blades), _texture(2, _grit)


def _cobble(x, y):
    """The level of stones laid in rings round the centre."""
    x, y = x - plan.CENTRE[0], (y - plan.CENTRE[1]) / FORESHORTENING
    ring, outwards = divmod(math.hypot(x, y) / 21, 1)
    stone, along = divmod((math.atan2(y, x) / math.tau + speck(ring)) % 1 * (5 * ring + 3), 1)
    # How far the point is towards the stone's rounded edge.
    edge = (2 * outwards - 1) ** 6 + (2 * along - 1) ** 8
    tone = 14 if ring in (7, 11) else 22
    return tone + 8 * speck(stone, ring) - 13 * min(edge, 1)


def _light(x, y):
    return 20 + 4.5 * clouds(x, y * 1.5, 310) + 2.5 * clouds(x, y * 1.5, 90) + 1.2 * clouds(x, y * 1.5, 37)


def _road(x, y):
    return plan.ROADS.distance(x, y) + 6 * clouds(x, y, 40)


def _smooth_rows(measure, left, top):
    """A tile's rows of `measure(x, y)`, taken on the grid and interpolated."""
    shares = [step / GRID for step in range(GRID)]
    lines = []
    for y in range(top, top + TILE + 1, GRID):
        knots = [measure(x, y) for x in range(left, left + TILE + 1, GRID)]
        lines.append([a + (b - a) * share for a, b in itertools.pairwise(knots) for share in shares])
    for upper, lower in itertools.pairwise(lines):
        for share in shares:
            yield [a + (b - a) * share for a, b in zip(upper, lower)]


def _pixel(y, x, light, road, square, shore, surface, blade, grit):
    """`road`, `square`, `shore` and `surface` are distances, negative inside. The surface lies below the shore."""
    if shore < 14 and (shore < blade or road > 0):
        if shore > blade:
            return GRASS[int(light + blade + 0.5 * (14 - shore) - 9 * (shore < blade + 2.5))]
        if surface > 0:
            return EARTH[int(3 + grit + 0.4 * surface + 3 * speck(x / 5, y / 4))]
        depth = -max(surface, shore)
        wave = clouds(x, y * 4, 34) + 0.5 * clouds(x, y * 3, 13)
        foam = 9 * (depth < 3 + wave) + 3 * (9 < depth + 4 * wave < 11.5)
        return WATER[int(8 + 21 * math.exp(-depth / 48) + wave + foam + 4 * (wave > 0.85))]
    if square < 2 + blade / 2:
        return COBBLES[int(_cobble(x, y) + grit / 2 + light / 3 - 6)]
    road = min(road, square - 14)
    if road < -blade * 1.4:
        return EARTH[int(14 + light / 2 + grit - max(0, road + 16) * 0.33)]
    return GRASS[int(light + blade + (max(0, 26 - road) * 0.16 if road > 3 else -3))]


def write_tile(root, column, row):
    """Answers a thumbnail of the tile, as a canvas."""
    left, top = column * TILE, row * TILE
    measures = _light, _road, plan.SQUARE.distance, plan.WATER.distance, plan.WATER.moved(0, BANK_HEIGHT).distance
    lines = zip(*(_smooth_rows(measure, left, top) for measure in measures), *_textures())
    xs = range(left, left + TILE)
    rows = [b"".join(map(_pixel, [y] * TILE, xs, *values)) for y, values in enumerate(lines, top)]
    write(root, large_tile_path(NAME, TILES.index((column, row)), big=True), png(TILE, rows))

    thumbnail = Canvas(THUMBNAIL, THUMBNAIL)
    picks = [n * TILE // THUMBNAIL for n in range(THUMBNAIL)]
    thumbnail.rows = [[rgb(rows[y][3 * x : 3 * x + 3].hex()) for x in picks] for y in picks]
    return thumbnail
