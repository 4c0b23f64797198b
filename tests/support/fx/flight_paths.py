"""The paths of the six flight kinds, stepped in double precision from their descriptions, as an oracle for the
library's single-precision strategies.

    python3 flight_paths.py '{"kind": "helix", "params": {...}, "emit": [0,0,0], "targets": [[10,0,0], ...],
                              "steps": [0.1, ...], "seed": 7}'

prints one line per step (the start pose first): x y z of the node, then the nine numbers of its rotation rows.
"targets" holds the target of each step (the last one repeats). The missile draws its waypoint from lrand48 after
srand48(seed), reproduced here.
"""

import json
import math
import sys


class Rand48:
    def __init__(self, seed):
        self.x = ((seed & 0xFFFFFFFF) << 16) | 0x330E

    def uniform(self):
        self.x = (0x5DEECE66D * self.x + 0xB) & ((1 << 48) - 1)
        return (self.x >> 17) * 2.0 ** -31


def add(a, b): return [a[i] + b[i] for i in range(3)]
def sub(a, b): return [a[i] - b[i] for i in range(3)]
def mul(a, k): return [a[i] * k for i in range(3)]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def length(a): return math.sqrt(sum(c * c for c in a))


def unit(a):
    n = length(a)
    return [0.0, 0.0, 0.0] if n * n < 1e-8 else mul(a, 1 / n)


def nearly_zero(a): return all(abs(c) < 1e-4 for c in a)


def y_to(v):
    """Rows x, v, z: the node's +y along v."""
    x0 = cross([0, 1, 0], v)
    if sum(c * c for c in x0) < 1e-4:
        x0 = cross(v, [0, 0, 1])
    z = cross(x0, v)
    x = cross(v, z)
    return [unit(x), unit(v), unit(z)]


def catmull_rom(p0, p1, p2, p3, s):
    return [0.5 * (2 * p1[i] + (p2[i] - p0[i]) * s + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * s * s
                   + (3 * p1[i] - p0[i] - 3 * p2[i] + p3[i]) * s ** 3) for i in range(3)]


class Node:
    def __init__(self):
        self.position = [0.0, 0.0, 0.0]
        self.rows = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]

    def face(self, motion):
        if not nearly_zero(motion):
            self.rows = y_to(motion)


def across(direction, up):
    return unit(cross(direction, cross(up, direction)))


def fly(spec):
    kind, p = spec["kind"], spec["params"]
    emit, targets, steps = spec["emit"], spec["targets"], spec["steps"]
    v, a = p.get("velocity", 1.0), p.get("acceleration", 1.0)
    node = Node()
    rand = Rand48(spec.get("seed", 0))
    poses = []
    target = targets[0]
    t = 0.0
    progress = 0.0
    homing = False

    # The start pose.
    if kind == "straight":
        current = emit
        node.face(sub(target, emit))
    elif kind == "meteor":
        current = add(target, [0, p["height"], 0])
        node.face(sub(target, current))
    elif kind == "projectile":
        up = [math.sin(p["angle"]), math.cos(p["angle"]), 0]
        base = current = emit
        line = sub(target, emit)
        node.face(add(line, mul(across(line, up), 4 * p["height"])))
    elif kind == "helix":
        base = current = emit
        line = sub(target, emit)
        node.face(add(mul(line, p["start"]), mul(across(line, [0, 1, 0]), p["radius"])))
    elif kind == "missile":
        alpha = math.pi / 2 * rand.uniform()
        beta = 2 * math.pi * rand.uniform()
        d = p["distance"]
        waypoint = add(emit, [d * math.cos(alpha) * math.cos(beta), d * math.sin(alpha),
                              d * math.cos(alpha) * math.sin(beta)])
        base = current = first = emit
        node.face(sub(waypoint, emit))
    node.position = current
    poses.append((list(node.position), [list(r) for r in node.rows]))

    for index, dt in enumerate(steps):
        target = targets[min(index + 1, len(targets) - 1)]
        s = 0.5 * a * dt * dt + (v + a * t) * dt
        arrived = False
        if kind in ("straight", "meteor"):
            rest = sub(target, current)
            r = length(rest)
            arrived = s > r if kind == "straight" else r < s
            new = target if arrived else add(current, mul(unit(rest), s))
        else:
            aim = waypoint if kind == "missile" and not homing else target
            rest = sub(aim, base)
            r = length(rest)
            arrived = r < s if kind == "projectile" else s > r
            if arrived:
                new_base = aim
            else:
                new_base = add(base, mul(unit(rest), s))
                if r > 0:
                    progress += (1 - progress) * (s / r)
            if kind == "projectile":
                new = target if arrived else add(new_base, mul(across(unit(rest), up), 4 * p["height"] * (1 - progress)
                                                               * progress))
            elif kind == "helix":
                if arrived:
                    new = target
                else:
                    f1, f2, big = p["start"], p["end"], p["radius"]
                    rho = progress * big / f1 if progress < f1 else (
                        (1 - progress) * big / (1 - f2) if progress > f2 else big)
                    phi = (t + dt) * p["speed"]
                    new = add(new_base, mul(across(unit(rest), [math.sin(phi), math.cos(phi), 0]), rho))
            else:
                if not homing:
                    if arrived:
                        new, progress, homing, arrived = waypoint, 0.0, True, False
                    else:
                        new = catmull_rom(first, first, waypoint, target, progress)
                else:
                    new = target if arrived else catmull_rom(first, waypoint, target, target, progress)
            base = new_base
        node.face(sub(new, current))
        node.position = new
        t += dt
        current = new
        poses.append((list(node.position), [list(r) for r in node.rows]))
        if arrived:
            break
    return poses


if __name__ == "__main__":
    for position, rows in fly(json.loads(sys.argv[1])):
        print(" ".join(repr(float(c)) for c in position + rows[0] + rows[1] + rows[2]))
