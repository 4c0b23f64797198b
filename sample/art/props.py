"""What stands on the map: plants, houses and the furniture of the square. Each is painted once, with its shadow."""

import math
from dataclasses import dataclass
from functools import partial
from random import Random
from typing import Callable

from clay import FORESHORTENING, Ball, Face, Photo, box, lathe, limb, plus, prism, toned, turned, unit
from formats.binary import write
from formats.map import FLAT_LAYER, SORTED_LAYER, TOP_LAYER, Image
from noise import clouds, speck
from paint import mix, ramp, rectangle, rgb

BARK, TIMBER, PLANK = rgb("7d5a41"), rgb("77513a"), rgb("c0935f")
PLASTER, STONE, IRON = rgb("fff0d2"), rgb("c4bfb6"), rgb("3f4558")
GLASS, LAMPLIGHT, WATER = rgb("8fd0e8"), (1.6, 1.3, 0.6, 1), rgb("58c2dc")
RED, BLUE, TEAL, YELLOW, CREAM, PINK = map(rgb, ("d9604a", "5b82c4", "47a094", "f7cb55", "fff8ea", "f79ab8"))

# Foliage, from the lowest leaves to the highest.
GREEN_LEAVES = rgb("2c6f4e"), rgb("55a04a"), rgb("a2cf58")
PINK_LEAVES = rgb("c2679a"), rgb("f09dbb"), rgb("ffdbe2")
GOLD_LEAVES = rgb("b8602f"), rgb("e69a37"), rgb("fad463")
NEEDLES = rgb("1f5650"), rgb("2f7d59"), rgb("6bb069")


# Textures


def courses(colour, width, height, joint=0.72):
    """Staggered rows of stones, or of planks when they are long."""

    def paint(u, v):
        row, up = divmod(v / height, 1)
        column, along = divmod(u / width + row / 2, 1)
        return toned(colour, joint if min(up * height, along * width) < 1.1 else 0.9 + 0.16 * speck(column, row))

    return paint


def shingles(colour):
    def paint(u, v):
        # Each row's lower edge is scalloped, and shades the row below.
        row = v // 12
        if v % 12 < 5 * (2 * ((u / 14 + row / 2) % 1) - 1) ** 2:
            row -= 1
        shade = 1.08 - 0.36 * (v / 12 - row) ** 2 / 1.6
        return toned(colour, shade + 0.14 * speck(u / 14 + row / 2, row) - 0.07)

    return paint


def bark(u, v):
    return toned(BARK, 0.85 + 0.3 * speck(u / 2, v / 14))


def plaster(u, v):
    return toned(PLASTER, 1.1 + 0.03 * clouds(u, v, 9))


# Plants


def foliage(random, masses, tones, leaf=5.0):
    """Small balls all over the upper side of large ones, each (centre, radius)."""
    low, high = min(c[2] - r for c, r in masses), max(c[2] + r for c, r in masses)
    parts = []
    for centre, radius in masses:
        parts.append(Ball(centre, radius - 2, tones[0]))
        for _ in range(int(5 * (radius / leaf) ** 2)):
            way = unit((random.gauss(0, 1), random.gauss(0.4, 1), random.gauss(0.4, 1)))
            place = plus(centre, way, radius + random.uniform(-2, 2))
            colour = ramp(tones, 0.75 * (place[2] - low) / (high - low) + 0.22 * way[2] + random.uniform(-0.09, 0.09))
            parts.append(Ball(place, leaf * random.uniform(0.7, 1.15), colour, lean=plus(way, way, 1.5)))
    return parts


def tree(random, tones, size=1.0):
    masses = [((0, 0, 172 * size), 42 * size)]
    for n in range(7):
        place = turned((random.uniform(42, 54) * size, 0, random.uniform(112, 142) * size), n * math.tau / 7)
        masses.append((place, random.uniform(27, 36) * size))
    trunk = lathe([(20, 0), (13, 8), (10, 26), (9, 110 * size)], bark)
    boughs = [ball for side in (-1, 1) for ball in limb((0, 0, 52 * size), (side * 30, 6, 104 * size), 5, BARK)]
    return trunk + boughs + foliage(random, masses, tones)


