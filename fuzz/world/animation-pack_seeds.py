"""Writes a small pack in each version and direction mode into the folder given."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.animation import STORED_DIRECTIONS, Pack, strip
from formats.binary import write

for mode, stored in enumerate(STORED_DIRECTIONS):
    pack = Pack([strip(".png", 2, (-20, -9, 5, 9))] * len(stored), mode, center=(3, 4))
    for version in (10, 11, 12, 14):
        write(sys.argv[1], f"{mode}-{version}", pack.encode(version))
