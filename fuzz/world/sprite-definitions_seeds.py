"""Writes the definitions of a model "m" as the fuzz entry reads them, one file between separators."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.sprite import Action, Layer, Model, write_models

FILES = ["models.xml", "acttype.xml", "m/layerdef.xml", "m/body/body.xml", "m/cloth/cloth.xml",
         "m/action/action.xml", "m/action/stand.act", "m/horseheight.xml", "m/sound.xml"]
SOUND = b'<data key="0"><c name="a"><s an="stand" count="1" su0="step" vo0="200" fr0="3"/></c></data>'

for name, layers in ("plain", [Layer("body", ["a", ("b", "a")])]), \
        ("dressed", [Layer("body", ["a"]), Layer("cloth", ["c"], mount=True, effect=True)]):
    model = Model("m", layers, {"stand": Action.even(2, 400, len(layers)), "idle": "stand"}, mounts={"horse": 12})
    with tempfile.TemporaryDirectory() as root:
        write_models(root, [model], action_types={1: ["stand"]})
        pathlib.Path(root, "sprite/m/sound.xml").write_bytes(SOUND)
        pieces = []
        for file in FILES:
            path = pathlib.Path(root, "sprite", file)
            pieces.append(path.read_bytes() if path.exists() else b"")
        pathlib.Path(sys.argv[1], name).write_bytes(b"<cut>".join(pieces))
