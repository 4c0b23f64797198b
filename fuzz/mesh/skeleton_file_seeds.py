"""Writes a small skeleton file with a baked running action and sockets."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import write
from formats.skeleton import Action, Bone, ClientSocket, Frame, HostSocket, Skeleton, Track

bones = [Bone(0, "root", children=[1]), Bone(1, "arm", parent=0, translation=(0.0, 1.0, 0.0))]
run = Action("run", [Track(0, 0.1, [Frame(), Frame(translation=(0.0, 0.5, 0.0))]),
                     Track(1, 0.1, [Frame(), Frame(rotation=(0.0, 0.0, 0.6, 0.8))])])
write(sys.argv[1], "skeleton", Skeleton("rig", bones, [run], [HostSocket("weapon", bone="arm")],
                                        [ClientSocket("grip")]).encode())
