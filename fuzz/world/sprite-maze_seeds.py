"""Writes a small sprite maze of each version into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.sprite import maze

for version in 1, 2:
    write(sys.argv[1], f"maze{version}", maze([[0, 1, 0], [3, 0, 0]], (36, 24), version))