def fir(random):
    parts = lathe([(13, 0), (8, 10), (7, 60)], BARK)
    for tier in range(7):
        radius, z = 60 - tier * 8.2, 42 + tier * 28
        parts += lathe([(radius - 6, z), (0, z + 52)], NEEDLES[0])
        for n in range(int(radius * 0.8)):
            way = turned((1, 0, 0), (n + random.random()) * math.tau / int(radius * 0.8))
            reach = radius * random.uniform(0.9, 1.1)
            for step in range(8):  # From the tip of a drooping twig inwards.
                place = plus((0, 0, z + step**1.5 * 1.7), way, reach * (1 - step / 10))
                colour = ramp(NEEDLES, 0.62 + tier * 0.05 - step * 0.07 + random.uniform(-0.08, 0.08))
                parts.append(Ball(place, 2.6 + step * 0.25, colour, lean=plus((0, 0, 2), way, 1.6)))
    return parts


def bush(random, blossom=None):
    masses = [((0, -4, 20), 19), ((-17, 4, 12), 14), ((17, 5, 12), 15)]
    leaves = foliage(random, masses, GREEN_LEAVES, leaf=3.6)
    flowers = [Ball(plus(leaf.centre, (0, 3, 3)), 2.5, blossom) for leaf in random.sample(leaves, 36 if blossom else 0)]
    return leaves + flowers


def flowers(random, colour):
    parts = []
    for _ in range(8):
        x, y, z = random.gauss(0, 15), random.gauss(0, 13), random.uniform(7, 13)
        parts += limb((x, y, 0), (x, y, z), 1.1, GREEN_LEAVES[1]) + [Ball((x, y + 1, z + 2), 1.7, YELLOW)]
        parts += [Ball(plus((x, y, z), turned((3, 0, 0), n * math.tau / 5)), 2.3, colour, (0, 0, 3)) for n in range(5)]
    return parts


def reeds(random):
    parts = []
    for n in range(12):
        x, y = random.gauss(0, 8), random.gauss(0, 6)
        tip = (x * 1.7 + random.uniform(-4, 4), y, random.uniform(24, 46))
        parts += limb((x, y, 0), tip, 1.3, ramp(GREEN_LEAVES, random.uniform(0.5, 1)))
        parts += limb(tip, plus(tip, (0, 0, 7)), 2.3, BARK) if n % 3 == 0 else []
    return parts


def lilies(random):
    parts = [Ball(turned((3.5, 0, 5), n), 3, PINK, (0, 0, 2)) for n in range(6)] + [Ball((0, 0, 8), 2.2, YELLOW)]
    for n, (x, y, radius) in enumerate(((0, 0, 14), (27, 12, 10), (-20, 20, 9), (14, -24, 8))):
        parts += lathe([(radius, 0), (0, 1)], ramp(GREEN_LEAVES, random.uniform(0.5, 0.85)), (x, y, 0))[1:]
    return parts


def rocks(random):
    parts = []
    for x, y, size in ((-4, -2, 24), (21, 13, 13), (-22, 17, 8)):
        profile = [(size, 0), (size * 0.9, size * 0.55), (size * 0.5, size, -2), (0, size * 1.1)]
        parts += lathe(profile, toned(STONE, random.uniform(0.8, 0.92)), (x, y, 0), sides=random.choice((5, 6, 7)))
    return parts


# Buildings


