"""The low-poly walker of the 3D scenes: a skinned figure of seventeen box limbs on as many bones, with a "stand" and
a "run" loop, written as "/model/walker/walker.skel" and "/model/walker/walker.mdl" with its material and skin; as the
character asset "/model/walker/walker.amd", whose "combo" runs twice and then stands; and as the sprite model
"/model/3_swalker/default.spr" through which the 2D world shows it ("3_swalker").

The figure faces +z with y up, in metres. Each limb is a box from its bone's origin towards its child, and each of its
vertices rests wholly on that bone, so the mesh bends at the joints like a jointed doll.
"""

import math

from formats.asset import SPRITE_MODEL, Asset
from formats.binary import png, write
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
from formats.mesh import normals_uvs, skinned_mesh
from formats.skeleton import Action, Bone, Frame, HostSocket, Skeleton, Track
from formats.sprite_model import ENDLESS, CombineAction, SpriteModel, Step

import missile

RATE = 30  # key frames a second, as the engine bakes them
SKELETON_PATH = "/model/walker/walker.skel"
MESH_PATH = "/model/walker/walker.mdl"
MATERIAL_PATH = "/model/walker/walker.mat"
SKIN_PATH = "/model/walker/skin.png"
CHARACTER_PATH = "/model/walker/walker.amd"
SPRITE_MODEL_PATH = "/model/3_swalker/default.spr"
SKIN_SIDE = 4  # squares a side of the skin's checker

# name, parent, offset from the parent, limb half-width and depth
BONES = [
    ("pelvis", None, (0.0, 0.95, 0.0), (0.16, 0.10)),
    ("spine", "pelvis", (0.0, 0.10, 0.0), (0.15, 0.09)),
    ("chest", "spine", (0.0, 0.25, 0.0), (0.18, 0.10)),
    ("neck", "chest", (0.0, 0.22, 0.0), (0.05, 0.05)),
    ("head", "neck", (0.0, 0.08, 0.0), (0.11, 0.12)),
    ("l_upper_arm", "chest", (0.22, 0.18, 0.0), (0.05, 0.05)),
    ("l_forearm", "l_upper_arm", (0.0, -0.28, 0.0), (0.045, 0.045)),
    ("l_hand", "l_forearm", (0.0, -0.25, 0.0), (0.04, 0.03)),
    ("r_upper_arm", "chest", (-0.22, 0.18, 0.0), (0.05, 0.05)),
    ("r_forearm", "r_upper_arm", (0.0, -0.28, 0.0), (0.045, 0.045)),
    ("r_hand", "r_forearm", (0.0, -0.25, 0.0), (0.04, 0.03)),
    ("l_thigh", "pelvis", (0.09, -0.05, 0.0), (0.07, 0.07)),
    ("l_shin", "l_thigh", (0.0, -0.42, 0.0), (0.06, 0.06)),
    ("l_foot", "l_shin", (0.0, -0.42, 0.0), (0.05, 0.11)),
    ("r_thigh", "pelvis", (-0.09, -0.05, 0.0), (0.07, 0.07)),
    ("r_shin", "r_thigh", (0.0, -0.42, 0.0), (0.06, 0.06)),
    ("r_foot", "r_shin", (0.0, -0.42, 0.0), (0.05, 0.11)),
]
IDS = {name: index for index, (name, *_rest) in enumerate(BONES)}
# How far each limb reaches below or above its bone when no child shows the way.
ENDS = {"head": (0.0, 0.24, 0.0), "l_hand": (0.0, -0.10, 0.0), "r_hand": (0.0, -0.10, 0.0),
        "l_foot": (0.0, -0.06, 0.12), "r_foot": (0.0, -0.06, 0.12)}


def rest_positions():
    """Each bone's origin in model space at rest (no bone is rotated at rest)."""
    places = {}
    for name, parent, offset, _size in BONES:
        base = places[parent] if parent else (0.0, 0.0, 0.0)
        places[name] = tuple(b + o for b, o in zip(base, offset))
    return places


