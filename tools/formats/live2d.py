"""Writers of the deformable models and the files that drive them (docs/formats/live2d.md).

A model is a canvas, named parameters, parts and meshes; a mesh's vertices move by deformations, each a list of keys
of one parameter with an offset for every vertex:

    face = Mesh("face", part=0, texture=0, vertices=[(0, 0, 0, 0), (64, 0, 1, 0), (0, 64, 0, 1)],
                triangles=[(0, 1, 2)], deformations=[Deformation(0, [(0, [(0, 0)] * 3), (1, [(10, 0)] * 3)])])
    Model(64, 64, [Param("PARAM_X", 0, 1, 0)], [Part("PARTS_FACE")], [face]).encode()

The JSON files (settings, motions, expressions, physics, pose) are plain dictionaries given to json.dumps.
"""

import json
import struct
from dataclasses import dataclass, field

MAGIC = b"DFMD"
VERSION = 1


def _name(text):
    data = text.encode()
    assert len(data) < 256
    return struct.pack("<B", len(data)) + data


@dataclass
class Param:
    id: str
    minimum: float
    maximum: float
    default: float

    def encode(self):
        return _name(self.id) + struct.pack("<3f", self.minimum, self.maximum, self.default)


@dataclass
class Part:
    id: str
    opacity: float = 1.0

    def encode(self):
        return _name(self.id) + struct.pack("<f", self.opacity)


@dataclass
class Deformation:
    param: int
    keys: list  # (parameter value, [(dx, dy) for every vertex]), values ascending

    def encode(self):
        out = struct.pack("<2H", self.param, len(self.keys))
        for value, offsets in self.keys:
            out += struct.pack("<f", value)
            for dx, dy in offsets:
                out += struct.pack("<2f", dx, dy)
        return out


@dataclass
class Mesh:
    id: str
    part: int
    texture: int
    vertices: list  # (x, y, u, v)
    triangles: list  # (a, b, c) vertex indices
    deformations: list = field(default_factory=list)

    def encode(self):
        out = _name(self.id) + struct.pack("<3H", self.part, self.texture, len(self.vertices))
        for vertex in self.vertices:
            out += struct.pack("<4f", *vertex)
        corners = [index for triangle in self.triangles for index in triangle]
        out += struct.pack("<I", len(corners)) + struct.pack(f"<{len(corners)}H", *corners)
        out += struct.pack("<H", len(self.deformations))
        for deformation in self.deformations:
            out += deformation.encode()
        return out


@dataclass
class Model:
    width: float
    height: float
    params: list
    parts: list
    meshes: list

    def encode(self):
        out = MAGIC + struct.pack("<H2f", VERSION, self.width, self.height)
        for items in (self.params, self.parts, self.meshes):
            out += struct.pack("<H", len(items)) + b"".join(item.encode() for item in items)
        return out


def quad(x, y, width, height, u0=0.0, v0=0.0, u1=1.0, v1=1.0):
    """The four vertices and two triangles of a rectangle."""
    vertices = [(x, y, u0, v0), (x + width, y, u1, v0), (x, y + height, u0, v1), (x + width, y + height, u1, v1)]
    return vertices, [(0, 1, 2), (1, 3, 2)]


def grid(x, y, width, height, columns, rows):
    """A rectangle as a grid of columns by rows cells, its texture spread over it; vertices row by row."""
    vertices = []
    for row in range(rows + 1):
        for column in range(columns + 1):
            u, v = column / columns, row / rows
            vertices.append((x + u * width, y + v * height, u, v))
    triangles = []
    for row in range(rows):
        for column in range(columns):
            a = row * (columns + 1) + column
            triangles += [(a, a + 1, a + columns + 1), (a + 1, a + columns + 2, a + columns + 1)]
    return vertices, triangles


def to_json(document):
    return json.dumps(document, indent=1).encode()


def motion(curves, duration=None, loop=False):
    """curves: {parameter id: [(milliseconds, value), ...]}"""
    document = {"curves": [{"id": name, "keys": [list(key) for key in keys]} for name, keys in curves.items()]}
    if duration is not None:
        document["duration"] = duration
    if loop:
        document["loop"] = True
    return to_json(document)
