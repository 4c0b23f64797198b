/*
 * Checks that a skinned mesh of forty bones is drawn where plain double arithmetic puts it. A
 * script writes the mesh file together with the loose corners of its triangles; the mesh goes
 * through the skinning shader, by hand in one test and through a scene node in another, while the
 * corners are moved on the CPU and drawn flat. Both pictures come from the same screen, so the
 * first must be captured before the reference clears it. The last test checks the packing of
 * palettes on numbers alone, without drawing.
 */
#include <array>
#include <cmath>
#include <cstring>

#include "base/log/MAssert.h"
#include "base/math/MMatrix.h"
#include "mesh/data/IMVertexRenderData.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "render/materials/Material.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/mesh/FlatTriangles.h"
#include "support/mesh/MeshFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/render/WithinAPixel.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

// Has to agree with the column(40) of the scripts, because RowOfBone counts down from it. Forty is
// also more than the 36 bones one palette holds, which forces the mesh into at least two
// sub-meshes.
constexpr int kBones = 40;
constexpr int kSide = 96;

/// A row-vector matrix as plain doubles, so that the reference below shares no arithmetic with the library.
struct Affine {
    double m[4][4];
};

/// The pose: bone row b turns by 0.03 b about z and sways along x, above its own row.
Affine ToWorld(int row) {
    // Points are rows multiplied from the left, so the turn takes x towards y through the first
    // row, and the translation sits in the last row.
    const double angle = 0.03 * row, c = std::cos(angle), s = std::sin(angle);
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0.6 * std::sin(0.4 * row), double(row), 0, 1}}};
}

/// The offset of the file (to y = 0 from the row), then the pose.
Affine Skinning(int row) {
    // Multiplying a translation by (0, -row, 0) into the pose changes only the last row, by -row
    // times the second row. For bone row 10 the point (0, 10, 0) is first brought to the origin
    // and so lands exactly on the pose's translation, (0.6 sin 4, 10, 0).
    Affine s = ToWorld(row);
    s.m[3][1] -= row * s.m[1][1];
    s.m[3][0] -= row * s.m[1][0];
    return s;
}

// Bone ids start at 100 and run against the rows: id 100 is row 39 and id 139 is row 0. A mix-up
// of id, row and palette slot therefore moves the picture instead of cancelling out.
int RowOfBone(int id) {
    return kBones - 1 - (id - 100);
}

/// The projection: x from -3 to 3, y from -2 to 42, onto the screen.
MMatrix Projection() {
    MMatrix m;
    // Elements not set here keep their identity values from the default constructor. The y scale
    // is 1/22 and the shift -1 + 2/22, so y = -2 goes to -1 and y = 42 to 1; x = 3 goes to 1.
    m.m[0][0] = 2.0f / 6, m.m[1][1] = 2.0f / 44;
    m.m[3][0] = 0, m.m[3][1] = -1 + 2 * m.m[1][1];
    return m;
}

MMatrix ToFloats(const Affine& a) {
    MMatrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(a.m[r][c]);
    return m;
}

// Holds the reference drawing and the comparison that both drawing tests share, on a square screen
// of kSide pixels.
class SkinnedPixels : public RenderTest {
protected:
    SkinnedPixels() : RenderTest(kSide, kSide) {}

