/*
 * Drives effect nodes by hand through EffectUpdate and checks when they open, wrap, stop and
 * reset. The first argument is the parent's time before the step and the second the step's length,
 * so a node compares their sum with its start. Once open, it counts its own time from that start
 * and spends repeats as periods pass. Parents hand their steps and stops on to their children.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/fx/EffectTestKinds.h"

namespace Fennibar {
namespace {

/// A square element with the given timing, and its node.
struct TimedSquare {
    TimedSquare(float start, float end, uint32_t repeat) : element(new TestSquareData) {
        element->mStartTime = start;
        element->mEndTime = end;
        element->mRepeatCount = repeat;
        node = StaticPointerCast<TestSquareNode>(IMAssetData::SCreateModelNode(element, "square"));
    }
    // Members are destroyed in reverse order, so the node goes before this reference. Tests change
    // the element later, and the node still reads it.
    MSafeRefCountPtr<TestSquareData> element;
    MRefCountPtr<TestSquareNode> node;
};

TEST(EffectNodes, OpenWhenTheParentsTimeReachesTheStartAndCatchUpFromThere) {
    TimedSquare square(1.0f, 3.0f, 1);
    TestSquareNode& node = *square.node;
    EXPECT_EQ(node.GetState(), IMAnimationController::kStopped);
    EXPECT_EQ(node.GetDPG(), 11);

    node.EffectUpdate(0.5f, 0.4f, 1.0f, true, false);
    EXPECT_EQ(node.GetState(), IMAnimationController::kStopped) << "0.9 is before the start";
    EXPECT_FLOAT_EQ(node.GetCurrentTime(), 0.0f);

    // The step ends at 0.9 + 0.4 = 1.3, past the start at 1, so the node opens and already plays
    // the 0.3 s left over.
    node.EffectUpdate(0.9f, 0.4f, 1.0f, true, false);
    EXPECT_TRUE(node.IsPlaying());
    EXPECT_TRUE(node.IsVisible());
    EXPECT_NEAR(node.GetCurrentTime(), 0.3f, 1e-6);
}

TEST(EffectNodes, AreHiddenAndStoppedWhenTheirLifeIsOver) {
    TimedSquare square(0.0f, 2.0f, 3);
    TestSquareNode& node = *square.node;
    // Life is the period times the repeats, (2 - 0) * 3 = 6 s. The second step ends exactly there,
    // 0.5 + 5.5 = 6, and that counts as over.
    EXPECT_FLOAT_EQ(node.GetLifeTime(), 6.0f);
    node.EffectUpdate(0.0f, 0.5f, 1.0f, true, false);
    ASSERT_TRUE(node.IsPlaying());
    node.EffectUpdate(0.5f, 5.5f, 1.0f, true, false);
    EXPECT_EQ(node.GetState(), IMAnimationController::kStopped);
    EXPECT_FALSE(node.IsVisible());
}

TEST(EffectNodes, AnOvershootSpendsARepeatForEveryPeriodPassed) {
    TimedSquare square(0.0f, 2.0f, 3);
    TestSquareNode& node = *square.node;
    node.EffectUpdate(0.0f, 5.5f, 1.0f, true, false);  // opens and catches up 5.5 s at once
    EXPECT_TRUE(node.IsPlaying());
    EXPECT_EQ(node.GetRepeatsLeft(), 1);
    EXPECT_FLOAT_EQ(node.GetCurrentTime(), 1.5f);

    TimedSquare endless(0.0f, 2.0f, 0x7fffffff);
    // This is some 5e29 periods against about 2.1e9 repeats. The wraps have to be computed, not
    // taken one by one, because subtracting 2 from a float of 1e30 does not change it.
    endless.node->EffectUpdate(0.0f, 1e30f, 1.0f, true, false);
    // Every wrap spends a repeat, also of the endless count: a step past all of them stops the node, at once.
    EXPECT_EQ(endless.node->GetState(), IMAnimationController::kStopped);
}

TEST(EffectNodes, ResetToTheCurrentTimeDoesNothingAndStopRestoresTheRepeats) {
    TimedSquare square(0.0f, 2.0f, 3);
    TestSquareNode& node = *square.node;
    node.EffectUpdate(0.0f, 2.5f, 1.0f, true, false);
    ASSERT_EQ(node.GetRepeatsLeft(), 2);
    // The element places the node at 0, so this moved position shows whether a reset has happened.
    node.SetModelTrans({5, 5, 5});
    node.Reset(node.GetCurrentTime(), true);
    EXPECT_EQ(node.GetRepeatsLeft(), 2);
    EXPECT_EQ(node.GetModelTrans().x, 5.0f) << "no reset, so no return to the element's place";

    node.Stop();
    EXPECT_FLOAT_EQ(node.GetCurrentTime(), 0.0f);
    EXPECT_EQ(node.GetRepeatsLeft(), 3);
    EXPECT_EQ(node.GetModelTrans().x, 0.0f);
}

TEST(EffectNodes, ChildElementsFollowTheirParentsTimeAndStops) {
    MSafeRefCountPtr<TestSquareData> parent(new TestSquareData);
    parent->mEndTime = 4.0f;
    auto* child = new TestSquareData;
    child->mStartTime = 1.0f;
    parent->mChildren.push_back(MAssetEffectDataPtr(child));
    const MModelNodePtr node = IMAssetData::SCreateModelNode(parent, "parent");
    ASSERT_EQ(node->GetChildCount(), 1u);
    MVector<MSceneNodePtr> children;
    node->GetChildren(children);
    auto& childNode = static_cast<MEffectNode&>(*children[0]);
    EXPECT_EQ(childNode.GetName().find("parent_Unname_"), 0u);

    auto& parentNode = static_cast<MEffectNode&>(*node);
    parentNode.EffectUpdate(0.0f, 0.5f, 1.0f, true, false);
    EXPECT_FALSE(childNode.IsPlaying());
    // The parent goes from 0.5 to 1.5 s and the child starts at 1, so it opens with 0.5 s on its
    // own clock.
    parentNode.EffectUpdate(0.5f, 1.0f, 1.0f, true, false);
    EXPECT_TRUE(childNode.IsPlaying());
    EXPECT_FLOAT_EQ(childNode.GetCurrentTime(), 0.5f);
    parentNode.StopAll();
    EXPECT_EQ(childNode.GetState(), IMAnimationController::kStopped);
    EXPECT_FALSE(childNode.IsVisible());
}

TEST(EffectNodes, PresentPrioritiesAboveThreeAreRefused) {
    TimedSquare square(0.0f, 2.0f, 1);
    square.node->SetPresentPriority(EPP_Highest);
    EXPECT_EQ(square.node->GetPresentPriority(), EPP_Highest);
    EXPECT_THROW(square.node->SetPresentPriority(static_cast<EEffectPresentPriority>(4)), MAssertException);
}

TEST(EffectNodes, TheViewIsMovedAlongItsDepthByTheOffset) {
    TimedSquare square(0.0f, 2.0f, 1);
    square.element->mDepthOffset = 0.2f;
    class Target final : public IMRenderTarget {
    public:
        int GetUsage() override { return 10; }
        uint32_t GetVertexDelcarationInfo() override { return 255; }
        MString GetShaderFrameworkName() override { return "Test"; }
        void Init() override {}
    } target;
    target.GetRenderParameters()->mView.m[3][2] = 1.0f;
    const MMatrix moved = square.node->GetWorldViewProjMatrix(&target);
    EXPECT_FLOAT_EQ(moved.m[3][2], 1.2f);
    // The result is 1 again, so the first call moved a copy and left the target's view alone. The
    // node also takes the offset from the element at each call, without being rebuilt.
    square.element->mDepthOffset = 0.0f;
    EXPECT_FLOAT_EQ(square.node->GetWorldViewProjMatrix(&target).m[3][2], 1.0f);
}

}  // namespace
}  // namespace Fennibar
