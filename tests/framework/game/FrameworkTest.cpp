/*
 * Exercises the facade through which an application gets the game, the camera, sprites and effects
 * as plain interfaces. The fixture writes the files, starts everything with GGlobal::Create and
 * ends it with GGlobal::Destroy, and the tests go through GGlobal::GetInterface to make objects,
 * use them and hand them back. Objects come as raw pointers that the caller returns with
 * DestroySprite or DestroyEffect, which also takes their nodes out of the scene. The last test
 * runs without the fixture to show what the facade answers when no game or render system exists.
 */
#include "framework/game/GGameFramework.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "framework/camera/GCamera.h"
#include "framework/effect/GEffect.h"
#include "framework/game/GGame.h"
#include "framework/game/GGlobal.h"
#include "framework/sprite/GSprite.h"
#include "render/RSI.h"
#include "render/materials/Material.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/manager/IMSceneManager.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

/// The game made as the 2D engine makes it, over files of the Python writers: the walker character
/// "/model/hero/hero.amd" with its action "wave" of the one step "swing", and "/fx/glow.amd", a textured plane of one
/// second.
class Framework : public testing::Test {
protected:
    Framework() {
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D
from formats.material import TextureLayer
hero_files(emit, [CombineAction("wave", steps=[Step("swing")])])
emit("/fx/spark.png", png(2, 2, lambda x, y: (255, 200, 40, 255)))
plane = Element(PLANE_2D, end=1.0, common=Common(layers=[TextureLayer("/fx/spark.png")]), tail=Plane2D().encode())
emit("/fx/glow.amd", Group([plane]).encode())
)"));
        EXPECT_TRUE(GGlobal::Create());
    }
    /// As the engine ends: the 2D side's materials go before the game.
    ~Framework() override {
        // The image caches and the materials are emptied while the game still exists, since
        // Destroy ends it.
        MImageFileManager::GetInstance()->RemoveAll();
        MImageTextureManager::GetInstance()->RemoveAll();
        MaterialManager::GetInstance()->ReleaseAll();
        GGlobal::Destroy();
    }

    static bool InScene(const char* name) {
        const MModelNodePtr node = IMSceneManager::spSceneManager->GetModelNodeByName(name);
        // Both conditions count: a name may find no node, and a node that is found must also be
        // placed in the scene.
        return node && node->IsInScene();
    }

    RenderDevice mDevice{64, 48};
    SpriteWorld mWorld{false};  // the game makes the scene
};

TEST_F(Framework, HandsOutTheGameAndItsCamera) {
    IGameFramework* const framework = GGlobal::GetInterface();
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(GGlobal::GetInterface(), framework) << "made once";
    ASSERT_NE(GGame::mGame, nullptr);
    EXPECT_EQ(framework->GetGame(), GGame::mGame);
    ASSERT_NE(GCamera::mCamera, nullptr);
    // The cast to the interface makes both sides the same pointer type, so the check holds even if
    // the interface is not at the start of the object.
    EXPECT_EQ(framework->GetCamera(), static_cast<ICamera*>(GCamera::mCamera));
}

