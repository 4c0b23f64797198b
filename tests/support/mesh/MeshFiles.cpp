/*
 * Turns mesh files into meshes and back through the streamed file helpers, and runs Python scripts
 * that build such files.
 */
#include "support/mesh/MeshFiles.h"

#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

MBaseMeshPtr ReadMesh(const Bytes& file) {
    return ReadStreamed<MBaseMeshPtr>(file);
}

Bytes WriteMesh(MBaseMeshPtr mesh) {
    return WriteStreamed(mesh);
}

NamedBytes RunMeshFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.mesh import *\n" + script, inputs);
}

// With 3 bones the palette is [102, 101, 100]. Row 1 leans on slots 1 and 2, which are ids 101 and
// 100, and bone 101 gets the offset -(3 - 1 - 1) = -1, which takes y = 1 to 0. The last row has no
// row above, so both its weights name one slot. The expected bytes repeat a vertex for each corner
// that uses it.
const char* const kBoneColumn = R"(
def column(bones, index_size=2):
    points, skin, triangles = [], [], []
    for r in range(bones):
        upper = min(r + 1, bones - 1)
        for x in (0.0, 1.0):
            points.append((x, float(r), 0.0))
            skin.append(((0.75, 0.25, 0.0, 0.0), (r, upper, 0, 0)))
    for r in range(bones - 1):
        a, b, c, d = 2 * r, 2 * r + 1, 2 * r + 2, 2 * r + 3
        triangles += [(a, b, c), (c, b, d)]
    palette = [100 + bones - 1 - k for k in range(bones)]
    mesh = skinned_mesh(points, skin, triangles, [(palette, len(triangles))], {b: (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(bones - 1 - (b - 100)), 0, 1) for b in palette},
                        normals_uvs([((0.0, 0.0, 1.0), (p[0], p[1] / bones)) for p in points]), index_size)
    expected = b""
    for t in triangles:
        for v in t:
            weights, slots = skin[v]
            expected += f32(*points[v]) + b"".join(i32(palette[s]) + f32(w) for w, s in zip(weights, slots))
    return mesh, expected
)";
