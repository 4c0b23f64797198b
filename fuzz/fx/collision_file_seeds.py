"""Writes a character's collision file with hit boxes and a level piece's file of a combination."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.collision import (SPRITE_ROLE, STATIC_OBJECT, box, capsule, collision_file, combination, hit_boxes, role,
                               soup)

write(sys.argv[1], "sprite", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.6, 1.8, 0.6), (0.0, 0.0, -1.0)) +
                                            hit_boxes([("run", (-1.0, 0.0, -1.0), (1.0, 2.0, 1.0))],
                                                      [("root", "arm", 0.25)])))
write(sys.argv[1], "level", collision_file(STATIC_OBJECT, combination(
    [(box((1.0, 2.0, 3.0)), (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)),
     (capsule(2.0, 0.5), (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1))])))
write(sys.argv[1], "soup", collision_file(STATIC_OBJECT, soup([[(0, 0, 0), (1, 0, 0), (0, 1, 0)]])))
