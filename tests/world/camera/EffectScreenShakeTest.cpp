/*
 * Plays a camera shake from the effect library and checks that it reaches the world's camera
 * through the installed hooks. Rendering the shake puts a controller into the camera, and the
 * camera asks that controller for an offset when it updates. The tests render before they update,
 * in the order of a frame.
 */
#include <gtest/gtest.h>

#include "fx/kinds/MCameraShakeEffect.h"
#include "support/world/WorldStage.h"
#include "world/camera/EffectScreenShake.h"

using namespace Zandrel;

namespace {

struct EffectScreenShakeTest : testing::Test, WorldStage {
    EffectScreenShakeTest() {
        InstallEffectScreenShake();
        element.mAmplitude[0] = 5.8f;  // 2.9 pixels at 0.25 s
        element.mAmplitude[0.5f] = 0;
    }
    // The hooks are global to the effect library, so empty ones are put back for the tests that
    // follow.
    ~EffectScreenShakeTest() override { Fennibar::SetScreenShakeHooks({}); }

    Fennibar::MAssetCameraShakeData element;
};

}  // namespace

TEST_F(EffectScreenShakeTest, AnEffectsShakeMovesTheViewByWholePixelsWhileItPlays) {
    const auto node = Fennibar::MakeRefCounted<Fennibar::MCameraShakeNode>("shake", &element);
    Camera& camera = world->GetCamera();
    {
        Fennibar::MCameraShakeRender2D render(node.Get(), nullptr);
        render.Render();
        ShakeScreenController* controller = camera.GetShakeScreenController();
        ASSERT_TRUE(controller) << "the render installed itself";
        EXPECT_EQ(controller->GetShakeScreenAdjust(0, 0), CPOINT()) << "not playing";
        node->Play();
        node->AdvanceTime(0.25f);
        // The 2.9 pixels are cut to 2, not rounded to 3, and move the view down but not sideways.
        EXPECT_EQ(controller->GetShakeScreenAdjust(0, 0), CPOINT(0, 2));
    }
    EXPECT_FALSE(camera.GetShakeScreenController()) << "the render left the camera with its end";
}

TEST_F(EffectScreenShakeTest, AShakeDrawnEveryFrameLeavesTheViewWhereItWas) {
    const auto node = Fennibar::MakeRefCounted<Fennibar::MCameraShakeNode>("shake", &element);
    Camera& camera = world->GetCamera();
    const CRECT before = camera.GetViewport();
    Fennibar::MCameraShakeRender2D render(node.Get(), nullptr);
    node->Play();
    node->AdvanceTime(0.25f);
    for (int frame = 0; frame < 3; ++frame) {
        render.Render();
        camera.Update(frame * 16, 16, true);
        // The offset stays at 2 pixels in each frame; were it added to the already shaken view, it
        // would be 4 and then 6.
        EXPECT_EQ(camera.GetViewport().top, before.top + 2) << frame;
    }
    node->Stop();
    render.Render();
    camera.Update(48, 16, true);
    EXPECT_EQ(camera.GetViewport().top, before.top) << "back once the shake ends";
}
