"""Writes a plain and a linked action of each version into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.sprite import Action

for version in range(5, 9):
    for name, links in ("plain", None), ("linked", [("run", 1), ("stand", 0)]):
        write(sys.argv[1], f"{name}{version}", Action.even(2, 400, 3, box=(-9, -30, 9, 0), links=links).encode(version))
