"""Writes maps: the map file of any version, its maze, the tile table, and the files of the objects on it.

The formats are described in docs/formats/maps.md. Points are (x, y) and rectangles (left, top, right, bottom), in
pixels; paths are virtual and lower case.

    write(root, TILE_TABLE_PATH, tile_table(small={1: "grass"}))
    write(root, small_tile_path("grass", 0, 0), png(128, 64, paint_grass))
    tree = Image(96, 160, base=((16, 150), (80, 150)))
    tree.write(root, "/map/ele/tree", paint_tree)

    glade = Map(2048, 1024)
    glade.small[0].fill(lambda x, y: small_tile(1, 0, 0))
    glade.place(ELEMENT, "/map/ele/tree", SORTED_LAYER, tree.at(500, 300))
    write(root, "/map/glade/map.rmp", glade.encode())
    write(root, "/map/glade/maze.dat", maze(86, 64, lambda x, y: 0))
"""

from dataclasses import dataclass, field

from .binary import byte_string, counted, f32, i16, i32, png, u8, u16, u32, unit_string, write

NEWEST_VERSION = 50
WHITE = 0xFFFFFFFF
TILE_TABLE_PATH = "/map/tiles/pro.dat"

# The kinds of object, and their layers: 0 and 1 lie under the water, 2 to 7 under the sprites, 8 and 9 are sorted
# with them, and 10 and 11 lie over them.
ELEMENT, EFFECT, LINKED, DISTORTION = range(4)
FLAT_LAYER, SORTED_LAYER, TOP_LAYER = 2, 8, 10
_FIRST_VERSION_OF_LAYER = {1: 43, 5: 43, 6: 44, 7: 44, 9: 50}

# The layers of the ground.
BIG, MID_0, MID_1, SMALL = range(4)


def tile_table(small=None, middle=None, big=None):
    """The text of the tile table; each argument maps keys, from 1, to the names of folders of pictures."""

    def group(tag, names):
        return f"<{tag}>" + "".join(f'<item key="{key}" name="{name}"/>' for key, name in (names or {}).items()) + f"</{tag}>"

    return "<data>" + group("small", small) + group("middle", middle) + group("big", big) + "</data>"


def small_tile(key, row, column):
    """The number of a tile of 128 x 64 pixels; row and column run from 0 to 15."""
    return key << 8 | row << 4 | column


def small_tile_path(name, row, column):
    return f"/map/tiles/smalltile/{name}/{row}-{column}.png"


def large_tile(key, number):
    """The number of a middle (256 pixels square) or big (512) tile; `number` runs from 0 to 31."""
    return key << 5 | number


def large_tile_path(name, number, big=False):
    return f"/map/tiles/{'big' if big else 'mid'}tile/{name}/{number}.png"


def maze(columns, rows, bits):
    """A maze file whose cell (x, y) has the obstacle bits `bits(x, y)`. A cell is 16 logic pixels a side, which by
    default is 24 pixels wide and 16 high."""
    return u32(12, columns, rows) + bytes(bits(x, y) for y in range(rows) for x in range(columns))


class Grid:
    """Cells, as `grid[x, y]`."""

    def __init__(self, columns, rows, value=0):
        self.columns, self.rows, self.cells = columns, rows, [value] * (columns * rows)

    def __setitem__(self, at, value):
        self.cells[at[1] * self.columns + at[0]] = value

    def fill(self, value):
        """Sets every cell to `value(x, y)`."""
        self.cells = [value(x, y) for y in range(self.rows) for x in range(self.columns)]


