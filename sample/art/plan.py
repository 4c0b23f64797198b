"""Where everything is in the village, in pixels of the map. The scripts know a few of these places too."""

import functools
import itertools
from random import Random

from clay import FORESHORTENING
from noise import clouds
from paint import Shape, circle, mix, rectangle, stroke
from props import PROPS

WIDTH, HEIGHT = 2560, 1536
CENTRE = (1280, 780)


def _flat(shape):
    """Lays a shape on the ground. It is drawn as seen from straight above, where a circle is round."""
    return Shape(lambda x, y: shape.distance(x, y / FORESHORTENING), shape.box)


def _disc(x, y, radius):
    return _flat(circle(x, y / FORESHORTENING, radius))


def _winding(width, *points):
    """A band that follows the points, cutting their corners."""
    points = [(x, y / FORESHORTENING) for x, y in points]
    for _ in range(2):
        cuts = [mix(a, b, share) for a, b in itertools.pairwise(points) for share in (0.25, 0.75)]
        points = [points[0], *cuts, points[-1]]
    return _flat(stroke(width, *points))


SQUARE = _disc(*CENTRE, 250)
ROADS = (
    _winding(104, (-50, 980), (380, 1040), (720, 830), (1280, 790), (1700, 800), (2050, 800), (2300, 640), (2620, 660))
    | _winding(96, (1120, -50), (1060, 220), (1290, 420), (1280, 900), (1230, 1130), (1420, 1340), (1380, 1600))
    | _winding(56, (915, 720), (950, 760), (1000, 800))
    | _winding(56, (1535, 665), (1500, 705), (1440, 735))
    | _winding(56, (480, 640), (560, 720), (680, 850))
)
_STREAM = _winding(104, (2080, -60), (2020, 300), (1820, 520), (1850, 800), (1800, 1050), (2060, 1260), (2000, 1620))
_POND = _disc(1730, 1030, 175) | _disc(1870, 1070, 165)
WATER = Shape(lambda x, y: (_STREAM | _POND).distance(x, y) + 13 * clouds(x, y, 70), (0, 0, WIDTH, HEIGHT))
BRIDGE = rectangle(1740, 778, 1944, 824)  # where the water can be crossed

PLACED = {
    "fountain": [CENTRE],
    "inn": [(1620, 640), (700, 1330)],
    "cottage": [(900, 680), (470, 600), (2230, 520)],
    "stall": [(945, 965)],
    "barrels": [(845, 1010), (1500, 560), (600, 625)],
    "bench": [(1425, 672)],
    "lamp": [(1095, 672), (1500, 885), (1090, 905), (1960, 762)],
    "pole": [(1160, 590), (1400, 590)],
    "bunting": [(1280, 590)],
    "bridge": [(1842, 802)],
    "railing": [(1842, 834)],
    "fence": [(690, 750), (562, 750), (1010, 1110), (882, 1110), (2200, 790), (2328, 790)],
    "cherry": [(1470, 1090), (1075, 545), (2090, 700), (330, 800)],
    "maple": [(720, 1060), (1935, 590)],
    "oak": [(690, 590), (1440, 440), (1090, 1270), (2110, 990)],
    "fir": [(1770, 430), (930, 400)],
    "roses": [(1020, 640), (780, 715), (1715, 735), (1130, 1040)],
    "bush": [(1370, 1020), (1960, 890), (800, 905)],
    "rocks": [(1590, 945), (1945, 715)],
    "reeds": [(1575, 1065), (1600, 1095), (1690, 925), (1905, 935), (1935, 955), (1905, 660)],
    "lilies": [(1660, 1030), (1770, 1090), (1850, 1000), (1940, 1100)],
}
CHIMNEYS = {"inn": (37, -138), "cottage": (31, -172)}  # from the house's spot
RIPPLES = [(1720, 985), (1800, 1040), (1700, 1085), (1900, 1060), (1835, 900), (1850, 640), (2000, 1290), (1985, 300)]

_WOODS = ["oak"] * 5 + ["fir"] * 5 + ["maple", "cherry", "bush", "bush", "rocks"]
_FLOWERS = ["daisies", "daisies", "poppies", "violets"]


@functools.cache
def placements():
    """Each prop as (name, x, y): those placed by hand, woods round the village, and flowers in between."""
    random = Random(7)
    placed = [(name, x, y) for name, spots in PLACED.items() for x, y in spots]
    bare = ROADS | SQUARE | WATER

    def scatter(names, tries, room, allowed):
        for _ in range(tries):
            x, y = random.randrange(WIDTH), random.randrange(HEIGHT + 80)
            gaps = (PROPS[name].distance(x - px, y - py) for name, px, py in placed if abs(x - px) + abs(y - py) < 400)
            if allowed(x, y) and bare.distance(x, y) > room * 0.7 and all(gap > room for gap in gaps):
                placed.append((random.choice(names), x, y))

    scatter(_WOODS, 620, 100, lambda x, y: ((x - CENTRE[0]) / 930) ** 2 + ((y - CENTRE[1] - 50) / 560) ** 2 > 1)
    scatter(_FLOWERS, 800, 40, lambda x, y: clouds(x, y, 150) > -0.25)
    return placed
