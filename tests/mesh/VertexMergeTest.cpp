#include <gtest/gtest.h>

#include "support/mesh/MeshFiles.h"

using namespace Fennibar;

namespace {

// Six vertices in two triangles. Against the first three: vertex 3 lies 0.004 from vertex 0 with the same first
// texture coordinates (its second set differs), vertex 4 lies 0.016 from vertex 1, and vertex 5 lies 0.004 from vertex
// 2 with the same coordinates but another bone. Only vertex 3 goes, into vertex 0.
const char* const kSix = R"(
TWO_UV = [(0, 0, FLOAT3, NORMAL, 0, 12), (0, 12, FLOAT2, TEXCOORD, 0, 8), (0, 20, FLOAT2, TEXCOORD, 1, 8)]
def attributes(uvs):
    return Vertices(TWO_UV, 28, b"".join(f32(0.0, 0.0, 1.0, *a, *b) for a, b in uvs))
points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.00390625, 0.0, 0.0), (1.015625, 0.0, 0.0), (0.0, 1.00390625, 0.0)]
uvs = [((0.1, 0.1), (0.2, 0.2)), ((0.5, 0.5), (0.6, 0.6)), ((0.3, 0.3), (0.4, 0.4)), ((0.1, 0.1), (0.9, 0.9)),
       ((0.5, 0.5), (0.6, 0.6)), ((0.3, 0.3), (0.4, 0.4))]
skin = [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * 5 + [((1.0, 0.0, 0.0, 0.0), (1, 0, 0, 0))]
def six(size):
    return skinned_mesh(points, skin, [(0, 1, 2), (3, 4, 5)], [([7, 9], 2)], {7: IDENTITY, 9: IDENTITY},
                        attributes(uvs), size)
def merged(size):
    keep = [0, 1, 2, 4, 5]
    mesh = skinned_mesh([points[v] for v in keep], [skin[v] for v in keep], [(0, 1, 2), (0, 3, 4)],
                        [([7, 9], 2)], {7: IDENTITY, 9: IDENTITY}, attributes([uvs[v] for v in keep]), size)
    mesh.box = six(size).box
    return mesh
)";

}  // namespace

TEST(VertexMerge, WritingMergesNearVerticesOfEqualSkinInEitherIndexSize) {
    std::string script = kSix;
    script += R"(
emit("2", six(2).encode())
emit("4", six(4).encode())
)";
    NamedBytes ours;
    for (const auto& [name, file] : RunMeshFormats(script)) ours[name] = WriteMesh(ReadMesh(file));
    std::string check = kSix;
    check += R"(
for size in (2, 4):
    back, want = read_mesh(inputs[str(size)]), merged(size)
    emit(str(size), "same" if back == want else f"{back.lods}\n!=\n{want.lods}")
)";
    const NamedBytes verdict = RunMeshFormats(check, ours);
    EXPECT_EQ(std::string(verdict.at("2").begin(), verdict.at("2").end()), "same");
    EXPECT_EQ(std::string(verdict.at("4").begin(), verdict.at("4").end()), "same");
}

TEST(VertexMerge, WritingTwiceGivesTheSameBytes) {
    std::string script = kSix;
    script += R"(emit("mesh", six(2).encode()))";
    const Bytes once = WriteMesh(ReadMesh(RunMeshFormats(script).at("mesh")));
    EXPECT_EQ(WriteMesh(ReadMesh(once)), once);
}
