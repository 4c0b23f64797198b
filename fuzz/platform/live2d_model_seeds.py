"""Writes deformable models with meshes, parts and keyed deformations, from tools/formats/live2d.py."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.live2d import Deformation, Mesh, Model, Param, Part, grid, quad  # noqa: E402

if __name__ == "__main__":
    out = pathlib.Path(sys.argv[1])
    vertices, triangles = quad(0, 0, 10, 10)
    moved = Deformation(0, [(-1, [(-1, 0)] * 4), (1, [(1, 2)] * 4)])
    params = [Param("PARAM_X", -1, 1, 0), Param("PARAM_Y", 0, 1, 0.5)]
    (out / "quad.dfm").write_bytes(Model(10, 10, params, [Part("P")], [Mesh("q", 0, 0, vertices, triangles, [moved])]).encode())
    vertices, triangles = grid(0, 0, 30, 20, 3, 2)
    wave = Deformation(1, [(0, [(0, 0)] * 12), (0.5, [(i, -i) for i in range(12)]), (1, [(0, 3)] * 12)])
    meshes = [Mesh("g", 1, 1, vertices, triangles, [wave]), Mesh("e", 0, 0, [(0, 0, 0, 0)], [])]
    (out / "grid.dfm").write_bytes(Model(30, 20, params, [Part("A", 0.5), Part("B")], meshes).encode())
