"""Writes three vertices with a position and two sets of texture coordinates, the second of them unused."""

import struct
import sys
from pathlib import Path

ELEMENTS = [(0, 0, 3, 0, 0, 12), (0, 12, 2, 1, 0, 8), (0, 20, 2, 1, 1, 8), (255, 255, 255, 255, 255, 0)]

elements = b"".join(bytes(element).ljust(15, b"\0") for element in ELEMENTS).ljust(16 * 15, b"\0")
vertex = struct.pack("<7f", 1, 2, 3, 0.5, 0.5, 1, 0)
(Path(sys.argv[1]) / "mesh").write_bytes(struct.pack("<3i", 0, 3, len(vertex)) + elements + vertex * 3)
