"""Writes and reads material asset files ("MM.MAT") and writes the texture layers of effect materials, as
docs/formats/3d-materials.md describes them.

    stone = Pass(flags=DIFFUSE_MAP, slots={0: Slot("stone.png", uv=0)})
    write(root, "/model/rock/rock.mat", Material([Level(0.0, {0: stone})]).encode())

Every value is little-endian; names are counts of UTF-16 units, then the units.
"""

from dataclasses import dataclass, field

from .asset import (BLEND_COLOR_KEY_FRAME, MATERIAL_SIGNATURE, MAJOR, MINOR, NOISE_COLOR, TEXTURE_LAYER_ALPHA_CLIP_REF,
                    TEXTURE_LAYER_ALPHA_CLIP_REF_MIN_MAX, UV_ROW_COLUMN, UV_SPEED, Reader, Record, color, float_map,
                    header, records, text)
from .binary import f32, i32, u8, u32

# Flag bits of a pass.
ALPHA_CLIP, NORMAL_MAP, DIFFUSE_MAP, SLOT_3, LIGHT_MAP, REFLECT_MAP, COLOR_MASK, SLOT_6, ALPHA_BLEND = (
    1 << bit for bit in range(9))

# Blend bytes: colour operation, source and destination factor, alpha operation, alpha source and destination factor,
# alpha test function and reference. Loading sets ALPHA_BLEND for any blend but this one.
DEFAULT_BLEND = (0, 4, 5, 0, 1, 1, 7, 0)
# The order in which a pass stores its seven slots.
SLOT_ORDER = (0, 6, 3, 2, 4, 5, 1)
TABLE_SIZE = 256

# Colour-clip modes of texture layers, and the floats that each stores after its mode.
CLIP_NONE, CLIP_REF, CLIP_HIGHLIGHT, CLIP_CHANGE_COLOR, CLIP_DISSOLVE, CLIP_ALPHA_REF, CLIP_SQUEEZE, CLIP_BURNING, \
    CLIP_STREAMER, CLIP_STREAMER_ADD = range(10)
CLIP_PARAMETERS = {CLIP_NONE: 0, CLIP_REF: 1, CLIP_HIGHLIGHT: 2, CLIP_CHANGE_COLOR: 6, CLIP_DISSOLVE: 0,
                   CLIP_ALPHA_REF: 1, CLIP_SQUEEZE: 0, CLIP_BURNING: 4, CLIP_STREAMER: 0, CLIP_STREAMER_ADD: 0}

# The bodies of the material animations whose length is fixed, by type code.
ANIMATION_BODY_SIZES = {UV_SPEED: 20, UV_ROW_COLUMN: 24}


def uv_speed(speed_u, speed_v, max_time=3.4e38, uv_set=0, repeat=1):
    """The record of a scrolling UV animation."""
    return Record(UV_SPEED, f32(max_time) + i32(uv_set, repeat) + f32(speed_u, speed_v))


def uv_row_column(rows, columns, frame_time=50, max_time=3.4e38, uv_set=0, repeat=1):
    """The record of a UV animation that steps through the cells of a sheet."""
    return Record(UV_ROW_COLUMN, f32(max_time) + i32(uv_set, repeat) + i32(columns, rows, frame_time))


def blend_color(track):
    """The record of a key-framed blend colour: time to (r, g, b, a)."""
    return Record(BLEND_COLOR_KEY_FRAME, float_map(track, lambda c: f32(*c)))


def noise_color(frames):
    """The record of a random blend colour: time to the two colours (r, g, b, a) that bound it there."""
    return Record(NOISE_COLOR, float_map(frames, lambda pair: f32(*pair[0], *pair[1])))


def layer_alpha_clip_ref(track, layer):
    """The record of key-framed alpha-clip references of one texture layer."""
    return Record(TEXTURE_LAYER_ALPHA_CLIP_REF, float_map(track, f32) + i32(layer))


def layer_alpha_clip_ref_min_max(layer, minimum, maximum):
    """The record of key-framed lower and upper alpha-clip references of one texture layer."""
    return Record(TEXTURE_LAYER_ALPHA_CLIP_REF_MIN_MAX, i32(layer) + float_map(minimum, f32) + float_map(maximum, f32))


@dataclass
class Slot:
    """One texture of a pass. `uv` is the mesh's UV set, or -1 for a slot not in use."""
    name: str = ""
    filter: int = 3
    address: tuple = (1, 1, 1)
    bias: int = 0
    uv: int = -1

    def encode(self):
        return text(self.name) + u8(self.filter, *self.address, self.bias) + i32(self.uv)


