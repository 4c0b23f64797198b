// The tree: its items, touches, scrolling and what it forgets when items go.

#include "gui/core/support/Exceptions.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/Tree.h"
#include "support/gui/CountingTip.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// The items start at (12, 8) and each line is the block font's 20 pixels and 2 more.
constexpr float kTop = 8;
constexpr float kLine = 22;

class TreeTest : public DefaultLookTest {
protected:
    TreeTest() {
        mTree->setFont(&mBlock);
        Watch(mTree, {Tree::EventSelectionChanged, Tree::EventBranchOpened, Tree::EventBranchClosed});
    }

    /// Items "0", "1" ... with ids from 1; item 0 holds "0.0" and "0.1".
    void Fill(int count) {
        for (int i = 0; i < count; ++i) mTree->addItem(new TreeItem(String(std::to_string(i)), i + 1));
        // The count must be at least 1, since the front of an empty list is undefined. With up to
        // 1000 items the ids of the two children, 1001 and 1002, stay unique.
        TreeItem& first = *mTree->getItemList().front();
        first.addItem(new TreeItem("0.0", 1001));
        first.addItem(new TreeItem("0.1", 1002));
        Render();
    }
    /// The middle of the n-th line shown, on the screen.
    static Vector2 Line(int n) { return {100, kTop + kLine * static_cast<float>(n) + kLine / 2}; }
    std::vector<std::string> Texts(const TreeItem::ItemList& items) {
        std::vector<std::string> texts;
        for (const TreeItem* item : items) texts.push_back(item->getText().toUtf8());
        return texts;
    }

    Font& mBlock = AddBlockFont();
    Tree* mTree = Add<Tree>("DefaultLook/Tree", "T", {0, 0, 300, 200});
};

TEST_F(TreeTest, ATapOpensAndClosesABranchAndSelectsALeaf) {
    Fill(1000);
    TreeItem& branch = *mTree->getItemList().front();
    Tap(Line(0));
    EXPECT_TRUE(branch.getIsOpen());
    Tap(Line(1));
    EXPECT_TRUE(branch.getItemList()[0]->isSelected());
    EXPECT_EQ(mTree->getLastSelectedItem(), branch.getItemList()[0]);
    Tap(Line(3));
    EXPECT_FALSE(branch.getItemList()[0]->isSelected()) << "one selection at a time";
    Tap(Line(0));
    EXPECT_FALSE(branch.getIsOpen());
    EXPECT_FALSE(branch.isSelected()) << "a branch is never selected by a tap";
    EXPECT_EQ(TakeEvents(),
              (Names{"T:BranchOpened", "T:ItemSelectionChanged", "T:ItemSelectionChanged", "T:BranchClosed"}));
    // Closing the branch leaves the selection alone, so item "1" is still the selected one.
    EXPECT_EQ(mTree->getFirstSelectedItem(), mTree->getItemList()[1]);
}

TEST_F(TreeTest, ATapOnEmptySpaceClearsTheSelectionOnce) {
    Fill(3);
    Tap(Line(2));
    // Three closed lines end at 8 + 3 * 22 = 74, so y 190 hits no item. The second tap finds
    // nothing selected and must fire no event.
    Tap({100, 190});
    Tap({100, 190});
    EXPECT_EQ(TakeEvents(), (Names{"T:ItemSelectionChanged", "T:ItemSelectionChanged"}));
    EXPECT_EQ(mTree->getFirstSelectedItem(), nullptr);
}

TEST_F(TreeTest, ADragScrollsByItsDistanceAndTheItemsAreDrawnWhereItLeftThem) {
    Fill(1000);
    Scrollbar& bar = *mTree->getVertScrollbar();
    // Only lines that can be shown count: the two children of the closed first item add nothing to
    // the 1000.
    EXPECT_EQ(bar.getDocumentSize(), 1000 * kLine);
    EXPECT_FALSE(bar.isVisible());
    mTree->setShowVertScrollbar(true);
    EXPECT_FALSE(bar.isVisible()) << "the flag shows no bar";

    // The finger goes up by 150 - 84 = 66 pixels, exactly three lines of 22. The bar follows
    // although it is hidden.
    DragWithoutRelease({100, 150}, {100, 84}, 6);
    EXPECT_EQ(bar.getScrollPosition(), 66);
    LiftAllFingers();
    // The bar may still be moving after the finger lifts, so it is stopped and put back to 66
    // before the drawing is compared.
    bar.Stop();
    bar.setScrollPosition(66);
    Render();
    // Three lines are scrolled away: the first drawn letter is that of item "3".
    const std::vector<RecordedQuad> quads = QuadsOf(*mTree);
    // The width tells a letter from the other quads of the tree, and the lower bound on top passes
    // over lines scrolled out above.
    const auto letter = std::find_if(quads.begin(), quads.end(), [](const RecordedQuad& q) {
        return q.area.getWidth() == kBlockAdvance && q.area.top >= kTop;
    });
    // The search result is dereferenced below, so the test has to end here if no letter was drawn.
    ASSERT_NE(letter, quads.end());
    EXPECT_EQ(letter->texels.left, '3');
    EXPECT_EQ(letter->area.top, kTop);
    Tap(Line(0));
    EXPECT_TRUE(mTree->getItemList()[3]->isSelected());
}

