/*
 * Checks that loading a skinned mesh splits a sub-mesh whose triangles need more than 36 bones,
 * without changing what is drawn, and that inconsistent files are refused. Python scripts build
 * the meshes, mostly with column(), and the split happens while ReadMesh loads them. As a split
 * renumbers vertices and palette slots, drawings are compared corner by corner in index order,
 * with slots turned back into bone ids. Contradictions within a file throw MAssertException, files
 * that end early MIOException.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "support/base/DamagedBytes.h"
#include "support/mesh/MeshFiles.h"

using namespace Fennibar;

namespace {

/// What the loaded mesh draws, in the layout of kBoneColumn's expectations.
Bytes DrawnCorners(const MSkinnedMesh& mesh) {
    // Each corner becomes 44 bytes: 12 for its position, then four pairs of a 4-byte bone id and a
    // 4-byte weight. A vertex that several triangles share appears once for each use, so the
    // copies made by a split leave no trace in the result.
    Bytes drawn;
    auto put = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        drawn.insert(drawn.end(), bytes, bytes + size);
    };
    const MSkinLODMesh& lod = mesh.mLods.at(0);
    for (const MSkinSubMesh& subMesh : lod.mSubMeshes) {
        for (int i = subMesh.mIndexBase; i < subMesh.mIndexBase + 3 * subMesh.mNumPrimitives; ++i) {
            const auto vertex = static_cast<int>(lod.mIndices->GetIndexAt(i));
            EXPECT_GE(vertex, subMesh.mVertexBase);
            EXPECT_LT(vertex, subMesh.mVertexBase + subMesh.mVertexNum);
            put(lod.mPositions->GetOriginVertexAt(vertex), 12);
            SVertexSkinInfo skin;
            std::memcpy(&skin, lod.mSkin->GetOriginVertexAt(vertex), sizeof skin);
            for (int k = 0; k < 4; ++k) {
                // The split gives bones new slots in each palette, so the bone id is compared and
                // not the slot.
                const int bone = subMesh.mBones.at(skin.mBones[k]);
                put(&bone, 4);
                put(&skin.mWeights[k], 4);
            }
        }
    }
    return drawn;
}

/// The script with kBoneColumn before it.
std::string WithColumn(const char* script) {
    std::string text = kBoneColumn;
    text.append(script);
    return text;
}

// The type is checked before the cast. Callers keep the returned pointer in a variable, because it
// holds the mesh that their references point into.
MSafeRefCountPtr<MSkinnedMesh> ReadSkinned(const Bytes& file) {
    MBaseMeshPtr mesh = ReadMesh(file);
    EXPECT_EQ(mesh->GetType(), IMBaseMesh::kSkinnedMesh);
    return StaticPointerCast<MSkinnedMesh>(mesh);
}

}  // namespace

TEST(SkinnedMesh, FortyBonesSplitIntoPalettesOfAtMost36DrawingTheSameTriangles) {
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
for bones, size in ((40, 2), (40, 4), (36, 2), (80, 2)):
    mesh, expected = column(bones, size)
    emit(f"mesh{bones}-{size}", mesh.encode())
    emit(f"expected{bones}-{size}", expected)
)"));
    // 36 bones just fill one palette; 40 need a second and 80 a third, as two palettes hold 72 at
    // most.
    const struct {
        const char* name;
        size_t subMeshes;
    } cases[] = {{"40-2", 2}, {"40-4", 2}, {"36-2", 1}, {"80-2", 3}};
    for (const auto& c : cases) {
        const auto loaded = ReadSkinned(files.at(std::string("mesh") + c.name));
        const MSkinnedMesh& mesh = *loaded;
        const MSkinLODMesh& lod = mesh.mLods.at(0);
        ASSERT_EQ(lod.mSubMeshes.size(), c.subMeshes) << c.name;
        for (const MSkinSubMesh& subMesh : lod.mSubMeshes) {
            EXPECT_LE(subMesh.mBones.size(), 36u) << c.name;
            EXPECT_EQ(subMesh.mMaterialID, 0);
        }
        EXPECT_EQ(DrawnCorners(mesh), files.at(std::string("expected") + c.name)) << c.name;
        EXPECT_FALSE(mesh.NeedSplitSubMesh()) << c.name;
    }
}

TEST(SkinnedMesh, ARefusedTriangleLeavesItsEarlierBonesInTheClosedPalette) {
    // Each triangle of the column brings one new bone; the one that would be the 37th starts a new sub-mesh, and the
    // vertices that both share are copied into it.
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
mesh, _ = column(40)
emit("mesh", mesh.encode())
)"));
    const auto meshMesh = ReadSkinned(files.at("mesh"));
    const MSkinnedMesh& mesh = *meshMesh;
    const MSkinLODMesh& lod = mesh.mLods.at(0);
    ASSERT_EQ(lod.mSubMeshes.size(), 2u);
    EXPECT_EQ(lod.mSubMeshes[0].mBones.size(), 36u);
    EXPECT_EQ(lod.mSubMeshes[0].mVertexBase, 0);
    EXPECT_EQ(lod.mSubMeshes[1].mVertexBase, lod.mSubMeshes[0].mVertexNum);
    EXPECT_EQ(lod.mSubMeshes[1].mIndexBase, 3 * lod.mSubMeshes[0].mNumPrimitives);
    // The column of 40 bones has 80 vertices and 78 triangles, and the split neither drops a
    // triangle nor repeats one.
    EXPECT_EQ(lod.mSubMeshes[0].mNumPrimitives + lod.mSubMeshes[1].mNumPrimitives, 78);
    EXPECT_GT(static_cast<int>(lod.mPositions->GetVertexCount()), 80);  // shared rows copied
    // One index serves the three vertex streams, so a vertex copied in one must be copied in the
    // others.
    EXPECT_EQ(lod.mPositions->GetVertexCount(), lod.mSkin->GetVertexCount());
    EXPECT_EQ(lod.mAttributes->GetVertexCount(), lod.mSkin->GetVertexCount());
}

TEST(SkinnedMesh, ASplitKeepsAStrideWiderThanTheElementsAndEachVertexItsBytes) {
    // Four bytes after the elements of each attribute vertex, holding its number.
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
mesh, _ = column(40)
lod = mesh.lods[0]
a = lod.attributes
rows = [a.data[v * a.stride:(v + 1) * a.stride] + i32(v) for v in range(a.count)]
lod.attributes = Vertices(a.elements, a.stride + 4, b"".join(rows))
emit("mesh", mesh.encode())
emit("expected", b"".join(rows[v] for v in lod.indices.values))
)"));
    const auto loaded = ReadSkinned(files.at("mesh"));
    const MSkinLODMesh& lod = loaded->mLods.at(0);
    ASSERT_EQ(lod.mSubMeshes.size(), 2u);
    ASSERT_EQ(lod.mAttributes->GetStride(), 24u);
    ASSERT_EQ(lod.mAttributes->GetVertexCount(), lod.mPositions->GetVertexCount());
    // The appended number makes each 24-byte row unique, so a copy that took the wrong row or lost
    // the last four bytes would differ from the expected bytes.
    Bytes drawn;
    for (const MSkinSubMesh& subMesh : lod.mSubMeshes) {
        for (int i = subMesh.mIndexBase; i < subMesh.mIndexBase + 3 * subMesh.mNumPrimitives; ++i) {
            const unsigned char* vertex =
                lod.mAttributes->GetOriginVertexAt(static_cast<int>(lod.mIndices->GetIndexAt(i)));
            drawn.insert(drawn.end(), vertex, vertex + 24);
        }
    }
    EXPECT_EQ(drawn, files.at("expected"));
}

TEST(SkinnedMesh, AnInfluenceCountAbove36DoesNotSkipTheSplit) {
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
mesh, _ = column(40)
mesh.lods[0].sub_meshes[0].influences = 37
emit("mesh", mesh.encode())
)"));
    // The count of 37 is more than a palette may hold, yet the 40 bones still have to be split.
    const auto meshMesh = ReadSkinned(files.at("mesh"));
    const MSkinnedMesh& mesh = *meshMesh;
    for (const MSkinSubMesh& subMesh : mesh.mLods.at(0).mSubMeshes) EXPECT_LE(subMesh.mBones.size(), 36u);
}

TEST(SkinnedMesh, ALongPaletteWithoutTrianglesOrIndicesLoadsAsNothingToDraw) {
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
mesh, _ = column(40)
mesh.lods[0].sub_meshes[0].triangles = 0
mesh.lods[0].indices = None
emit("mesh", mesh.encode())
)"));
    const auto readMesh = ReadSkinned(files.at("mesh"));
    const MSkinLODMesh& lod = readMesh->mLods.at(0);
    // Without triangles there is nothing to share out, so the one sub-mesh stays, and the absent
    // index list appears as an empty one and not as a null pointer.
    ASSERT_EQ(lod.mSubMeshes.size(), 1u);
    EXPECT_EQ(lod.mSubMeshes[0].mNumPrimitives, 0);
    EXPECT_EQ(lod.mIndices->GetIndexCount(), 0);
}

TEST(SkinnedMesh, ASplitThatWouldPassSixteenBitIndicesFailsTheLoad) {
    // 65,536 vertices, the most 16-bit indices reach; the last triangles need a second palette, into which vertices
    // that the first one holds are copied.
    const NamedBytes files = RunMeshFormats(R"(
plain = 65526
points = [(float(v % 256), float(v // 256), 0.0) for v in range(plain + 10)]
skin = [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * plain
skin += [((0.25,) * 4, tuple(min(4 * k + j + 1, 39) for j in range(4))) for k in range(10)]
triangles = [(3 * t, 3 * t + 1, 3 * t + 2) for t in range(plain // 3)]
triangles += [(plain, plain + 1, plain + 2), (plain + 3, plain + 4, plain + 5), (plain + 6, plain + 7, plain + 8)]
triangles += [(plain + 9, 0, 1)]
for size in (2, 4):
    mesh = skinned_mesh(points, skin, triangles, [(list(range(40)), len(triangles))], {b: IDENTITY for b in range(40)},
                        None, size)
    emit(f"mesh{size}", mesh.encode())
)");
    // The first 65,526 vertices use bone 0 alone. Two of the triangles after them raise the
    // palette to 25 bones; the next would make 37 and opens a second palette. The last triangle
    // goes there too and needs vertices 0 and 1, whose copies land beyond number 65,535. Two-byte
    // indices cannot reach them, so that load asserts, while four-byte indices can.
    EXPECT_THROW(ReadMesh(files.at("mesh2")), MAssertException);
    const auto wideMesh = ReadSkinned(files.at("mesh4"));
    const MSkinnedMesh& wide = *wideMesh;
    EXPECT_GT(wide.mLods.at(0).mPositions->GetVertexCount(), 65536u);
}

TEST(SkinnedMesh, FilesThatDrawOutsideTheirDataFailTheLoad) {
    // A column of 4 bones has 8 vertices and 6 triangles, and several changes go just past such a
    // limit: 9 vertices, 7 triangles, index 8, palette slot 4.
    const NamedBytes files = RunMeshFormats(WithColumn(R"(
def plain_skin(count):
    return skins([((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * count)
def mutated(name, change):
    mesh, _ = column(4)
    change(mesh.lods[0], mesh.lods[0].sub_meshes[0])
    emit(name, mesh.encode())
def bone_outside(lod, sub):
    lod.skin = skins([((1.0, 0.0, 0.0, 0.0), (4, 0, 0, 0))] + [((1.0, 0.0, 0.0, 0.0), (0, 0, 0, 0))] * 7)
mutated("vertices past the stream", lambda lod, sub: setattr(sub, "vertex_count", 9))
mutated("negative vertex base", lambda lod, sub: setattr(sub, "vertex_base", -1))
mutated("triangles past the indices", lambda lod, sub: setattr(sub, "triangles", 7))
mutated("negative index base", lambda lod, sub: setattr(sub, "index_base", -3))
mutated("an index past the vertices", lambda lod, sub: lod.indices.values.__setitem__(4, 8))
mutated("a bone outside the palette", bone_outside)
mutated("a skin stream of other length", lambda lod, sub: setattr(lod, "skin", plain_skin(7)))
mutated("no skin stream", lambda lod, sub: setattr(lod, "skin", None))
mutated("no index list", lambda lod, sub: setattr(lod, "indices", None))
mutated("unchanged", lambda lod, sub: None)
)"));
    for (const auto& [what, file] : files) {
        // The unchanged mesh has to load; otherwise the others might fail for a reason that has
        // nothing to do with their change.
        if (what == "unchanged") {
            EXPECT_NO_THROW(ReadMesh(file));
        } else {
            EXPECT_THROW(ReadMesh(file), MAssertException) << what;
        }
    }
}

TEST(SkinnedMesh, EveryCutOrDamagedFileFailsCleanly) {
    const Bytes file = RunMeshFormats(WithColumn(R"(
mesh, _ = column(3)
emit("mesh", mesh.encode())
)"))
                           .at("mesh");
    // The cuts run from no bytes up to one byte less than the whole file.
    for (size_t size = 0; size < file.size(); ++size) {
        EXPECT_THROW(ReadMesh(Bytes(file.begin(), file.begin() + size)), MIOException) << size;
    }
    TryEveryDamagedByte(file, {0x00, 0x7f, 0xff}, [](const Bytes& damaged) { ReadMesh(damaged); });
}
