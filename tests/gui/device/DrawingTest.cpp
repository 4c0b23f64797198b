/*
 * Draws small window scenes through the device renderer and compares the frame read back with one
 * painted by hand, pixel by pixel, or counts the draw calls that a frame takes. Several tests draw
 * the same scene again after a device reset or through texture targets and expect an identical
 * frame. Pictures are mostly a white image with a tint, so that colour, position and blending can
 * be worked out by hand.
 */
#include "gui/core/rendering/IAdapter.h"
#include "gui/core/rendering/RenderEffect.h"
#include "gui/core/support/Exceptions.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/resources/ImagesetManager.h"
#include "support/gui/GuiDeviceTest.h"
#include "support/render/GLCalls.h"

namespace Gui {
namespace {

/// Twice as many screen pixels as logical ones.
struct DoublingAdapter : IAdapter {
    int GetLogicWidth() override { return 160; }
    int GetLogicHeight() override { return 120; }
    int GetScreenWidth() override { return 320; }
    int GetScreenHeight() override { return 240; }
    // With no offset and a display as large as the screen, the factor of two is the only
    // difference between logical and screen coordinates.
    int GetDisplayOffsetX() override { return 0; }
    int GetDisplayOffsetY() override { return 0; }
    int GetDisplayWidth() override { return 320; }
    int GetDisplayHeight() override { return 240; }
};

class DeviceDrawing : public GuiDeviceTest {
protected:
    // Renders one whole frame and takes the difference of a running counter, so draws from earlier
    // frames do not count.
    long CountDrawCalls() {
        const long before = GLCalls::DrawArraysCount();
        mSystem.renderGUI();
        return GLCalls::DrawArraysCount() - before;
    }

