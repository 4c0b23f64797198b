/*
 * Checks the behaviours that move scene nodes: local and model transforms, gathered translations,
 * a camera cruise along anchors, and billboards that turn to the camera. A behaviour acts on the
 * node that it was added to, and the tests read the result back from that node. The cruise is
 * driven by calling Apply with elapsed seconds, the billboard by a viewport notification. Refusals
 * matter as much as results, since some behaviours return false for an unsuitable node and others
 * throw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/log/MAssert.h"
#include "scene/behaviors/MBehvCruise.h"
#include "scene/behaviors/MBehvFaceCamera.h"
#include "scene/behaviors/MBehvTSR.h"
#include "scene/camera/MCameraNode.h"
#include "scene/lights/MLightNode.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {
namespace {

MSceneNodePtr Node(const char* name) {
    return MakeRefCounted<MSceneNode>(name, SNT_Asset, SNMT_Model);
}

TEST(TransformBehaviors, WriteTheirStageOfTheNode) {
    const auto node = Node("n");
    const auto local = MakeRefCounted<MBehvLocalTSR>();
    const auto model = MakeRefCounted<MBehvModelTSR>();
    ASSERT_TRUE(node->AddBehavior(MBehaviorPtr(local)));
    ASSERT_TRUE(node->AddBehavior(MBehaviorPtr(model)));
    EXPECT_TRUE(local->ModifyLocalTrans({1, 0, 0}));
    EXPECT_TRUE(local->ModifyLocalScale({2, 2, 2}));
    EXPECT_TRUE(model->ModifyModelTrans({0, 3, 0}));
    EXPECT_TRUE(model->ModifyModelScale({1, 1, 1}));
    EXPECT_TRUE(model->ModifyModelRotate(MMatrix::Identity));
    // Updating through one behaviour is enough, because both stages are stored in the node.
    model->UpdateNodeTransformation();
    // world = model x local: (0, 3, 0) scaled by 2, then moved by (1, 0, 0)
    EXPECT_EQ(node->GetWorldPosition().x, 1);
    EXPECT_EQ(node->GetWorldPosition().y, 6);
    EXPECT_EQ(node->GetBehaviorByType(IMBehavior::kBehvModelTSR), MBehaviorPtr(model));

    MBehvLocalTSR detached;
    // The local behaviour accepts null as "no node": its setters then return false and the update
    // does nothing. The model behaviour throws on null, as the next test shows.
    EXPECT_TRUE(detached.AttachSceneNode(nullptr));
    EXPECT_FALSE(detached.ModifyLocalTrans({1, 0, 0}));
    EXPECT_FALSE(detached.ModifyLocalRotate(MMatrix::Identity));
    detached.UpdateNodeTransformation();
    EXPECT_FALSE(MBehvModelTSR().ModifyModelTrans({}));
}

TEST(TransformBehaviors, NodesWithoutAModelStageAreRefused) {
    const auto camera = MakeRefCounted<MCameraNode>("camera");
    const auto light = MakeRefCounted<MLightNode>("light", SLightData{});
    const auto wrapper = MakeRefCounted<MSceneNode>("space", SNT_SpaceWrapper, SNMT_Model);
    // The casts give the list one element type, which a range-based loop over braces requires.
    for (MSceneNode* node : {static_cast<MSceneNode*>(camera.Get()), static_cast<MSceneNode*>(light.Get()),
                             wrapper.Get(), static_cast<MSceneNode*>(nullptr)}) {
        // A new behaviour for each node, so that no refusal depends on an earlier one.
        MBehvModelTSR behavior;
        EXPECT_THROW(behavior.AttachSceneNode(node), MAssertException);
    }
    EXPECT_THROW(MBehvLocalTranslation().AttachSceneNode(nullptr), MAssertException);
    // Applying without a node throws here, unlike the update of a detached MBehvLocalTSR.
    EXPECT_THROW(MBehvLocalTranslation().Apply(), MAssertException);
}

TEST(TransformBehaviors, TranslationsGatherUntilTheNodeApplies) {
    const auto node = Node("n");
    const auto behavior = MakeRefCounted<MBehvLocalTranslation>();
    ASSERT_TRUE(node->AddBehavior(MBehaviorPtr(behavior)));
    node->SetLocalTrans({1, 1, 1});
    // The two add up with the node's own translation: (1, 1, 1) + (1, 0, 0) + (0, 0, 2) = (2, 1,
    // 3).
    behavior->AddTranslation({1, 0, 0});
    behavior->AddTranslation({0, 0, 2});
    node->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(node->GetWorldPosition().x, 2);
    EXPECT_EQ(node->GetWorldPosition().z, 3);
    EXPECT_EQ(behavior->GetPendingTranslation().SizeSquared(), 0);
    // The gathered sum was cleared by the first update, so a second one must not move the node
    // again.
    node->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(node->GetWorldPosition().x, 2);
}

class Cruise : public testing::Test {
protected:
    // EXPECT and not ASSERT, because the fatal macros return and cannot be used in a constructor.
    Cruise() { EXPECT_TRUE(mCamera->AddBehavior(MBehaviorPtr(mCruise))); }

    // All anchors look along +z, so only position and duration vary between the tests.
    void Add(MVector3 position, float duration) { mCruise->AddAnchor({position, {0, 0, 1}, duration}); }
    float X() const { return mCamera->GetLocalPosition().x; }

    MCameraNodePtr mCamera = MakeRefCounted<MCameraNode>("camera");
    MRefCountPtr<MBehvCruise> mCruise = MakeRefCounted<MBehvCruise>();
};

TEST_F(Cruise, WaitsAtTheFirstAnchorThenTravelsEachLeg) {
    Add({0, 0, 0}, 1);
    Add({10, 0, 0}, 2);
    mCruise->Apply(0.5f);
    EXPECT_EQ(X(), 0) << "the first leg starts and ends at the first anchor";
    mCruise->Apply(0.5f);
    // The two half seconds used up the first anchor's duration of 1.
    EXPECT_EQ(mCruise->GetAnchorsLeft(), 1u);
    // One of the second leg's 2 seconds has passed, so the camera is halfway from 0 to 10.
    mCruise->Apply(1.0f);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(mCamera->GetLocalLook().z, 1);
    EXPECT_FLOAT_EQ(mCamera->GetLocalRight().x, 1) << "right = (0, 1, 0) x look";
    mCruise->Apply(5.0f);
    EXPECT_FLOAT_EQ(X(), 10) << "a leg never overshoots its anchor";
    // Arriving does not finish the cruise; it takes one more Apply, which finds no anchor left.
    EXPECT_FALSE(mCruise->IsFinished());
    EXPECT_EQ(mCruise->GetAnchorsLeft(), 0u);
    mCruise->Apply(1.0f);
    EXPECT_TRUE(mCruise->IsFinished());
}

TEST_F(Cruise, AnAnchorWithoutDurationTakesATenthOfASecond) {
    Add({0, 0, 0}, 0);
    Add({10, 0, 0}, 0);
    // Spends the wait at the first anchor. The following 0.05 is half of the second leg's 0.1
    // seconds, which gives x = 5, with a tolerance because 0.1 is not exact in binary.
    mCruise->Apply(0.1f);
    mCruise->Apply(0.05f);
    EXPECT_NEAR(X(), 5, 1e-4);
}

TEST_F(Cruise, OnlyCamerasCruise) {
    // An unsuitable node is refused with false, which AddBehavior passes on; null throws.
    EXPECT_FALSE(MBehvCruise().AttachSceneNode(Node("n").Get()));
    EXPECT_FALSE(Node("n")->AddBehavior(MakeRefCounted<MBehvCruise>()));
    EXPECT_THROW(MBehvCruise().AttachSceneNode(nullptr), MAssertException);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

/// A camera at (0, 0, -10) looking along +z through a viewport, and the listener manager the behaviour needs.
class FaceCamera : public testing::Test {
protected:
    FaceCamera() {
        // The members, viewport included, already exist here. The manager must be there before
        // Faced sends its notification, and the destructor releases it before the members go.
        MViewportListenerManager::CreateInstance();
        mCamera->Init(CT_Free, {0, 0, 1}, {1, 0, 0}, {0, 0, -10});
        mViewport.SelectCamera(mCamera);
    }
    ~FaceCamera() override { MViewportListenerManager::ReleaseInstance(); }

    /// The node's rotation rows after the viewport is drawn: right, up, facing.
    MMatrix Faced(bool pointMode, const MVector3& at) {
        const auto node = MakeRefCounted<MSceneNode>("billboard", SNT_Asset, SNMT_Model);
        node->SetLocalTrans(at);
        // Brings the world position up to date before the notification, since point mode aims by
        // where the node is.
        node->UpdateNodeByElapseTime(0, false);
        const auto behavior = MakeRefCounted<MBehvFaceCamera>(pointMode);
        EXPECT_TRUE(node->AddBehavior(MBehaviorPtr(behavior)));
        // Sends the notification directly, so nothing has to be rendered.
        MViewportListenerManager::GetInstance()->OnViewportChange(&mViewport);
        return node->GetLocalRotation();
    }

    MCameraNodePtr mCamera = MakeRefCounted<MCameraNode>("camera");
    MViewport mViewport{640, 480, 0, false, SProjectInfo{}};
};

MVector3 RowOf(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

TEST_F(FaceCamera, FacesAlongTheViewOrTowardsTheEye) {
    // Without point mode the node takes the view direction, so its offset of 5 to the side does
    // not turn it.
    const MMatrix along = Faced(false, {5, 0, 0});
    EXPECT_NEAR(RowOf(along, 2).z, 1, 1e-6);
    EXPECT_NEAR(RowOf(along, 0).x, 1, 1e-6);
    EXPECT_NEAR(RowOf(along, 1).y, 1, 1e-6);

    // The direction from the eye (0, 0, -10) to the node is (10, 0, 10), which normalises to (k,
    // 0, k). The right row is (0, 1, 0) x facing = (k, 0, -k).
    const MMatrix towards = Faced(true, {10, 0, 0});
    const float k = 1 / std::sqrt(2.0f);  // the node lies 10 to the side and 10 ahead of the eye
    EXPECT_NEAR(RowOf(towards, 2).x, k, 1e-6);
    EXPECT_NEAR(RowOf(towards, 2).z, k, 1e-6);
    EXPECT_NEAR(RowOf(towards, 0).x, k, 1e-6);
    EXPECT_NEAR(RowOf(towards, 0).z, -k, 1e-6);
    EXPECT_NEAR(RowOf(towards, 1).y, 1, 1e-6) << "up stays the world's";
}

TEST_F(FaceCamera, ANodeAtTheEyeKeepsItsRotation) {
    // The direction from eye to node has zero length and cannot be normalised, so the rotation is
    // left as it was.
    const MMatrix atEye = Faced(true, {0, 0, -10});
    EXPECT_EQ(atEye, MMatrix::Identity);
    EXPECT_THROW(MBehvFaceCamera().AttachSceneNode(nullptr), MAssertException);
}

TEST(DecompViewMatrix, GivesBackTheCamerasPlacement) {
    const auto camera = MakeRefCounted<MCameraNode>("camera");
    // Look and right are perpendicular but have length sqrt(2), so the checks below compare with
    // the camera's own axes and not with these inputs.
    camera->Init(CT_Free, {1, 0, 1}, {1, 0, -1}, {3, 4, 5});
    const MDecompViewMatrix view(camera->GetViewMatrix());
    EXPECT_NEAR(view.mEye.x, 3, 1e-5);
    EXPECT_NEAR(view.mEye.y, 4, 1e-5);
    EXPECT_NEAR(view.mEye.z, 5, 1e-5);
    EXPECT_NEAR(view.mLook.x, camera->GetWorldLook().x, 1e-6);
    EXPECT_NEAR(view.mRight.z, camera->GetWorldRight().z, 1e-6);
    EXPECT_NEAR(view.mUp.y, camera->GetWorldUp().y, 1e-6);
    // The last row of the inverse view matrix holds the translation, so its second entry is the
    // eye's y of 4.
    EXPECT_NEAR(view.mInvView.m[3][1], 4, 1e-5);
}

}  // namespace
}  // namespace Fennibar
