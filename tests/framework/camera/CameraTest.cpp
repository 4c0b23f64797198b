/*
 * Drives the single camera of a small game and checks where its scene node ends up. The fixture
 * sets up a headless render device, generated character files, a created game and then the camera;
 * the tests read results back through the camera's getters, its node and the behaviours on that
 * node. ChangeType is the hub: it uses the sprite and socket set beforehand and puts the new
 * mode's behaviour on the node in place of the old one. A sprite or socket therefore has to be set
 * before the mode that uses it.
 */
#include "framework/camera/GCamera.h"

#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "framework/game/GGame.h"
#include "framework/game/GGlobal.h"
#include "framework/sprite/GSprite.h"
#include "render/materials/Material.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MGroupNode.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

class Camera : public testing::Test {
protected:
    Camera() {
        GGlobal::RegisterKinds();
        // The rig script with hero_files(emit) writes the character that the tests load as
        // "/model/hero/hero.amd".
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
hero_files(emit)
)"));
        EXPECT_TRUE(mGame.Create(0, false, 0.7853982f, 64, 48));
    }
    // This body runs before the members are destroyed, so the materials go while the game and the
    // render device still exist.
    ~Camera() override { MaterialManager::GetInstance()->ReleaseAll(); }

    // Members are built in this order and destroyed in reverse: the camera needs the game, and the
    // game needs the device and the files.
    RenderDevice mDevice{64, 48};
    SpriteWorld mWorld{false};  // the game makes the scene
    GGame mGame;
    GCamera mCamera;
};

TEST_F(Camera, OnlyOneCameraExists) {
    EXPECT_EQ(GCamera::mCamera, &mCamera);
    // A refused second camera must not disturb the static pointer: its constructor throws, so its
    // destructor never runs, and the first camera stays registered.
    EXPECT_THROW(GCamera(), MAssertException);
    EXPECT_EQ(GCamera::mCamera, &mCamera);
}

TEST_F(Camera, TheFreeCameraMovesByTheFrameTime) {
    mCamera.SetPosition({1, 2, 3});
    EXPECT_EQ(mCamera.GetPosition(), (_GVector3{1, 2, 3}));
    // The update gives the game a frame time of half a second, and Move multiplies by it: speed 4
    // * 0.5 = 2 units.
    mGame.ZandrelUpdate(0.5f);
    const _GVector3 look = mCamera.GetLookDir();
    mCamera.Move(GCamera::kWalk, 4);  // two units along the look
    mCamera.GetCameraNode()->UpdateTransformMatrix();
    const _GVector3 at = mCamera.GetPosition();
    EXPECT_NEAR(at.x, 1 + 2 * look.x, 1e-4f);
    EXPECT_NEAR(at.y, 2 + 2 * look.y, 1e-4f);
    EXPECT_NEAR(at.z, 3 + 2 * look.z, 1e-4f);
    // The cast makes a value outside the known moves. It has to be ignored, hence the exact
    // comparison with the position before it.
    mCamera.Move(static_cast<GCamera::_ECameraMove>(5), 4);
    mCamera.GetCameraNode()->UpdateTransformMatrix();
    EXPECT_EQ(mCamera.GetPosition(), at) << "5 is no move";
}

TEST_F(Camera, FollowsOrOrbitsTheSpritesCharacterAndFreesItAgain) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    mCamera.SetSprite(&hero);
    // The pose and the bounding box are brought up to date first, because the expected offsets
    // below are computed from this box.
    hero.Update(false, true);
    hero.GetNode()->CalcBoundingBox();
    const GAABox box = hero.GetAnimBox();
    // Half the character's height sets the default offsets: a box from y = 0 to y = 2 gives half =
    // 1, and the follower then sits at y = 3, z = 3.
    const float half = (box.max.y - box.min.y) / 2;
    ASSERT_GT(half, 0);

    mCamera.ChangeType(GCamera::kFollowSprite);
    EXPECT_EQ(mCamera.GetType(), GCamera::kFollowSprite);
    const _GVector3 relative = mCamera.GetCameraPosRelativeToSprite();
    EXPECT_FLOAT_EQ(relative.y, half + 2);
    EXPECT_FLOAT_EQ(relative.z, half + 2);
    EXPECT_EQ(mCamera.GetLookAtPosRelativeToSprite(), (_GVector3{0, 0, -10}));
    mCamera.SetCameraPosRelativeToSprite({1, 2, 3});
    EXPECT_EQ(mCamera.GetCameraPosRelativeToSprite(), (_GVector3{1, 2, 3}));

    mCamera.ChangeType(GCamera::kAroundSprite);
    // The node stays the same through the mode changes; only the behaviours on it are exchanged,
    // so this pointer serves to the end of the test.
    const MCameraNodePtr node = mCamera.GetCameraNode();
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvCameraFollow)) << "one mode's behaviour at a time";
    ASSERT_TRUE(node->GetBehaviorByType(IMBehavior::kBehvAroundRole));
    auto* const around = static_cast<MBehvAroundRole*>(node->GetBehaviorByType(IMBehavior::kBehvAroundRole).Get());
    EXPECT_EQ(around->GetFocusOffset(), MVector3(0, half, 0)) << "looks at the middle of the character";
    // With the orbit behaviour in place, a new look position goes straight into its focus offset,
    // without another ChangeType.
    mCamera.SetLookPos({0.5f, 1.25f, -2});
    EXPECT_EQ(around->GetFocusOffset(), MVector3(0.5f, 1.25f, -2));
    mCamera.SetCurDistance(7);
    EXPECT_EQ(mCamera.GetCurDistance(), 7);
    EXPECT_EQ(mCamera.GetCameraPosRelativeToSprite(), (_GVector3{1, 2, 3})) << "the last answer, without a follower";

    mCamera.ChangeType(GCamera::kFree);
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvAroundRole));
    // The distance of 7 went with the orbit behaviour; without one the getter answers 0.
    EXPECT_EQ(mCamera.GetCurDistance(), 0);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

