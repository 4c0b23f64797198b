"""Writes the effect elements of asset files: the fields that every element starts with, the material fields of
textured elements, asset groups (asset type 0) and sub-effects (asset type 10), as docs/formats/effect-elements.md describes
them. A kind's own fields follow as bytes:

    group = Group([Element(PLANE_2D, end=3.5, common=Common(layers=[TextureLayer("fx/a.png")]), tail=...)])
    write(root, "/fx/spell.amd", group.encode())

Every value is little-endian and four bytes wide, except the editor block of 256 single bytes.
"""

from dataclasses import dataclass, field

from .asset import GROUP, IDENTITY, SUB_EFFECT, Asset, records, text
from .binary import f32, i32, u32

EDITOR_BLOCK_SIZE = 256
ENDLESS_REPEAT = 0x7FFFFFFF
ENDLESS_END = -1.0
VISIBLE = 1 << 4
# Files keep a depth offset a thousand times smaller than the one the element acts with.
DEPTH_OFFSET_SCALE = 1000.0


@dataclass
class Common:
    """The material fields of a textured element. `depth_offset` is the stored value, before the x1000."""
    blend_mode: int = 3
    cull_mode: int = 0
    depth_write: int = 0
    reserved: int = 0
    depth_offset: float = 0.0
    depth_test: int = 1
    layers: list = field(default_factory=list)  # formats.material.TextureLayer
    color_animation: object = None  # a formats.asset.Record

    def encode(self):
        return (u32(self.blend_mode, self.cull_mode) +
                i32(self.depth_write, self.reserved, 1 if self.color_animation else 0) + f32(self.depth_offset) +
                i32(self.depth_test) + u32(len(self.layers)) + b"".join(layer.encode() for layer in self.layers) +
                (self.color_animation.encode() if self.color_animation else b""))


@dataclass
class Element:
    """One element as a whole nested asset record: the container's fields, the element base, the material fields
    of textured kinds (`common`), then the kind's own bytes (`tail`)."""
    type: int
    start: float = 0.0
    end: float = 2.0
    repeat: int = 1
    editor_text: str = ""
    render_policy: int = VISIBLE
    movement_editor_data: list = field(default_factory=list)  # formats.asset.Record
    present_priority: int = 0
    render_layer: int = 4
    play_speed: float = 1.0
    editor_block: bytes = bytes(EDITOR_BLOCK_SIZE)
    children: list = field(default_factory=list)  # Element
    common: Common = None
    tail: bytes = b""
    translation: tuple = (0.0, 0.0, 0.0)
    rotation: tuple = IDENTITY
    scale: tuple = (1.0, 1.0, 1.0)
    mesh_animations: list = field(default_factory=list)
    material_animations: list = field(default_factory=list)

    def base(self):
        assert len(self.editor_block) == EDITOR_BLOCK_SIZE
        return (u32(len(self.children)) + b"".join(child.encode() for child in self.children) +
                f32(self.start, self.end) + u32(self.repeat) + text(self.editor_text) + u32(self.render_policy) +
                records(self.movement_editor_data) + u32(self.present_priority, self.render_layer) +
                f32(self.play_speed) + bytes(self.editor_block))

    def body(self):
        return self.base() + (self.common.encode() if self.common else b"") + self.tail

    def encode(self):
        return Asset(self.type, self.translation, self.rotation, self.scale, self.mesh_animations,
                     self.material_animations, self.body()).encode()


def sub_effect(group_file, **fields):
    """A sub-effect element that plays the asset group of another file."""
    return Element(SUB_EFFECT, tail=text(group_file), **fields)


@dataclass
class Group:
    """An effect asset file: its elements."""
    elements: list = field(default_factory=list)
    translation: tuple = (0.0, 0.0, 0.0)
    mesh_animations: list = field(default_factory=list)
    material_animations: list = field(default_factory=list)

    def encode(self):
        body = u32(len(self.elements)) + b"".join(element.encode() for element in self.elements)
        return Asset(GROUP, self.translation, mesh_animations=self.mesh_animations,
                     material_animations=self.material_animations, body=body).encode()
