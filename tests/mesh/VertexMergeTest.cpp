#include <gtest/gtest.h>

#include "support/mesh/MeshFiles.h"

using namespace Fennibar;

namespace {

// Six vertices in two triangles. Against the first three: vertex 3 lies 0.004 from vertex 0 with the same first
// texture coordinates (its second set differs), vertex 4 lies 0.016 from vertex 1, and vertex 5 lies 0.004 from vertex
// 2 with the same coordinates but another bone. Only vertex 3 goes, into vertex 0. With PAD set, each attribute
// vertex ends in that many bytes that no element covers, holding the vertex's number.
const char* const kSix = R"(
TWO_UV = [(0, 0, FLOAT3, NORMAL, 0, 12), (0, 12, FLOAT2, TEXCOORD, 0, 8), (0, 20, FLOAT2, TEXCOORD, 1, 8)]
PAD = 0
def attributes(keep):
    rows = [f32(0.0, 0.0, 1.0, *uvs[v][0], *uvs[v][1]) + bytes([v] * PAD) for v in keep]
    return Vertices(TWO_UV, 28 + PAD, b"".join(rows))
points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.00390625, 0.0, 0.0), (1.015625, 0.0, 0.0), (0.0, 1.00390625, 0.0)]
uvs = [((0.1, 0.1), (0.2, 0.2)), ((0.5, 0.5), (0.6, 0.6)), ((0.3, 0.3), (0.4, 0.4)), ((0.1, 0.1), (0.9, 0.9)),
       ((0.5, 0.5), (0.6, 0.6)), ((0.3, 0.3), (0.4, 0.4))]
skin = [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * 5 + [((1.0, 0.0, 0.0, 0.0), (1, 0, 0, 0))]
def six(size):
    return skinned_mesh(points, skin, [(0, 1, 2), (3, 4, 5)], [([7, 9], 2)], {7: IDENTITY, 9: IDENTITY},
                        attributes(range(6)), size)
def merged(size):
    keep = [0, 1, 2, 4, 5]
    mesh = skinned_mesh([points[v] for v in keep], [skin[v] for v in keep], [(0, 1, 2), (0, 3, 4)],
                        [([7, 9], 2)], {7: IDENTITY, 9: IDENTITY}, attributes(keep), size)
    mesh.box = six(size).box
    return mesh
)";

}  // namespace

TEST(VertexMerge, WritingMergesNearVerticesOfEqualSkinInEitherIndexSizeAndAnyStride) {
    // Files may give a stride wider than the elements cover; the merged streams keep it, and each vertex its bytes.
    const char* const cases = "[(2, 0), (4, 0), (2, 4)]";
    std::string script = kSix;
    script += "for size, pad in " + std::string(cases) + R"(:
    PAD = pad
    emit(f"{size}-{pad}", six(size).encode())
)";
    NamedBytes ours;
    for (const auto& [name, file] : RunMeshFormats(script)) ours[name] = WriteMesh(ReadMesh(file));
    std::string check = kSix;
    check += "for size, pad in " + std::string(cases) + R"(:
    PAD = pad
    back, want = read_mesh(inputs[f"{size}-{pad}"]), merged(size)
    emit(f"{size}-{pad}", "same" if back == want else f"{back.lods}\n!=\n{want.lods}")
)";
    const NamedBytes verdict = RunMeshFormats(check, ours);
    ASSERT_EQ(verdict.size(), 3u);
    for (const auto& [name, text] : verdict) EXPECT_EQ(std::string(text.begin(), text.end()), "same") << name;
}

TEST(VertexMerge, WritingTwiceGivesTheSameBytes) {
    std::string script = kSix;
    script += R"(emit("mesh", six(2).encode()))";
    const Bytes once = WriteMesh(ReadMesh(RunMeshFormats(script).at("mesh")));
    EXPECT_EQ(WriteMesh(ReadMesh(once)), once);
}

TEST(VertexMerge, AVertexTooShortForWhatTheMergeComparesIsWrittenAsItIs) {
    // Vertex 3 repeats vertex 2. In one file the position is two floats after a word, in the other the texture
    // coordinate is one float at the end of the vertex: both fit their vertices, but not the three floats of position
    // or two of texture coordinates that the merge compares.
    const NamedBytes files = RunMeshFormats(R"(
FLOAT1 = 1
points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0)]
def short(kind):
    mesh = skinned_mesh(points, [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * 5, [(0, 1, 2), (3, 1, 4)], [([7], 2)],
                        {7: IDENTITY}, normals_uvs([((0.0, 0.0, 1.0), (x, y)) for x, y, _ in points]))
    lod = mesh.lods[0]
    if kind == "position":
        lod.positions = Vertices([(0, 4, FLOAT2, POSITION, 0, 8)], 12, b"".join(f32(0.0, x, y) for x, y, _ in points))
    else:
        lod.attributes = Vertices([(0, 0, FLOAT3, NORMAL, 0, 12), (0, 12, FLOAT1, TEXCOORD, 0, 4)], 16,
                                  b"".join(f32(0.0, 0.0, 1.0, x) for x, _, _ in points))
    return mesh
for kind in ("position", "texcoord"):
    emit(kind, short(kind).encode())
)");
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, file] : files) EXPECT_EQ(WriteMesh(ReadMesh(file)), file) << name;
}

TEST(VertexMerge, ATextureSetThatLooksUnusedStaysWhenAnotherElementCoversItsBytes) {
    // The second set of each file lies outside the texture, which drops it from a file of plain layout, but here
    // another element covers part of its bytes: a colour ends the vertex over its v, or a normal starts over its v.
    const NamedBytes files = RunMeshFormats(R"(
COLOR_TYPE, COLOR = 8, 7
points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0)]
layouts = {
    "colour": [(0, 0, FLOAT3, NORMAL, 0, 12), (0, 12, FLOAT2, TEXCOORD, 0, 8), (0, 20, FLOAT2, TEXCOORD, 1, 8),
               (0, 24, COLOR_TYPE, COLOR, 0, 4)],
    "normal": [(0, 0, FLOAT2, TEXCOORD, 1, 8), (0, 4, FLOAT3, NORMAL, 0, 12), (0, 16, FLOAT2, TEXCOORD, 0, 8)],
}
rows = {
    "colour": lambda x, y: f32(0.0, 0.0, 1.0, x, y, 2.0, 2.0),
    "normal": lambda x, y: f32(2.0, 0.0, 0.0, 1.0, x, y),
}
for name, elements in layouts.items():
    attributes = Vertices(elements, 28 if name == "colour" else 24, b"".join(rows[name](x, y) for x, y, _ in points))
    mesh = skinned_mesh(points, [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * 4, [(0, 1, 2), (2, 1, 3)], [([7], 2)],
                        {7: IDENTITY}, attributes)
    emit(name, mesh.encode())
)");
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, file] : files) EXPECT_EQ(WriteMesh(ReadMesh(file)), file) << name;
}