@dataclass
class Pass:
    flags: int = 0
    blend: tuple = DEFAULT_BLEND
    stencil_front: tuple = (7, 0, 0, 0)  # compare function, fail, depth-fail and pass operations
    stencil_back: tuple = (7, 0, 0, 0)
    stencil_masks: tuple = (0xFFFFFFFF, 0xFFFFFFFF, 0)  # two masks, then the reference
    fill_cull: tuple = (2, 2)
    rasterizer: tuple = (0.0, 0.0)
    slots: dict = field(default_factory=dict)  # slot number -> Slot; the others are Slot()
    ambient: tuple = (1.0, 1.0, 1.0, 1.0)
    diffuse: tuple = (1.0, 1.0, 1.0, 1.0)
    specular: tuple = (1.0, 1.0, 1.0, 1.0)
    specular_floats: tuple = (0.0, 0.0, 0.0, 1.0)  # the exponent, then three more
    alpha_clip_ref: tuple = (1.0, 1.0, 1.0, 1.0)
    animations: list = field(default_factory=list)  # Records
    table: bytes = bytes(TABLE_SIZE)

    def encode(self):
        assert len(self.blend) == 8 and len(self.table) == TABLE_SIZE
        return (u32(self.flags) + u8(*self.blend) + u32(*self.stencil_front) + u32(*self.stencil_back) +
                u32(*self.stencil_masks) + u32(*self.fill_cull) + f32(*self.rasterizer) +
                b"".join(self.slots.get(slot, Slot()).encode() for slot in SLOT_ORDER) + color(*self.ambient) +
                color(*self.diffuse) + color(*self.specular) + f32(*self.specular_floats) +
                color(*self.alpha_clip_ref) + records(self.animations) + self.table)


@dataclass
class Level:
    metric: float
    passes: dict  # material id -> Pass, stored in this order

    def encode(self):
        return f32(self.metric) + u32(len(self.passes)) + b"".join(
            i32(id) + one.encode() for id, one in self.passes.items())


@dataclass
class Material:
    levels: list
    textures_in_dir: int = 1

    def encode(self, signature=MATERIAL_SIGNATURE, version=(MAJOR, MINOR)):
        return (header(signature, version) + u32(len(self.levels)) + b"".join(level.encode() for level in self.levels)
                + i32(self.textures_in_dir))


def read_material(data):
    """The Material in the bytes of a material file. Animation records must be of the kinds whose size is known."""
    reader = Reader(data)
    reader.header(MATERIAL_SIGNATURE)
    levels = []
    for _ in range(reader.u32()):
        metric = reader.f32()
        passes = {}
        for _ in range(reader.u32()):
            id = reader.i32()
            passes[id] = _read_pass(reader)
        levels.append(Level(metric, passes))
    material = Material(levels, reader.i32())
    if not reader.at_end():
        raise ValueError(f"{len(reader.data) - reader.position} bytes after the material")
    return material


def _read_pass(reader):
    flags = reader.u32()
    blend = tuple(reader.take(8))
    stencil_front, stencil_back, stencil_masks = reader.u32(4), reader.u32(4), reader.u32(3)
    fill_cull, rasterizer = reader.u32(2), reader.f32(2)
    slots = {}
    for slot in SLOT_ORDER:
        name = reader.text()
        sampler = tuple(reader.take(5))
        slots[slot] = Slot(name, sampler[0], sampler[1:4], sampler[4], reader.i32())
    colors = [reader.f32(4) for _ in range(3)]
    specular_floats, alpha_clip_ref = reader.f32(4), reader.f32(4)

    def body(code, reader):
        if code not in ANIMATION_BODY_SIZES:
            raise ValueError(f"material animation of type {code:#x}")
        reader.take(ANIMATION_BODY_SIZES[code])

    animations = reader.records(body)
    return Pass(flags, blend, stencil_front, stencil_back, stencil_masks, fill_cull, rasterizer, slots, *colors,
                specular_floats, alpha_clip_ref, animations, reader.take(TABLE_SIZE))


def clip(mode, *parameters):
    """A colour-clip operation: its mode, then its floats (a colour is four of them)."""
    assert len(parameters) == CLIP_PARAMETERS[mode]
    return u32(mode) + f32(*parameters)


@dataclass
class TextureLayer:
    """One texture layer of an effect material. `clip` is the bytes of clip(); `alpha_clip` a Record or None."""
    texture: str = ""
    blend_function: str = "colorPlus"
    clip: bytes = clip(CLIP_NONE)
    address: int = 0
    swap_uv: int = 0
    flip_v: int = 0
    flip_u: int = 0
    tile: int = 0
    random_frame: int = 0
    columns: int = 1
    rows: int = 1
    frame_time: int = 0
    time: float = 0.0
    speed_u: float = 0.0
    speed_v: float = 0.0
    rotation_speed: float = 0.0
    alpha_clip: Record = None

    def encode(self):
        return (u32(self.address) + i32(self.swap_uv, self.flip_v, self.flip_u, self.tile, self.random_frame) +
                i32(1 if self.alpha_clip else 0) + i32(self.columns, self.rows, self.frame_time) +
                f32(self.time, self.speed_u, self.speed_v) + text(self.texture) + text(self.blend_function) +
                self.clip + f32(self.rotation_speed) + (self.alpha_clip.encode() if self.alpha_clip else b""))