    /// The triangles of the file, each corner moved by its bones in doubles, drawn flat.
    Frame SkinnedOnTheCpu(const Bytes& corners) {
        const MMatrix projection = Projection();
        // A corner is three floats of position, then four pairs of an int bone id and a float
        // weight: 12 + 4 * 8 = 44 bytes.
        constexpr size_t kCornerBytes = 12 + 4 * 8;
        std::vector<PositionColor> moved;
        // The bound leaves out a tail shorter than one corner, so no read passes the end. The
        // fields are copied with memcpy because a byte buffer promises no alignment for floats or
        // ints.
        for (size_t at = 0; at + kCornerBytes <= corners.size(); at += kCornerBytes) {
            float p[3];
            std::memcpy(p, corners.data() + at, sizeof p);
            double out[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                int id;
                float weight;
                std::memcpy(&id, corners.data() + at + 12 + 8 * k, 4);
                std::memcpy(&weight, corners.data() + at + 16 + 8 * k, 4);
                const Affine s = Skinning(RowOfBone(id));
                // Adds the bone's share of the moved point: weight times the position through the
                // bone's matrix, w taken as 1. Weights are used as they stand, so they must sum to
                // 1 for the point to keep its place.
                for (int c = 0; c < 3; ++c)
                    out[c] += weight * (p[0] * s.m[0][c] + p[1] * s.m[1][c] + p[2] * s.m[2][c] + s.m[3][c]);
            }
            moved.push_back(
                {{static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])}, 0xffffffff});
        }
        // Wipes whatever the GPU pass left on the shared screen, so that only the reference is in
        // the returned frame.
        ClearTo(kBlack);
        DrawFlatTriangles(moved, projection);

        return Screen();
    }

    /// Rounding may move an edge by a pixel.
    void ExpectWithinAPixel(const Frame& gpu, const Frame& cpu, const char* name) {
        // Two empty frames would agree with each other, so the reference must first cover more
        // than 96 * 96 / 20 = 460 pixels.
        EXPECT_GT(cpu.Count(kWhite), kSide * kSide / 20) << "the reference draws the column";
        EXPECT_TRUE(WithinAPixel(gpu, cpu, kSide * 2));
        // True after a failure anywhere earlier in the test as well, so the two pictures are also
        // saved when something before the comparison went wrong.
        if (HasFailure()) {
            gpu.SavePng(testing::TempDir() + name + "-gpu.png");
            cpu.SavePng(testing::TempDir() + name + "-cpu.png");
        }
    }

    // Lives as long as the fixture, since the tests look up the shader and the model by their
    // paths under this root.
    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(SkinnedPixels, AFortyBoneMeshDrawsWhereSkinningOnTheCpuPutsIt) {
    const NamedBytes files = RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, expected = column(40)
emit("mesh", mesh.encode())
emit("corners", expected)
)");
    const MBaseMeshPtr read = ReadMesh(files.at("mesh"));
    auto& mesh = static_cast<MSkinnedMesh&>(*read);
    // With a single sub-mesh the test would not show that bone indices are relative to the palette
    // of their own sub-mesh.
    ASSERT_GE(mesh.GetSubMeshNum(0), 2);
    const MMatrix projection = Projection();
    const float white[4] = {1, 1, 1, 1};

    // On the GPU: each sub-mesh with its own palette, three rows a bone of (offset x to-world).
    const auto renderData = mesh.GetSharableVertexRenderData(0);
    ASSERT_TRUE(renderData);
    const MRefCountPtr<Material> skin = MaterialManager::GetInstance()->GetMaterial("/shader/matl/skin_mesh.xml");
    ASSERT_TRUE(skin && skin->GetPassNum() == 1);
    RenderPass& pass = *skin->GetRenderPass(0);
    for (int i = 0; i < mesh.GetSubMeshNum(0); ++i) {
        // 108 rows are 36 bones of three rows. Rows without a bone hold (0, 0, 0, 1).
        float palette[108][4];
        for (auto& row : palette) row[0] = row[1] = row[2] = 0, row[3] = 1;
        const MVector<int>& bones = mesh.GetSubMeshWorldMatrixPalette(i);
        // A larger palette would write past the 108 rows below.
        ASSERT_LE(bones.size(), 36u);
        for (size_t k = 0; k < bones.size(); ++k) {
            const Affine s = Skinning(RowOfBone(bones[k]));
            // Transposes: column r of the row-vector matrix becomes row r of the palette, with the
            // translation in its fourth value. The fourth column is (0, 0, 0, 1) for these
            // matrices and is left out.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) palette[3 * k + r][c] = static_cast<float>(s.m[c][r]);
        }
        pass.Apply();
        pass.SetNumParameter(pass.GetParameterIndex("gBonePalette"), palette);
        pass.SetNumParameter(pass.GetParameterIndex("gWorldViewProjMatrix"), projection.Data());
        pass.SetNumParameter(pass.GetParameterIndex("gVertexMask"), white);
        renderData->SetRenderData(true);
        renderData->DrawSubMesh(mesh.GetSubMesh(i, 0));
    }
    const Frame gpu = Screen();
    ExpectWithinAPixel(gpu, SkinnedOnTheCpu(files.at("corners")), "skinned");
}