def skeleton_bones():
    children = {name: [IDS[n] for n, p, *_ in BONES if p == name] for name, *_ in BONES}
    return [Bone(IDS[name], name, IDS[parent] if parent else -1, children[name], offset)
            for name, parent, offset, _size in BONES]


def about_x(angle):
    return (math.sin(angle / 2), 0.0, 0.0, math.cos(angle / 2))


def about_z(angle):
    return (0.0, 0.0, math.sin(angle / 2), math.cos(angle / 2))


def action(name, seconds, pose):
    """A loop of `seconds` keyed at RATE: pose(bone name, phase in [0, 1]) gives (translation, rotation) or None for
    the rest pose. The last key repeats the first so that the loop closes."""
    count = round(seconds * RATE) + 1
    tracks = []
    for name_, _parent, offset, _size in BONES:
        frames = []
        for k in range(count):
            phase = (k % (count - 1)) / (count - 1)
            moved = pose(name_, phase)
            translation, rotation = moved if moved else (offset, (0.0, 0.0, 0.0, 1.0))
            frames.append(Frame((1.0, 1.0, 1.0), tuple(float(v) for v in translation), rotation))
        tracks.append(Track(IDS[name_], seconds, frames))
    return Action(name, tracks)


def offset_of(name):
    return next(offset for n, _p, offset, _s in BONES if n == name)


def stand_pose(name, phase):
    breath = math.sin(phase * math.tau)
    if name == "chest":
        return offset_of(name), about_x(0.03 * breath)
    if name in ("l_upper_arm", "r_upper_arm"):
        side = 1 if name[0] == "l" else -1
        return offset_of(name), about_z(side * (0.08 + 0.02 * breath))
    return None


def run_pose(name, phase):
    swing = math.sin(phase * math.tau)
    lift = math.sin(phase * 2 * math.tau)
    if name == "pelvis":
        x, y, z = offset_of(name)
        return (x, y + 0.04 * abs(lift), z), about_x(0.0)
    if name == "spine":
        return offset_of(name), about_x(0.2)
    side = 1 if name[0] == "l" else -1
    if name.endswith("thigh"):
        return offset_of(name), about_x(-0.7 * side * swing)
    if name.endswith("shin"):
        return offset_of(name), about_x(0.4 + 0.5 * max(0.0, side * swing))
    if name.endswith("upper_arm"):
        return offset_of(name), about_x(0.6 * side * swing)
    if name.endswith("forearm"):
        return offset_of(name), about_x(-1.1)
    return None


