/*
 * Checks that a skinned mesh node turns a skeleton's pose into shader bone palettes and draws with
 * them. The fixture puts the sample walker's model under a mounted root and reads its skeleton. A
 * node takes its model first and a skeleton after it; a controller then poses the skeleton, and an
 * update carries the pose into the palettes. The results are held against the same mathematics
 * done here in doubles, once number by number and once by drawing the skinned triangles and
 * comparing covered pixels.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/log/MAssert.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/mesh/FlatTriangles.h"
#include "support/mesh/MeshFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/render/WithinAPixel.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

class SkinMeshNodes : public RenderTest {
protected:
    explicit SkinMeshNodes(int side = 16) : RenderTest(side, side) {
        const NamedBytes files = WalkerFiles();
        // The model is opened by path, so its bytes must be in the mounted root, while the
        // skeleton is read straight from memory.
        mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
        mTemplate = ReadSkeleton(files.at("walker"));
    }

    /// Row r of bone k of a palette, in doubles: column r of offset x to-world.
    static std::array<double, 4> Expected(const MMatrix& offset, const MMatrix& world, int r) {
        // The palette holds the product of the two matrices transposed, which puts the translation
        // into the fourth number of each row. With an identity offset and a world matrix moved by
        // 5 in x, row 0 is (1, 0, 0, 5).
        std::array<double, 4> row{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) row[i] += double(offset.m[i][j]) * world.m[j][r];
        return row;
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    MSkeletonTmplPtr mTemplate;
};

}  // namespace

TEST_F(SkinMeshNodes, PalettesFollowTheSkeletonOncePerPoseChange) {
    MSkinMeshNode node("walker");
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(mTemplate);
    EXPECT_FALSE(node.AttachSkeleton(skeleton)) << "no model yet";
    const auto model = MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr);
    ASSERT_TRUE(node.AttachModel(model));
    EXPECT_FALSE(node.AttachSkeleton({}));
    ASSERT_TRUE(node.AttachSkeleton(skeleton));
    EXPECT_EQ(skeleton->GetMeshNodes().count(&node), 1u);

    auto& mesh = static_cast<MSkinnedMesh&>(*model->GetMesh());
    ASSERT_EQ(node.GetShaderPaletteNum(), mesh.GetSubMeshNum(0));
    // One past the last sub-mesh gives a null bone palette, while asking for the shader palette of
    // sub-mesh -1 asserts.
    EXPECT_EQ(node.GetSubMeshBonePalette(mesh.GetSubMeshNum(0)), nullptr);
    EXPECT_THROW(node.GetSubMeshShaderPalette(-1), MAssertException);

    MSkeletonBaseAnimCtrl ctrl;
    ctrl.AttachSkeleton(skeleton.Get());
    ASSERT_TRUE(ctrl.SelectAction("run"));
    ctrl.SeekToTime(0.2f);
    node.UpdateShaderBonePalette(false);
    const auto check = [&] {
        for (int i = 0; i < mesh.GetSubMeshNum(0); ++i) {
            const MVector<int>& bones = mesh.GetSubMeshWorldMatrixPalette(i);
            ASSERT_EQ(node.GetSubMeshBonePalette(i)->size(), bones.size());
            const MSkinMeshNode::ShaderPalette& rows = node.GetSubMeshShaderPalette(i);
            for (size_t k = 0; k < bones.size(); ++k)
                for (int r = 0; r < 3; ++r) {
                    const auto want =
                        Expected(mesh.mBoneOffsets.at(bones[k]), skeleton->GetBoneByID(bones[k])->GetWorldMatrix(), r);
                    const MVector4& got = rows[3 * k + r];
                    EXPECT_NEAR(got.x, want[0], 1e-4);
                    EXPECT_NEAR(got.y, want[1], 1e-4);
                    EXPECT_NEAR(got.z, want[2], 1e-4);
                    EXPECT_NEAR(got.w, want[3], 1e-4);
                }
            // A palette may have more rows than its bones fill at three each; the spare ones hold
            // 1 in w.
            for (size_t r = 3 * bones.size(); r < rows.size(); ++r) EXPECT_EQ(rows[r].w, 1);
        }
    };
    check();

    // Unmoved, the palettes are left alone unless forced.
    node.GetSubMeshShaderPalette(0)[0].x = 1234;
    // The 1234 written above is a mark: while it stands, the palette has not been rewritten.
    node.UpdateShaderBonePalette(false);
    EXPECT_EQ(node.GetSubMeshShaderPalette(0)[0].x, 1234);
    node.UpdateShaderBonePalette(true);
    check();
    MModelNode owner("owner", SNT_AnimationMesh);
    node.AttachParentNode(&owner);
    node.GetSubMeshShaderPalette(0)[0].x = 1234;
    ctrl.SeekToTime(0.5f);
    // No time passes in this update, so the palettes change because the controller has moved the
    // skeleton, not because of the elapsed time.
    node.UpdateNodeByElapseTime(0, false);
    EXPECT_NE(node.GetSubMeshShaderPalette(0)[0].x, 1234);
    check();

    // A new model is bound to the same skeleton at once.
    ASSERT_TRUE(node.AttachModel(model));
    EXPECT_EQ(node.GetSubMeshBonePalette(0)->size(), mesh.GetSubMeshWorldMatrixPalette(0).size());
}

TEST_F(SkinMeshNodes, AnOwnerPlacesTheNodeAndIsSetOnce) {
    MSkinMeshNode node("walker");
    ASSERT_TRUE(node.AttachModel(MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr)));
    ASSERT_TRUE(node.AttachSkeleton(MSkeletonTmpl::SCreateSkeletonInstance(mTemplate)));
    // The node takes its place from its owner, so placing it without one asserts. So do a null
    // owner and a second attachment, even of the same owner.
    EXPECT_THROW(node.UpdateTransformMatrix(), MAssertException) << "no owner";
    EXPECT_THROW(node.AttachParentNode(nullptr), MAssertException);
    MModelNode owner("owner", SNT_AnimationMesh);
    MMatrix placed;
    placed.m[3][0] = 5, placed.m[3][2] = -2;
    owner.CustomizeWorldTransform(placed);
    node.AttachParentNode(&owner);
    EXPECT_THROW(node.AttachParentNode(&owner), MAssertException);
    node.UpdateTransformMatrix();
    EXPECT_EQ(node.GetWorldMatrix(), placed);
    const MBox& box = node.GetLocalBoundingBox();
    // The owner's matrix just moves by (5, 0, -2), so the world box is the local box shifted by
    // these amounts.
    EXPECT_NEAR(node.GetWorldBoundingBox().mMin.x, box.mMin.x + 5, 1e-5f);
    EXPECT_NEAR(node.GetWorldBoundingBox().mMax.z, box.mMax.z - 2, 1e-5f);
}

namespace {

constexpr int kSide = 96;

// A larger screen for the test that compares pixels; the tests above do not look at what is drawn.
class WalkerPixels : public SkinMeshNodes {
protected:
    WalkerPixels() : SkinMeshNodes(kSide) {}
};

}  // namespace

TEST_F(WalkerPixels, TheRunningWalkerDrawsWhereSkinningItsSkeletonPoseOnTheCpuPutsIt) {
    MSkinMeshNode node("walker");
    const auto model = MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr);
    ASSERT_TRUE(node.AttachModel(model));
    const MSkeletonPtr skeleton = MSkeletonTmpl::SCreateSkeletonInstance(mTemplate);
    ASSERT_TRUE(node.AttachSkeleton(skeleton));
    MSkeletonBaseAnimCtrl ctrl;
    ctrl.AttachSkeleton(skeleton.Get());
    ASSERT_TRUE(ctrl.SelectAction("run"));
    ctrl.SeekToTime(0.3f);
    node.UpdateShaderBonePalette(false);

    // A front view around the mesh's box, depth squeezed into the clip range.
    const MBox& box = model->GetMesh()->GetBoundingBox();
    // Half the width and height of the view. A box whose longer side is 2 gives 2 x 0.75 + 0.5 =
    // 2, so it takes up the middle half and limbs that swing out of it still have room.
    const float extent = std::max(box.mMax.x - box.mMin.x, box.mMax.y - box.mMin.y) * 0.75f + 0.5f;
    MMatrix projection;
    projection.m[0][0] = projection.m[1][1] = 1 / extent, projection.m[2][2] = 0.01f;
    projection.m[3][0] = -(box.mMin.x + box.mMax.x) / 2 / extent;
    projection.m[3][1] = -(box.mMin.y + box.mMax.y) / 2 / extent;
    projection.m[3][2] = 0.5f;

    UsageTarget target(0);
    target.BuildRenderTarget();
    target.GetRenderParameters()->mView = MMatrix::Identity;
    target.GetRenderParameters()->mProjection = projection;
    node.CreateNodeRender(&target);
    ASSERT_TRUE(node.GetNodeRender(&target));
    node.GetNodeRender(&target)->Render();
    const Frame gpu = Screen();

    // On the CPU, in doubles: each corner by its weighted bones (offset x the bone's world matrix).
    auto& mesh = static_cast<MSkinnedMesh&>(*model->GetMesh());
    const MSkinLODMesh& lod = mesh.mLods[0];
    const auto* positions = reinterpret_cast<const float*>(lod.mPositions->GetBuffer()->GetData());
    const auto* skins = reinterpret_cast<const SVertexSkinInfo*>(lod.mSkin->GetBuffer()->GetData());
    std::vector<PositionColor> moved;
    for (const MSkinSubMesh& sub : lod.mSubMeshes) {
        const IMMeshFragment& fragment = sub;
        for (int i = 0; i < fragment.GetNumPrimitives() * 3; ++i) {
            const auto v = static_cast<int>(lod.mIndices->GetIndexAt(fragment.GetIndexBase() + i));
            const float* p = positions + 3 * v;
            double out[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const double w = skins[v].mWeights[k];
                if (w == 0) continue;
                // A vertex names a slot of its sub-mesh's palette, and the slot gives the bone id
                // under which both the offset and the skeleton's bone are found.
                const int id = sub.mBones[skins[v].mBones[k]];
                const MMatrix& o = mesh.mBoneOffsets.at(id);
                const MMatrix& b = skeleton->GetBoneByID(id)->GetWorldMatrix();
                for (int c = 0; c < 3; ++c) {
                    double s[4];
                    for (int r = 0; r < 4; ++r) {
                        s[r] = 0;
                        for (int j = 0; j < 4; ++j) s[r] += double(o.m[r][j]) * b.m[j][c];
                    }
                    // The point counts as a row vector with a fourth number of 1, so s[3] adds the
                    // translation.
                    out[c] += w * (p[0] * s[0] + p[1] * s[1] + p[2] * s[2] + s[3]);
                }
            }
            moved.push_back(
                {{static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])}, 0xffffffff});
        }
    }
    // The GPU picture was taken into gpu before this clear, as both pictures are drawn on the same
    // screen.
    ClearTo(kBlack);
    DrawFlatTriangles(moved, projection);
    // An empty reference would match an empty picture, so it must first show more than 96 x 96 /
    // 50 = 184 white pixels.
    const Frame cpu = Screen();

    // The walker is lit and textured on the GPU: compare where it covers, not its colours.
    EXPECT_GT(cpu.Count(kWhite), kSide * kSide / 50) << "the reference draws the walker";
    const auto sameCoverage = [](Rgba a, Rgba b) { return (a != kBlack) == (b != kBlack); };
    EXPECT_TRUE(WithinAPixel(gpu, cpu, kSide * 2, sameCoverage));
    gpu.SavePng(testing::TempDir() + "walker-run.png");
    if (HasFailure()) cpu.SavePng(testing::TempDir() + "walker-cpu.png");
}
