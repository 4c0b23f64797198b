"""Writes small static and skinned mesh files."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats.binary import f32, write
from formats.mesh import (FLOAT2, FLOAT3, IDENTITY, NORMAL, STATIC, TEXCOORD, ClientSocket, HostSocket, Indices, Lod,
                          Mesh, SubMesh, Vertices, normals_uvs, positions, skinned_mesh)

quad = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0)]
uvs = normals_uvs([((0.0, 0.0, 1.0), (p[0], p[1])) for p in quad])
static = Mesh(STATIC, [Lod([SubMesh(0, 0, 4, 0, 2)], positions(quad), uvs, indices=Indices([0, 1, 2, 2, 1, 3]))],
              host_sockets=[HostSocket("hand", bone="arm")], client_sockets=[ClientSocket("grip")])
skinned = skinned_mesh(quad, [((0.5, 0.5, 0.0, 0.0), (0, 1, 0, 0))] * 4, [(0, 1, 2), (2, 1, 3)], [([4, 9], 2)],
                       {4: IDENTITY, 9: IDENTITY}, uvs)
# The quad again with a repeat of its last vertex, which writing merges, in attribute vertices of eight bytes more than
# their elements cover.
repeat = quad + [quad[3]]
padded = Vertices(uvs.elements, uvs.stride + 8,
                  b"".join(uvs.data[v * uvs.stride:(v + 1) * uvs.stride] + bytes(8) for v in [0, 1, 2, 3, 3]))
merging = skinned_mesh(repeat, [((0.5, 0.5, 0.0, 0.0), (0, 1, 0, 0))] * 5, [(0, 1, 2), (2, 1, 4)], [([4, 9], 2)],
                       {4: IDENTITY, 9: IDENTITY}, padded)
# The quad with a second texture set outside the texture, which writing drops, at the start of attribute vertices whose
# normal begins over the set's v.
crossed = skinned_mesh(quad, [((0.5, 0.5, 0.0, 0.0), (0, 1, 0, 0))] * 4, [(0, 1, 2), (2, 1, 3)], [([4, 9], 2)],
                       {4: IDENTITY, 9: IDENTITY},
                       Vertices([(0, 0, FLOAT2, TEXCOORD, 1, 8), (0, 4, FLOAT3, NORMAL, 0, 12),
                                 (0, 16, FLOAT2, TEXCOORD, 0, 8)], 24,
                                b"".join(f32(2.0, 0.0, 0.0, 1.0, p[0], p[1]) for p in quad)))
write(sys.argv[1], "static", static.encode())
write(sys.argv[1], "skinned", skinned.encode())
write(sys.argv[1], "skinned-merging", merging.encode())
write(sys.argv[1], "skinned-crossed", crossed.encode())
