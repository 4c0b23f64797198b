"""Writes effect asset files with one element of every kind, textured ones with layers and a colour animation, nested
children and a sub-effect."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.asset import (CAMERA_SHAKE, GRID_3D, MOTION_BLUR, PARABOLOID, PLANE_2D, PLANE_3D, RIBBON, RING,
                           SCREEN_PLANE, TRAIL, Record, float_map)
from formats.binary import f32, write
from formats.effect import Common, Element, Group, sub_effect
from formats.effect_kinds import (CameraShake, MeshGrid, MotionBlur, Paraboloid, Plane2D, Plane3D, Ribbon,
                                  Ring, ScreenPlane, Trail)
from formats.material import TextureLayer, clip

uv = Record(0x101A, f32(0.0, 0.5, 0.25) + f32(4.0) + b"\0\0\0\0" + f32(1.0))  # any bytes: the reader decides
common = Common(blend_mode=4, depth_offset=0.0002,
                layers=[TextureLayer("fx/a.png", "colorBlend", clip(1, 0.5), columns=2, rows=2, speed_u=0.5)])
textured = [(PLANE_2D, Plane2D()), (PLANE_3D, Plane3D()), (GRID_3D, MeshGrid()),
            (RIBBON, Ribbon()), (TRAIL, Trail()), (RING, Ring()), (PARABOLOID, Paraboloid()),
            (SCREEN_PLANE, ScreenPlane())]
plain = [(MOTION_BLUR, MotionBlur()), (CAMERA_SHAKE, CameraShake())]
elements = [Element(code, common=common, tail=kind.encode()) for code, kind in textured]
elements += [Element(code, tail=kind.encode()) for code, kind in plain]
write(sys.argv[1], "all", Group(elements).encode())
write(sys.argv[1], "nested", Group([Element(PLANE_2D, common=Common(), tail=Plane2D().encode(),
                                            children=[elements[4], sub_effect("fx/other.amd")])]).encode())
from formats.asset import PARTICLE
from formats import particles3d as p3
particles = Element(PARTICLE, tail=p3.particle_element(
    b"", p3.emitter(p3.BOX_EMITTER, on_faces=1),
    [p3.curve({0: (1, 2, 3)}), p3.gravity(), p3.alpha({0: 1, 1: 0}), p3.colour({0.5: (1, 0, 0, 1)}), p3.size({0: 2}),
     p3.uv_serial(4, 2, 100, 1), p3.centrifugal({0: 1}), p3.rotate_axis({0: 1}), p3.noise_size({0: (2, 1)}),
     p3.size_2d({1: (1, 2, 3)})], shape_record=elements[0].encode()))
by_path = Element(PARTICLE, tail=p3.particle_element(b"", p3.emitter(p3.CURVE_EMITTER, points=[(0, 0, 0), (1, 1, 1)]),
                                                     shape_path="fx/spark.amd"))
write(sys.argv[1], "particles", Group([particles, by_path]).encode())
for i, element in enumerate(elements):
    write(sys.argv[1], f"single{i}", element.encode())
