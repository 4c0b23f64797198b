/*
 * Checks when windows rebuild their geometry, what is updated and drawn, and in which order, from
 * the buffers the recording renderer has collected. Painted counts its rebuilds and has a texture
 * whose loading state a test can switch. Effect adds up the time it is given, which shows whether
 * an update reached its window. The later tests look at rendering windows, which draw a subtree
 * into a texture first, and at the queues of a surface.
 */
#include "gui/core/rendering/RenderingWindow.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

using WindowDrawingTest = GuiTest;

/// A window outside the WindowManager that draws one vertex with a texture.
class Painted : public Window {
public:
    explicit Painted(Window& parent) : Window("Painted", "Painted") { parent.addChildWindow(this); }

    RecordingTexture texture;
    int builds = 0;

protected:
    void populateGeometryBuffer() override {
        ++builds;
        d_geometry->setActiveTexture(&texture);
        d_geometry->appendVertex({});
    }
};

/// Builds no geometry, and counts the time.
class Effect : public RenderEffect {
public:
    int getPassCount() const override { return 1; }
    void performPreRenderFunctions(int) override {}
    void performPostRenderFunctions(const GeometryBuffer&) override {}
    // False keeps the rendering window from adding its own quad, which the test on replacing the
    // quad relies on.
    bool realiseGeometry(RenderingWindow&, GeometryBuffer&) override { return false; }
    bool update(float elapsed, Window&) override { return (seconds += elapsed) > 0; }
    void setScissor(int, int, int, int) override {}

    float seconds = 0;
};

TEST_F(WindowDrawingTest, GeometryIsRebuiltOncePerChange) {
    Painted window(*mSheet);
    const auto buildsOfAFrame = [&] {
        mSystem.injectTimePulse(0.1f);
        Render();
        // Reads the count and resets it, so each call reports its own frame alone.
        return std::exchange(window.builds, 0);
    };
    EXPECT_EQ(buildsOfAFrame(), 1);
    window.setText("");
    window.setAlpha(1);
    EXPECT_EQ(buildsOfAFrame(), 0);
    window.setText("new", 0, false);
    EXPECT_EQ(buildsOfAFrame(), 1);
    // Both changes fall into one frame and must share one rebuild. The window's alpha of 2 is held
    // at 1, so the effective alpha is 0.5 * 1.
    mSheet->setAlpha(0.5f);
    window.setAlpha(2);
    EXPECT_EQ(buildsOfAFrame(), 1);
    EXPECT_EQ(window.getEffectiveAlpha(), 0.5f);
}

TEST_F(WindowDrawingTest, ChildrenWaitForTheParentsImagesTheFirstTimeOnly) {
    Painted window(*mSheet);
    AddPanel("Child", {}, &window);
    window.texture.loading = true;
    EXPECT_EQ(Render(), (Names{"Sheet", "Painted"}));
    window.texture.loading = false;
    // In this frame the texture is ready and the child is drawn. From then on, loading again no
    // longer holds the child back.
    Render();
    window.texture.loading = true;
    EXPECT_EQ(Render(), (Names{"Sheet", "Painted", "Child"}));
}

TEST_F(WindowDrawingTest, FlagsDecideWhatIsUpdatedAndDrawn) {
    const struct {
        const char* what;
        // A plain function pointer, so these lambdas cannot capture anything and get the window as
        // argument.
        void (*change)(Window&);
        bool updated, drawn;
    } cases[] = {
        {"hidden", [](Window& w) { w.hide(); }, true, false},
        {"not to be rendered", [](Window& w) { w.setNeedRender(false); }, true, false},
        {"held", [](Window& w) { w.setHold(true); }, false, false},
        {"held on top", [](Window& w) { w.setHold(true), w.setAlwaysOnTop(true); }, false, true},
    };
    for (const auto& c : cases) {
        Window* window = AddPanel("W", {});
        auto* effect = new Effect;
        // The effect sits on the child, so the time it counts shows that the update passed through
        // the window above.
        AddPanel("Child", {}, window)->getGeometryBuffer().setRenderEffect(effect);
        c.change(*window);
        mSystem.injectTimePulse(0.5f);
        EXPECT_EQ(effect->seconds, c.updated ? 0.5f : 0) << c.what;
        // Three buffers are the sheet, the window and its child; one is the sheet alone.
        EXPECT_EQ(Render().size(), c.drawn ? 3u : 1u) << c.what;
        window->destroy();
    }
}

