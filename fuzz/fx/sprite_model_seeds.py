"""Writes character asset files: a sprite model with a combo of two actions, objects, ids and an attack event, a skin
mesh and a model group."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.asset import MODEL_GROUP, SKIN_MESH, SPRITE_MODEL, Asset
from formats.attack import AttackEvent
from formats.binary import write
from formats.sprite_model import (ENDLESS, CombineAction, FixedObject, GroupMember, HangingObject, SpriteModel, Step,
                                 model_group, skin_mesh)

prop = HangingObject("/model/prop.amd", host_socket="hand", start=0.25, play_action=1, action="kick", repeat=2,
                     fade_out=0.5, name="prop")
combo = CombineAction("combo", steps=[Step("swing", repeat=2, ids={0.0: [10], 0.25: [11]}, cycle_objects=[prop]),
                                      Step("kick", step_objects=[prop], attack_events={0.1: [AttackEvent().encode()]})],
                      objects=[prop], ids={0.5: [1], 1.5: [2, 3]})
idle = CombineAction("idle", steps=[Step("stand", repeat=ENDLESS)])
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[combo, idle],
                    fixed_objects=[FixedObject("/model/hat.amd", host_socket="head", name="hat")],
                    bone_channels={1: ("arm", [5, 6, 7])}, cast_shadow=1, receive_shadow=1,
                    extra_skins=["/model/cape.amd"])
write(sys.argv[1], "sprite_model", Asset(SPRITE_MODEL, translation=(1, 0, 2), body=model.encode()).encode())
write(sys.argv[1], "skin_mesh", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
write(sys.argv[1], "model_group", Asset(MODEL_GROUP, body=model_group([GroupMember("/model/a.amd", action="walk")])).encode())
