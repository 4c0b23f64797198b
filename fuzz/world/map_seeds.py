"""Writes a small map with all its files, in several versions, into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.map import *

area = (100, 50, 300, 200)
world = Map(384, 128)
world.small[0][1, 1], world.middle[0][0, 0], world.colors[1, 1] = small_tile(1, 0, 0), large_tile(1, 0), 0
world.water[1, 0], world.water_areas = 17, {1: (1, 2, [area])}
for layer in FLAT_LAYER, SORTED_LAYER:
    for kind, name in enumerate(["/map/ele/a", "ani/a", "/map/a.lko", "/map/a.dis"]):
        world.place(kind, name, layer, area)
world.transparencies, world.time_effects = {1: range(9)}, {0: range(6), 5000: range(6)}
world.masks = {0: ("/a", 0, 1, 2), 5000: ("", 0, 3, 4)}
world.triggers = [Trigger("t", [area], [("ani/a", 1)])]
world.backgrounds = [Background([["/map/ele/a", None]], area, repeat=(True, False))]

for step, version in enumerate([40, 43, 44, 46, 50]):
    limbs = [Limb("/map/ele/a.img", (9, 9), motion=motion, link=motion) for motion in range(3)]
    write(sys.argv[1], str(version), b"<cut>".join([
        world.encode(version), maze(2, 2, max) if step else b"SSMP" + u32(0, 1, 1) + u8(1),
        Image(300, 100).encode(2 + step), linked_object(limbs, version=1 + 2 * step),
        distortion_object("/map/ele/a.img", "/map/ele/a.img", version=max(step, 1))]))
