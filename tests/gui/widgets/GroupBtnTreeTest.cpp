// The group button tree: one group open at a time, and selection by touch.

#include "gui/core/support/Exceptions.h"
#include "gui/widgets/trees/GroupBtnTree.h"
#include "support/gui/CountingTip.h"
#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

// Builds three top-level buttons: A holds a1 and a2, B holds b1, and C holds none. The tree is
// told of its new items and rendered before a test touches it. Event names and the texts of chosen
// buttons are recorded in two separate lists.
class GroupBtnTreeTest : public DefaultLookTest {
protected:
    GroupBtnTreeTest() {
        mA = Button("A");
        mB = Button("B");
        mC = Button("C");
        mTree->addItem(mA);
        mTree->addItem(mB);
        mTree->addItem(mC);
        mA->addItem(Button("a1"));
        mA->addItem(Button("a2"));
        mB->addItem(Button("b1"));
        mTree->handleUpdatedItemData();
        Watch(mTree,
              {GroupBtnTree::EventSelectionChanged, GroupBtnTree::EventBranchOpened, GroupBtnTree::EventBranchClosed});
        // The watched names do not tell which button was chosen, so the text is taken from the
        // event's arguments. This cast holds for the selection event.
        mTree->subscribeEvent(GroupBtnTree::EventSelectionChanged, [this](const EventArgs& e) {
            mChosen.push_back(static_cast<const GroupBtnTreeEventArgs&>(e).treeItem->getText().toUtf8());
            return false;
        });
        Render();
    }

    /// 56 pixels tall, so that each line is 58.
    static GroupBtnItem* Button(const char* text) {
        auto* item = new GroupBtnItem(text);
        item->seNormalImage("DefaultLook", "ButtonNormal");
        item->setSelectionImage("DefaultLook", "ButtonPushed");
        return item;
    }
    /// The middle of the n-th line shown; the list and each open group start a pixel down.
    static Vector2 Line(int n, int groupsAbove = 0) { return {100, 9.0f + 58 * n + 29 + groupsAbove}; }

    GroupBtnTree* mTree = Add<GroupBtnTree>("DefaultLook/GroupBtnTree", "G", {0, 0, 300, 500});
    GroupBtnItem *mA, *mB, *mC;
    std::vector<std::string> mChosen;
};

TEST_F(GroupBtnTreeTest, OneGroupOpensAtATimeAndSelectsItsFirstButton) {
    Tap(Line(0));
    EXPECT_TRUE(mA->getIsOpen());
    Tap(Line(3, 1));
    EXPECT_FALSE(mA->getIsOpen());
    EXPECT_TRUE(mB->getIsOpen());
    EXPECT_EQ(mTree->getSelectedItem(), mB->getItemList()[0]);
    EXPECT_EQ(TakeEvents(),
              (Names{"G:ItemSelectionChanged", "G:BranchOpened", "G:ItemSelectionChanged", "G:BranchOpened"}));
    EXPECT_EQ(mChosen, (std::vector<std::string>{"a1", "b1"}));
}

TEST_F(GroupBtnTreeTest, AClosedGroupStandsForItsSelectedButton) {
    Tap(Line(1));
    Tap(Line(1));
    EXPECT_TRUE(mB->isSelected()) << "the group shows the selection it hides";
    // Opening B again raises no selection event, because b1 is still selected.
    Tap(Line(1));
    EXPECT_EQ(TakeEvents(), (Names{"G:ItemSelectionChanged", "G:BranchOpened", "G:BranchClosed", "G:BranchOpened"}));
    Tap(Line(3, 1));
    EXPECT_FALSE(mB->getIsOpen()) << "a top-level button closes the open group";
    EXPECT_EQ(mTree->getSelectedItem(), mC);
    Tap(Line(2));
    EXPECT_EQ(TakeEvents(), Names{"G:ItemSelectionChanged"}) << "the selected button pressed again does nothing";
}

TEST_F(GroupBtnTreeTest, AButtonLooksHoveredOnlyUnderAFingerThatIsDownAndItsTipIsAimedOnce) {
    CountingTip& tip = CountingTip::MakeDefault();
    mTree->setItemTooltipsEnabled(true);
    TouchDown(Line(2));
    // The count starts after the press, so it covers the three moves alone. The first aims the
    // tip, and the other two stay on the same button.
    tip.targetings = 0;
    for (float x = 1; x <= 3; ++x) TouchMove(Line(2) + Vector2(x, 0));
    EXPECT_EQ(tip.targetings, 1);
    EXPECT_TRUE(mC->isHovered());
    TouchUp(Line(2) + Vector2(3, 0));
    EXPECT_FALSE(mC->isHovered());
    EXPECT_EQ(mTree->getHoveredItem(), nullptr);
    // Detaches the tip from the system before the test ends. The cast gives the null its pointer
    // type.
    mSystem.setDefaultTooltip(static_cast<TooltipBase*>(nullptr));
}

TEST_F(GroupBtnTreeTest, RemovedButtonsAreForgotten) {
    Tap(Line(2));
    TouchDown(Line(2));
    TouchMove(Line(2) + Vector2(1, 0));
    ASSERT_EQ(mTree->getHoveredItem(), mC);
    // C is selected and hovered, and the finger is still down on it. Removal must clear both
    // references, since the move, the release and the drawing that follow would otherwise use a
    // removed button.
    mTree->removeItem(mC);
    EXPECT_EQ(mTree->getHoveredItem(), nullptr);
    EXPECT_EQ(mTree->getSelectedItem(), nullptr);
    TouchMove(Line(2) + Vector2(2, 0));
    TouchUp(Line(2));
    Render();
    // a1 lies inside a group that was never opened, and selecting it through the tree is refused.
    // A has two children, so index 2 is past the end and gives null.
    EXPECT_THROW(mTree->setItemSelectState(mA->getItemList()[0], true), InvalidRequestException);
    EXPECT_EQ(mA->getTreeItemFromIndex(2), nullptr);
}

TEST_F(GroupBtnTreeTest, AGroupFilledBeforeItJoinsForgetsItsButtonsWhenTheyGo) {
    // d1 is added while D has no tree, so it can learn its owner only when D joins. Without that
    // owner the tree would not hear of its removal and would keep it selected.
    GroupBtnItem* d = Button("D");
    d->addItem(Button("d1"));
    mTree->addItem(d);
    mTree->handleUpdatedItemData();
    Render();
    EXPECT_EQ(d->getItemList()[0]->getOwnerWindow(), mTree);
    Tap(Line(3));
    ASSERT_EQ(mTree->getSelectedItem(), d->getItemList()[0]);
    d->RemoveChildrenItems();
    EXPECT_EQ(mTree->getSelectedItem(), nullptr);
    Render();
}

}  // namespace
}  // namespace Gui