TEST_F(Framework, ItsSpritesAndEffectsLoadPlayAndGoAgain) {
    IGameFramework* const framework = GGlobal::GetInterface();
    // The pointer belongs to the caller until it is given back with DestroySprite.
    ISprite* const hero = framework->CreateSprite();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetName(), MString()) << "empty until loaded";
    ASSERT_TRUE(hero->Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    EXPECT_EQ(hero->GetName(), MString("hero"));
    EXPECT_TRUE(InScene("hero"));
    ASSERT_TRUE(hero->PlayAction("wave", 1));
    // The action and its base action have different names: "wave" is the combined action and
    // "swing" is the step it plays.
    EXPECT_EQ(hero->GetActionName(), MString("wave"));
    EXPECT_EQ(hero->GetBaseActionName(), MString("swing"));

    IEffect* const glow = framework->CreateEffect();
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(glow->Load("/fx/glow.amd", "glow", hero, "", _GMatrix44(), true)) << "hung on the facade's sprite";
    EXPECT_TRUE(InScene("glow"));
    // Load has already hung the effect on the sprite, so the attempt to attach it again returns
    // false and changes nothing.
    EXPECT_FALSE(glow->AttachToObject(hero, "", _GMatrix44())) << "hung already";
    EXPECT_TRUE(glow->Play(1));
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_NEAR(glow->GetTotalTime(), 1, 1e-4);

    // The effect goes before the sprite that it hangs on.
    framework->DestroyEffect(glow);
    EXPECT_FALSE(InScene("glow"));
    framework->DestroySprite(hero);
    EXPECT_FALSE(InScene("hero"));
    // Destroying a sprite also removes it from the sprite manager, so a lookup by name no longer
    // finds it.
    EXPECT_EQ(GSpriteManager::GetInstance().GetSpriteFromName("hero"), nullptr);
    // Null is accepted by both calls and does nothing.
    framework->DestroyEffect(nullptr);
    framework->DestroySprite(nullptr);
}

TEST_F(Framework, ASpritesOrientedBoxHasItsCornersOnItsBox) {
    ISprite* const hero = GGlobal::GetInterface()->CreateSprite();
    _GVector3 corners[8];
    hero->GetAnimOBox(corners);
    EXPECT_TRUE(std::all_of(std::begin(corners), std::end(corners), [](const _GVector3& corner) {
        return corner.x == 0 && corner.y == 0 && corner.z == 0;
    })) << "zero without a node";
    ASSERT_TRUE(hero->Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    // The order matters: the character is placed, then its pose is updated, then the box is
    // computed, and only then are the corners and the box read, so both describe the same state.
    hero->SetPosition({10, 0, 5}, true);
    hero->Update(false, true);
    static_cast<GSprite*>(hero)->GetNode()->CalcBoundingBox();
    hero->GetAnimOBox(corners);
    const GAABox box = hero->GetAnimBox();
    ASSERT_LT(box.min.x, box.max.x) << "a character has extent";
    // The test does not rely on the order of the eight corners. For each axis it takes their
    // smallest and largest coordinate and compares them with the sides of the box.
    for (const auto axis : {&_GVector3::x, &_GVector3::y, &_GVector3::z}) {
        const auto [low, high] =
            std::minmax_element(std::begin(corners), std::end(corners),
                                [axis](const _GVector3& a, const _GVector3& b) { return a.*axis < b.*axis; });
        EXPECT_NEAR((*low).*axis, box.min.*axis, 1e-4);
        EXPECT_NEAR((*high).*axis, box.max.*axis, 1e-4);
    }
    // The character stands at x = 10, so a box left around the origin would fail here.
    EXPECT_GT(box.min.x, 5) << "the box stands where the character does";
    GGlobal::GetInterface()->DestroySprite(hero);
}

TEST(FrameworkGlobals, TheDeviceNameIsTheRenderSystemsAndNeedsOne) {
    {
        // The inner scope ends the render device before the second half, which needs a state
        // without one.
        const RenderDevice device(16, 16);
        const MString name = GGlobal::GetInterface()->GetDisplayDeviceName();
        EXPECT_FALSE(name.empty());
        // glGetString returns unsigned characters and needs a current context, which the device
        // provides.
        EXPECT_EQ(std::string(name.c_str()), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    // A bare GL context is current here, so the assertion comes from the missing render system and
    // not from missing GL.
    const HeadlessGL context(16, 16);
    EXPECT_THROW(GGlobal::GetInterface()->GetDisplayDeviceName(), MAssertException) << "no render system";
    EXPECT_EQ(GGlobal::GetInterface()->GetGame(), nullptr) << "no game made";
    EXPECT_EQ(GGlobal::GetInterface()->GetCamera(), nullptr);
    // Destroy works although Create was never called, and it removes the facade that GetInterface
    // made.
    GGlobal::Destroy();
    EXPECT_EQ(GGlobal::mInterface, nullptr) << "the facade goes with the rest";
}

}  // namespace
}  // namespace Fennibar
