"""Writes moveable lights of every kind, one absent."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.light import BOX_DIRECTIONAL, POINT, SPOT, light, moveable_lights

point = light(POINT, position=(0, 5, 0), range_=10)
spot = light(SPOT, direction=(0, -1, 0), range_=20, theta=math.pi / 2, phi=math.pi)
box = light(BOX_DIRECTIONAL, direction=(0, -1, 0), attenuation=(4, 4, 4))
write(sys.argv[1], "lights", moveable_lights({1: point, 2: spot, -3: box, 7: None}))
write(sys.argv[1], "empty", moveable_lights({}))
