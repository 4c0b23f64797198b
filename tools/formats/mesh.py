"""Writes and reads mesh files ("MM.MDL"): static and skinned meshes with their levels of detail, sub-meshes, vertex
streams, index lists, bone palettes and sockets, as docs/formats/meshes.md describes them.

    mesh = SkinnedMesh(lods=[skinned_lod(positions, skins, triangles, palettes)], bone_offsets={0: IDENTITY})
    write(root, "/model/hero/hero.mdl", mesh.encode())

Every value is little-endian; read_mesh(bytes) gives back the same objects, so that a file written elsewhere can be
compared field by field.
"""

import struct
from dataclasses import dataclass, field

from .asset import IDENTITY, MESH_SIGNATURE, ClientSocket, HostSocket, Reader, header
from .binary import byte_string, f32, i32, u32

STATIC, SKINNED = 0, 1

# Vertex element types and usages.
FLOAT2, FLOAT3, FLOAT4, UBYTE4 = 2, 3, 4, 6
POSITION, TEXCOORD, BLEND_WEIGHT, BLEND_INDICES, NORMAL = 0, 1, 2, 3, 4
ELEMENT_SLOTS = 16
END = (0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0)

POSITION_ELEMENTS = [(0, 0, FLOAT3, POSITION, 0, 12)]
SKIN_ELEMENTS = [(0, 0, FLOAT4, BLEND_WEIGHT, 0, 16), (0, 16, UBYTE4, BLEND_INDICES, 0, 4)]
NORMAL_UV_ELEMENTS = [(0, 0, FLOAT3, NORMAL, 0, 12), (0, 12, FLOAT2, TEXCOORD, 0, 8)]


def _element(values):
    stream, offset, kind, usage, usage_index, size = values
    return bytes([stream, offset, kind, usage, usage_index, size, 0]) + i32(0) + bytes(4)


@dataclass
class Vertices:
    """One vertex stream: its elements as (stream, offset, type, usage, usage index, size) and its raw bytes."""
    elements: list
    stride: int
    data: bytes

    @property
    def count(self):
        return len(self.data) // self.stride

    def encode(self):
        slots = [_element(e) for e in self.elements]
        if len(slots) < ELEMENT_SLOTS:
            slots.append(_element(END))
        slots += [bytes(15)] * (ELEMENT_SLOTS - len(slots))
        return i32(0, self.count, self.stride) + b"".join(slots) + self.data


def positions(points):
    return Vertices(POSITION_ELEMENTS, 12, b"".join(f32(*p) for p in points))


def skins(records):
    """Each record is (four weights, four palette indices)."""
    return Vertices(SKIN_ELEMENTS, 20, b"".join(f32(*w) + bytes(b) for w, b in records))


def normals_uvs(records):
    """Each record is (normal, uv)."""
    return Vertices(NORMAL_UV_ELEMENTS, 20, b"".join(f32(*n, *uv) for n, uv in records))


@dataclass
class Indices:
    values: list
    size: int = 2

    def encode(self):
        code = "H" if self.size == 2 else "I"
        data = struct.pack(f"<{len(self.values)}{code}", *self.values)
        return u32(0, len(self.values), len(data)) + data


def index_block(values, size=2):
    return Indices(list(values), size).encode()


@dataclass
class SubMesh:
    material: int = 0
    vertex_base: int = 0
    vertex_count: int = 0
    index_base: int = 0
    triangles: int = 0
    reserved: int = 0
    # Skinned sub-meshes only.
    bones: list = field(default_factory=list)
    influences: int = 4
    second: int = 1

    def encode(self, skinned):
        data = i32(self.material, self.reserved, self.vertex_base, self.vertex_count, self.index_base, self.triangles)
        if skinned:
            data += u32(len(self.bones)) + i32(*self.bones) + i32(self.influences, self.second)
        return data


@dataclass
class Lod:
    sub_meshes: list
    positions: Vertices = None
    attributes: Vertices = None
    skin: Vertices = None
    indices: Indices = None
    values: tuple = (0, 0)

    def encode(self, skinned):
        def present(stream):
            return i32(0) if stream is None else i32(1) + stream.encode()
        data = i32(*self.values) + u32(len(self.sub_meshes)) + b"".join(s.encode(skinned) for s in self.sub_meshes)
        data += present(self.attributes) + present(self.positions)
        if skinned:
            data += present(self.skin)
        return data + present(self.indices)


@dataclass
class Mesh:
    type: int
    lods: list
    bone_offsets: dict = field(default_factory=dict)  # skinned: bone id to 16 floats
    translation: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = IDENTITY
    scale: tuple = (1.0, 1.0, 1.0)
    animations: bytes = u32(0)  # the animation-data list, encoded
    texcoord_sets: int = 1
    box: tuple = ((0.0, 0.0, 0.0), (0.0, 0.0, 0.0))
    host_sockets: list = field(default_factory=list)  # static only
    client_sockets: list = field(default_factory=list)
    reserved: int = 0

    def encode(self, signature=MESH_SIGNATURE, version=None):
        skinned = self.type == SKINNED
        data = (header(signature) if version is None else header(signature, version)) + u32(self.type)
        data += u32(len(self.lods)) + b"".join(lod.encode(skinned) for lod in self.lods)
        if skinned:
            data += u32(len(self.bone_offsets))
            data += b"".join(i32(bone) + f32(*self.bone_offsets[bone]) for bone in sorted(self.bone_offsets))
        data += f32(*self.translation, *self.rotation, *self.scale) + self.animations
        data += i32(self.texcoord_sets) + f32(*self.box[0], *self.box[1])
        if not skinned:
            data += u32(len(self.host_sockets)) + b"".join(s.encode() for s in self.host_sockets)
            data += u32(len(self.client_sockets)) + b"".join(s.encode() for s in self.client_sockets)
        return data + i32(self.reserved)