def limb_box(name, size, places):
    """The 24 corners (four a face, for flat normals) and 12 triangles of the limb's box, in model space."""
    start = places[name]
    children = [n for n, p, *_ in BONES if p == name and n not in ("l_upper_arm", "r_upper_arm", "l_thigh", "r_thigh")]
    end = places[children[0]] if children else tuple(s + e for s, e in zip(start, ENDS[name]))
    half_x, half_z = size
    lo = [min(start[0], end[0]) - half_x, min(start[1], end[1]), min(start[2], end[2]) - half_z]
    hi = [max(start[0], end[0]) + half_x, max(start[1], end[1]), max(start[2], end[2]) + half_z]
    corners, normals, triangles = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            normal = [0.0, 0.0, 0.0]
            normal[axis] = float(sign)
            u, v = [a for a in range(3) if a != axis]
            face = []
            for du, dv in ((0, 0), (1, 0), (1, 1), (0, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = hi[axis] if sign > 0 else lo[axis]
                p[u] = hi[u] if du else lo[u]
                p[v] = hi[v] if dv else lo[v]
                face.append(tuple(p))
            base = len(corners)
            corners += face
            normals += [tuple(normal)] * 4
            a, b, c, d = base, base + 1, base + 2, base + 3
            # Counter-clockwise seen from outside.
            cross = [(face[1][i] - face[0][i]) for i in range(3)], [(face[2][i] - face[0][i]) for i in range(3)]
            n = (cross[0][1] * cross[1][2] - cross[0][2] * cross[1][1],
                 cross[0][2] * cross[1][0] - cross[0][0] * cross[1][2],
                 cross[0][0] * cross[1][1] - cross[0][1] * cross[1][0])
            outward = sum(n[i] * normal[i] for i in range(3)) > 0
            triangles += [(a, b, c), (a, c, d)] if outward else [(a, c, b), (a, d, c)]
    return corners, normals, triangles


def checker_square(limb, normal):
    """The texture point that a face of a limb wears: the middle of one square of the skin's checker, so that the face
    takes that square's colour whole, however the texture is filtered. The front and back of a limb differ from its
    sides, and neighbouring limbs differ, so the figure reads in both colours without light."""
    square = (limb + (normal[2] != 0.0)) % 2
    return (square + 0.5) / SKIN_SIDE, 0.5 / SKIN_SIDE


def walker_mesh():
    places = rest_positions()
    points, attributes, skin, triangles = [], [], [], []
    for index, (name, _parent, _offset, size) in enumerate(BONES):
        corners, normals, faces = limb_box(name, size, places)
        base = len(points)
        points += corners
        attributes += [(n, checker_square(index, n)) for n in normals]
        skin += [((1.0, 0.0, 0.0, 0.0), (index, 0, 0, 0))] * len(corners)
        triangles += [tuple(base + i for i in t) for t in faces]
    # The palette lists every bone in id order, so palette slot and bone id agree; each offset takes model space into
    # its bone's space at rest.
    palette = list(range(len(BONES)))
    offsets = {i: (1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                   -places[name][0], -places[name][1], -places[name][2], 1.0)
               for i, (name, *_rest) in enumerate(BONES)}
    return skinned_mesh(points, skin, triangles, [(palette, len(triangles))], offsets, normals_uvs(attributes))


def walker_skeleton():
    actions = [action("stand", 2.0, stand_pose), action("run", 0.8, run_pose)]
    return Skeleton("walker", skeleton_bones(), actions, host_sockets=[HostSocket("hand", bone="r_hand")])


def walker_material():
    diffuse = Pass(flags=DIFFUSE_MAP, slots={0: Slot(SKIN_PATH, uv=0)})
    return Material([Level(0.0, {0: diffuse})], textures_in_dir=0)


def walker_character():
    """The character: the walker dressed in its mesh, with a combo of two actions, each action on its own, and the
    missile skill cast half a second into standing."""
    combo = CombineAction("combo", steps=[Step("run", repeat=2), Step("stand")])
    loops = [CombineAction(name, steps=[Step(name, repeat=ENDLESS)]) for name in ("run", "stand")]
    cast = CombineAction("missile", steps=[Step("stand")], attack_events={0.5: [missile.missile_event()]})
    return SpriteModel(SKELETON_PATH, mesh_dir="/model/walker", actions=[combo, *loops, cast], cast_shadow=1,
                       receive_shadow=1)


def walker_sprite_model():
    """The walker as a character of the village: it stands, walks on its "run" loop, and casts its missile skill half
    a second into a "cast", which is a stand."""
    cast = CombineAction("cast", steps=[Step("stand")], attack_events={0.5: [missile.village_missile_event()]})
    actions = [CombineAction("stand", steps=[Step("stand")]), CombineAction("walk", steps=[Step("run")]), cast]
    return SpriteModel(SKELETON_PATH, mesh_dir="/model/walker", actions=actions)


def write_all(root):
    write(root, SKELETON_PATH, walker_skeleton().encode())
    write(root, MESH_PATH, walker_mesh().encode())
    write(root, MATERIAL_PATH, walker_material().encode())
    write(root, SKIN_PATH, png(SKIN_SIDE, SKIN_SIDE,
                               lambda x, y: (210, 170, 110, 255) if (x + y) % 2 else (90, 120, 200, 255)))
    write(root, CHARACTER_PATH, Asset(SPRITE_MODEL, body=walker_character().encode()).encode())
    write(root, SPRITE_MODEL_PATH, Asset(SPRITE_MODEL, body=walker_sprite_model().encode()).encode())
