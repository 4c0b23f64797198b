"""Pictures for the GUI: the imagesets "Backdrop" and "Sample", which holds the icons."""

import math
from random import Random

import figures
import ground
import plan
from clay import Photo
from formats.binary import write
from noise import clouds
from paint import Canvas, Shape, circle, diamond, ellipse, pack, polygon, radial, ramp, rectangle, rgb, stroke, vertical

GOLD = rgb("fbe7ad"), rgb("d9ae58"), rgb("a3762c")
MAP_SCALE = ground.THUMBNAIL / ground.TILE
ICON = 96


def write_backdrop(root):
    """Hills at dusk. It is soft enough to be stretched over the screen."""
    width, height, random = 960, 540, Random(3)
    canvas = Canvas(width, height)
    sky = [rgb(name) for name in ("141b3d", "2b3570", "6b5596", "e08a86", "ffd59a")]
    canvas.rows = [[ramp(sky, y / 370)] * width for y in range(height)]
    for _ in range(150):
        x, y = random.uniform(0, width), random.triangular(0, 240, 0)
        canvas.fill(circle(x, y, random.uniform(0.4, 1.1)), rgb("fff6dc", 1 - y / 260))
    canvas.fill(circle(790, 110, 50), rgb("fff1c9", 0.25), blur=70)
    canvas.fill(circle(790, 110, 30) - circle(778, 102, 27), rgb("fff3d0"))

    # From the farthest: the height of the ridge, how far it rises, its colours, and the height of its firs.
    for level, rise, crest, foot, firs in ((305, 52, "8f6a9f", "d8959a", 0), (360, 34, "585189", "8a6c9c", 16),
                                           (425, 28, "2f3866", "4a4b7f", 36), (500, 20, "151d3a", "10162d", 92)):
        ridge = [level + rise * (clouds(x, level, 190) + 0.25 * clouds(x, level, 47)) for x in range(width)]
        paint = vertical(level - rise, level + 70, rgb(crest), rgb(foot))
        hill = Shape(lambda x, y: ridge[int(x)] - y, (0, min(ridge), width, level + 110))
        canvas.fill(hill, paint)
        for x in (random.randrange(width) for _ in range(2200 // firs if firs else 0)):
            if clouds(x, level, 120) > -0.1 or abs(x - width / 2) > 380:
                _fir(canvas, x, ridge[x] + 3, firs * random.uniform(0.6, 1.2), paint)
            elif firs == 36:
                _cabin(canvas, x, ridge[x] + 4, paint)
    _write_imageset(root, "Backdrop", canvas, {"Dusk": (1, 1, width - 2, height - 2)})


def _fir(canvas, x, y, height, paint):
    def distance(px, py):
        down = 1 - (y - py) / height
        return max(abs(px - x) - height * (0.2 * down + 0.07 * (down * 6 % 1)), y - height - py)

    canvas.fill(Shape(distance, (x - height * 0.3, y - height, x + height * 0.3, y + 6)), paint)


def _cabin(canvas, x, y, paint):
    canvas.fill(rectangle(x - 9, y - 13, x + 9, y + 4), paint)
    canvas.fill(polygon((x - 12, y - 12), (x, y - 23), (x + 12, y - 12)), paint)
    canvas.fill(circle(x, y - 8, 5), rgb("ffc56b", 0.4), blur=9)
    canvas.fill(rectangle(x - 2, y - 10, x + 2, y - 6), rgb("ffe29a"))


def _medallion(inner, outer, emblem):
    """A round picture in a gold rim."""
    disc = circle(ICON / 2, ICON / 2, ICON / 2 - 4)
    canvas = Canvas(ICON, ICON).fill(disc.moved(0, 1), rgb("000000", 0.5), blur=5)
    canvas.fill(disc, radial(ICON / 2, ICON * 0.4, ICON / 2, rgb(inner), rgb(outer)))
    canvas.fill(disc, lambda x, y: emblem.rows[int(y)][int(x)])
    return canvas.fill(disc.rim(4), vertical(0, ICON, *GOLD))


def _portrait():
    parts = figures.mage(figures.Pose())
    for part in parts:
        part.colour = rgb("6f8fff") if part.colour == figures.CLOTH else part.colour
    canvas, left, top = Photo(parts, -0.35, figures.ELEVATION / 2, shadows=False, zoom=1.55).picture()
    return _medallion("bfe6f5", "4f8fc0", Canvas(ICON, ICON).draw(canvas, ICON // 2 + left, 146 + top))


def _spell_icon():
    emblem = Canvas(ICON, ICON).fill(circle(46, 50, 18), rgb("8fe0ff", 0.7), blur=26)
    for cx, cy, size in ((46, 50, 29), (68, 30, 11), (28, 29, 8)):
        star = Shape(lambda x, y: 4 * (abs(x - cx) ** 0.6 + abs(y - cy) ** 0.6 - size**0.6), circle(cx, cy, size).box)
        emblem.fill(star, rgb("ffffff"))
    return _medallion("4d7fe0", "1c2a66", emblem)


def _potion_icon():
    flask = circle(48, 57, 20) | rectangle(41, 25, 55, 45, 2)
    emblem = Canvas(ICON, ICON).fill(flask, rgb("d9ecff", 0.85)).fill(rectangle(39, 19, 57, 28, 3), rgb("b98a55"))
    emblem.fill(flask.grown(-3) & rectangle(0, 49, ICON, ICON), vertical(49, 76, rgb("7fd6ff"), rgb("2f62d9")))
    return _medallion("4a4f86", "1c2040", emblem.fill(ellipse(40, 56, 3, 6), rgb("ffffff", 0.7)))


def _gear_icon():
    def distance(x, y):
        tooth = max(-4, min(4, 9 * math.cos(8 * math.atan2(y, x))))
        return math.hypot(x, y) - 23 - tooth

    gear = Shape(distance, (-32, -32, 32, 32)).moved(48, 48)
    return _medallion("4a4f86", "1c2040", Canvas(ICON, ICON).fill(gear - circle(48, 48, 9), vertical(20, 76, *GOLD)))


def _dummy():
    """The hero, and his clothes alone for the settings page to dye."""
    photo = Photo(figures.mage(figures.Pose()), 0.3, figures.ELEVATION, shadows=False, zoom=1.6)
    for name, only in (("Figure", None), ("Clothes", figures.CLOTH)):
        canvas, left, top = photo.picture(only)
        yield name, Canvas(130, 170).draw(canvas, 65 + left, 156 + top)


def _minimap(thumbnails):
    canvas = Canvas(round(plan.WIDTH * MAP_SCALE), round(plan.HEIGHT * MAP_SCALE))
    for (column, row), thumbnail in zip(ground.TILES, thumbnails):
        canvas.draw(thumbnail, column * ground.THUMBNAIL, row * ground.THUMBNAIL)
    marks = {"oak": "3f8548", "fir": "2c6c50", "cherry": "f09dbb", "maple": "e69a37", "fountain": "4cb4cc"}
    roofs = {"inn": "d9604a", "cottage": "5b82c4"}
    for name, x, y in plan.placements():
        x, y = x * MAP_SCALE, y * MAP_SCALE
        if name in marks or name in roofs:
            shape = circle(x, y, 3.6) if name in marks else diamond(x, y, 7)
            canvas.fill(shape.moved(1, 1), rgb("10303a", 0.35), blur=2).fill(shape, rgb((marks | roofs)[name]))
    return canvas


def _wheel():
    """Seven sectors, clockwise from the top, in the colours that the settings page gives them."""
    dyes = [rgb(name) for name in ("5f7fff", "b070f0", "ff7fb0", "f05548", "ffb040", "6fcf60", "45d0d0")]
    disc = circle(75, 75, 72)
    canvas = Canvas(150, 150).fill(disc, lambda x, y: dyes[round(math.atan2(x - 75, 75 - y) / math.tau * 7)])
    for n in range(7):
        angle = (n + 0.5) * math.tau / 7
        canvas.fill(stroke(3, (75, 75), (75 + 70 * math.sin(angle), 75 - 70 * math.cos(angle))), GOLD[1])
    return canvas.fill(disc.rim(4) | circle(75, 75, 12), vertical(0, 150, *GOLD))


def _shade_button():
    """A disc cut along its diagonal: each half is an area, with a picture for each of its states."""
    halves = {1: (polygon((0, 0), (97, 0), (0, 97)), "f4ebd3"), 2: (polygon((100, 100), (3, 100), (100, 3)), "39415f")}
    for area, (half, colour) in halves.items():
        shape = circle(50, 50, 48) & half
        for state, trim in (("Normal", 3), ("Hover", 3), ("Pushed", 7)):
            yield f"ShadeArea{area}{state}", Canvas(100, 100).fill(shape, rgb(colour)).fill(shape.rim(trim), GOLD[1])


def _write_imageset(root, name, atlas, areas):
    """`areas` gives each image's (left, top, width, height) in the atlas."""
    path = "/ui/imagesets/" + name.lower()
    line = '<Image Name="{}" XPos="{}" YPos="{}" Width="{}" Height="{}"/>\n'
    images = "".join(line.format(image, *area) for image, area in areas.items())
    write(root, path + ".png", atlas.png())
    write(root, path + ".imageset", f'<Imageset Name="{name}" Imagefile="{path}.png">\n{images}</Imageset>\n')


def write_icons(root, thumbnails):
    """`thumbnails` are those of the ground's tiles."""
    drop = circle(32, 40, 21) | polygon((32, 3), (49, 28), (15, 28))
    pictures = {
        "Portrait": _portrait(),
        "Spell": _spell_icon(),
        "Potion": _potion_icon(),
        "Gear": _gear_icon(),
        "Minimap": _minimap(thumbnails),
        "Dot": Canvas(14, 14).fill(circle(7, 7, 6), rgb("1c2040")).fill(circle(7, 7, 4.2), rgb("ffffff")),
        "Wheel": _wheel(),
        "Drop": Canvas(64, 64).fill(drop, radial(25, 32, 40, rgb("ffffff"), rgb("a0a0b0"))),
        **dict(_shade_button()),
        **dict(_dummy()),
    }
    atlas, places = pack(pictures, 1024)
    areas = {name: (*places[name], picture.width, picture.height) for name, picture in pictures.items()}
    _write_imageset(root, "Sample", atlas, areas)