def house(random, width, depth, wall, roof, shutters):
    """`width` and `depth` are half lengths. The ridge runs along x, with the door in the front wall."""

    def on_front(middle):
        return lambda us, outs, zs, paint: box([middle + u for u in us], [depth + out for out in outs], zs, paint)

    def on_gable(side):
        return lambda us, outs, zs, paint: box([side * (width + out) for out in outs], us, zs, paint)

    ridge, eaves = wall + depth * 0.95, 14
    parts = box((-width, width), (-depth, depth), (0, wall), plaster)
    parts += box((-width - 2, width + 2), (-depth - 2, depth + 2), (0, 22), courses(STONE, 17, 11))
    parts += box((-width - 1.5, width + 1.5), (-depth - 1.5, depth + 1.5), (wall - 7, wall), TIMBER)
    for side in (-1, 1):
        x = side * width
        parts.append(Face([(x, side * depth, wall), (x, -side * depth, wall), (x, 0, ridge)], plaster))
        parts += box((x - 2, x + 2), (-3, 3), (wall, ridge - 4), TIMBER)
        for y in (-depth, depth):
            parts += box((x - 4, x + 4), (y - 4, y + 4), (22, wall - 4), TIMBER)
        parts += window(random, on_gable(side), shutters)

        end, edge, low = side * (width + eaves), side * (depth + eaves), wall - eaves * 0.95
        slope = [(-end, edge, low + 7), (end, edge, low + 7), (end, 0, ridge + 7), (-end, 0, ridge + 7)]
        parts.append(Face(slope, shingles(roof)))
        parts += prism([plus(corner, (0, 0, -7)) for corner in slope[::-1]], slope[::-1], TIMBER)
    parts += limb((-width - eaves, 0, ridge + 7), (width + eaves, 0, ridge + 7), 5, toned(roof, 0.85))

    parts += door(on_front(-width * 0.45), shutters) + window(random, on_front(width * 0.42), shutters)
    chimney = width * 0.5
    parts += box((chimney - 11, chimney + 11), (-11, 11), (wall, ridge + 32), courses(STONE, 11, 8))
    parts += box((chimney - 14, chimney + 14), (-14, 14), (ridge + 32, ridge + 38), STONE)
    return parts + box((chimney - 8, chimney + 8), (-8, 8), (ridge + 38, ridge + 38.5), IRON)


def window(random, block, shutters):
    """`block` makes a box from ranges along the wall, out of it, and up."""
    parts = block((-16, 16), (0, 2), (42, 80), TIMBER) + block((-20, 20), (0, 10), (33, 42), PLANK)
    for side in (-1, 1):
        parts += block((side * 17, side * 29), (0, 3), (44, 79), courses(shutters, 99, 6, joint=0.8))
        for zs in ((46, 60), (62, 77)):
            parts += block((side, side * 13), (0, 2.5), zs, lambda u, v: mix(GLASS, CREAM, 0.6 * ((u + v) % 13 < 4)))
    for n in range(22):
        u, out, z = random.uniform(-19, 19), random.uniform(5, 11), random.uniform(42, 47)
        place = block((u, u + 1), (out, out + 1), (z, z + 1), RED)[0].corners[0]
        parts.append(Ball(place, 3, (GREEN_LEAVES[1], PINK, GREEN_LEAVES[1], RED)[n % 4]))
    return parts


def door(block, colour):
    parts = block((-21, 21), (0, 3), (0, 80), TIMBER) + block((-26, 26), (0, 18), (0, 6), STONE)
    return parts + block((-16, 16), (0, 4), (6, 75), courses(colour, 8, 99)) + block((8, 12), (0, 7), (38, 42), YELLOW)


def fountain(random):
    masonry = courses(STONE, 99, 10, joint=0.8)
    parts = lathe([(84, 0), (84, 5), (76, 5)], toned(STONE, 0.9), sides=20)
    parts += lathe([(76, 5), (76, 24)], masonry, sides=20)
    parts += lathe([(79, 24), (79, 30), (64, 30), (64, 18)], mix(STONE, CREAM, 0.4), sides=20)
    parts += lathe([(18, 18), (10, 32), (8, 56), (31, 68), (32, 73), (27, 73), (27, 71)], mix(STONE, CREAM, 0.4))
    parts += lathe([(6, 71), (4, 88), (7, 92), (0, 96)], STONE)
    for radius, z in ((65, 20), (28, 72)):

        def ripples(u, v):
            return mix(WATER, CREAM, 0.4 * max(0, math.sin(v * 0.45 + 2 * clouds(u, v, 9))) ** 4)

        parts += lathe([(radius, z), (0, z)], ripples, sides=20)
    return parts


