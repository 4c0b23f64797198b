/*
 * Checks how windows keep their order, parents, input and lifetime while they are moved, touched
 * and destroyed. The fixed scenarios build a small tree under mSheet, act on it, and compare the
 * names drawn by Render, back to front, or the events gathered by Watch and TakeEvents. Several
 * rest on destruction having two stages: a destroyed window loses its registered name at once,
 * while its memory stays until a later Render. The random part feeds touches, time, frames and
 * tree changes into the GUI, also from inside handlers, and finally compares parent links, touch
 * counts and renderer resources.
 */
#include <random>

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/TooltipBase.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TextEntry.h"

namespace Gui {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class WindowTreeTest : public GuiTest {
protected:
    // Z-ordering is off by default, and without it a touch would not raise the window, so tests
    // about order use this instead of AddPanel.
    Window* Panel(const String& name, Window* parent = nullptr) {
        Window* panel = AddPanel(name, {0, 0, 100, 100}, parent);
        panel->setZOrderingEnabled(true);
        return panel;
    }
};

TEST_F(WindowTreeTest, WindowsKeepToTheirLayers) {
    Window* topMost = Panel("TopMost");
    Window* onTop = Panel("OnTop");
    Window* a = Panel("A");
    Window* b = Panel("B");
    Window* bottom = Panel("Bottom");
    Window* inner = Panel("Inner", topMost);
    Watch(inner, {"TopMostChanged"});
    // Set on the child, but it is the whole branch that rises: the parent reports itself top-most
    // as well, while the event comes once and from the child.
    inner->setTopMost(true);
    onTop->setAlwaysOnTop(true);
    bottom->setAlwaysOnBottom(true);
    EXPECT_TRUE(topMost->isTopMost());
    EXPECT_EQ(TakeEvents(), Names{"Inner:TopMostChanged"});
    EXPECT_EQ(Render(), (Names{"Sheet", "Bottom", "A", "B", "OnTop", "TopMost", "Inner"}));

    // Only A has a neighbour in its layer, so only A changes place, going past B. Bottom and OnTop
    // are alone in theirs and must not leave them.
    for (Window* window : {a, bottom, onTop}) window->moveToFront();
    EXPECT_EQ(Render(), (Names{"Sheet", "Bottom", "B", "A", "OnTop", "TopMost", "Inner"}));
    for (Window* window : {a, topMost, onTop}) window->moveToBack();
    EXPECT_EQ(Render(), (Names{"Sheet", "Bottom", "A", "B", "OnTop", "TopMost", "Inner"}));
    // The top is reckoned within the window's own layer: OnTop and TopMost are both drawn after B.
    EXPECT_TRUE(b->isTopOfZOrder());
}

TEST_F(WindowTreeTest, MessageTipsStayInFrontOfTopMostWindows) {
    Window tip("DefaultLook/MessageTip", "Tip");
    // The tip is merely always on top, a layer below Dialog's, so by the layers alone it would be
    // drawn first. Its type is what puts it in front.
    tip.setAlwaysOnTop(true);
    mSheet->addChildWindow(&tip);
    Panel("Dialog")->setTopMost(true);
    EXPECT_EQ(Render(), (Names{"Sheet", "Dialog", "Tip"}));
}

TEST_F(WindowTreeTest, ATouchActivatesAndRaisesWhatMayRise) {
    Window* left = AddPanel("Left", {0, 0, 100, 100});
    Window* right = AddPanel("Right", {100, 0, 200, 100});
    Window* child = Panel("Child", right);
    Tap(*child);
    // The sheet answers with the innermost active window, not with Right, its direct child.
    EXPECT_EQ(mSheet->getActiveChild(), child);

    for (Window* window : {left, right, child}) Watch(window, {"Activated", "Deactivated"});
    Tap(*left);
    // The new window is activated before the old branch is deactivated, and that branch goes from
    // the inside out, the child before its parent.
    EXPECT_EQ(TakeEvents(), (Names{"Left:Activated", "Child:Deactivated", "Right:Deactivated"}));
    EXPECT_FALSE(left->isTopOfZOrder()) << "z-ordering is off by default";
    left->setZOrderingEnabled(true);
    Tap(*left);
    EXPECT_TRUE(left->isTopOfZOrder());
}

TEST_F(WindowTreeTest, ChildrenAreFoundDepthFirstAndAbsenceIsNamed) {
    Window* deep = Panel("Deep", Panel("First"));
    deep->setID(7);
    Panel("Second")->setID(7);
    // Both windows have the ID 7. The search goes down into First before it looks at Second, so it
    // meets Deep, whereas getChild below sees direct children only and finds Second.
    EXPECT_EQ(mSheet->getChildRecursive(7), deep);
    EXPECT_EQ(mSheet->getChild(7)->getName(), "Second");
    EXPECT_TRUE(deep->isAncestor("Sheet"));
    // The message gives the ID in hexadecimal, so 255 appears as FF.
    EXPECT_THAT([&] { mSheet->getChild(255); }, ThrowsMessage<UnknownObjectException>(HasSubstr("ID: 'FF'")));
    EXPECT_THROW(mSheet->getChild("Deep"), UnknownObjectException);
}

TEST_F(WindowTreeTest, CirclesAndDestroyedWindowsAreNotAttached) {
    Window* outer = Panel("Outer");
    Window* inner = Panel("Inner", outer);
    Window* dead = Panel("Dead");
    mWindows.destroyWindow(dead);
    // Each of these three calls has to be ignored without an exception: the first would close a
    // circle, the others would tie a living window to one that the next frame frees. Dead can
    // still be used here because no frame has been drawn since its destruction.
    inner->addChildWindow(outer);
    inner->addChildWindow(dead);
    dead->addChildWindow(inner);
    EXPECT_EQ(Render(), (Names{"Sheet", "Outer", "Inner"}));
}

TEST_F(WindowTreeTest, DestroyingSparesChildrenThatAreNotTheParentsAndFreesAfterTheFrame) {
    const size_t buffers = mRenderer.BufferCount();
    Window* parent = Panel("Parent");
    Panel("Owned", parent);
    Window* kept = Panel("Kept", parent);
    // Without this Kept would go down with its parent, as Owned does.
    kept->setDestroyedByParent(false);
    parent->destroy();

    EXPECT_FALSE(mWindows.isWindowPresent("Owned"));
    EXPECT_EQ(parent->getName(), "Parent") << "still allocated";
    Window* successor = Panel("Parent");
    // The dead window and its successor share a name, so a second destruction must go by the
    // window itself and not look the name up.
    mWindows.destroyWindow(parent);
    EXPECT_TRUE(mWindows.isRegistered(*successor)) << "a dead window does not take its namesake along";
    Render();
    // Four windows were made after the count was taken. Parent and Owned are freed by this frame,
    // Kept and the successor remain, which leaves two buffers more.
    EXPECT_EQ(mRenderer.BufferCount(), buffers + 2);
    EXPECT_EQ(kept->getParent(), nullptr);
    // The geometry has a parent link of its own, which must be cleared too, or it would point into
    // the freed parent.
    EXPECT_EQ(GeometryOf(*kept).parent, nullptr);
}

TEST_F(WindowTreeTest, AFrameDrawnFromAHandlerFreesNoWindowUnderItsCallers) {
    // Tap sets off the first event and Advance the second, so the handler runs once beneath input
    // handling and once beneath the update.
    for (const String& event : {Window::EventMouseButtonDown, Window::EventWindowUpdated}) {
        Window* window = AddPanel("Loader", {0, 0, 50, 50});
        window->subscribeEvent(event, [&](const EventArgs&) {
            window->destroy();
            // This frame is nested in the code that raised the event, which still uses the window
            // on its way out. The window must vanish from the picture but stay allocated.
            EXPECT_EQ(Render(), Names{"Sheet"});
            return false;
        });
        Tap({10, 10});
        Advance(kFrameSeconds);
        // The dead pool must still hold the window now; only the next Render, called from outside
        // any handler, may empty it.
        EXPECT_FALSE(mWindows.isDeadPoolEmpty());
        Render();
        EXPECT_TRUE(mWindows.isDeadPoolEmpty());
    }
}

TEST_F(WindowTreeTest, AThrowingDestructionHandlerLeavesNothingDangling) {
    Window* doomed = Panel("Doomed");
    Window* child = Panel("Child", doomed);
    // The exception leaves destroy() halfway, before the child has been dealt with in the normal
    // way.
    doomed->subscribeEvent("DestructStart", [](const EventArgs&) -> bool { throw ScriptException("broken"); });
    EXPECT_THROW(doomed->destroy(), ScriptException);
    Render();
    EXPECT_EQ(Render(), Names{"Sheet"});
    // Two frames have passed, so the parent may be gone. The child is still there to be asked and
    // must no longer point at it.
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(WindowTreeTest, CleaningUpNonAutoChildrenKeepsComponents) {
    // Both panels are children of the sheet and differ only in their names, so it is the name that
    // marks a component.
    Panel("Sheet__auto_bar__");
    Panel("Item");
    mSheet->cleanupNonAutoChildren();
    EXPECT_EQ(Render(), (Names{"Sheet", "Sheet__auto_bar__"}));
}

TEST_F(WindowTreeTest, RenamingTakesComponentsAlongOrChangesNothing) {
    Window* frame = Panel("Frame");
    Window* bar = Panel("Frame__auto_bar__", frame);
    // Begins with the frame's name too but lacks the component marker, so renaming must leave it
    // alone. A plain prefix match would turn it into BoxItem.
    Window* item = Panel("FrameItem", frame);
    EXPECT_THROW(frame->rename("Sheet"), AlreadyExistsException);
    EXPECT_EQ(mWindows.getWindow("Frame"), frame);

    frame->rename("Box");
    EXPECT_EQ(mWindows.getWindow("Box__auto_bar__"), bar);
    EXPECT_EQ(mWindows.getWindow("FrameItem"), item);
    EXPECT_FALSE(mWindows.isWindowPresent("Frame"));
}

TEST_F(WindowTreeTest, CaptureGoesBackOnlyToALivingHolderThatWasToBeRestored) {
    Window* a = Panel("A");
    Window* b = Panel("B", a);
    EXPECT_FALSE(a->captureInput()) << "not active";
    b->activate();
    Watch(a, {"CaptureLost"});

    // Without the restore flag B takes the capture for good: A is told that it lost it, and after
    // B's release nobody holds it.
    a->captureInput();
    b->captureInput();
    b->releaseInput();
    EXPECT_EQ(TakeEvents(), Names{"A:CaptureLost"});
    EXPECT_EQ(Window::getCaptureWindow(), nullptr);

    // With the flag A is only set aside: it gets no CaptureLost and holds the capture again once B
    // lets go.
    b->setRestoreCapture(true);
    a->captureInput();
    b->captureInput();
    b->releaseInput();
    EXPECT_EQ(TakeEvents(), Names{});
    EXPECT_EQ(Window::getCaptureWindow(), a);

    b->captureInput();
    // B has to leave A first, or it would be destroyed along with it. A is then freed while B
    // still remembers it as the earlier holder, and the release must not hand the capture to it.
    mSheet->addChildWindow(b);
    mWindows.destroyWindow(a);
    Render();
    b->releaseInput();
    EXPECT_EQ(Window::getCaptureWindow(), nullptr);
}

// The least a tooltip needs to be created by name: it records its target and does nothing else, so
// the tests can see which window it was pointed at. It does not own the target.
class Tip : public TooltipBase {
public:
    static constexpr const char* WidgetTypeName = "Test/Tip";
    using TooltipBase::TooltipBase;

    void setTargetWindow(Window* window) override { mTarget = window; }
    const Window* getTargetWindow() const override { return mTarget; }
    void resetTimer() override {}

private:
    const Window* mTarget = nullptr;
};

TEST_F(WindowTreeTest, TipsAreOwnedFollowThePointerAndAreForgottenWhenDestroyed) {
    WindowFactoryManager::addFactory<Tip>();
    // One type does not exist and the other is no tooltip; both must leave the default unset.
    for (const char* noTooltip : {"Unknown", "DefaultWindow"}) {
        mSystem.setDefaultTooltip(noTooltip);
        EXPECT_EQ(mSystem.getDefaultTooltip(), nullptr) << noTooltip;
    }
    mSystem.setDefaultTooltip("Test/Tip");
    mSystem.setDefaultCompnenttip("Test/Tip");
    TooltipBase* shared = mSystem.getDefaultTooltip();

    Window* plain = Panel("Plain");
    MouseEventArgs entering(plain);
    plain->onMouseEnters(entering);
    // Plain has no tooltip of its own, so the shared default is aimed at it. Destroying Plain must
    // clear that target again.
    EXPECT_EQ(shared->getTargetWindow(), plain);
    plain->destroy();
    EXPECT_EQ(shared->getTargetWindow(), nullptr);

    Window* owner = Panel("Owner");
    // Setting a type makes the window create and own a tip, registered under the owner's name with
    // a suffix. Borrower below only refers to it, so the tip goes with the owner.
    owner->setTooltipType("Test/Tip");
    Window* borrower = Panel("Borrower");
    borrower->setTooltip(owner->getTooltip());
    owner->destroy();
    EXPECT_FALSE(mWindows.isWindowPresent("Owner__auto_tooltip__"));
    shared->destroy();
    mSystem.getDefaultCompnenttip()->destroy();
    Render();
    EXPECT_EQ(borrower->getTooltip(), nullptr);
    EXPECT_EQ(mSystem.getDefaultCompnenttip(), nullptr);
    // No expectation follows: the touch just has to get through with every tip gone.
    Tap(*borrower);
}

TEST_F(WindowTreeTest, SiblingsAreUpdatedOnceWhateverTheirHandlersDo) {
    Window* first = Panel("First");
    Window* second = Panel("Second");
    Window* third = Panel("Third");
    Window* fourth = Panel("Fourth");
    for (Window* window : {first, second, third, fourth}) Watch(window, {"WindowUpdate"});
    second->subscribeEvent("WindowUpdate", [&](const EventArgs&) {
        // The three changes hit the list of siblings in the middle of the walk: one already
        // updated goes, one still waiting goes, and the current one moves to a later place. Third
        // must then get no update, Second no further one, and Fourth must not be skipped.
        first->destroy();
        third->destroy();
        second->setAlwaysOnTop(true);
        return true;
    });
    mSystem.injectTimePulse(0.1f);
    EXPECT_EQ(TakeEvents(), (Names{"First:WindowUpdate", "Second:WindowUpdate", "Fourth:WindowUpdate"}));
}

/// Does random things to the GUI, and more of them from within the handlers that those set off.
class Storm : public GuiTest, public testing::WithParamInterface<unsigned> {
protected:
    // Makes one of nine equally likely moves; 7 and 8 both fall to the default, so meddling has
    // two chances in nine. The three fingers match the three touches that each window accepts.
    void Step() {
        const long finger = Pick(3);
        switch (Pick(9)) {
            case 0: return TouchDown(Point(), finger, static_cast<float>(Pick(10)) / 10);
            case 1: return TouchMove(Point(), finger);
            case 2: return TouchUp(Point(), finger);
            case 3: return void(mSystem.injectTimePulse(0.4f));
            case 4: return mSystem.renderGUI();
            case 5: return Type("a");
            case 6: return Create();
            default: return Meddle();
        }
    }

    /// Checks the touch counts and parent links below the window.
    static void Verify(const Window& window) {
        // Holds only once all fingers are lifted, since a window under a finger still counts its
        // touch.
        for (size_t i = 0; i < window.getChildCount(); ++i) {
            EXPECT_EQ(window.getChildAtIdx(i)->getParent(), &window);
            Verify(*window.getChildAtIdx(i));
        }
        EXPECT_EQ(window.getTouchesCount(), 0);
    }

    // References turn null when their window is destroyed, however that came about, so the list
    // may contain nulls until Any drops them.
    std::vector<WindowRef> mMade;
    // Counts the handler calls that went on to meddle, not those that returned early.
    int mHandlerCalls = 0;

private:
    // Gives 0 to count - 1; count must not be zero. Every choice comes from this one generator, so
    // a run is governed by its seed.
    unsigned Pick(size_t count) { return static_cast<unsigned>(mRandom() % count); }
    Vector2 Point() { return {static_cast<float>(Pick(200)), static_cast<float>(Pick(200))}; }

    /// A living window or the sheet.
    Window* Any() {
        std::erase(mMade, nullptr);
        // One more than the list holds, the extra number standing for the sheet: with four living
        // windows it comes up once in five, with none every time. This also keeps the count above
        // zero.
        const unsigned index = Pick(mMade.size() + 1);
        return index < mMade.size() ? mMade[index].get() : mSheet;
    }

    void Create() {
        // The corner lies between 0 and 40 on both axes and the size is 150, so the windows on the
        // sheet overlap heavily and most touches, spread over 200 by 200, land on several.
        Window* window = AddTextEntry(*this, "", Rect(Point() * 0.2f, Size(150, 150)), Pick(2) ? mSheet : Any());
        mMade.emplace_back(window);
        window->setMaxTouches(3);
        window->setZOrderingEnabled(true);
        window->setRestoreCapture(Pick(2));
        window->setDestroyedByParent(Pick(4));
        for (const char* event : {"MouseButtonDown", "MouseButtonUp", "MouseClick", "Drag", "Zoom", "LongPress",
                                  "3DTouch", "CharacterKey", "WindowUpdate", "DestructStart", "RemovedChild",
                                  "ZChanged", "Activated", "Deactivated", "CaptureLost", "Moved", "ScreenAreaChange"}) {
            if (Pick(3) == 0) window->subscribeEvent(event, [this](const EventArgs&) { return MeddleFromHandler(); });
        }
    }

    bool MeddleFromHandler() {
        // Allows at most three meddlings inside each other. Meddling raises events whose handlers
        // come back here, so without a limit the nesting could go on.
        if (mDepth > 2 || Pick(8) != 0) return false;
        ++mHandlerCalls;
        ++mDepth;
        Meddle();
        --mDepth;
        return Pick(2);
    }

    void Meddle() {
        Window* window = Any();
        // The sheet itself must never be destroyed or moved, as everything else hangs from it.
        if (window == mSheet) return;
        switch (Pick(11)) {
            case 0: return window->destroy();
            // The new parent is picked freely and may be the window itself or one of its
            // descendants, so attempts to close a circle are part of the mix.
            case 1: return Any()->addChildWindow(window);
            case 2: return mSheet->addChildWindow(window);
            case 3: return Any()->removeChildWindow(window);
            case 4: return window->setAlwaysOnTop(Pick(2));
            case 5: return window->setTopMost(Pick(2));
            case 6: return window->setVisible(Pick(4));
            case 7: return Pick(2) ? window->activate() : window->moveToBack();
            case 8: return window->offsetPixelPosition(Point() * 0.1f - Vector2(10, 10));
            // When reached through a handler this is a frame within an event, which must not free
            // windows that the callers still use.
            case 9: return mSystem.renderGUI();
            default: return Pick(2) ? window->allocateRenderingWindow() : window->releaseRenderingWindow();
        }
    }

    std::mt19937 mRandom{GetParam()};
    int mDepth = 0;
};

TEST_P(Storm, OfCreatingMovingTouchingAndDestroyingLeavesTheTreeSound) {
    const size_t buffers = mRenderer.BufferCount();
    mSheet->setMaxTouches(3);
    // Keeps whatever the 1500 steps print out of the test's output.
    testing::internal::CaptureStdout();
    for (int step = 0; step < 1500; ++step) Step();
    LiftAllFingers();
    testing::internal::GetCapturedStdout();

    // Guards against a run that passes because hardly any handler interfered.
    EXPECT_GT(mHandlerCalls, 100);
    Verify(*mSheet);
    // Walks a copy, since destroying raises events whose handlers may call Any or Create and so
    // change mMade. Entries of the copy may have turned null by their turn.
    for (const WindowRef& window : std::vector(mMade)) mWindows.destroyWindow(window);
    // This frame also frees the destroyed windows, so it has to come before the resource counts.
    EXPECT_EQ(Render(), Names{"Sheet"});
    EXPECT_EQ(mRenderer.BufferCount(), buffers);
    EXPECT_EQ(mRenderer.TargetCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace Gui