TEST_F(Camera, HangsOnTheCharactersHostSocketInTheSocketMode) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    // The mode is recorded even though there is no sprite to hang on, so GetType alone does not
    // tell whether a behaviour exists.
    mCamera.ChangeType(GCamera::kAttachedToSocket);
    const MCameraNodePtr node = mCamera.GetCameraNode();
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvCameraAttachSprite)) << "no sprite, no behaviour";
    EXPECT_EQ(mCamera.GetType(), GCamera::kAttachedToSocket);

    mCamera.SetSprite(&hero);
    mCamera.SetHostSocket("hand");
    // Setting the sprite and the socket attaches nothing by itself. Asking for the same mode again
    // does, so ChangeType must not return early when the type is unchanged.
    mCamera.ChangeType(GCamera::kAttachedToSocket);
    ASSERT_TRUE(node->GetBehaviorByType(IMBehavior::kBehvCameraAttachSprite));
    EXPECT_EQ(node->GetParent(), hero.GetNode().Get()) << "hung on the character";
    mCamera.ChangeType(GCamera::kFree);
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvCameraAttachSprite));
}

TEST_F(Camera, CarriesOneAudioListenerHowEverOftenItIsAttached) {
    IMSceneManager& scene = *IMSceneManager::spSceneManager;
    ASSERT_TRUE(mCamera.AttachAudioListener());
    const MAudioListenerNodePtr first = scene.GetAudioListenerNodeByName(GCamera::kListenerNodeName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetParent(), mCamera.GetCameraNode().Get());
    // A repeated attach succeeds and reuses the node: same pointer, same parent, and still one
    // child under the camera.
    ASSERT_TRUE(mCamera.AttachAudioListener());
    const MAudioListenerNodePtr second = scene.GetAudioListenerNodeByName(GCamera::kListenerNodeName);
    ASSERT_TRUE(second);
    EXPECT_EQ(second, first) << "the application has one listener node";
    EXPECT_EQ(second->GetParent(), mCamera.GetCameraNode().Get());
    EXPECT_EQ(mCamera.GetCameraNode()->GetChildCount(), 1u);
    mCamera.DetachAudioListener();
    EXPECT_FALSE(scene.GetAudioListenerNodeByName(GCamera::kListenerNodeName));
    // The local pointer keeps the node alive after the scene has dropped it, so its cleared parent
    // can still be read.
    EXPECT_EQ(second->GetParent(), nullptr);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

TEST_F(Camera, TheFollowCameraFollowsNothingButACharacter) {
    GSprite group;
    group.SetNode(MakeRefCounted<MGroupNode>("party"));
    mCamera.SetSprite(&group);
    // A sprite with a node that is no character is a caller's error in follow mode and asserts,
    // while the orbit mode below just adds no behaviour.
    EXPECT_THROW(mCamera.ChangeType(GCamera::kFollowSprite), MAssertException) << "a node of another kind";
    mCamera.ChangeType(GCamera::kAroundSprite);  // orbits nothing, quietly
    EXPECT_FALSE(mCamera.GetCameraNode()->GetBehaviorByType(IMBehavior::kBehvAroundRole));

    GSprite nobody;
    mCamera.SetSprite(&nobody);
    // A sprite without a node is accepted here, unlike one with the wrong kind of node: the mode
    // changes and no follower is made.
    mCamera.ChangeType(GCamera::kFollowSprite);  // no node: nothing to follow
    EXPECT_FALSE(mCamera.GetCameraNode()->GetBehaviorByType(IMBehavior::kBehvCameraFollow));
}

}  // namespace
}  // namespace Fennibar
