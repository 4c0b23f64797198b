/*
 * Checks viewport projections, camera selection, listener registration and the conversion of a
 * cursor position to a line in the world. Projection matrices are compared with ones built
 * directly by the matrix functions, and picked lines are projected back to the pixel they came
 * from. Making a viewport through CreateViewport needs a render system, so that test has its own
 * fixture. The listener manager has to be created before any listener and released after the last
 * one.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/viewport/IMViewportListener.h"
#include "scene/viewport/MScreenPicker.h"
#include "scene/viewport/MViewport.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

// The leading 0 selects a perspective projection, and 1 an orthographic one.
SProjectInfo Perspective(float zNear, float zFar) {
    return SProjectInfo{0, zNear, zFar, 0.9f, 1, 100, 100};
}

TEST(Viewport, RefusesEmptySizesAndDepthRanges) {
    // Refused are an empty depth range (0 to 0), a width of 0 and a far plane before the near one
    // (5 to 2). A near plane at 0 is accepted as long as the far one lies beyond it.
    EXPECT_THROW(MViewport(640, 480, 0, false, Perspective(0, 0)), MAssertException);
    EXPECT_THROW(MViewport(0, 480, 0, false, Perspective(1, 10)), MAssertException);
    EXPECT_THROW(MViewport(640, 480, 0, false, Perspective(5, 2)), MAssertException);
    MViewport viewport(640, 480, 0, false, Perspective(0, 1));
    EXPECT_TRUE(viewport.IsPerspective());
    // An orthographic view takes its extent from the last two values, so a width of 0 is refused
    // even with a height of 100.
    EXPECT_THROW(viewport.SetProjInfo(SProjectInfo{1, 0, 10, 0, 0, 0, 100}), MAssertException);

    viewport.SetProjInfo(SProjectInfo{1, 0, 10, 0, 0, 40, 20});
    EXPECT_FALSE(viewport.IsPerspective());
    MMatrix ortho;
    MatrixOrthoLH(ortho, 40, 20, 0, 10);
    EXPECT_EQ(viewport.GetProjMatrix(), ortho);
}

TEST(Viewport, SelectsCamerasOfTheSceneByName) {
    MViewport viewport(640, 480, 0, false, Perspective(1, 100));
    EXPECT_EQ(viewport.GetViewMatrix(), MMatrix::Identity);
    EXPECT_FALSE(viewport.SelectCamera("main"));  // no scene manager
    // The viewport is not told about the manager, yet names can be looked up from here on.
    MDefaultSceneManager manager;
    const auto first = MakeCamera({0, 0, 0}, {0, 0, 1}), main = MakeCamera({5, 5, 5}, {0, 0, 0});
    manager.AddCameraNode(main);
    // Selecting by pointer does not need the camera to be in the scene, as only `main` was added.
    // The failed lookup that follows must leave this choice in place.
    viewport.SelectCamera(first);
    EXPECT_FALSE(viewport.SelectCamera("nobody"));
    EXPECT_EQ(viewport.GetCamera().Get(), first.Get());
    EXPECT_TRUE(viewport.SelectCamera(main->GetName()));
    EXPECT_EQ(viewport.GetViewMatrix(), main->GetViewMatrix());
    EXPECT_THROW(viewport.SelectCamera(MCameraNodePtr()), MAssertException);
    manager.RemoveAllNodes();
}

class RenderSystemViewport : public RenderTest {};

TEST_F(RenderSystemViewport, IsMadeAndResizedThroughTheRenderSystem) {
    const MViewportPtr viewport = MViewport::CreateViewport(320, 200, 0, false, 1, 100, 0.9f);
    ASSERT_TRUE(viewport);
    MMatrix expected;
    // The aspect ratio comes from the size in pixels: 320 / 200 = 1.6, and 200 / 200 = 1 after the
    // resize.
    MatrixPerspectiveFovLH(expected, 0.9f, 1.6f, 1, 100);
    EXPECT_EQ(viewport->GetProjMatrix(), expected);

    ASSERT_TRUE(viewport->Resize(200, 200, false));
    EXPECT_EQ(viewport->GetWidth(), 200u);
    MatrixPerspectiveFovLH(expected, 0.9f, 1.0f, 1, 100);
    EXPECT_EQ(viewport->GetProjMatrix(), expected);
    EXPECT_THROW(viewport->Resize(0, 200, false), MAssertException);
    viewport->BeginDrawViewport2();
    viewport->EndDrawViewport2();
}

TEST(ViewportListeners, RegisterOnceEachAndLeaveWhenDestroyed) {
    // A listener registers itself as it is constructed, which asserts while there is no manager.
    // This check must therefore come before CreateInstance.
    EXPECT_THROW(
        {
            struct Early : IMViewportListener {
            } early;
        },
        MAssertException);
    MViewportListenerManager* manager = MViewportListenerManager::CreateInstance();
    EXPECT_EQ(MViewportListenerManager::CreateInstance(), manager);
    struct Counting : IMViewportListener {
        int changes = 0, resizes = 0;
        void OnViewportChange(MViewport*) override { ++changes; }
        void OnViewportResize(MViewport*) override { ++resizes; }
    };
    {
        Counting a;
        Counting b;
        // The constructor has already registered a, so a second registration returns false and the
        // count stays at 2.
        EXPECT_FALSE(manager->RegisterListener(&a));
        EXPECT_EQ(manager->GetListenerCount(), 2u);
        // Counting ignores its argument, so a null viewport will do.
        manager->OnViewportChange(nullptr);
        manager->OnViewportResize(nullptr);
        manager->OnViewportResize(nullptr);
        EXPECT_EQ(a.changes, 1);
        EXPECT_EQ(b.resizes, 2);
        {
            Counting c;
            EXPECT_EQ(manager->GetListenerCount(), 3u);
        }
        EXPECT_EQ(manager->GetListenerCount(), 2u);
    }
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    EXPECT_THROW(manager->RegisterListener(nullptr), MAssertException);
    // This comes after the inner scope, because the destructors of a and b still have to remove
    // them from the manager.
    MViewportListenerManager::ReleaseInstance();
}

TEST(ScreenPicker, LinesGoThroughTheCursorFromTheEye) {
    const auto camera = MakeCamera({3, 4, -10}, {3, 0, 20});
    MMatrix projection, vp;
    // The aspect of 1.5 differs from that of the 640 by 480 screen, so the picker has to go by the
    // matrix and not by the screen's shape.
    MatrixPerspectiveFovLH(projection, 0.9f, 1.5f, 1, 100);
    MatrixMultiply(vp, camera->GetViewMatrix(), projection);
    MMathLine line;
    // The cursor is in the middle of the screen, so the line must run along the camera's look.
    ASSERT_TRUE(MScreenPicker::ConvertToWorldLine({320, 240}, {640, 480}, projection, camera->GetViewMatrix(), line));
    EXPECT_NEAR((line.mDirection - camera->GetWorldLook()).Size(), 0, 1e-5f);

    // Any point of the line lands on the cursor's pixel.
    ASSERT_TRUE(MScreenPicker::ConvertToWorldLine({100, 400}, {640, 480}, projection, camera->GetViewMatrix(), line));
    MVector4 clip = vp.TransformPoint3(line.mOrigin + line.mDirection * 30);
    clip.Homogenous();
    // This maps clip space back to pixels. Column 100 is clip x = 100 / 320 - 1 = -0.6875, and y
    // is flipped because rows count downwards.
    EXPECT_NEAR((clip.x + 1) * 320, 100, 1e-2);
    EXPECT_NEAR((1 - clip.y) * 240, 400, 1e-2);

    MMatrix ortho;
    MatrixOrthoLH(ortho, 64, 48, 0, 100);
    // In an orthographic view the lines are parallel, so away from the centre the direction is
    // still the camera's look and only the origin moves.
    ASSERT_TRUE(MScreenPicker::ConvertToWorldLine({480, 120}, {640, 480}, ortho, camera->GetViewMatrix(), line));
    EXPECT_NEAR((line.mDirection - camera->GetWorldLook()).Size(), 0, 1e-5f);
    MatrixMultiply(vp, camera->GetViewMatrix(), ortho);
    // An orthographic projection leaves w at 1, so no division is needed here.
    clip = vp.TransformPoint3(line.mOrigin);
    EXPECT_NEAR((clip.x + 1) * 320, 480, 1e-2);
    EXPECT_NEAR((1 - clip.y) * 240, 120, 1e-2);
}

}  // namespace
}  // namespace Fennibar
