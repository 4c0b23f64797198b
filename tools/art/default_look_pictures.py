"""The pictures of DefaultLook: night blue and gold, sized for fingers on a 1280 x 720 display."""

from paint import Canvas, circle, diamond, horizontal, mix, polygon, radial, rectangle, rgb, stroke, vertical

WHITE = rgb("ffffff")
INK = rgb("090c16")
SHADOW = rgb("000000", 0.5)
LIGHT = rgb("ffffff", 0.22)

# Each tone is the colours from top to bottom.
GOLD = rgb("fbe7ad"), rgb("d9ae58"), rgb("a3762c")
BRONZE = rgb("9a8255"), rgb("66532f")
STEEL = rgb("6b7283"), rgb("484e5c")
NIGHT = rgb("222b48", 0.97), rgb("141a2e", 0.97)
DUSK = rgb("2b3659", 0.94), rgb("1e2743", 0.94)
WELL = rgb("0a0e1b", 0.94), rgb("141a2d", 0.94)
SLATE = rgb("3c424f"), rgb("2c313c")
BLUE = rgb("4673bd"), rgb("243f7a")
AMBER = rgb("d08a2c"), rgb("8a4a12")
CRIMSON = rgb("b8403f"), rgb("6e1d25")
PARCHMENT = rgb("f7e9c0"), rgb("dcbd7a")
GREEN = rgb("58b868"), rgb("23733f")


def lighter(tone):
    return tuple(mix(colour, WHITE, 0.14) for colour in tone)


def sunken(tone):
    return tuple(mix(colour, INK, 0.25) for colour in reversed(tone))


def shade(shape, tone):
    return vertical(shape.box[1], shape.box[3], *tone)


def plate(canvas, shape, face, trim, trim_width=2, shadow=True):
    """A face in a metal trim, lit from above."""
    inside = shape.grown(-trim_width)
    if shadow:
        canvas.fill(shape.moved(0, 1), SHADOW, blur=3)
    canvas.fill(inside.grown(0.5), shade(shape, face))
    canvas.fill(shape.rim(trim_width), shade(shape, trim))
    canvas.fill(inside.rim(1), rgb("000000", 0.35))
    inside = inside.grown(-1)
    return canvas.fill(inside - inside.moved(0, 1), LIGHT if shadow else rgb("ffffff", 0.05))


def box(width, height, radius, face, trim, trim_width=2):
    """A flat plate that fills its canvas."""
    canvas = Canvas(width, height)
    return plate(canvas, canvas.inset(0, radius), face, trim, trim_width, shadow=False)


def raised(width, height, radius, face, trim=GOLD):
    canvas = Canvas(width, height)
    return plate(canvas, canvas.inset(2, radius), face, trim)


def emblem(canvas, shape, tone=GOLD):
    return canvas.fill(shape.moved(0, 1), SHADOW, blur=2).fill(shape, shade(shape, tone))


def flat(width, height, radius, paint, inset=0):
    canvas = Canvas(width, height)
    return canvas.fill(canvas.inset(inset, radius), paint)


def states(face):
    """(name, face, trim) for each state of something that can be pressed."""
    return (
        ("Normal", face, GOLD),
        ("Hover", lighter(face), lighter(GOLD)),
        ("Pushed", sunken(face), sunken(GOLD)),
        ("Disabled", SLATE, STEEL),
    )


# Each group yields (name, picture) for a picture of fixed size, or (name, picture, corner) for a frame, which is also
# cut into nine pieces with corners of that size.


