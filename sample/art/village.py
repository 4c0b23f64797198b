"""The map file and its maze."""

import math

import ground
import plan
from formats import map as maps
from formats.binary import write
from props import PROPS

CELL_WIDTH, CELL_HEIGHT = 24, 16
BLOCKED = 1
ELBOW_ROOM = 12


def _moved(rect, x, y):
    return rect[0] + x, rect[1] + y, rect[2] + x, rect[3] + y


def _maze():
    def middle(column, row):
        return (column + 0.5) * CELL_WIDTH, (row + 0.5) * CELL_HEIGHT

    taken = set()
    for name, x, y in plan.placements():
        prop = PROPS[name]
        reach = math.hypot(*prop.half) + ELBOW_ROOM
        for column in range(int((x - reach) // CELL_WIDTH), int((x + reach) // CELL_WIDTH) + 1):
            for row in range(int((y - reach) // CELL_HEIGHT), int((y + reach) // CELL_HEIGHT) + 1):
                cell_x, cell_y = middle(column, row)
                if any(prop.half) and prop.distance(cell_x - x, cell_y - y) < ELBOW_ROOM:
                    taken.add((column, row))

    def bits(*cell):
        wet = plan.WATER.distance(*middle(*cell)) < ELBOW_ROOM and plan.BRIDGE.distance(*middle(*cell)) > 0
        return BLOCKED if wet or cell in taken else 0

    return maps.maze(plan.WIDTH // CELL_WIDTH, plan.HEIGHT // CELL_HEIGHT, bits)


def write_map(root, elements):
    """`elements` holds, by name, what props.write_pictures has answered."""
    village = maps.Map(plan.WIDTH, plan.HEIGHT)
    village.big.fill(lambda column, row: maps.large_tile(1, ground.TILES.index((column, row))))

    def play(effect, layer, x, y):
        village.place(maps.EFFECT, effect, layer, _moved((-100, -160, 100, 40), x, y), anchor=(x, y))

    for name, x, y in plan.placements():
        for path, layer, rect in elements[name]:
            village.place(maps.ELEMENT, path, layer, _moved(rect, x, y))
        if name in plan.CHIMNEYS:
            play("particle/psl/smoke", maps.TOP_LAYER, x + plan.CHIMNEYS[name][0], y + plan.CHIMNEYS[name][1])
    for x, y in plan.RIPPLES:
        play("ani/ripple", maps.FLAT_LAYER, x, y)

    write(root, maps.TILE_TABLE_PATH, maps.tile_table(big={1: ground.NAME}))
    write(root, "/map/village/map.rmp", village.encode())
    write(root, "/map/village/maze.dat", _maze())