TEST_F(TreeTest, TheWheelScrollsOnlyThroughAShownBar) {
    Fill(1000);
    Scrollbar& bar = *mTree->getVertScrollbar();
    mSystem.injectMousePosition(100, 100);
    mSystem.injectMouseWheelChange(-1);
    EXPECT_EQ(bar.getScrollPosition(), 0);
    bar.show();
    mSystem.injectMouseWheelChange(-1);
    EXPECT_EQ(bar.getScrollPosition(), bar.getStepSize());
    // The view of 184 pixels holds 184 / 22 = 8.36 lines, so the step is 8.
    EXPECT_EQ(bar.getStepSize(), std::round(184 / kLine));
}

TEST_F(TreeTest, DeletedItemsAreForgottenAsHoveredAndSelected) {
    Fill(5);
    TreeItem& branch = *mTree->getItemList().front();
    Tap(Line(0));
    const struct {
        const char* what;
        int line;
        std::function<void()> remove;
    } cases[] = {
        {"a top-level item", 4, [&] { mTree->removeItem(mTree->getItemList()[2]); }},
        {"a child", 1, [&] { branch.removeItem(branch.getItemList()[0]); }},
        {"all children", 1, [&] { branch.RemoveChildrenItems(); }},
        {"everything", 1, [&] { mTree->resetList(); }},
    };
    for (const auto& c : cases) {
        if (branch.getItemCount() == 0 && mTree->getItemCount() > 0) branch.addItem(new TreeItem("again", 77));
        Tap(Line(c.line));
        TouchDown(Line(c.line));
        // The tap selects the item and this small move makes it the hovered one, so the removal
        // has two pointers to clear.
        TouchMove(Line(c.line) + Vector2(1, 0));
        ASSERT_NE(mTree->getHoveredItem(), nullptr) << c.what;
        c.remove();
        EXPECT_EQ(mTree->getHoveredItem(), nullptr) << c.what;
        EXPECT_EQ(mTree->getLastSelectedItem(), nullptr) << c.what;
        // Moving and lifting the finger after the removal would use a hovered item that was kept
        // by mistake.
        TouchMove(Line(c.line) + Vector2(2, 0));
        TouchUp(Line(c.line));
        Render();
        // The branch reference is dead once the tree is empty, so the loop must not reach its
        // first line again.
        if (mTree->getItemCount() == 0) break;
    }
}

TEST_F(TreeTest, TheItemTipIsAimedOnceThenFollowsAndALiftedFingerHoversNothing) {
    Fill(3);
    CountingTip& tip = CountingTip::MakeDefault();
    mTree->setItemTooltipsEnabled(true);
    TouchDown(Line(1));
    // Whatever the touch itself caused is discarded, so the three moves alone are counted: the
    // first aims the tip and the others only move it.
    tip.targetings = 0;
    for (float x = 1; x <= 3; ++x) TouchMove(Line(1) + Vector2(x, 0));
    EXPECT_EQ(tip.targetings, 1);
    EXPECT_EQ(tip.getTargetWindow(), mTree);
    EXPECT_NE(mTree->getHoveredItem(), nullptr);
    TouchUp(Line(1) + Vector2(3, 0));
    EXPECT_EQ(mTree->getHoveredItem(), nullptr);
    mSystem.setDefaultTooltip(static_cast<TooltipBase*>(nullptr));
}