def stall(random):
    parts = box((-54, 54), (0, 34), (0, 36), courses(PLANK, 108, 9))
    for x in (-54, 54):
        parts += box((x - 2.5, x + 2.5), (29, 34), (0, 100), TIMBER)
        parts += box((x - 2.5, x + 2.5), (-34, -29), (0, 118), TIMBER)
    for n in range(9):
        left, right, colour = n * 14 - 63, n * 14 - 49, CREAM if n % 2 else RED
        parts.append(Face([(left, 36, 102), (right, 36, 102), (right, -40, 124), (left, -40, 124)], colour))
        flap = [(left + 4, 89), (right - 4, 89), (right, 93), (right, 102), (left, 102), (left, 93)]
        parts.append(Face([(x, 36, z) for x, z in flap], colour))
    for x, fruit in ((-34, RED), (0, YELLOW), (34, GREEN_LEAVES[2])):
        parts += box((x - 15, x + 15), (6, 33), (36, 41), TIMBER)
        for n in range(16):
            parts.append(Ball((x + random.uniform(-11, 11), random.uniform(10, 29), 43 + n / 4), 4.4, fruit))
    return parts


def barrels(random):
    parts = box((6, 38), (-22, 10), (0, 30), courses(PLANK, 32, 8))
    for at in ((-16, -4, 0), (6, 22, 0)):
        parts += lathe([(12, 0), (15, 12), (15, 24), (12, 36), (10, 36), (10, 34), (0, 34)], toned(PLANK, 0.85), at)
        parts += lathe([(14.6, 7), (15.4, 10)], IRON, at) + lathe([(15.4, 26), (14.6, 29)], IRON, at)
    return parts


def lamp(random):
    parts = lathe([(9, 0), (8, 8), (3.5, 14), (2.4, 92), (8, 98)], IRON, sides=8)
    parts += lathe([(6.5, 98), (10, 118)], LAMPLIGHT, sides=6) + lathe([(13, 118), (3, 128), (0, 136)], IRON, sides=6)
    return parts


def bench(random):
    parts = box((-34, 34), (-10, 11), (17, 21), courses(PLANK, 68, 7))
    parts += box((-34, 34), (-13, -10), (27, 44), courses(PLANK, 68, 8))
    for xs in ((-30, -25), (25, 30)):
        parts += box(xs, (-16, -12), (0, 42), TIMBER) + box(xs, (5, 9), (0, 17), TIMBER)
    return parts


def rail(half, y, colour):
    parts = [face for z in (12, 25) for face in box((-half, half), (y - 1.5, y + 1.5), (z, z + 5), colour)]
    for n in range(5):
        x = half * (n / 2 - 1)
        parts += box((x - 3.5, x + 3.5), (y - 3.5, y + 3.5), (0, 37), toned(colour, 0.85))
    return parts


def bridge(random):
    deck = box((-92, 92), (-52, 52), (-6, 3), courses(PLANK, 13, 999, joint=0.55))
    return deck + rail(86, -50, toned(PLANK, 1.2))


def pole(random):
    return lathe([(4.5, 0), (3, 168)], TIMBER, sides=8) + [Ball((0, 0, 171), 5, YELLOW)]


def bunting(random):
    """Hangs between two poles that are 240 apart."""

    def string(x):
        return x, 0, 128 + 36 * (x / 120) ** 2

    parts = [Ball(string(x), 1, CREAM) for x in range(-120, 121)]
    for n, x in enumerate(range(-108, 100, 22)):
        corners = [plus(string(x + 9), (0, 2, -26)), string(x + 18), string(x)]
        parts.append(Face(corners, toned((RED, YELLOW, BLUE, CREAM, TEAL)[n % 5], 1.2)))
    return parts