TEST_F(WindowDrawingTest, TextChangesFireAndColourNeedsItsProperty) {
    Window* window = AddPanel("W", {});
    Watch(window, {"TextChanged"});
    window->setText("ac");
    window->insertText("b", 1);
    // The text is "abc" by now, so 3 is the last valid place. The failed call must add no event.
    EXPECT_THROW(window->insertText("x", 4), std::out_of_range);
    window->SetTextColor(colour(0xFF102030));
    // The colour is written into the text as a tag in front, which is why it counts as the third
    // text change.
    EXPECT_EQ(window->getText(), "[colour='FF102030']abc");
    EXPECT_EQ(TakeEvents().size(), 3u);
    EXPECT_ANY_THROW(window->setText("red", 0xFFFF0000));
    EXPECT_TRUE(mLog.Contains("no Property named 'TextColours'"));
}

TEST_F(WindowDrawingTest, ARenderingWindowCarriesItsSubtreeAsOneQuad) {
    Window* outer = AddPanel("Outer", {100, 50, 300, 150});
    Window* inner = AddPanel("Inner", {20, 10, 60, 40}, outer);
    outer->setScale({2, 2, 1});
    inner->allocateRenderingWindow();
    outer->allocateRenderingWindow();
    EXPECT_EQ(GeometryOf(*outer).scale, Vector3(1, 1, 1));
    // The inner surface was made first, when the outer window had none, so it must be handed over
    // to the new one.
    EXPECT_EQ(&inner->getRenderingSurface()->asRenderingWindow()->getOwner(), outer->getRenderingSurface());

    Render();
    ASSERT_EQ(mRenderer.drawn.size(), 5u) << "three windows, then the inner quad and the outer one";
    // Placed relative to the outer window, into whose texture it is drawn.
    EXPECT_EQ(mRenderer.drawn[3]->Quads().at(0).area, Rect(20, 10, 60, 40));
    const RecordedQuad quad = mRenderer.drawn[4]->Quads().at(0);
    EXPECT_EQ(quad.area, Rect(100, 50, 300, 150));
    EXPECT_NEAR(quad.texels.top, 100, 0.01) << "the target's rows run bottom-up";
    // The outer window is scaled about its centre at 200, 100 and covers x 0 to 400 and y 0 to
    // 200, so hits still follow the scale although its geometry no longer carries it.
    EXPECT_EQ(mSystem.getTargetWindow({10, 10}, false), outer);

    outer->releaseRenderingWindow();
    // Without its own surface the window has to place and scale its geometry itself again.
    EXPECT_EQ(GeometryOf(*outer).translation, Vector3(100, 50, 0));
    EXPECT_EQ(GeometryOf(*outer).scale, Vector3(2, 2, 1));
    outer->destroy();
    EXPECT_EQ(mRenderer.TargetCount(), 0u);
}

TEST_F(WindowDrawingTest, AnEffectMayReplaceTheQuad) {
    mSheet->allocateRenderingWindow();
    mSheet->getRenderingSurface()->asRenderingWindow()->setRenderEffect(new Effect);
    Render();
    // Buffer 0 is the sheet's content and buffer 1 the quad, left empty by the effect.
    EXPECT_EQ(mRenderer.drawn.at(1)->getVertexCount(), 0u);
}

TEST_F(WindowDrawingTest, QueuesAreDrawnInIdOrderBetweenTheirEvents) {
    RecordingBuffer a(mRenderer), b(mRenderer);
    RecordingTarget target;
    RenderingSurface surface(target);
    surface.subscribeEvent(RenderingSurface::EventRenderQueueStarted, [&](const EventArgs& e) {
        mEvents.push_back(std::to_string(static_cast<const RenderQueueEventArgs&>(e).queueID));
        return target.active;
    });
    for (const RecordingBuffer* buffer : {&a, &b, &a}) surface.addGeometryBuffer(RQ_OVERLAY, *buffer);
    surface.addGeometryBuffer(RQ_UNDERLAY, b);
    // Only the first of the two entries for this buffer goes, so b and then a remain in the
    // overlay.
    surface.removeGeometryBuffer(RQ_OVERLAY, a);
    surface.draw();
    // The underlay was filled last but has the lower id, 1 against 9, so its b comes first.
    EXPECT_THAT(mRenderer.drawn, testing::ElementsAre(&b, &b, &a));
    EXPECT_EQ(TakeEvents(), (Names{"1", "9"}));
    EXPECT_FALSE(target.active);
}

}  // namespace
}  // namespace Gui
