"""Writes a few well-formed streams of names, a table and a curve into the folder given."""
import pathlib
import struct
import sys


def count(items):
    return struct.pack("<I", len(items))


def text(value):
    return count(value) + value


def floats(*values):
    return count(values) + struct.pack(f"<{len(values)}f", *values)


NAMES = count([1, 2]) + text(b"hero") + text(b"")
TABLE = count([1, 2]) + struct.pack("<i", -3) + floats(0.5, 2) + struct.pack("<i", 7) + floats()
LERP = struct.pack("<i", 0) + count([1, 2]) + struct.pack("<6f", 0, 0, 0, 1, 2, 3)
SPLINE = struct.pack("<i", 2) + count([1]) + struct.pack("<3f", 1, 1, 1)
TITLE = count("ab") + "ab".encode("utf-16-le")

folder = pathlib.Path(sys.argv[1])
(folder / "lerp").write_bytes(NAMES + TABLE + LERP)
(folder / "spline-and-title").write_bytes(NAMES + TABLE + SPLINE + TITLE)
(folder / "empty").write_bytes(count([]) * 2 + struct.pack("<i", 0) + count([]))
