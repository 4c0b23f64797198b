"""Writes a few well-formed shape records into the folder given: a capsule, a hull, a soup and a combination."""
import pathlib
import struct
import sys

IDENTITY = struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


def convex_base():
    """The transform, margin and shape type of every convex body."""
    return IDENTITY + struct.pack("<fi", 0, 0)


def vectors(*points):
    return b"".join(struct.pack("<3f", *p) for p in points)


CAPSULE = struct.pack("<ii", 0, 3) + convex_base() + struct.pack("<ff", 2, 0.5)
TETRAHEDRON = vectors((0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1))
HULL = (struct.pack("<ii", 0, 7) + convex_base() + struct.pack("<III", 4, 12, 4) + TETRAHEDRON
        + struct.pack("<12i", 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3))
TRIANGLE = convex_base() + vectors((0, 0, 0), (0, 0, 1), (1, 0, 0)) * 2 + vectors((0, 1, 0)) * 2
SOUP = struct.pack("<i", 1) + IDENTITY + struct.pack("<i", 2) + TRIANGLE * 2
COMBINATION = struct.pack("<i", 3) + IDENTITY + struct.pack("<i", 3) + CAPSULE + IDENTITY + SOUP + IDENTITY
COMBINATION += HULL + IDENTITY

folder = pathlib.Path(sys.argv[1])
for name, record in {"capsule": CAPSULE, "hull": HULL, "soup": SOUP, "combination": COMBINATION}.items():
    (folder / name).write_bytes(record)