TEST_F(SkinnedPixels, ASkinnedNodeDrawsItsPackedPalettesWhereSkinningOnTheCpuPutsIt) {
    const NamedBytes files = RunMeshFormats(std::string(kBoneColumn) + R"(
mesh, expected = column(40)
emit("mesh", mesh.encode())
emit("corners", expected)
)");
    // The file must be in place before the model is made from its path.
    mFiles.Write("/model/column/column.mdl", std::string(files.at("mesh").begin(), files.at("mesh").end()));
    const auto model = MakeRefCounted<MModel>("/model/column/column.mdl", nullptr);
    ASSERT_TRUE(model->GetMesh());
    auto& mesh = static_cast<MSkinnedMesh&>(*model->GetMesh());

    MSkinMeshNode node("column");
    ASSERT_TRUE(node.AttachModel(model));
    ASSERT_EQ(node.GetShaderPaletteNum(), mesh.GetSubMeshNum(0));
    // The pose, in floats, packed by the node's own rows from the file's offsets.
    std::vector<MMatrix> toWorld;
    // Filled completely before the loop below takes addresses of its elements; a later push_back
    // could move them and leave those pointers dangling.
    for (int row = 0; row < kBones; ++row) toWorld.push_back(ToFloats(ToWorld(row)));
    for (int i = 0; i < mesh.GetSubMeshNum(0); ++i) {
        // The two lists run in parallel in palette order: entry k of both belongs to the same
        // bone, the offset from the file and the pose from its row.
        MVector<const MMatrix*> offsets, bones;
        for (int id : mesh.GetSubMeshWorldMatrixPalette(i)) {
            offsets.push_back(&mesh.mBoneOffsets.at(id));
            bones.push_back(&toWorld[RowOfBone(id)]);
        }
        // Writes straight into the node's own storage, so the palettes must be packed before the
        // node is rendered below.
        MSkinMeshNode::PackShaderBonePalette(offsets, bones, node.GetSubMeshShaderPalette(i).data());
    }

    UsageTarget target(0);
    target.BuildRenderTarget();
    target.GetRenderParameters()->mView = MMatrix::Identity;
    target.GetRenderParameters()->mProjection = Projection();
    node.CreateNodeRender(&target);
    ASSERT_TRUE(node.GetNodeRender(&target));
    node.GetNodeRender(&target)->Render();
    // Taken before the call below, which clears the same screen for the reference.
    const Frame gpu = Screen();
    ExpectWithinAPixel(gpu, SkinnedOnTheCpu(files.at("corners")), "skinned-node");
}

TEST_F(SkinnedPixels, PalettesPackThreeColumnRowsABoneAndKeepTheRestUntouched) {
    MMatrix offset, pose;
    offset.m[3][0] = 1, offset.m[3][1] = 2, offset.m[3][2] = 3;
    pose.m[0][0] = 0, pose.m[0][1] = 1, pose.m[1][0] = -1, pose.m[1][1] = 0;  // a quarter turn about z
    pose.m[3][0] = 10;
    // Ten pointers to one offset and one pose, so ten bones must give the same three rows.
    const MVector<const MMatrix*> offsets(10, &offset), bones(10, &pose);
    MSkinMeshNode::ShaderPalette rows(108, MVector4{0, 0, 0, 1});
    // The fourth values are where the origin goes: (1, 2, 3) turns to (-2, 1, 3) and moves to (8,
    // 1, 3).
    MSkinMeshNode::PackShaderBonePalette(offsets, bones, rows.data());
    // (x, y, z) moved by (1, 2, 3), turned (x -> y, y -> -x) and moved by 10 along x: x' = 10 - (y + 2).
    const float expected[3][4] = {{0, -1, 0, 8}, {1, 0, 0, 1}, {0, 0, 1, 3}};
    for (int k = 0; k < 10; ++k)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ((std::array{rows[3 * k + r].x, rows[3 * k + r].y, rows[3 * k + r].z, rows[3 * k + r].w}),
                      (std::array{expected[r][0], expected[r][1], expected[r][2], expected[r][3]}))
                << k << ", " << r;
    // Ten bones fill rows 0 to 29; the rest must keep the w they were given.
    for (int r = 30; r < 108; ++r) EXPECT_EQ(rows[r].w, 1) << r;
    // Lists of unequal length are refused, here ten offsets against nine poses.
    EXPECT_THROW(MSkinMeshNode::PackShaderBonePalette(offsets, MVector<const MMatrix*>(9, &pose), rows.data()),
                 MAssertException);
    // 37 bones would need 111 rows, three more than the 108 there are.
    EXPECT_THROW(MSkinMeshNode::PackShaderBonePalette(MVector<const MMatrix*>(37, &offset),
                                                      MVector<const MMatrix*>(37, &pose), rows.data()),
                 MAssertException);
}