@dataclass
class Prop:
    model: Callable  # makes the parts, given a source of randomness
    half: tuple = (0, 0)  # half the width and depth of the ground that it blocks
    round: bool = True
    turn: float = 0
    layer: int = SORTED_LAYER
    shadow: bool = True

    def distance(self, x, y):
        """From a point of the map, relative to its spot, to the ground that it blocks."""
        a, b = self.half
        x, y, _ = turned((x, y / FORESHORTENING, 0), -self.turn)
        return rectangle(-a, -b, a, b, min(a, b) if self.round else 0).distance(x, y)

    def base(self):
        """The left and right ends of that ground, by which the engine sorts."""
        a, b = self.half
        corners = [turned((x, y, 0), self.turn) for x in (-a, a) for y in ((-b, b) if self.turn else (0,))]
        return [(round(x), round(y * FORESHORTENING)) for x, y, _ in (min(corners), max(corners))]


FACING_LEFT, FACING_RIGHT = math.pi / 4, -math.pi / 4


def _house(width, depth, wall, roof, shutters, turn):
    model = partial(house, width=width, depth=depth, wall=wall, roof=roof, shutters=shutters)
    return Prop(model, (width + 4, depth + 4), round=False, turn=turn)


PROPS = {
    "inn": _house(104, 70, 112, RED, TEAL, FACING_LEFT),
    "cottage": _house(88, 62, 106, BLUE, RED, FACING_RIGHT),
    "oak": Prop(partial(tree, tones=GREEN_LEAVES), (18, 18)),
    "cherry": Prop(partial(tree, tones=PINK_LEAVES, size=0.88), (18, 18)),
    "maple": Prop(partial(tree, tones=GOLD_LEAVES, size=0.82), (18, 18)),
    "fir": Prop(fir, (26, 26)),
    "fountain": Prop(fountain, (84, 84)),
    "stall": Prop(stall, (58, 36), round=False, turn=FACING_RIGHT),
    "barrels": Prop(barrels, (32, 28)),
    "bench": Prop(bench, (34, 14), round=False, turn=FACING_LEFT),
    "lamp": Prop(lamp, (8, 8)),
    "pole": Prop(pole, (5, 5)),
    "fence": Prop(lambda random: rail(64, 0, toned(CREAM, 1.3)), (64, 4), round=False),
    "railing": Prop(lambda random: rail(86, 0, toned(PLANK, 1.2)), (86, 2), round=False),
    "bush": Prop(bush, (28, 18)),
    "roses": Prop(partial(bush, blossom=PINK), (28, 18)),
    "rocks": Prop(rocks, (28, 22)),
    "reeds": Prop(reeds),
    "bunting": Prop(bunting, layer=TOP_LAYER),
    "bridge": Prop(bridge, layer=FLAT_LAYER + 1),
    "lilies": Prop(lilies, layer=FLAT_LAYER + 1, shadow=False),
    "daisies": Prop(partial(flowers, colour=CREAM), layer=FLAT_LAYER, shadow=False),
    "poppies": Prop(partial(flowers, colour=rgb("ff7a66")), layer=FLAT_LAYER, shadow=False),
    "violets": Prop(partial(flowers, colour=rgb("b49cf5")), layer=FLAT_LAYER, shadow=False),
}


def write_pictures(root, name):
    """Writes a prop's elements, and answers for each its path, its layer and its rectangle from the prop's spot."""
    prop = PROPS[name]
    photo = Photo(prop.model(Random(name)), prop.turn)
    elements = [(f"/map/ele/{name}", prop.layer, photo.picture())]
    if prop.shadow:
        elements.append((f"/map/ele/{name}-shadow", FLAT_LAYER, photo.shadow()))

    placements = []
    for path, layer, (canvas, left, top) in elements:
        image = Image(canvas.width, canvas.height, [(x - left, y - top) for x, y in prop.base()], piece=512)
        write(root, path + ".img", image.encode())
        write(root, path + "_0.png", canvas.png())
        placements.append((path, layer, image.at(left, top)))
    return placements
