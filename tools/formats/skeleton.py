"""Writes and reads skeleton files ("MM.SKEL", version 1.19): bones with their rest pose, actions of bone tracks, and
sockets.

    bones = [Bone(0, "root", children=[1]), Bone(1, "arm", parent=0, translation=(0.0, 1.0, 0.0))]
    run = Action("run", [Track(0, 1.0, [Frame(), Frame(rotation=(0.0, 0.0, 0.7071, 0.7071))])])
    write(root, "/model/hero.skel", Skeleton("hero", bones, [run]).encode())

Integers and floats are four bytes little-endian, strings a u32 byte count and the bytes, matrices sixteen floats in
row order. Bones go in ascending id, actions in name order, each action's tracks in ascending bone id.
"""

from dataclasses import dataclass, field

from .asset import ClientSocket, HostSocket, Reader
from .binary import byte_string, counted, f32, i32, u32

SIGNATURE = "MM.SKEL"
IDENTITY = (1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0)


@dataclass
class Frame:
    scale: tuple = (1.0, 1.0, 1.0)
    translation: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = (0.0, 0.0, 0.0, 1.0)  # quaternion x, y, z, w

    def encode(self):
        return f32(*self.scale, *self.translation, *self.rotation)


@dataclass
class Track:
    bone: int
    length: float
    frames: list

    def encode(self):
        return i32(self.bone) + f32(self.length) + counted(self.frames, Frame.encode)


@dataclass
class Action:
    name: str
    tracks: list

    def encode(self):
        tracks = sorted(self.tracks, key=lambda t: t.bone)
        return byte_string(self.name) + i32(len(tracks)) + b"".join(t.encode() for t in tracks)


@dataclass
class Bone:
    id: int
    name: str
    parent: int = -1
    children: list = field(default_factory=list)
    translation: tuple = (0.0, 0.0, 0.0)
    scale: tuple = (1.0, 1.0, 1.0)
    rotation: tuple = IDENTITY
    reference: tuple = IDENTITY

    def encode(self):
        return (i32(self.id, self.id, self.parent) + f32(*self.reference) + f32(*self.scale) + f32(*self.translation) +
                f32(*self.rotation) + counted(self.children, i32) + byte_string(self.name))


@dataclass
class Skeleton:
    name: str
    bones: list
    actions: list = field(default_factory=list)
    host_sockets: list = field(default_factory=list)
    client_sockets: list = field(default_factory=list)
    roots: list = None  # the root ids as the file lists them; the parentless bones when None

    def encode(self):
        bones = sorted(self.bones, key=lambda b: b.id)
        roots = [b.id for b in bones if b.parent == -1] if self.roots is None else self.roots
        actions = sorted(self.actions, key=lambda a: a.name)
        return (byte_string(SIGNATURE) + i32(1, 19) + byte_string(self.name) + counted(roots, i32) +
                counted(bones, Bone.encode) + counted(actions, Action.encode) +
                counted(self.host_sockets, HostSocket.encode) + counted(self.client_sockets, ClientSocket.encode))


def read_skeleton(data):
    """The skeleton in a file's bytes; ValueError when they do not hold one."""
    r = Reader(data)
    if r.byte_string() != SIGNATURE or r.i32(2) != (1, 19):
        raise ValueError("not a skeleton file of version 1.19")
    name = r.byte_string()
    roots = [r.i32() for _ in range(r.u32())]
    bones = []
    for _ in range(r.u32()):
        key, bone_id, parent = r.i32(3)
        if key != bone_id:
            raise ValueError(f"bone {bone_id} filed under {key}")
        reference, scale, translation, rotation = r.f32(16), r.f32(3), r.f32(3), r.f32(16)
        children = [r.i32() for _ in range(r.u32())]
        bones.append(Bone(bone_id, r.byte_string(), parent, children, translation, scale, rotation, reference))
    actions = []
    for _ in range(r.u32()):
        action_name = r.byte_string()
        tracks = []
        for _ in range(r.i32()):
            bone, length = r.i32(), r.f32()
            frames = []
            for _ in range(r.u32()):
                values = r.f32(10)
                frames.append(Frame(values[0:3], values[3:6], values[6:10]))
            tracks.append(Track(bone, length, frames))
        actions.append(Action(action_name, tracks))
    hosts = [HostSocket.read(r) for _ in range(r.u32())]
    clients = [ClientSocket.read(r) for _ in range(r.u32())]
    if r.position != len(r.data):
        raise ValueError("bytes left after the skeleton")
    return Skeleton(name, bones, actions, hosts, clients, roots)
