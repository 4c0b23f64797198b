"""A brute-force model of 3D particle systems, stepped exactly as the engine is described to step them: births from
an emitter node, ageing, affectors in order, then each particle's motion step. It draws from its own lrand48, so with
the same seed it follows the same random sequence as the engine. Floats that decide counts and deaths are rounded to
single precision where the engine keeps them so; motion is computed in double precision and compared with a
tolerance."""

import math
import struct

TWO_PI = 2 * math.pi


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Rand48:
    def __init__(self, seed):
        self.state = ((seed & 0xFFFFFFFF) << 16) | 0x330E

    def next(self):
        self.state = (0x5DEECE66D * self.state + 0xB) & ((1 << 48) - 1)
        return self.state >> 17

    def frand(self):
        return single(self.next()) * 2.0 ** -31

    def half(self):
        return single(self.frand() - 0.5)

    def between(self, low, high):
        return single(low + single(self.frand() * single(high - low)))


# Vectors are tuples; matrices are four rows of four, for row vectors.

def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def safe_normal(v, tolerance=1e-8):
    squared = dot(v, v)
    if squared == 1:
        return v
    if squared < tolerance:
        return (0.0, 0.0, 0.0)
    return mul(v, 1 / math.sqrt(squared))


def perpendicular(v):
    largest, middle, smallest = 0, 2, 1
    if abs(v[1]) >= abs(v[0]):
        largest, smallest = smallest, largest
    if abs(v[2]) >= abs(v[largest]):
        largest, middle = middle, largest
    if abs(v[middle]) < abs(v[smallest]):
        middle, smallest = smallest, middle
    out = [0.0, 0.0, 0.0]
    out[middle] = v[largest]
    out[largest] = -v[middle]
    return tuple(out)


def rotation(axis, angle):
    if axis == (0, 0, 0):
        axis = (0, 1, 0)
    x, y, z = mul(axis, 1 / math.sqrt(dot(axis, axis)))
    c, s = math.cos(angle), math.sin(angle)
    k = 1 - c
    return [[c + k * x * x, k * x * y + s * z, k * x * z - s * y, 0],
            [k * x * y - s * z, c + k * y * y, k * y * z + s * x, 0],
            [k * x * z + s * y, k * y * z - s * x, c + k * z * z, 0], [0, 0, 0, 1]]


def transform_normal(v, m):
    return tuple(sum(v[r] * m[r][c] for r in range(3)) for c in range(3))


def transform_point(v, m):
    return tuple(sum(v[r] * m[r][c] for r in range(3)) + m[3][c] for c in range(3))


def random_direction(rand):
    a = TWO_PI * rand.frand()
    b = TWO_PI * rand.frand()
    return safe_normal((math.sin(a), math.cos(a), math.cos(a) * math.tan(b)))


def tilted(rand, direction, low, high):
    side = safe_normal(transform_normal(perpendicular(direction), rotation(direction, TWO_PI * rand.frand())))
    return safe_normal(transform_normal(direction, rotation(side, low + rand.frand() * (high - low))))


def round_half_down(x):
    return math.ceil(x - 0.5)


def unit_to_byte(x):
    scaled = x * 255
    if not scaled > 0:
        return 0
    return 255 if scaled >= 255 else int(scaled)


def lerp_track(keys, t):
    times = sorted(keys)
    if len(times) == 1 or not t > times[0]:
        return keys[times[0]]
    if not t < times[-1]:
        return keys[times[-1]]
    after = next(i for i, time in enumerate(times) if time > t)
    t0, t1 = times[after - 1], times[after]
    a, b = keys[t0], keys[t1]
    w0, w1 = (t1 - t) / (t1 - t0), (t - t0) / (t1 - t0)
    if isinstance(a, tuple):
        return tuple(x * w0 + y * w1 for x, y in zip(a, b))
    return a * w0 + b * w1


def lerp_data(keys, t):
    times = sorted(keys)
    if len(times) == 1 or not t > times[0]:
        return keys[times[0]], keys[times[0]], 0.0
    if not t < times[-1]:
        return keys[times[-1]], keys[times[-1]], 0.0
    after = next(i for i, time in enumerate(times) if time > t)
    t0, t1 = times[after - 1], times[after]
    return keys[t0], keys[t1], (t - t0) / (t1 - t0)