def panels():
    yield "White", Canvas(4, 4, WHITE)
    yield "Panel", box(40, 64, 10, DUSK, BRONZE, 1), 12
    # A static window draws its background over its frame, so the two must not overlap.
    rim = Canvas(40, 40)
    yield "PanelRim", rim.fill(rim.inset(0, 10).rim(2), vertical(0, 40, *BRONZE)), 12
    yield "PanelInside", flat(40, 64, 9, vertical(0, 64, *DUSK), inset=1), 12
    yield "PanelPlain", flat(40, 64, 10, vertical(0, 64, *DUSK)), 12
    yield "Tooltip", box(32, 32, 7, WELL, GOLD, 1), 10
    yield "Slot", box(40, 40, 8, WELL, BRONZE), 12
    glow = Canvas(40, 40)
    glow.fill(glow.inset(2, 6).rim(4), rgb("ffd98a", 0.5), blur=4)
    yield "SlotSelected", glow.fill(glow.inset(0, 8).rim(3), vertical(0, 40, *GOLD[:2])), 12
    divider = Canvas(128, 12)
    divider.fill(rectangle(0, 5, 128, 7), horizontal(0, 128, rgb("d9ae58", 0), GOLD[1], rgb("d9ae58", 0)))
    yield "Divider", divider
    yield "RadarFill", flat(64, 64, 0, radial(32, 32, 32, rgb("4673bd", 0.45), rgb("7fc0f0", 0.85)))


def frame_window():
    window = Canvas(72, 96)
    plate(window, window.inset(0, 12), NIGHT, GOLD, 3, shadow=False)
    window.fill(window.inset(7, 6).rim(1), rgb("d9ae58", 0.25))
    for x, dx in ((8, 1), (64, -1)):
        for y, dy in ((8, 1), (88, -1)):
            bracket = stroke(2, (x + 14 * dx, y), (x + 3 * dx, y), (x, y + 3 * dy), (x, y + 14 * dy))
            window.fill(bracket | diamond(x + 6 * dx, y + 6 * dy, 3), GOLD[1])
    yield "Window", window, 26

    # Titles are written in dark blue.
    yield "Titlebar", raised(88, 52, 10, PARCHMENT), 14

    for state, face, trim in states(CRIMSON):
        cross = stroke(3.5, (16, 16), (28, 28)) | stroke(3.5, (28, 16), (16, 28))
        yield f"Close{state}", emblem(raised(44, 44, 20, face, trim), cross, trim[:2])


def buttons():
    for name, tone in (("Button", BLUE), ("PrimaryButton", AMBER)):
        for state, face, trim in states(tone):
            yield name + state, raised(48, 56, 11, face, trim), 15

    for state, face in (("Normal", WELL), ("Pushed", sunken(BLUE))):
        yield f"GroupButton{state}", raised(48, 56, 11, face, BRONZE), 15

    yield "CheckBox", raised(40, 40, 8, WELL)
    yield "CheckMark", emblem(Canvas(40, 40), stroke(4.5, (12, 21), (18, 27), (28, 13)), GOLD[:2])
    yield "Radio", raised(40, 40, 18, WELL)
    yield "RadioMark", emblem(Canvas(40, 40), circle(20, 20, 9))

    knob = emblem(Canvas(44, 44), circle(22, 22, 15))
    # The knob goes the way that the finger slides: left is on.
    on = emblem(raised(88, 44, 20, GREEN), stroke(3.5, (53, 23), (59, 29), (70, 16)), (WHITE, PARCHMENT[0]))
    yield "SwitchOn", on.draw(knob, 0, 0)
    off = emblem(raised(88, 44, 20, WELL, BRONZE), circle(26, 22, 7).rim(2.5), STEEL)
    yield "SwitchOff", off.draw(emblem(Canvas(44, 44), circle(22, 22, 15), (rgb("b9bfcc"), STEEL[0])), 44, 0)

    for frame, (radius, glow) in enumerate(((9, 0.25), (13, 0.6)), 1):
        spark = raised(56, 56, 26, BLUE).fill(circle(28, 28, radius + 4), rgb("ffd98a", glow), blur=12)
        yield f"Spark{frame}", emblem(spark, diamond(28, 28, radius), GOLD[:2])


def text_entry():
    yield "Editbox", box(40, 48, 8, WELL, BRONZE), 12
    yield "EditboxActive", box(40, 48, 8, WELL, GOLD), 12
    yield "Caret", Canvas(2, 24, GOLD[0])
    yield "Selection", Canvas(4, 4, rgb("4673bd", 0.6))


