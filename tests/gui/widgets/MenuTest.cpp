// Menu bars, popup menus and menu items, worked by touch.

#include "gui/core/support/Exceptions.h"
#include "gui/widgets/menus/ItemListbox.h"
#include "gui/widgets/menus/Menus.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

class MenuTest : public DefaultLookTest {
protected:
    // The order matters: Save joins its menu before it gets a popup, and the layout test relies on
    // its width measured without one. Of the menus only the bar is watched, so opening or closing
    // the popup of Save records nothing.
    MenuTest() {
        mFile = AddItem("File", mBar);
        mEdit = AddItem("Edit", mBar);
        mFilePopup = AddPopup("FilePopup", mFile);
        mOpen = AddItem("Open", mFilePopup);
        mSave = AddItem("Save", mFilePopup);
        mSavePopup = AddPopup("SavePopup", mSave);
        mSaveAs = AddItem("SaveAs", mSavePopup);
        mEditPopup = AddPopup("EditPopup", mEdit);
        mCut = AddItem("Cut", mEditPopup);
        Watch(mBar, {MenuBase::EventPopupOpened, MenuBase::EventPopupClosed});
        for (MenuItem* item : {mFile, mEdit, mOpen, mSave, mSaveAs, mCut}) Watch(item, {MenuItem::EventClicked});
        Render();
    }

    // Menu bars and popup menus both take items through ItemListBase. The cast is unchecked, so
    // menu must be one of the two.
    MenuItem* AddItem(const char* name, Window* menu) {
        auto* item = static_cast<MenuItem*>(mWindows.createWindow("DefaultLook/MenuItem", name));
        item->setText(name);
        static_cast<ItemListBase*>(menu)->addItem(item);
        return item;
    }
    // The popup is created without a parent and gets its place through the item it is set on.
    PopupMenu* AddPopup(const char* name, MenuItem* item) {
        auto* popup = static_cast<PopupMenu*>(mWindows.createWindow("DefaultLook/PopupMenu", name));
        item->setPopupMenu(popup);
        return popup;
    }

    Menubar* mBar = Add<Menubar>("DefaultLook/Menubar", "Bar", {0, 0, 600, 60});
    MenuItem *mFile, *mEdit, *mOpen, *mSave, *mSaveAs, *mCut;
    PopupMenu *mFilePopup, *mSavePopup, *mEditPopup;
};

TEST_F(MenuTest, BarItemsLieInARowAndPopupsInAColumnBelowOrBeside) {
    // Each item is 140 pixels wide, and the 10 between 148 and 158 is the bar's item spacing.
    EXPECT_EQ(mFile->getUnclippedOuterRect(), Rect(8, 6, 148, 54));
    EXPECT_EQ(mEdit->getUnclippedOuterRect(), Rect(158, 6, 298, 54));
    Tap(*mFile);
    // Save had no popup yet when it joined, so it was measured without one.
    EXPECT_EQ(mFilePopup->getUnclippedOuterRect(), Rect(8, 54, 8 + 6 + 140 + 6, 54 + 6 + 48 + 2 + 48 + 6));
    // Open starts 6 pixels inside the popup, at 8 + 6 and 54 + 6. Save follows after 48 pixels of
    // height and 2 of spacing, at 110, which is where its own popup opens, level with it and at
    // its right edge, 154.
    EXPECT_EQ(mOpen->getUnclippedOuterRect(), Rect(14, 60, 154, 108));
    Tap(*mSave);
    EXPECT_EQ(mSavePopup->getUnclippedOuterRect().getPosition(), Vector2(154, 110));
    mSave->setText("Save all");
    EXPECT_EQ(mFilePopup->getUnclippedOuterRect().getWidth(), 6 + 170 + 6) << "a new text measures again";
    EXPECT_EQ(mBar->getProperty("ItemSpacing"), String("10"));
    EXPECT_EQ(mFilePopup->getProperty("ItemSpacing"), String("2"));
    // The popup's look sets the spacing to 2, but the default it reports is still the one built
    // into the class.
    EXPECT_EQ(mFilePopup->getPropertyDefault("ItemSpacing"), String("10.000000"));
}

TEST_F(MenuTest, ASecondPressClosesThePopupWithoutAClick) {
    Tap(*mFile);
    EXPECT_TRUE(mFilePopup->isVisible());
    EXPECT_TRUE(mFile->isOpened());
    // The press closes the popup, so the release no longer counts as a click and File:Clicked
    // appears once only.
    Tap(*mFile);
    EXPECT_FALSE(mFilePopup->isVisible());
    EXPECT_EQ(TakeEvents(), (Names{"Bar:PopupOpened", "File:Clicked", "Bar:PopupClosed"}));
}

