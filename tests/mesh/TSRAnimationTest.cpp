/*
 * Checks keyed scale, rotation and translation tracks: how they are sampled, how they survive
 * writing and reading, and how a controller applies them to a scene node. The tests share one
 * small set of keys whose values are easy to work out by hand. Writing also sets the length of the
 * cycle from the keys, so a test that needs the length serializes the data first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/memory/MRefCountPtr.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "scene/behaviors/MBehvTSR.h"
#include "scene/nodes/MSceneNode.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

// A quarter turn in radians.
constexpr float kQuarter = 1.5707963f;

// Keys are pairs of time and value. Scale goes from 1 at time 0 to 3 at time 2 and x from 0 at
// time 0 to 8 at time 4; the rotation and the other translations have one key and stay constant.
MLocalTSRAnimData Turning() {
    MLocalTSRAnimData data;
    for (auto* track : {&data.mScale.x, &data.mScale.y, &data.mScale.z}) *track = {{0.0f, 1.0f}, {2.0f, 3.0f}};
    data.mRotate.x = {{0.0f, kQuarter}};
    data.mRotate.y = {{0.0f, kQuarter}};
    data.mRotate.z = {{0.0f, 0.0f}};
    data.mTransX = {{0.0f, 0.0f}, {4.0f, 8.0f}};
    data.mTransY = {{0.0f, 1.0f}};
    data.mTransZ = {{0.0f, 0.0f}};
    return data;
}

}  // namespace

TEST(TSRAnimation, RotationsComposeXThenZThenY) {
    const MLocalTSRAnimData data = Turning();
    MVector3 p;
    Vec3TransformCoord(p, MVector3(0, 0, 1), data.GetRotateByTime(0));
    // A quarter about x takes +z to -y or +y; a quarter about y then leaves that on the y axis. Applied the other way
    // round, y first would take +z onto the x axis and x would leave it there.
    EXPECT_NEAR(std::fabs(p.y), 1, 1e-5);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
}

TEST(TSRAnimation, WritingTakesTheCycleFromTheLatestKeyAndReadsBackTheSame) {
    MLocalTSRAnimData data = Turning();
    data.mReserved = 7;
    MemoryStream out;
    data.Serialize(out);
    // The latest key of all tracks is the one of x at time 4; the scale already ends at 2.
    EXPECT_EQ(data.GetMaxAnimTime(), 4);
    MLocalTSRAnimData back;
    MemoryStream in(out.Bytes());
    back.Serialize(in);
    EXPECT_EQ(back.GetMaxAnimTime(), 4);
    EXPECT_EQ(back.mReserved, 7);
    // Halfway between its keys x is 4, while y keeps its single key's 1. At time 1 the scale is
    // likewise halfway from 1 to 3.
    EXPECT_EQ(back.GetTransByTime(2), MVector3(4, 1, 0));
    EXPECT_EQ(back.GetScaleByTime(1), MVector3(2, 2, 2));
    // Every cut fails on the bytes.
    for (size_t size = 0; size < out.Bytes().size(); ++size) {
        MLocalTSRAnimData cut;
        MemoryStream part(
            std::vector<unsigned char>(out.Bytes().begin(), out.Bytes().begin() + static_cast<long>(size)));
        EXPECT_ANY_THROW(cut.Serialize(part)) << size;
    }
}

// A controller needs both a fitting node type and the behaviour: the asset node has only the
// behaviour, the bare one only the type, and both are refused.
TEST(TSRAnimation, AControllerMovesOnlyTheNodesThatCarryTheBehaviourAndOnlyWhenAdvanced) {
    MLocalTSRAnimData data = Turning();
    MemoryStream out;
    data.Serialize(out);  // sets the cycle
    const auto asset = MakeRefCounted<MSceneNode>("asset", SNT_Asset, SNMT_Model);
    asset->AddBehavior(MakeRefCounted<MBehvLocalTSR>());
    EXPECT_FALSE(data.CreateAnimCtrl(asset.Get()));
    const auto bare = MakeRefCounted<MSceneNode>("bare", SNT_SkinMesh, SNMT_Model);
    EXPECT_FALSE(data.CreateAnimCtrl(bare.Get()));
    const auto node = MakeRefCounted<MSceneNode>("skin", SNT_SkinMesh, SNMT_Model);
    node->AddBehavior(MakeRefCounted<MBehvLocalTSR>());
    const MAnimationCtrlPtr ctrl = data.CreateAnimCtrl(node.Get());
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->GetCtrlType(), IMAnimationController::kCtrlLocalTSR);
    ctrl->Play();
    ctrl->SeekToTime(2);
    // Playing and seeking leave the node alone. The advance by 0 then applies the pose at the time
    // sought, 2, where the scale has reached its last key.
    EXPECT_EQ(node->GetLocalTrans(), MVector3(0, 0, 0));
    ctrl->AdvanceTime(0);
    EXPECT_EQ(node->GetLocalTrans(), MVector3(4, 1, 0));
    EXPECT_EQ(node->GetLocalScale(), MVector3(3, 3, 3));
}
