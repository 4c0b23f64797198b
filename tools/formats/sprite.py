"""Writes sprite definitions: models with their layers and actions, sprite mazes and effect bindings.

The formats are described in docs/formats/sprites.md; the pictures are packs of animation.py.

    hero = Model("hero", [Layer("body", ["plain"])], {"stand": Action.even(4, time=800, layers=1)})
    write_models(root, [hero])
    write(root, hero.pack_path("body", "plain", "stand"), Pack(...).encode())
"""

from dataclasses import dataclass, field
from xml.etree import ElementTree

from .binary import counted, f32, i32, u32, unit_string, write

NEWEST_ACTION_VERSION = 8
DIRECTIONS = range(8)  # 0 is up, then clockwise


@dataclass
class Frame:
    start: float  # as a fraction of the action's time
    orders: list  # for each direction the layer indices, back to front
    time: int = 0

    def encode(self):
        words = [sum(layer << 4 * place for place, layer in enumerate(order)) for order in self.orders]
        return i32(self.time) + f32(self.start) + u32(*words)


@dataclass
class Action:
    frames: list
    time: int = 1000  # in milliseconds
    directions: int = 0xFF  # a bit for each
    equip: int = 0x7F  # a bit for each layer that takes part
    links: list = None  # for each frame the (action, frame) whose pictures it borrows
    boxes: list = ((0, 0, 0, 0),) * 8  # for each direction left, top, right, bottom, from the feet
    damage_point: int = 0
    effect_point: int = 0
    stride: int = 0

    @staticmethod
    def even(count, time, layers, orders=None, box=(0, 0, 0, 0), **settings):
        """`count` frames of equal length. The `layers` are drawn in their own order, except in the directions for
        which the dictionary `orders` gives another."""
        by_direction = [(orders or {}).get(direction, range(layers)) for direction in DIRECTIONS]
        frames = [Frame(n / count, by_direction, time // count) for n in range(count)]
        return Action(frames, time, boxes=[box] * 8, **settings)

    def encode(self, version=NEWEST_ACTION_VERSION):
        data = i32(version, self.time, self.damage_point, self.effect_point, self.directions, self.equip)
        if version <= 7:
            data += i32(*range(10))  # five points that are no longer read
        data += i32(self.stride) + counted(self.frames, Frame.encode)
        if version >= 6:
            data += i32(self.links is not None)
            data += b"".join(unit_string(name) + i32(frame) for name, frame in self.links or [])
        if version >= 7:
            data += b"".join(i32(*box) for box in self.boxes)
        return data


@dataclass
class Layer:
    name: str
    components: list  # names, or (name, link name) for one that uses another's packs
    mount: bool = False
    effect: bool = False


@dataclass
class Model:
    name: str
    layers: list
    actions: dict  # by name: an Action, or the name of the action that it stands for
    mounts: dict = field(default_factory=dict)  # by name: how high the rider sits
    attributes: dict = field(default_factory=dict)  # of its entry in the list of models, such as titlepos
    # By component (the empty name for none), then by action: (sound name, volume, frame) of each sound.
    sounds: dict = field(default_factory=dict)
    sound_key: int = 0  # the layer whose component chooses the sounds

    def pack_path(self, layer, component, action):
        return f"/sprite/{self.name}/{layer}/{component}/{action}.vum"

    def files(self):
        """Each file's path within the model's directory, with its content."""
        yield "layerdef.xml", _document(
            _element("layer", id=index + 1, name=layer.name, des=layer.name, type=layer.mount + 2 * layer.effect)
            for index, layer in enumerate(self.layers))
        for layer in self.layers:
            pairs = [(entry, "") if isinstance(entry, str) else entry for entry in layer.components]
            yield f"{layer.name}/{layer.name}.xml", _document(
                _element(layer.name, name=name, linkname=link) for name, link in pairs)
        yield "action/action.xml", _document(
            _element("action", name=name, ref=action if isinstance(action, str) else "")
            for name, action in self.actions.items())
        for name, action in self.actions.items():
            if isinstance(action, Action):
                yield f"action/{name}.act", action.encode()
        if self.sounds:
            yield "sound.xml", _document([_element("c", [
                _element("s", an=action, count=len(cues), **{
                    f"{letters}{i}": value for i, cue in enumerate(cues) for letters, value in zip(("su", "vo", "fr"), cue)})
                for action, cues in actions.items()], name=component)
                for component, actions in self.sounds.items()], key=self.sound_key)
        if self.mounts:
            yield "horseheight.xml", _document(
                _element("horse", name=name, height=height) for name, height in self.mounts.items())


def write_models(root, models, action_types=None):
    """Writes all definitions below the folder `root`. `action_types` gives, by type id, the names of its actions."""
    entries = (_element("model", **{"name": model.name, "des": model.name, **model.attributes}) for model in models)
    write(root, "/sprite/models.xml", _document(entries))
    for model in models:
        for path, content in model.files():
            write(root, f"/sprite/{model.name}/{path}", content)
    if action_types:
        write(root, "/sprite/acttype.xml", _document(
            _element("type", [_element("action", name=name) for name in names], id=number)
            for number, names in action_types.items()))


def binding(clips):
    """The text of an effect binding file. `clips` gives, by direction, elements made with `animation.keyed`, each
    named after its action."""
    return _document(_element("dir", actions, value=direction) for direction, actions in clips.items())


def maze(rows, center=(0, 0), version=2):
    """A sprite maze file from rows of cell bytes."""
    header = b"SMAZ" + i32(version, len(rows[0]), len(rows)) + (i32(*center) if version >= 2 else b"")
    return header + b"".join(map(bytes, rows))


def _element(tag, children=(), /, **attributes):
    element = ElementTree.Element(tag, {name: str(value) for name, value in attributes.items()})
    element.extend(list(children))
    return element


def _document(children, **attributes):
    return ElementTree.tostring(_element("data", children, **attributes), encoding="unicode")