    // White leaves a tint unchanged, so one texture serves for many colours and pictures that use
    // it can share a batch.
    const Image& mWhite = AddImage("white", Frame(4, 4, kWhite));
    DoublingAdapter mAdapter;
};

TEST_F(DeviceDrawing, PicturesLandOnTheirPixelsFromTheFirstFrame) {
    // The two odd corners make the picture asymmetric, so a flip or a shift by one pixel shows.
    const Frame picture = Frame(4, 2, kGreen).Fill({0, 0, 1, 1}, kBlue).Fill({3, 1, 4, 2}, kYellow);
    AddPicture(mWhite, {10, 20, 40, 30}, 0xFFFF0000);
    // These are the last pixels of the 320 by 240 screen, where an offset would push part of the
    // picture out of sight.
    AddPicture(AddImage("marked", picture), {316, 238, 320, 240});

    Frame expected(320, 240);
    expected.Fill({10, 20, 40, 30}, kRed).Fill({316, 238, 320, 240}, kGreen);
    expected.Fill({316, 238, 317, 239}, kBlue).Fill({319, 239, 320, 240}, kYellow);
    EXPECT_EQ(Draw(), expected);

    ResetDevice();
    EXPECT_EQ(Draw(), expected);
}

TEST_F(DeviceDrawing, BatchesThatGrowAndShrinkInOneFrameEachDrawTheirOwnTriangles) {
    // Each batch refills the vertices that the one before it drew from: one picture, forty, then one again.
    const Image& blue = AddImage("blue", Frame(4, 4, kBlue));
    Frame expected(320, 240);
    AddPicture(mWhite, {0, 0, 10, 10}, 0xFFFF0000);
    expected.Fill({0, 0, 10, 10}, kRed);
    for (int i = 0; i < 40; ++i) {
        // Cells stand 16 pixels apart in rows of 20 and are 12 wide. For i = 25 the cell is {80,
        // 36, 92, 48}.
        const PixelBox cell{i % 20 * 16, 20 + i / 20 * 16, i % 20 * 16 + 12, 32 + i / 20 * 16};
        AddPicture(blue, {static_cast<float>(cell.left), static_cast<float>(cell.top), static_cast<float>(cell.right),
                          static_cast<float>(cell.bottom)});
        expected.Fill(cell, kBlue);
    }
    AddPicture(mWhite, {300, 200, 310, 230}, 0xFF00FF00);
    expected.Fill({300, 200, 310, 230}, kGreen);

    // The texture changes from white to blue and back, which makes three batches, with all forty
    // blue pictures in the second.
    EXPECT_EQ(CountDrawCalls(), 3);
    EXPECT_EQ(Draw(), expected);
    ResetDevice();
    EXPECT_EQ(Draw(), expected);
}

TEST_F(DeviceDrawing, AlphaOfPictureAndWindowEachCountOnce) {
    AddPicture(AddImage("half", Frame(2, 2, {255, 0, 0, 128})), {0, 0, 10, 10});
    AddPicture(mWhite, {10, 0, 20, 10}, 0xFFFF0000)->setAlpha(0.5f);
    Window* cached = AddPicture(mWhite, {20, 0, 30, 10}, 0x80FF0000);
    // This window is drawn into a texture first and then onto the screen, two steps that could
    // each apply the alpha.
    cached->allocateRenderingWindow();

    const Frame frame = Draw(kBlue);
    // Half red over blue gives about {128, 0, 127} in all three cases. Alpha applied twice would
    // leave only about 64 of red.
    for (const int x : {5, 15, 25}) EXPECT_TRUE(frame.At(x, 5).IsNear({128, 0, 127}, 2)) << x << ": " << frame.At(x, 5);
}

TEST_F(DeviceDrawing, BatchesEndOnlyWhereTheyMust) {
    std::vector<Window*> windows;
    for (int i = 0; i < 200; ++i) windows.push_back(AddPicture(mWhite, {0, 0, 8, 8}));
    EXPECT_EQ(CountDrawCalls(), 1);

    windows[50]->setRotation({0.3f, 0, 0});
    windows[50]->setScale({1, 1, 5});
    EXPECT_EQ(CountDrawCalls(), 1) << "too little to count as a transform";
    windows[50]->setRotation({0, 0, 45});
    // The turned window needs a draw of its own, and the windows before and after it form one
    // batch each: 1 + 1 + 1.
    EXPECT_EQ(CountDrawCalls(), 3);
    windows[100]->getGeometryBuffer().setUseHardwareClipping(true);
    // Clipping sets window 100 apart in the same way and splits the run from 51 to 199, which adds
    // two draws.
    EXPECT_EQ(CountDrawCalls(), 5);
    windows[150]->getGeometryBuffer().setFlushDraw(true);
    // A flush only cuts the run at one side of its window, so it adds one draw instead of two.
    EXPECT_EQ(CountDrawCalls(), 6);
    windows[199]->setMaterial("/shader/matl/2dcommon.xml");
    // The last window has nothing behind it, so its material splits off one draw only.
    EXPECT_EQ(CountDrawCalls(), 7);
    EXPECT_EQ(windows[199]->getMaterial(), "/shader/matl/2dcommon.xml");
    EXPECT_EQ(windows[0]->getMaterial(), "");
}

TEST_F(DeviceDrawing, ChildrenFollowTheirParentsTransformForDrawingAndTouching) {
    Window* parent = AddPanel("Parent", {100, 100, 140, 120});
    Window* child = AddPicture(mWhite, {0, 0, 10, 20}, 0xFFFF0000, parent);
    Draw();

    // The child misses the frame in which its parent changes.
    child->hide();
    parent->setScale({2, 2, 1});
    Draw();
    child->show();
    // The parent grows about its centre (120, 110). The child's left and right edges at 100 and
    // 110 move to 80 and 100, its top and bottom at 100 and 120 to 90 and 130.
    EXPECT_EQ(Draw().BoundsOf(kRed), (PixelBox{80, 90, 100, 130}));

    parent->setScale({1, 1, 1});
    parent->setRotation({0, 0, 90});
    // A quarter turn brings the child to {110, 90, 130, 100}. The second point lies where the
    // child would be without the turn, so a hit there would mean an outdated transform.
    EXPECT_TRUE(child->isHit({120, 95})) << "before the next frame";
    EXPECT_FALSE(child->isHit({105, 110}));
    EXPECT_EQ(Draw().BoundsOf(kRed), (PixelBox{110, 90, 130, 100}));
}

TEST_F(DeviceDrawing, ScissorIsInScreenPixelsAndEndsWithItsWindow) {
    mSystem.SetAdapter(&mAdapter);
    mSystem.notifyDisplaySizeChanged({160, 120});
    // The child would cover {20, 20, 100, 100} in logical units. Its parent cuts that to {20, 20,
    // 50, 40}, which is {40, 40, 100, 80} on the screen.
    Window* clipped = AddPicture(mWhite, {10, 10, 90, 90}, 0xFFFF0000, AddPanel("Frame", {10, 10, 50, 40}));
    clipped->getGeometryBuffer().setUseHardwareClipping(true);
    // Drawn after the clipped window and outside its area, so a scissor left switched on would
    // swallow it.
    AddPicture(mWhite, {100, 100, 110, 110}, 0xFF00FF00);

    const Frame frame = Draw();
    EXPECT_EQ(frame.BoundsOf(kRed), (PixelBox{40, 40, 100, 80}));
    EXPECT_EQ(frame.BoundsOf(kGreen), (PixelBox{200, 200, 220, 220}));
}

TEST_F(DeviceDrawing, NestedTextureTargetsGiveTheSamePictureAsDrawingDirectly) {
    mSystem.SetAdapter(&mAdapter);
    mSystem.notifyDisplaySizeChanged({160, 120});
    Window* outer = AddPicture(mWhite, {10, 10, 110, 50}, 0xFFFF0000);
    Window* inner = AddPicture(mWhite, {5, 5, 35, 25}, 0xFF00FF00, outer);
    AddPicture(mWhite, {0, 0, 10, 5}, 0xFF0000FF, inner);
    AddPicture(mWhite, {50, 20, 60, 30}, 0xFFFFFF00, outer);
    // Lies outside both nested windows and is drawn after them, so it shows that drawing returns
    // to the screen once the targets are done.
    AddPicture(mWhite, {120, 100, 130, 110});
    const Frame direct = Draw();

    outer->allocateRenderingWindow();
    // The inner window now draws into its own texture, which in turn is drawn into the outer
    // window's texture.
    inner->allocateRenderingWindow();
    EXPECT_EQ(Draw(), direct);
    ResetDevice();
    EXPECT_EQ(Draw(), direct);
}

TEST_F(DeviceDrawing, AWindowThatFailsToDrawSpoilsNeitherTheCleanUpNorTheNextFrame) {
    struct Failing : Window {
        using Window::Window;
        void populateGeometryBuffer() override { throw InvalidRequestException("no imagery"); }
    };
    AddPicture(mWhite, {0, 0, 20, 20});
    Window* cached = AddPanel("Cached", {50, 50, 90, 90});
    cached->allocateRenderingWindow();
    const Frame sound = Draw();

    Failing failing("Failing", "Failing");
    // The exception comes while the parent's texture target is being filled, so the renderer has
    // to leave that target on the way out.
    cached->addChildWindow(&failing);
    // A destroyed window waits in the dead pool, which has to be emptied even though the frame
    // ends in an exception.
    AddPanel("Gone", {})->destroy();
    EXPECT_THROW(mSystem.renderGUI(), InvalidRequestException);
    EXPECT_TRUE(mWindows.isDeadPoolEmpty());
    failing.hide();
    EXPECT_EQ(Draw(), sound);
}

TEST_F(DeviceDrawing, TextureTargetsAreSquarePowersOfTwo) {
    TextureTarget* target = mRenderer.createTextureTarget();
    // The longer side is rounded up to a power of two: 100 gives 128, 64 stays, 5 beside -3 gives
    // 8, and an empty size gives 2. The same target is used throughout, so its texture must shrink
    // as well as grow.
    const std::pair<Size, float> cases[] = {{{100, 40}, 128}, {{64, 5}, 64}, {{0, 0}, 2}, {{-3, 5}, 8}};
    for (const auto& [size, edge] : cases) {
        target->declareRenderSize(size);
        target->clear();
        EXPECT_EQ(target->getTexture().getSize(), Size(edge, edge));
    }
}

TEST_F(DeviceDrawing, RenderEffectRepeatsTheBatchesAndLearnsTheClip) {
    struct TwoPasses : RenderEffect {
        int getPassCount() const override { return 2; }
        void performPreRenderFunctions(int) override {}
        void performPostRenderFunctions(const GeometryBuffer&) override { ++finished; }
        bool realiseGeometry(RenderingWindow&, GeometryBuffer&) override { return true; }
        bool update(float, Window&) override { return true; }
        void setScissor(int left, int top, int right, int bottom) override { clip = {left, top, right, bottom}; }

        int finished = 0;
        PixelBox clip;
    };
    auto* effect = new TwoPasses;
    AddPicture(mWhite, {5, 5, 15, 15}, 0x80FFFFFF, AddPanel("Frame", {10, 20, 50, 60}))
        ->getGeometryBuffer()
        .setRenderEffect(effect);

    // White at half alpha over black gives 128 after one pass and 191 after two, so this pixel
    // proves that the batch was drawn twice.
    EXPECT_TRUE(Draw().At(20, 30).IsNear({191, 191, 191}, 2));
    // The closing function runs once after both passes, not once for each.
    EXPECT_EQ(effect->finished, 1);
    // The effect is told the parent's area, which is the clip, and not the picture's own {15, 25,
    // 25, 35}.
    EXPECT_EQ(effect->clip, (PixelBox{10, 20, 50, 60}));
}

TEST(EngineLogger, WritesMessagesAsTheyAreDownToItsLevel) {
    LogCapture logs;
    EngineLogger logger("Gui.log", Warnings);
    // Used as a format string, this text would have its %s and %n interpreted, so it must reach
    // the file unchanged.
    logMessage("100%s %n", Warnings);
    logMessage("chatter", Informative);
    // The pattern has to match the whole file, so the less important second message cannot be in
    // it.
    EXPECT_THAT(logs.ReadFile("Gui.log"), testing::MatchesRegex("\\[Warn\\].*\\]100%s %n\n"));
}

}  // namespace
}  // namespace Gui
