/*
 * Drives a control with three pages by taps, the wheel and a middle-button drag, and checks which
 * page shows, where the buttons lie and what remains when a page goes. The fixture adds its pages
 * before it watches the selection event, so set-up leaves nothing in the recorded events. The
 * tests then act through the control or its buttons and read the result back with Shown, which
 * lists the texts of the visible pages.
 */
#include "gui/widgets/tabs/TabControl.h"

#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "gui/widgets/tabs/TabButton.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

class Tabs : public DefaultLookTest {
protected:
    Tabs() {
        mControl->setFont(&AddBlockFont());
        for (const char* text : {"One", "Eighteen", "Two"}) AddTab(text);
        Watch(mControl, {TabControl::EventSelectionChanged});
    }

    void AddTab(const String& text) {
        Window* tab = mWindows.createWindow("DefaultWindow", "Pages/" + text);
        tab->setText(text);
        mControl->addChildWindow(tab);
    }
    TabButton& Button(unsigned index) { return *mControl->getTabButtonAtIndex(index); }
    Names Shown() {
        Names shown;
        // The walk ends at the null given past the last index, so a hidden page is skipped without
        // ending it.
        for (unsigned i = 0; const Window* tab = mControl->getTabContents(i); ++i) {
            if (tab->isVisible()) shown.push_back(tab->getText().toUtf8());
        }
        return shown;
    }

    TabControl* mControl = Add<TabControl>("DefaultLook/TabControl", "T", {0, 0, 300, 200});
};

TEST_F(Tabs, ATapOnAButtonShowsItsTabAlone) {
    EXPECT_EQ(Shown(), Names{"One"});
    Tap(Button(1));
    // A second tap on the selected button must fire nothing, which is why one event is expected
    // below.
    Tap(Button(1));
    EXPECT_EQ(Shown(), Names{"Eighteen"});
    EXPECT_EQ(TakeEvents(), Names{"T:TabSelectionChanged"});
    EXPECT_EQ(PicturesOf(Button(0)), Names{"TabNormal"});
    EXPECT_EQ(PicturesOf(Button(1)), Names{"TabSelected"});
}

TEST_F(Tabs, ButtonsFitTheirTabsTextsOnEachSide) {
    EXPECT_EQ(Button(0).getName(), "T__auto_TabPane__Buttons__auto_btnOne");
    // Each case gives screen rectangles in a control of 300 by 200. A row of buttons takes 48
    // pixels, so at the bottom the pane ends at 200 - 48 = 152.
    const struct {
        const char* position;
        Rect second, pane;
    } cases[] = {
        {"top", {81, 0, 181, 48}, {0, 48, 300, 200}},
        {"Bottom", {81, 152, 181, 200}, {0, 0, 300, 152}},
        {"left", {0, 55, 32, 99}, {32, 0, 300, 200}},
        {"Right", {0, 55, 32, 99}, {32, 0, 300, 200}},
    };
    for (const auto& c : cases) {
        mControl->setProperty("TabPanePosition", c.position);
        EXPECT_EQ(Button(1).getUnclippedOuterRect(), c.second) << c.position;
        EXPECT_EQ(mControl->getTabContents(0u)->getUnclippedOuterRect(), c.pane) << c.position;
    }
    mControl->setTabPanePosition(TabControl::Top);
    mControl->getTabContents("Pages/One")->setText("Renamed");
    // Seven letters give 90 pixels where the eight of "Eighteen" gave 181 - 81 = 100, so a letter
    // counts for 10.
    EXPECT_EQ(Button(0).getPixelSize().width, 90);
}

TEST_F(Tabs, ALongRowScrollsToTheSelectedButtonAndNoFurtherThanItsEnds) {
    AddTab("Three");
    AddTab("Four");
    EXPECT_FALSE(Button(4).isVisible());
    // Selecting scrolls just far enough for the last button to end at the control's right edge,
    // 300.
    mControl->setSelectedTabAtIndex(4);
    EXPECT_EQ(Button(4).getUnclippedOuterRect().right, 300);

    Tap({280, 20});  // Only an active button can hold on to the mouse.
    mSystem.injectMouseWheelChange(5);
    EXPECT_EQ(Button(4).getUnclippedOuterRect().right, 300);
    mSystem.injectMouseButtonDown(MiddleButton);
    mSystem.injectMouseMove(15, 0);
    mSystem.injectMouseButtonUp(MiddleButton);
    // The button is up again, so this move must not count: only the 15 pixels dragged are added to
    // 300.
    mSystem.injectMouseMove(-40, 0);
    EXPECT_EQ(Button(4).getUnclippedOuterRect().right, 315);
}

TEST_F(Tabs, ATabThatIsRemovedOrDestroyedTakesItsButtonAlong) {
    mControl->setSelectedTab("Pages/Two");
    mControl->removeTab("Pages/Two");
    EXPECT_EQ(Shown(), Names{"One"});
    // Removing a tab leaves its window alive, but the control must no longer react to it, as the
    // button is gone.
    mWindows.getWindow("Pages/Two")->setText("Not heard");

    mWindows.destroyWindow("Pages/One");
    Render();
    EXPECT_EQ(Shown(), Names{"Eighteen"});
    EXPECT_EQ(mControl->getTabButtonPane()->getChildCount(), 1u);

    mControl->removeTab(0u);
    EXPECT_THROW(mControl->getSelectedTabIndex(), UnknownObjectException);
    mControl->setProperty("TabButtonType", "");
    // The refused page must not be counted, so the control stays empty after the throw.
    EXPECT_THROW(AddTab("Refused"), InvalidRequestException);
    EXPECT_EQ(mControl->getTabCount(), 0u);
}

TEST_F(Tabs, AWrittenLayoutLoadsWithEachTabOnce) {
    std::ostringstream layout;
    mWindows.writeWindowLayoutToStream(*mControl, layout);
    mRoot.Write("/tabs.layout", layout.str());
    // The loaded windows bear the same names, so the first control has to go before they are made.
    mControl->destroy();
    mControl = dynamic_cast<TabControl*>(mWindows.loadWindowLayout("/tabs.layout"));
    ASSERT_EQ(mControl->getTabCount(), 3u);
    EXPECT_EQ(Button(2).getText(), "Two");
    EXPECT_EQ(Shown(), Names{"One"});
}

TEST_F(Tabs, AButtonDestroyedUnheardIsForgotten) {
    // A muted pane fires no events, so the control cannot learn from it that the button went.
    // Index 1 must still come to mean "Two".
    mControl->getTabButtonPane()->setMutedState(true);
    Button(1).destroy();
    Render();
    mControl->setSelectedTabAtIndex(1);
    EXPECT_EQ(Shown(), Names{"Two"});
}

}  // namespace
}  // namespace Gui
