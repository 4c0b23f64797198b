#include <gtest/gtest.h>

#include <array>

#include "base/log/MAssert.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "support/mesh/MeshFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class SkinMeshNodes : public RenderTest {
protected:
    SkinMeshNodes() {
        const NamedBytes files = RunSkeletonFormats(R"(
sys.path.insert(0, sys.argv[1] + "/../sample/art")
import character
emit("skel", character.walker_skeleton().encode())
emit("mdl", character.walker_mesh().encode())
)");
        mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
        mTemplate = ReadSkeleton(files.at("skel"));
    }

    /// Row r of bone k of a palette, in doubles: column r of offset x to-world.
    static std::array<double, 4> Expected(const MMatrix& offset, const MMatrix& world, int r) {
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
            for (size_t r = 3 * bones.size(); r < rows.size(); ++r) EXPECT_EQ(rows[r].w, 1);
        }
    };
    check();

    // Unmoved, the palettes are left alone unless forced.
    node.GetSubMeshShaderPalette(0)[0].x = 1234;
    node.UpdateShaderBonePalette(false);
    EXPECT_EQ(node.GetSubMeshShaderPalette(0)[0].x, 1234);
    node.UpdateShaderBonePalette(true);
    check();
    MModelNode owner("owner", SNT_AnimationMesh);
    node.AttachParentNode(&owner);
    node.GetSubMeshShaderPalette(0)[0].x = 1234;
    ctrl.SeekToTime(0.5f);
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
    EXPECT_NEAR(node.GetWorldBoundingBox().mMin.x, box.mMin.x + 5, 1e-5f);
    EXPECT_NEAR(node.GetWorldBoundingBox().mMax.z, box.mMax.z - 2, 1e-5f);
}