TEST_F(TreeTest, AnItemTakesItsWholeBranchWhenItLeavesOrJoinsATree) {
    // Kept by the caller, so it outlives both trees; its children would otherwise still name the first tree.
    TreeItem kept("kept", 1, nullptr, false, false);
    mTree->addItem(&kept);
    // The child is added when its parent is already in the tree, and the grandchild after that, so
    // both must take their owner from the item above them.
    kept.addItem(new TreeItem("child", 2));
    TreeItem* child = kept.getItemList()[0];
    child->addItem(new TreeItem("grandchild", 3));
    TreeItem* grandchild = child->getItemList()[0];
    mTree->removeItem(&kept);
    // Removal has to clear the owner through both levels, not just in the item removed.
    EXPECT_EQ(child->getOwnerWindow(), nullptr);
    EXPECT_EQ(grandchild->getOwnerWindow(), nullptr);

    Tree* other = Add<Tree>("DefaultLook/Tree", "U", {0, 0, 300, 200});
    other->addItem(&kept);
    EXPECT_EQ(grandchild->getOwnerWindow(), other);
    // The item lives on the stack and dies before the fixture's trees, so it must be out of the
    // list by the end of the test.
    other->removeItem(&kept);
}

TEST_F(TreeTest, SortedInsertionAndSortingUseOppositeOrders) {
    mTree->setProperty("Sort", "True");
    for (unsigned key : {5u, 1u, 3u}) mTree->addItem(new TreeItem(String(std::to_string(key)), key));
    EXPECT_EQ(Texts(mTree->getItemList()), (std::vector<std::string>{"1", "3", "5"}));
    // Switching sorting on sorts the list as a whole, so it goes off first to make the second call
    // a change.
    mTree->setSortingEnabled(false);
    mTree->setSortingEnabled(true);
    EXPECT_EQ(Texts(mTree->getItemList()), (std::vector<std::string>{"5", "3", "1"}));
    // The id serves as sort key unless the sixth argument gives another, as the 2 does in the next
    // line.
    EXPECT_EQ(TreeItem("x", 7).getSortKey(), 7);
    EXPECT_EQ(TreeItem("x", 7, nullptr, false, true, 2).getSortKey(), 2);
}

TEST_F(TreeTest, SearchesAfterAnItemStayInItsOwnList) {
    Fill(3);
    TreeItem& second = *mTree->getItemList()[1];
    second.addItem(new TreeItem("0.1", 2001));
    TreeItem* inFirst = mTree->findFirstItemWithText("0.1");
    EXPECT_EQ(inFirst->getID(), 1002u);
    // The search goes on behind the given item in the same list. "0.1" is the last child of item
    // 0, so nothing follows, although item 1 holds the same text.
    EXPECT_EQ(mTree->findNextItemWithText("0.1", inFirst), nullptr) << "later branches are not searched";
    // Starting from a top-level item, the search does look into that item's own children, and
    // finds 1002 before 2001.
    EXPECT_EQ(mTree->findNextItemWithText("0.1", mTree->getItemList()[0])->getID(), 1002u);
    EXPECT_EQ(mTree->findNextItemWithID(2001, mTree->getItemList()[0])->getText(), String("0.1"));
    EXPECT_EQ(mTree->getItemList()[0]->getTreeItemFromIndex(2), nullptr);
}

TEST_F(TreeTest, MisuseIsRefusedWithTheTreesOwnErrors) {
    Fill(2);
    // This child belongs to an item of the tree but is not in the tree's own list, so it cannot be
    // selected through the tree.
    TreeItem* hidden = mTree->getItemList()[0]->getItemList()[0];
    EXPECT_THROW(mTree->setItemSelectState(hidden, true), InvalidRequestException);
    // Index 2 is the first one past two items. The size_t makes the call choose the index and not
    // an item pointer.
    EXPECT_THROW(mTree->setItemSelectState(size_t{2}, true), InvalidRequestException);
    // Both items are on the stack, so the tree must refuse the insertion before it stores a
    // pointer to either.
    TreeItem stranger("s"), refused("n");
    EXPECT_THROW(mTree->insertItem(&refused, &stranger), InvalidRequestException);
    EXPECT_EQ(mTree->getItemCount(), 2u);
}

TEST_F(TreeTest, WithoutAFontAnItemHasNoSizeAndNoText) {
    mTree->setFont(nullptr);
    // A window without a font of its own uses the default one, so both have to be cleared for the
    // item to find none.
    mSystem.setDefaultFont(static_cast<Font*>(nullptr));
    auto* item = new TreeItem("a", 1);
    EXPECT_EQ(item->getPixelSize(), Size(0, 0));
    mTree->addItem(item);
    Render();
    EXPECT_EQ(QuadsOf(*mTree).size(), 9u) << "the well alone";
}

}  // namespace
}  // namespace Gui