def skinned_mesh(points, weights_bones, triangles, palettes, bone_offsets, attributes=None, index_size=2):
    """One LOD of one stream each, whose sub-meshes are `palettes`: (bone list, triangle count) in index order, drawing
    every vertex."""
    sub_meshes, base = [], 0
    for bones, count in palettes:
        sub_meshes.append(SubMesh(vertex_count=len(points), index_base=base, triangles=count, bones=list(bones)))
        base += 3 * count
    lod = Lod(sub_meshes, positions(points), attributes, skins(weights_bones),
              Indices([i for t in triangles for i in t], index_size))
    return Mesh(SKINNED, [lod], bone_offsets=dict(bone_offsets), box=_box(points))


def _box(points):
    return (tuple(min(p[a] for p in points) for a in range(3)), tuple(max(p[a] for p in points) for a in range(3)))


class _MeshReader(Reader):
    def vertices(self):
        if self.i32() == 0:
            return None
        _, count, stride = self.i32(3)
        elements, ended = [], False
        for _ in range(ELEMENT_SLOTS):
            raw = self.take(15)
            ended = ended or raw[0] == 0xFF
            if not ended:
                elements.append(tuple(raw[:6]))
        return Vertices(elements, stride, self.take(count * stride))

    def indices(self):
        if self.i32() == 0:
            return None
        _, count, size = self.u32(3)
        if size == 0:
            return Indices([], 0)
        width = size // count
        return Indices(list(struct.unpack(f"<{count}{'H' if width == 2 else 'I'}", self.take(size))), width)


def read_mesh(data):
    """The Mesh in the bytes of a mesh file; ValueError where they do not fit."""
    r = _MeshReader(data)
    r.header(MESH_SIGNATURE)
    kind = r.u32()
    if kind not in (STATIC, SKINNED):
        raise ValueError(f"mesh type {kind}")
    skinned = kind == SKINNED
    lods = []
    for _ in range(r.u32()):
        values = r.i32(2)
        subs = []
        for _ in range(r.u32()):
            material, reserved, vb, vc, ib, tris = r.i32(6)
            sub = SubMesh(material, vb, vc, ib, tris, reserved)
            if skinned:
                count = r.u32()
                sub.bones = list(r.i32(count)) if count > 1 else ([r.i32()] if count == 1 else [])
                sub.influences, sub.second = r.i32(2)
            subs.append(sub)
        lod = Lod(subs, values=values)
        lod.attributes = r.vertices()
        lod.positions = r.vertices()
        if skinned:
            lod.skin = r.vertices()
        lod.indices = r.indices()
        lods.append(lod)
    mesh = Mesh(kind, lods)
    if skinned:
        for _ in range(r.u32()):
            bone = r.i32()
            mesh.bone_offsets[bone] = r.f32(16)
    mesh.translation, mesh.rotation, mesh.scale = r.f32(3), r.f32(16), r.f32(3)
    start = r.position
    if r.u32() != 0:
        raise ValueError("animation data in a mesh is not read here")
    mesh.animations = r.data[start:r.position]
    mesh.texcoord_sets = r.i32()
    mesh.box = (r.f32(3), r.f32(3))
    if not skinned:
        mesh.host_sockets = [HostSocket.read(r) for _ in range(r.u32())]
        mesh.client_sockets = [ClientSocket.read(r) for _ in range(r.u32())]
    mesh.reserved = r.i32()
    if not r.at_end():
        raise ValueError("bytes after the mesh")
    return mesh


@dataclass
class HangingObject:
    """A model hung from a socket of an animated model: its asset file, the sockets, a name, the offset (position and
    pitch, yaw, roll in radians), the action of a hung sprite model, its play speed and whether it plays by itself."""
    file: str
    host_socket: str = ""
    client_socket: str = ""
    name: str = ""
    position: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = (0.0, 0.0, 0.0)
    action: str = ""
    play_speed: float = 1.0
    autoplay: int = 0

    def encode(self):
        from .asset import text
        return (text(self.file) + byte_string(self.host_socket) + byte_string(self.client_socket) +
                byte_string(self.name) + f32(*self.position, *self.rotation) + byte_string(self.action) +
                f32(self.play_speed) + i32(self.autoplay))


def animation_mesh_asset(skeleton_file, mesh_folder, cast_shadow=0, receive_shadow=0, hanging=()):
    """The body of an animated model asset ("MM.AMD" type 66): the cast-shadow flag comes first."""
    from .asset import text
    return (u32(cast_shadow, receive_shadow) + text(skeleton_file) + text(mesh_folder) + u32(len(hanging)) +
            b"".join(item.encode() for item in hanging))
