/*
 * Attaches a camera to a socket on a character and checks that it follows the character's hand and
 * gives up once the character is gone. AttachSceneNode resets the camera's pose and makes it a
 * child of the character, after which scene updates carry it along. Apply then reports whether the
 * attachment still holds.
 */
#include "fx/behaviors/MBehvCameraAttachSprite.h"

#include <gtest/gtest.h>

#include <string>

#include "fx/sprite/MSpriteNode.h"
#include "mesh/skeleton/MSkeleton.h"
#include "scene/asset/IMAssetData.h"
#include "scene/camera/MCameraNode.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

class CameraAttachSprite : public RenderTest {
protected:
    CameraAttachSprite() {
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + "hero_files(emit)"));
        mHero = StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/hero/hero.amd", "hero"));
        mWorld.mScene->AddSceneNode(mHero, 0);
        // The camera starts far off and facing -z, so the reset on attaching shows in both its
        // position and its look.
        mCamera->Init(CT_Free, {1, 0, 0}, {0, 0, -1}, {9, 9, 9});
    }
    ~CameraAttachSprite() override { mWorld.mScene->RemoveAllNodes(); }

    SpriteWorld mWorld;
    MSpriteNodePtr mHero;
    MRefCountPtr<MCameraNode> mCamera = MakeRefCounted<MCameraNode>("eye");
};

TEST_F(CameraAttachSprite, TheCameraRidesTheSocketUntilTheCharacterGoes) {
    mWorld.mScene->AddSceneNode(mCamera, 0);  // as the game camera does while the hero is in the scene
    MBehvCameraAttachSprite behaviour(mCamera, mHero, "hand");
    ASSERT_TRUE(behaviour.AttachSceneNode(nullptr));
    EXPECT_EQ(mCamera->GetLocalPosition(), MVector3(0, 0, 0)) << "reset to the origin";
    EXPECT_EQ(mCamera->GetLocalLook(), MVector3(0, 0, 1));
    EXPECT_EQ(mCamera->GetParent(), mHero.Get());

    mHero->SetLocalTrans({5, 0, 0});
    mWorld.mScene->UpdateNodesByElapseTime(0.01f);
    const MMatrix& hand = mHero->GetSkeleton()->GetBoneByName("r_hand")->GetWorldMatrix();
    const MMatrix& hero = mHero->GetWorldMatrix();
    MMatrix socket;
    // The bone's matrix is relative to the character, so it is multiplied by the character's own
    // matrix to give the world place, found in the last row.
    MatrixMultiply(socket, hand, hero);
    EXPECT_NEAR(mCamera->GetWorldPosition().x, socket.m[3][0], 1e-4f) << "at the hand, wherever the hero stands";
    EXPECT_NEAR(mCamera->GetWorldPosition().y, socket.m[3][1], 1e-4f);
    EXPECT_TRUE(behaviour.Apply());

    MBehvCameraAttachSprite nowhere(mCamera, mHero, "tail");
    EXPECT_FALSE(nowhere.AttachSceneNode(nullptr)) << "no such socket";

    mWorld.mScene->RemoveAllNodes();
    // The scene has let go of the hero, and the test now drops its own pointer too.
    mHero = {};
    EXPECT_FALSE(behaviour.Apply()) << "the character is gone";
    EXPECT_FALSE(behaviour.AttachSceneNode(nullptr));
}

}  // namespace
}  // namespace Fennibar