TEST_F(MenuTest, AnOpenedPopupComesInFrontOfWhatFollowsWhereItsMenuMayChangeItsPlace) {
    // Overlaps the open popup and is added after the bar, so it is drawn over it as long as the
    // order stays the same.
    Add<Window>("DefaultLook/Listbox", "Later", {0, 40, 400, 400});
    Tap(*mFile);
    EXPECT_EQ(Render(), (Names{"Sheet", "Bar", "File", "FilePopup", "Open", "Save", "Edit", "Later"}))
        << "windows keep their place unless z-ordering is on for them";
    // Closes the popup first, since z-ordering takes effect on the next opening. Then the whole
    // bar moves behind nothing but its own children: Later is drawn before it.
    Tap(*mFile);
    mBar->setZOrderingEnabled(true);
    Tap(*mFile);
    EXPECT_EQ(Render(), (Names{"Sheet", "Later", "Bar", "File", "FilePopup", "Open", "Save", "Edit"}));
}

TEST_F(MenuTest, APickClosesEveryPopupThatLedToIt) {
    Tap(*mFile);
    Tap(*mSave);
    TakeEvents();
    Tap(*mSaveAs);
    // One PopupClosed is recorded although two popups close, because the popup of Save belongs to
    // a menu that is not watched. The menus are closed before the click is announced.
    EXPECT_EQ(TakeEvents(), (Names{"Bar:PopupClosed", "SaveAs:Clicked"}));
    EXPECT_FALSE(mSavePopup->isVisible());
    EXPECT_FALSE(mFilePopup->isVisible());
}

TEST_F(MenuTest, OpeningAnotherItemsPopupClosesTheFirst) {
    Tap(*mFile);
    // As when a pointer slides along an open bar; fingers hover over nothing.
    mEdit->openPopupMenu();
    EXPECT_FALSE(mFilePopup->isVisible());
    EXPECT_TRUE(mEditPopup->isVisible());
    EXPECT_EQ(mBar->getPopupMenuItem(), mEdit);
    // Edit was opened by the call and not by a press, yet the tap still finds it open and closes
    // it, again without a click.
    Tap(*mEdit);
    EXPECT_FALSE(mEditPopup->isVisible());
    EXPECT_EQ(TakeEvents(),
              (Names{"Bar:PopupOpened", "File:Clicked", "Bar:PopupClosed", "Bar:PopupOpened", "Bar:PopupClosed"}));

    mBar->setProperty("AllowMultiplePopups", "True");
    Tap(*mFile);
    Tap(*mEdit);
    EXPECT_TRUE(mFilePopup->isVisible());
    EXPECT_TRUE(mEditPopup->isVisible());
}

TEST_F(MenuTest, APopupFadesAndAReversedFadeGoesOnFromItsAlpha) {
    mFilePopup->setProperty("FadeInTime", "0.5");
    mFilePopup->setProperty("FadeOutTime", "1");
    mFilePopup->openPopupMenu(false);
    // Half of the 0.5 second fade gives alpha 0.5. The way back starts there and not at 1, so 0.25
    // of the 1 second fade-out leads to 0.25. The last 0.25 seconds are covered by the 0.3 below,
    // after which the popup hides and its alpha returns to 1 for the next opening.
    mFilePopup->update(0.25f);
    EXPECT_FLOAT_EQ(mFilePopup->getAlpha(), 0.5f);
    mFilePopup->closePopupMenu(false);
    mFilePopup->update(0.25f);
    EXPECT_FLOAT_EQ(mFilePopup->getAlpha(), 0.25f);
    mFilePopup->update(0.3f);
    EXPECT_FALSE(mFilePopup->isVisible());
    EXPECT_EQ(mFilePopup->getAlpha(), 1);

    mEditPopup->openPopupMenu(false);
    EXPECT_TRUE(mEditPopup->isVisible()) << "without fade times at once";
    mEditPopup->closePopupMenu(false);
    EXPECT_FALSE(mEditPopup->isVisible());
}

TEST_F(MenuTest, ItemsShowTheirStateAndOffTheBarAnArrowForAPopup) {
    Tap(*mFile);
    Render();
    EXPECT_EQ(PicturesOf(*mFile), Names{"ButtonPushed"}) << "open, and no arrow on the bar";
    EXPECT_EQ(PicturesOf(*mSave), Names{"ArrowRight"});
    EXPECT_EQ(PicturesOf(*mOpen), Names{});
    // Holds the item and moves the finger 200 pixels away without lifting it, so the item is
    // pushed but not under the finger.
    TouchDown(CentreOf(*mOpen));
    TouchMove(CentreOf(*mOpen) + Vector2(0, 200));
    Render();
    EXPECT_EQ(PicturesOf(*mOpen), Names{"ButtonNormal"}) << "pushed, with the finger off it";
    LiftAllFingers();
    mOpen->disable();
    Render();
    EXPECT_EQ(PicturesOf(*mOpen), Names{});
}

