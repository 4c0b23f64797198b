"""Writes asset files of the stand-in kinds that the tests use: a leaf with animation data, and groups around it."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.asset import AUDIO, GROUP, Asset, Record, float_map, text
from formats.binary import counted, f32, u32, write

TRACK = 0x101A  # the stand-in track: a map of floats

track = Record(TRACK, float_map({0.0: 1.0, 0.5: 2.0, 2.0: 0.0}, f32))
leaf = Asset(AUDIO, translation=(1, 2, 3), scale=(2, 2, 2), mesh_animations=[track], material_animations=[track],
             body=text("leaf 名") + counted([0.5, 1.5], f32))
group = Asset(GROUP, body=u32(2) + leaf.encode() + leaf.encode())
write(sys.argv[1], "leaf", leaf.encode())
write(sys.argv[1], "group", group.encode())
write(sys.argv[1], "nested", Asset(GROUP, body=u32(1) + group.encode()).encode())
