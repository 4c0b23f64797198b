"""Writes one small region buffer of each cell size into the folder given."""
import pathlib
import struct
import sys

for name, value in (("short", "H"), ("char", "B")):
    cells = b"".join(struct.pack("<I" + value, column << 16 | 2, column) for column in range(3))
    pathlib.Path(sys.argv[1], name).write_bytes(b"QUYU" + struct.pack("<III", 10, 5, 3) + cells)
