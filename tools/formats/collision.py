"""Writes collision data: shape records, collision-object records, capsule-role records, hit-box records and whole
collision files ("MM.COL", next to a model as ".col").

A shape record is its shape type, its convex type when the shape is convex, then its body. Every convex body opens with
the shape's transform, its margin and a shape type of 0. Stored world corners and normals are written as given: the
reader keeps them as they are until the shape is next placed.
"""

from .asset import COLLISION_SIGNATURE, IDENTITY, header, matrix, vector3
from .binary import byte_string, f32, i32, u32

CONVEX, TRIANGLES, COMBINATION = 0, 1, 3
BOX, SPHERE, HEMISPHERE, CAPSULE, TRIANGLE, LINESEG, POINT, HULL, STATIC_HULL = range(9)
STATIC_OBJECT, ANIMATED_OBJECT, SPRITE_ROLE = 1, 2, 3


def convex_base(transform=IDENTITY, margin=0.0):
    return matrix(transform) + f32(margin) + i32(0)


def vectors(*points):
    return b"".join(vector3(*p) for p in points)


def convex(kind, body):
    """The record of a convex shape from its body."""
    return i32(CONVEX, kind) + body


def box(size, transform=IDENTITY, margin=0.0):
    return convex(BOX, convex_base(transform, margin) + vector3(*size))


def sphere(radius, transform=IDENTITY, margin=0.0):
    return convex(SPHERE, convex_base(transform, margin) + f32(radius))


def hemisphere(radius, transform=IDENTITY, margin=0.0):
    return convex(HEMISPHERE, convex_base(transform, margin) + f32(radius))


def capsule(height, radius, transform=IDENTITY, margin=0.0):
    """The height comes first."""
    return convex(CAPSULE, convex_base(transform, margin) + f32(height, radius))


def triangle_body(corners, world=None, normal=(0, 0, 0), world_normal=None, transform=IDENTITY, margin=0.0):
    """Local corners, world corners (the local ones unless given), local normal, world normal."""
    world = world or corners
    return convex_base(transform, margin) + vectors(*corners, *world, normal, world_normal or normal)


def triangle(corners, **fields):
    return convex(TRIANGLE, triangle_body(corners, **fields))


def line_segment(a, b, transform=IDENTITY, margin=0.0):
    return convex(LINESEG, convex_base(transform, margin) + vectors(a, b, a, b))


def point(at, transform=IDENTITY, margin=0.0):
    return convex(POINT, convex_base(transform, margin) + vectors(at, at))


def hull_body(points, triangles, transform=IDENTITY, margin=0.0):
    indices = [i for t in triangles for i in t]
    return (convex_base(transform, margin) + u32(len(points), len(indices), len(triangles)) + vectors(*points)
            + (i32(*indices) if indices else b""))


def hull(points, triangles, **fields):
    return convex(HULL, hull_body(points, triangles, **fields))


def static_hull(points, triangles, baked=IDENTITY, **fields):
    return convex(STATIC_HULL, hull_body(points, triangles, **fields) + matrix(baked))


def face_normal(a, b, c):
    """The unit (b - a) x (c - a): the side from which the corners run counter-clockwise; zero for a sliver."""
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = sum(x * x for x in n) ** 0.5
    return tuple(x / length for x in n) if length > 0 else (0.0, 0.0, 0.0)


def soup(triangles, transform=IDENTITY):
    """Each triangle a list of three corners, stored with its face normal as an exporter stores it."""
    return i32(TRIANGLES) + matrix(transform) + i32(len(triangles)) + b"".join(
        triangle_body(t, normal=face_normal(*t)) for t in triangles)


def combination(parts, transform=IDENTITY):
    """Each part a (shape record, offset matrix) pair."""
    return i32(COMBINATION) + matrix(transform) + i32(len(parts)) + b"".join(s + matrix(o) for s, o in parts)


def role(offset, size, face):
    """The capsule role of a character: its offset, its size (x and z the capsule's diameter) and its facing."""
    return vector3(*offset) + vector3(*size) + vector3(*face)


def hit_boxes(animation_boxes=(), bone_pairs=()):
    """Animation boxes as (name, minimum, maximum); bone pairs as (first bone, second bone, thickness)."""
    out = i32(len(animation_boxes))
    for name, low, high in animation_boxes:
        out += byte_string(name) + vector3(*low) + vector3(*high)
    out += i32(len(bone_pairs))
    for first, second, thickness in bone_pairs:
        out += byte_string(first) + byte_string(second) + f32(thickness)
    return out


def collision_file(wrapper_type, body, version=(1, 19)):
    """A whole ".col" file; the body is an object record for types 1 and 2, a role and its hit boxes for type 3."""
    return header(COLLISION_SIGNATURE, version) + u32(wrapper_type) + body