class Particle:
    def __init__(self):
        self.size = [1.0, 1.0]
        self.noise_start = self.noise_target = 1.0
        self.noise_timer = 0.0
        self.emitter_scale = 1.0
        self.uv_start = 0
        self.uv_started = False
        self.scale = 1.0
        self.angle = self.angular_speed = self.angular_acceleration = 0.0
        self.color = [255, 255, 255, 255]  # r, g, b, a
        self.position = self.world_position = (0.0, 0.0, 0.0)
        self.direction = self.world_direction = (0.0, 0.0, 0.0)
        self.velocity = self.acceleration = self.acceleration_direction = (0.0, 0.0, 0.0)
        self.acceleration_value = 0.0
        self.uv = None  # (m00, m11, m20, m21)
        self.origin = (0.0, 0.0, 0.0)
        self.world_centre = None
        self.age = self.life = 0.0

    def grow_up(self, dt, emitter_space, world, scale):
        if self.acceleration_direction == (0, 0, 0):
            outward = self.position if emitter_space else sub(self.world_position, self.origin)
            self.acceleration = mul(safe_normal(outward), self.acceleration_value)
        self.emitter_scale = scale
        k = dt * 0.5 * (2 * self.age - dt)
        step = add(mul(self.acceleration, k), mul(self.velocity, dt))
        heading = safe_normal(step)
        if emitter_space:
            self.direction = heading
            self.position = add(self.position, step)
            previous = self.world_position
            self.world_position = transform_point(self.position, world)
            self.world_direction = safe_normal(sub(self.world_position, previous))
        else:
            self.world_direction = heading
            self.world_position = add(self.world_position, step)
        self.angle += self.angular_acceleration * k + self.angular_speed * dt


FACE_NORMALS = [(0, -1, 0), (0, 1, 0), (1, 0, 0), (-1, 0, 0), (0, 0, 1), (0, 0, -1)]


def init_particle(rand, kind, f):
    p = Particle()
    p.life = rand.between(f["min_life"], f["max_life"])
    p.angular_speed = rand.between(f["min_angular_speed"], f["max_angular_speed"])
    p.acceleration_direction = tuple(f["acceleration_direction"])
    p.acceleration_value = rand.between(f["min_acceleration"], f["max_acceleration"])
    p.angular_acceleration = rand.between(f["min_angular_acceleration"], f["max_angular_acceleration"])
    p.acceleration = mul(p.acceleration_direction, rand.between(f["min_acceleration"], f["max_acceleration"]))
    t = rand.frand()
    p.color = [unit_to_byte(b + (a - b) * t) for a, b in zip(f["color_a"], f["color_b"])]
    p.angle = rand.between(f["min_angle"], f["max_angle"])
    p.scale = rand.between(f["min_scale"], f["max_scale"])
    speed = lambda: rand.between(f["min_speed"], f["max_speed"])

    def by_mode(outward):
        mode = f["mode"]
        if mode == 0:
            return random_direction(rand)
        if mode == 1:
            return tilted(rand, f["direction"], 0, f["spread"])
        assert mode == 2
        return outward

    if kind == 0:
        p.position = (0.0, 0.0, 0.0)
        direction = tilted(rand, f["direction"], f["min_spread"], f["max_spread"])
        p.velocity = mul(direction, speed())
    elif kind == 1:
        h1, h2 = rand.half(), rand.half()
        p.position = add(mul(f["axis_u"], h1 * f["width"]), mul(f["axis_v"], h2 * f["height"]))
        p.velocity = mul(f["direction"], speed())
    elif kind == 2:
        rx, ry, rz = f["radii"]
        h1, h2 = rand.half(), rand.half()
        if f["on_surface"]:
            u, w = h1 * math.pi, h2 * 2 * math.pi * math.pi
            p.position = (rx * math.cos(u) * math.cos(w), ry * math.cos(u) * math.sin(w), rz * math.sin(u))
        else:
            h3 = rand.half()
            p.position = (2 * h1 * rx, 2 * h2 * ry, 2 * h3 * rz)
        p.velocity = mul(by_mode(p.position), speed())
    elif kind == 3:
        extent = (f["width"], f["height"], f["depth"])
        if f["on_faces"]:
            face = round_half_down(single(rand.frand() * 5))
            axis = 1 if face < 2 else 0 if face < 4 else 2
            position = [0.0, 0.0, 0.0]
            for other in range(3):
                if other != axis:
                    position[other] = rand.half() * extent[other]
            position[axis] = -FACE_NORMALS[face][axis] * extent[axis] / 2
            p.position = tuple(position)
            direction = FACE_NORMALS[face]
        else:
            h1, h2, h3 = rand.half(), rand.half(), rand.half()
            p.position = (h1 * extent[0], h2 * extent[1], h3 * extent[2])
            direction = by_mode((0.0, 0.0, 0.0))
        p.velocity = mul(direction, speed())
    elif kind == 4:
        points = f["points"]
        segment = min(max(round_half_down(single(rand.frand() * (len(points) - 2))), 0), len(points) - 2)
        t = rand.frand()
        along = sub(points[segment + 1], points[segment])
        p.position = add(points[segment], mul(along, t))
        p.velocity = tilted(rand, along, 0, TWO_PI)
    elif kind == 5:
        a = TWO_PI * rand.frand()
        r = f["radius"] if f["on_surface"] else rand.frand() * f["radius"]
        h1 = rand.half()
        p.position = (r * math.cos(a), h1 * f["height"], r * math.sin(a))
        outward = safe_normal((p.position[0], 0.0, p.position[2]))
        p.velocity = mul(by_mode(outward), speed())
    return p