TEST_F(MenuTest, ADestroyedPopupLeavesItsItemWithoutOne) {
    // The popup is destroyed on its own, so the item has to drop its pointer; toggling must then
    // not report an open popup.
    mFilePopup->destroy();
    EXPECT_EQ(mFile->getPopupMenu(), nullptr);
    EXPECT_FALSE(mFile->togglePopupMenu() && mFile->isOpened());
    Render();
}

TEST_F(MenuTest, EntriesAreSelectableOnlyWhenAsked) {
    auto* entry = static_cast<ItemEntry*>(mWindows.createWindow("DefaultLook/ItemEntry", "E"));
    Watch(entry, {ItemEntry::EventSelectionChanged});
    // Ignored without an event while the entry is not selectable. The two events come from
    // selecting it later and from setSelectable(false), which also deselects.
    entry->setSelected(true);
    EXPECT_FALSE(entry->isSelected());
    entry->setProperty("Selectable", "True");
    entry->setProperty("Selected", "True");
    entry->setSelectable(false);
    EXPECT_FALSE(entry->isSelected());
    EXPECT_EQ(TakeEvents(), (Names{"E:SelectionChanged", "E:SelectionChanged"}));
    EXPECT_EQ(entry->getItemPixelSize(), Size(140, 40));
    // The entry was never added to a list or window, so the test has to destroy it itself.
    entry->destroy();
}

}  // namespace
}  // namespace Gui

namespace Gui {
namespace {

class ItemListboxTest : public DefaultLookTest {
protected:
    // Eight entries of 40 pixels make 320 and overflow the 200 pixels of the list, which gives
    // meaning to the check that the bar stays hidden.
    ItemListboxTest() {
        for (int i = 0; i < 8; ++i) {
            auto* entry = static_cast<ItemEntry*>(
                mWindows.createWindow("DefaultLook/ItemEntry", String("E" + std::to_string(i))));
            entry->setSelectable(true);
            mList->addItem(entry);
        }
        Watch(mList, {ItemListbox::EventSelectionChanged});
        Render();
    }
    /// Entries are 40 pixels tall from 6 down.
    static Vector2 Row(int n) { return {100, 6 + 40.0f * n + 20}; }

    ItemListbox* mList = Add<ItemListbox>("DefaultLook/ItemListbox", "L", {0, 0, 300, 200});
};

TEST_F(ItemListboxTest, EntriesStackAndATapSelectsOne) {
    EXPECT_EQ(mList->getItemFromIndex(1)->getUnclippedOuterRect(), Rect(12, 46, 290, 86));
    Tap(Row(1));
    Tap(Row(3));
    EXPECT_EQ(mList->getSelectedCount(), 1u);
    EXPECT_EQ(mList->getLastSelectedItem(), mList->getItemFromIndex(3));
    EXPECT_FALSE(mList->getVertScrollbar()->isVisible()) << "only shown when forced";
    // Destroying the selected entry directly must also take it out of the list and clear the last
    // selected item.
    mList->getItemFromIndex(3)->destroy();
    EXPECT_EQ(mList->getLastSelectedItem(), nullptr);
    EXPECT_EQ(mList->getItemCount(), 7u);
}

TEST_F(ItemListboxTest, ShiftSelectsARangeAndControlKeepsTheSelection) {
    mList->setMultiSelectEnabled(true);
    Tap(Row(1));
    TakeEvents();
    mSystem.injectKeyDown(Key::LeftShift);
    Tap(Row(3));
    mSystem.injectKeyUp(Key::LeftShift);
    EXPECT_EQ(TakeEvents().size(), 2u) << "the range, and the click";
    std::vector<std::string> selected;
    // The list itself remembers how far getNextSelectedItem() has come, so the walk has to begin
    // with getFirstSelectedItem().
    for (ItemEntry* e = mList->getFirstSelectedItem(); e; e = mList->getNextSelectedItem()) {
        selected.push_back(e->getName().toUtf8());
    }
    EXPECT_EQ(selected, (std::vector<std::string>{"E1", "E2", "E3"}));
    mSystem.injectKeyDown(Key::LeftControl);
    // Control adds entry 0 to the three of the range. Index 8 below is one past the last entry and
    // throws.
    Tap(Row(0));
    mSystem.injectKeyUp(Key::LeftControl);
    EXPECT_EQ(mList->getSelectedCount(), 4u);
    EXPECT_THROW(mList->isItemSelected(8), InvalidRequestException);
}

}  // namespace
}  // namespace Gui