def _cells(length, cell):
    return -(-length // cell)


def _corners(base):
    """Of the four corners of a footprint only the left and the right one are read."""
    left, right = base
    return i32(*left, *left, *right, *right)


def _rects(rects):
    return counted(rects, lambda rect: i32(*rect))


@dataclass
class Image:
    """An element picture, cut into square pieces. A piece is drawn only while its centre is within 256 pixels of the
    view, so keep pieces at most 512 pixels a side."""

    width: int
    height: int
    base: tuple = ((0, 0), (0, 0))  # the left and right ends of what it stands on
    piece: int = 256

    def pieces(self):
        return [(x, y, min(x + self.piece, self.width), min(y + self.piece, self.height))
                for y in range(0, self.height, self.piece) for x in range(0, self.width, self.piece)]

    def at(self, x, y):
        """The rectangle that shows it at its own size with its left top there."""
        return x, y, x + self.width, y + self.height

    def encode(self, version=6):
        data = i32(version, 0, 0) + _corners(self.base) + i32(_cells(self.width, self.piece), _cells(self.height, self.piece))
        data += _rects(self.pieces()) + i32(0, self.width, self.height)
        if version in (4, 5):
            data += _rects(self.pieces())
        if version >= 6:
            data += counted([(0, 0), (self.width, self.height)], lambda point: i32(*point))
        return data + (i32(3) + b"DXT3" if version >= 5 else b"")

    def write(self, root, path, pixel, version=6):
        """Writes `path`.img and its pieces, whose pixels `pixel(x, y)` gives as for binary.png."""
        write(root, path + ".img", self.encode(version))
        for number, (left, top, right, bottom) in enumerate(self.pieces()):
            write(root, f"{path}_{number}.png", png(right - left, bottom - top, lambda x, y: pixel(left + x, top + y)))


def _old_path(path):
    """Old files leave out the map folder."""
    return path.removeprefix("/map")


@dataclass
class Limb:
    """One picture of a linked object."""

    image: str  # the path of an .img file
    size: tuple
    pivot: tuple = (0, 0)  # from the picture's middle
    link_point: tuple = (0, 0)  # where the pivot goes, from the root picture's middle
    motion: int = 0  # 0 swings, 1 stretches, 2 moves
    stretch_axis: int = 0
    link: int = 0
    lamp: bool = False

    def encode(self, version, is_root):
        data = unit_string(self.image) if version >= 9 else byte_string(_old_path(self.image))
        data += u8(is_root) + (u8(self.link) if 2 <= version <= 4 else b"") + i32(*self.size)
        data += (u32(self.lamp) if version >= 6 else b"") + i32(0, 0, *self.pivot, *self.link_point)
        data += f32(-1, 1, 1) + i32(self.motion, self.stretch_axis) + (i32(self.link) if version >= 5 else b"") + i32(5, 5)
        return data + (f32(-2, 2, 0, 0, 2, 2) if version >= 8 else b"")


def linked_object(limbs, root=0, reference=(0, 0), base=((0, 0), (0, 0)), version=9):
    """A linked object; the `reference` point of its root picture comes to lie on a placement's anchor."""
    data = i32(version, *reference) + _corners(base) + (i32(-500, -500, 500, 500) if version >= 3 else b"")
    data += u8(1) + f32(1, 0) if version >= 7 else b""
    return data + counted(list(enumerate(limbs)), lambda entry: entry[1].encode(version, entry[0] == root))


def distortion_object(image, light="", kind=0, factor=0.2, curve=((0, 1), (1, 1)), period=2, version=4):
    """A distortion object; `image` and `light` are the paths of .img files."""
    if version <= 3:
        image, light = _old_path(image), _old_path(light)
    data = u32(version) + (unit_string(image) + unit_string(light) + u8(bool(light)) if version >= 3 else byte_string(image))
    data += i32(kind) + f32(factor) + (counted(curve, lambda point: f32(*point)) if version >= 2 else f32(curve[0][1]))
    return data + f32(period)


@dataclass
class Placement:
    file_id: int
    layer: int
    rect: tuple
    anchor: tuple = (0, 0)  # not of elements
    color: int = WHITE
    scale: tuple = (1, 1)  # of effects only, like the rotation
    rotation: float = 0

    def encode(self, kind, version):
        data = u32(self.file_id) + i32(*self.rect) + (i32(*self.anchor) if kind != ELEMENT else b"")
        if kind != EFFECT:
            return data + u32(self.color)
        scale = f32(*self.scale) if version >= 46 else b""
        return data + (u32(self.color) + scale + f32(self.rotation) if version >= 47 else scale)


@dataclass
class Background:
    rows: list  # of lists of element paths, where None is empty
    area: tuple
    anchor: tuple = (0, 0)
    parallax: tuple = (0, 0)
    repeat: tuple = (False, False)


@dataclass
class Trigger:
    name: str
    areas: list
    effects: list = field(default_factory=list)  # of (effect name, first value)


class Map:
    """A map whose width is a multiple of 128 pixels and whose height one of 64. Fill its attributes, then encode."""

    def __init__(self, width, height):
        def squares(side):
            return Grid(_cells(width, side), _cells(height, side))

        self.width, self.height, self.flags = width, height, 0
        self.small = [Grid(width // 128, height // 64) for _ in range(4)]
        self.middle = [squares(256), squares(256)]
        self.big = squares(512)
        self.ground_order = (BIG, MID_0, MID_1, SMALL)  # from the bottom up
        self.colors = Grid(width // 128 + 1, height // 64 + 1, WHITE)  # at the corners of the small tiles
        self.color_block, self.block_colors = (1, 1), None  # in their place up to version 44; a list, row by row
        self.water = squares(128)  # 16 times the kind, from 1, plus the variant
        self.water_animations = ["", "", ""]
        self.water_areas = {}  # by id: (first value, second value, rectangles)
        self.transparencies = {}  # by id: nine numbers
        self.time_effects = {}  # by time of day: six colour-balance values
        self.masks = {}  # by time of day: (picture path, blend mode, first alpha, second alpha)
        self.triggers, self.backgrounds = [], []
        self._ids = [{} for _ in range(4)]
        self._placements = [[] for _ in range(4)]

    def place(self, kind, name, layer, rect, **settings):
        """Adds an object: an element by its path without ".img", an effect by its name, any other by its path. For the
        settings see Placement."""
        self._placements[kind].append(Placement(self._id(kind, name), layer, rect, **settings))

    def encode(self, version=NEWEST_VERSION):
        """What an old version cannot hold is left out."""
        # These two name files, so they come before the tables of names.
        tail = counted(self.triggers, self._trigger) + counted(self.backgrounds, self._background)

        data = b"RMAP" + u32(version, self.width, self.height) + (u32(self.flags) if version >= 42 else b"")
        data += (u32(*self.color_block) if version <= 44 else b"") + self._ground(version)
        data += _keyed(self.water_areas, lambda first, second, rects: u32(first, second) + _rects(rects))
        data += b"".join(self._table(kind, version) for kind in range(4))
        data += _keyed(self.transparencies, i32)
        data += _keyed(self.time_effects, lambda *c: f32(c[0], c[1], c[2], c[4], c[5], c[3]))
        if version >= 44:
            data += _keyed(self.masks, lambda picture, blend, *alphas: unit_string(picture) + i32(blend) + u8(*alphas))
        return data + tail

    def _id(self, kind, name):
        return self._ids[kind].setdefault(name, len(self._ids[kind]) + 1)

    def _ground(self, version):
        colors = self.colors.cells
        if version <= 44:
            across, down = self.color_block
            colors = self.block_colors or [WHITE] * (_cells(self.width, 128 * across) * _cells(self.height, 64 * down))
        order = sum(code << 2 * position for position, code in enumerate(reversed(self.ground_order)))
        data = b"".join(map(unit_string, self.water_animations)) + u8(*self.water.cells) + u32(*colors) + u8(order)
        return data + b"".join(u16(*grid.cells) for grid in [*self.small, *self.middle, self.big])

    def _table(self, kind, version):
        names = {id: _old_path(name) if version <= 48 and name.startswith("/map/ele") else name
                 for name, id in self._ids[kind].items()}
        data = counted(list(names), lambda id: u32(id) + unit_string(names[id]))
        for layer in range(12):
            if version >= _FIRST_VERSION_OF_LAYER.get(layer, 0):
                placed = [placement for placement in self._placements[kind] if placement.layer == layer]
                data += counted(placed, lambda placement: placement.encode(kind, version))
        return data

    def _trigger(self, trigger):
        effects = counted(trigger.effects, lambda entry: u32(self._id(EFFECT, entry[0])) + i16(entry[1], 0) + i32(*range(8)))
        return unit_string(trigger.name) + effects + _rects(trigger.areas)

    def _background(self, background):
        ids = [self._id(ELEMENT, name) if name else 0 for row in background.rows for name in row]
        data = unit_string("") + i32(*background.anchor) + f32(*background.parallax) + i32(*background.area)
        return data + i32(0, 0, len(background.rows[0]), len(background.rows)) + u8(*background.repeat) + u32(*ids)


def _keyed(entries, encode):
    return counted(sorted(entries), lambda key: i32(key) + encode(*entries[key]))