def tabs():
    # A tab is one end of a longer plate, so that it is open towards its pane.
    for state, face, trim, gap in (("Normal", WELL, BRONZE, 5), ("Selected", (BLUE[1], DUSK[0]), GOLD, 1)):
        for side, canvas, shape, corner in (
            ("", Canvas(48, 52), rectangle(1, gap, 47, 66, 11), 18),
            ("Bottom", Canvas(48, 52), rectangle(1, -14, 47, 52 - gap, 11), 18),
            ("Left", Canvas(32, 52), rectangle(gap // 2, 1, 46, 51, 10), 14),
        ):
            yield f"Tab{side}{state}", plate(canvas, shape, face, trim, shadow=False), corner
    yield "TabPane", box(40, 64, 8, DUSK, GOLD[1:]), 12


def scrolling():
    yield "ScrollTrack", flat(12, 12, 5, rgb("000000", 0.35)), 5
    yield "ScrollThumbNormal", flat(12, 12, 4, rgb("c9a558", 0.85), inset=1), 5
    yield "ScrollBlock", Canvas(4, 4, rgb("c9a558", 0.85))

    yield "SliderTrack", box(24, 14, 6, WELL, BRONZE, 1), 6
    yield "SliderFill", flat(12, 12, 4, vertical(0, 12, *GOLD)), 4
    for state, face, trim in states(BLUE):
        yield f"SliderThumb{state}", emblem(raised(44, 44, 20, face, trim), diamond(22, 22, 8), trim[:2])

    up = ((-7, 4), (7, 4), (0, -5))
    arrows = {
        "Up": up,
        "Down": [(x, -y) for x, y in up],
        "Left": [(y, x) for x, y in up],
        "Right": [(-y, x) for x, y in up],
    }
    for name, points in arrows.items():
        yield f"Arrow{name}", emblem(Canvas(24, 24), polygon(*points).grown(1.5).moved(12, 12), GOLD[:2])
    minus = stroke(4, (5, 12), (19, 12))
    yield "Minus", emblem(Canvas(24, 24), minus, GOLD[:2])
    yield "Plus", emblem(Canvas(24, 24), minus | stroke(4, (12, 5), (12, 19)), GOLD[:2])

    yield "PageDot", emblem(Canvas(20, 20), diamond(10, 10, 5).grown(1), STEEL)
    yield "PageDotActive", emblem(Canvas(20, 20), diamond(10, 10, 7).grown(1))


def progress():
    yield "ProgressTrack", box(24, 28, 6, WELL, BRONZE), 8
    for name, tone in (("Green", GREEN), ("Red", CRIMSON), ("Blue", BLUE), ("Gold", GOLD[1:]), ("White", PARCHMENT)):
        fill = flat(8, 22, 0, vertical(0, 22, *lighter(tone)))
        yield f"ProgressFill{name}", fill.fill(rectangle(0, 1, 8, 9), vertical(0, 12, LIGHT, rgb("ffffff", 0.04)))


def lists():
    yield "ListBox", box(40, 48, 8, WELL, BRONZE), 12
    # What opens over other windows lets nothing through.
    yield "DropList", box(40, 48, 8, (rgb("2b3659"), rgb("1e2743")), GOLD[1:], 1), 12
    for state, face, trim in (("Normal", DUSK, BRONZE), ("Disabled", SLATE, STEEL)):
        yield f"ListHeaderSegment{state}", box(40, 40, 4, face, trim, 1), 8
    # The brushes of list items: a glow for the row under the finger, a band of gold for a selected row.
    yield "ListBoxItemMouseOn", flat(12, 29, 0, rgb("ffffff", 0.08))
    band = vertical(0, 29, rgb("4673bd", 0.75), rgb("243f7a", 0.75))
    yield "SelectionBrushLeft", flat(8, 29, 0, band)
    yield "SelectionBrushMiddle", flat(4, 29, 0, band)
    yield "SelectionBrushRight", flat(8, 29, 0, band)


GROUPS = panels, frame_window, buttons, text_entry, tabs, scrolling, progress, lists