def adjust(rand, affector, p, dt, world, emitter_space):
    kind, keys, extra = affector
    t = p.age / p.life
    if kind == "curve":
        p.position = lerp_track(keys, t)
    elif kind == "gravity":
        x, y, z = p.world_position
        p.world_position = (x, y - 9.8 * p.age * p.age / 2, z)
    elif kind == "alpha":
        p.color[3] = unit_to_byte(lerp_track(keys, t))
    elif kind == "colour":
        p.color = [unit_to_byte(c) for c in lerp_track(keys, t)]
    elif kind == "size":
        s = lerp_track(keys, t)
        assert s >= 0
        p.size = [s, s]
    elif kind == "size_2d":
        v = lerp_track(keys, t)
        p.size = [v[0], v[1]]
    elif kind == "centrifugal":
        speed = lerp_track(keys, t)
        if emitter_space:
            outward = sub(p.position, extra["centre"])
        else:
            if p.world_centre is None:
                p.world_centre = transform_point(extra["centre"], world)
            outward = sub(p.world_position, p.world_centre)
        p.velocity = mul(safe_normal(outward), speed)
    elif kind == "rotate_axis":
        turn = rotation(extra["axis"], lerp_track(keys, t) * dt)
        p.position = add(transform_point(sub(p.position, extra["centre"]), turn), extra["centre"])
    elif kind == "noise_size":
        interval = extra["interval"] if extra["interval"] > 0.015 else 0.015
        p.noise_timer = single(p.noise_timer + dt)
        if p.noise_timer > interval:
            p.noise_start = p.noise_target
            previous, following, w = lerp_data(keys, t)
            r1, r2 = rand.frand(), rand.frand()
            a = previous[1] + r1 * (previous[0] - previous[1])
            b = following[1] + r2 * (following[0] - following[1])
            p.noise_target = a + (b - a) * w
            p.noise_timer = single(math.fmod(p.noise_timer, interval))
        if p.noise_timer > interval:
            p.noise_timer = math.fmod(p.noise_timer, interval)
        s = p.noise_start + (p.noise_timer / interval) * (p.noise_target - p.noise_start)
        p.size = [s, s]
    elif kind == "uv_serial":
        columns, rows, frame_time, random_start = extra["sheet"]
        count = columns * rows
        if random_start:
            if not p.uv_started:
                p.uv_start = rand.next() % count
                p.uv_started = True
            frame = p.uv_start if frame_time < 1 else int(single(p.uv_start + single(single(p.age * 1000) / frame_time))) % count
        else:
            frame = 0 if frame_time < 1 else int(single(p.age * 1000)) // frame_time % count
        p.uv = (1 / columns, 1 / rows, (frame % columns) / columns, (frame // columns) / rows)


class System:
    """One emitter node with its particle list, as a particle node runs it."""

    def __init__(self, seed, kind, fields, affectors, world, global_limit):
        self.rand = Rand48(seed)
        self.kind, self.f, self.affectors, self.world = kind, fields, affectors, world
        self.global_limit = global_limit
        self.emitted, self.clock, self.playing = 0, 0.0, True
        self.particles = []

    def emit(self, dt):
        if not self.playing:
            return
        f = self.f
        rate, life = single(f["emission_rate"]), single(f["max_life"])
        self.clock = single(self.clock + dt)
        # Births that would be dead by the end of the step, one lifetime at a time (a life of 0 or less has none).
        if life > 0:
            left, skipped = single(dt), 0.0
            while left > life:
                left, skipped = single(left - life), single(skipped + life)
            self.emitted += max(0, int(single(skipped * rate)))
        limited = f["max_count"] != 0xFFFFFFFF
        limit = min(f["max_count"], self.global_limit)
        if limited and self.emitted >= limit:
            self.playing = False
            return
        due = max(0, int(single(self.clock * rate)))
        n = max(0, due - self.emitted)
        if limited:
            n = min(n, limit - self.emitted)
        self.emitted += n
        emitter_space = f["emitter_space"] != 0
        for _ in range(n):
            p = init_particle(self.rand, self.kind, f)
            p.world_position = transform_point(p.position, self.world)
            p.origin = tuple(self.world[3][:3])
            if not emitter_space:
                p.velocity = transform_normal(p.velocity, self.world)
                p.acceleration = transform_normal(p.acceleration, self.world)
            self.particles.append(p)

    def move(self, dt):
        emitter_space = self.f["emitter_space"] != 0
        scale = math.sqrt(dot(self.world[0][:3], self.world[0][:3]))
        living = []
        for p in self.particles:
            p.age = single(p.age + dt)
            if p.age >= p.life:
                continue
            for affector in self.affectors:
                adjust(self.rand, affector, p, dt, self.world, emitter_space)
            p.grow_up(dt, emitter_space, self.world, scale)
            living.append(p)
        self.particles = living

    def step(self, dt):
        self.emit(dt)
        self.move(dt)


def state(p):
    """The values a test compares, in a fixed order."""
    uv = p.uv or (1.0, 1.0, 0.0, 0.0)
    return [p.life, p.age, *p.position, *p.world_position, *p.velocity, p.angle, p.scale, *p.size, *p.color, *uv]
