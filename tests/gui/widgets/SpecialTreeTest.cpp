// The special tree: its items, their component rows read from markup, and touches on them.

#include <cstdio>

#include "gui/resources/Image.h"
#include "gui/widgets/richedit/RichEditboxLinks.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/SpecialTree.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/MarkupOracle.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// The items start at (12, 8); a title band is the block font's 20 pixels and 2 more, a component row 20.
constexpr float kLeft = 12, kTop = 8;

// Holds a tree with a font of known size, so that the tests can work out where titles, rows and
// buttons lie. Events are recorded from construction on, which means that adding an item already
// leaves one in the record.
class SpecialTreeTest : public DefaultLookTest {
protected:
    SpecialTreeTest() {
        mTree->setFont(&mBlock);
        Watch(mTree, {SpecialTree::EventBranchOpened, SpecialTree::EventBranchClosed, SpecialTree::EventOpenInfo,
                      SpecialTree::EventCloseInfo, SpecialTree::EventListContentsChanged});
    }

    // The time serves as the ID too, so items of equal time share an ID. The components are parsed
    // before the item is returned, because the tree refuses an item that has none. The default
    // markup gives a row of one text and one link to map 3.
    SpecialTreeItem* Item(const char* title, int64_t time, const char* markup = R"(<T t="ab"/><G t="go" m="3"/>)") {
        auto* item = new SpecialTreeItem(title, static_cast<unsigned>(time), time);
        item->ParseChildrenCompentText(markup);
        return item;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const SpecialTreeItem* item : mTree->getItemList()) titles.push_back(item->getText().toUtf8());
        return titles;
    }

    Font& mBlock = AddBlockFont();
    SpecialTree* mTree = Add<SpecialTree>("DefaultLook/SpecialTree", "S", {0, 0, 300, 200});
};

TEST_F(SpecialTreeTest, ItemsComeNewestFirstAndEqualTimesInTheirOrder) {
    for (auto [title, time] : {std::pair{"three", 3}, {"nine", 9}, {"five", 5}, {"five again", 5}}) {
        mTree->addItem(Item(title, time));
    }
    // It can live on the stack only because the tree turns it away; isTreeItemInList confirms that
    // below.
    SpecialTreeItem empty("empty", 7, 7);
    empty.ParseChildrenCompentText("");
    mTree->addItem(&empty);  // without components it is not taken
    EXPECT_EQ(Titles(), (Names{"nine", "five", "five again", "three"}));
    // Without sorting a new item goes to the front whatever its time. Sorting again puts time 100
    // first and time 1 last, and keeps the two items of time 5 in the order they had.
    mTree->setSortingEnabled(false);
    mTree->addItem(Item("last", 100));
    mTree->addItem(Item("first", 1));
    EXPECT_EQ(Titles().front(), "first");
    mTree->setSortingEnabled(true);
    EXPECT_EQ(Titles(), (Names{"last", "nine", "five", "five again", "three", "first"}));
    // Two items have ID 5, and the first in list order is returned.
    EXPECT_EQ(mTree->findItemWithIDFromList(5)->getText(), "five");
    EXPECT_TRUE(mTree->isTreeItemInList(&empty) == false);
    mTree->removeItem(mTree->findItemWithIDFromList(9));
    delete mTree->findItemWithIDFromList(3);  // by its maker: the tree lets go of it
    EXPECT_EQ(Titles(), (Names{"last", "five", "five again", "first"}));
    mTree->resetList();
    EXPECT_EQ(mTree->getItemCount(), 0u);
    // Counts the whole test, as nothing took the events earlier. Six belong to the six items
    // taken, one each, and three to the other calls.
    EXPECT_EQ(TakeEvents().size(), 9u);
}

TEST_F(SpecialTreeTest, TheItemReaderMakesTextsImagesAndGoToLinks) {
    SpecialTreeItem item("quest", 1, 1);
    // TextColor wins over c when both are given. P is no known element: it is logged and skipped,
    // and the elements after it are still read, hence four components.
    item.ParseChildrenCompentText(
        R"(<T t="Find" c="FFFF0000" TextColor="tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00"/><I s="DefaultLook" i="Plus"/>)"
        R"(<P t="not here"/><G t="the smith" m="2" x="30" y="40" npcid="7" j="1" goto="0"/><G t="the inn"/>)");
    // Must be an assertion that ends the test: the unchecked casts below depend on each component
    // being at its expected index.
    ASSERT_EQ(item.getCompentCount(), 4u);
    EXPECT_TRUE(mLog.Contains("Unknown element encountered: <P"));
    const auto& text = static_cast<const RichEditboxTextComponent&>(*item.getCompentFromIndex(0));
    EXPECT_EQ(text.getColours().topLeft, colour(0xFF00FF00));
    EXPECT_EQ(text.getFont(), item.getFont());
    const auto& image = static_cast<const RichEditboxImageComponent&>(*item.getCompentFromIndex(1));
    EXPECT_NE(image.getImage(), nullptr);
    EXPECT_EQ(image.getBadge(), 0);
    const DestPos& smith = static_cast<const RichEditboxGoToComponent&>(*item.getCompentFromIndex(2)).destination();
    EXPECT_EQ((std::vector<int>{smith.mapId, smith.x, smith.y, smith.npcId, smith.coachman}),
              (std::vector<int>{2, 30, 40, 7, 1}));
    // A link goes directly unless told otherwise: goto="0" turns it off, and the second link,
    // which has no such attribute, keeps it on.
    EXPECT_FALSE(smith.goDirectly);
    EXPECT_TRUE(static_cast<const RichEditboxGoToComponent&>(*item.getCompentFromIndex(3)).destination().goDirectly);
    EXPECT_EQ(item.getCompentFromIndex(4), nullptr);
    // Parsing replaces the earlier components instead of adding to them, so empty markup leaves
    // none.
    item.ParseChildrenCompentText("");
    EXPECT_EQ(item.getCompentCount(), 0u);
}

/// As tools/formats/richeditmarkup.py's read_row writes a component.
std::string Describe(const RichEditboxComponent& component) {
    const auto hex = [](const colour& c) {
        // Eight hex digits and the closing zero.
        char text[9];
        std::snprintf(text, sizeof text, "%08X", c.getARGB());
        return std::string(text);
    };
    if (component.GetType() == RichEditboxComponent::Text) {
        const auto& text = static_cast<const RichEditboxTextComponent&>(component);
        const ColourRect& c = text.getColours();
        return "T|" + text.getText().toUtf8() + "|" + hex(c.topLeft) + "," + hex(c.topRight) + "," + hex(c.bottomLeft) +
               "," + hex(c.bottomRight);
    }
    if (component.GetType() == RichEditboxComponent::Picture) {
        // An image the imagesets do not have leaves a null pointer, written as "none".
        const Image* image = static_cast<const RichEditboxImageComponent&>(component).getImage();
        return "I|" + (image ? image->getImagesetName().toUtf8() + "/" + image->getName().toUtf8() : "none");
    }
    // Whatever is neither text nor picture is taken for a link without a check, so a further kind
    // of component needs its own branch above.
    const auto& link = static_cast<const RichEditboxGoToComponent&>(component);
    const DestPos& d = link.destination();
    std::string target;
    // The list needs one type throughout, and 64 bits are needed for npcKey, which a fragment
    // below sets to 9000000000. Flags come out as 0 or 1.
    for (const int64_t n : {int64_t{d.mapId}, int64_t{d.x}, int64_t{d.y}, int64_t{d.npcId}, d.npcKey,
                            int64_t{d.coachman}, int64_t{d.goDirectly}, int64_t{d.special}}) {
        target += (target.empty() ? "" : ",") + std::to_string(n);
    }
    return "G|" + link.getText().toUtf8() + "|" + hex(link.getColours().topLeft) + "|" + target;
}

TEST_F(SpecialTreeTest, ARowReadsAsPythonsParserReadsIt) {
    // Besides plain rows these hold the cases where two parsers could easily differ: an escaped
    // ampersand, elements without attributes, an image that does not exist, a goto that is neither
    // 0 nor 1, and numbers too large for 32 bits.
    const std::vector<std::string> fragments = {
        R"(<T t="a&amp;b" c="FF102030"/><T/><T t="x" TextColor="tl:FF00FF00 tr:FF00FF01 bl:FF00FF02 br:FF00FF03"/>)",
        R"(<I s="DefaultLook" i="Plus" id="7"/><I s="DefaultLook" i="Nope"/><B/><E e="3"/><L t="no"/>)",
        R"(<G t="go" m="3" x="-4" y="5" npcid="6" npckey="9000000000" j="2" special="7"/><G goto="0" c="FF112233"/><G goto="yes"/>)",
        R"(<G t="big" m="99999999999" x="-99999999999"/><Http t="site"/><N RoleName="Ann"/>)",
    };
    // The set names the only image the Python side is to regard as present. The doubled backslash
    // leaves the escape for Python to read, so both sides join components with the same separator
    // character.
    const std::vector<std::string> oracle =
        MarkupOracle("from formats.richeditmarkup import read_row", fragments,
                     "    print('\\x1f'.join(read_row(f, {'DefaultLook/Plus'})))\n");
    // Keeps oracle[f] within range if the script returned fewer rows than it was given.
    ASSERT_EQ(oracle.size(), fragments.size());
    for (size_t f = 0; f < fragments.size(); ++f) {
        SpecialTreeItem item("quest", 1, 1);
        item.ParseChildrenCompentText(String::fromUtf8(fragments[f]));
        std::string described;
        for (size_t i = 0; i < item.getCompentCount(); ++i) {
            described += (i ? "\x1f" : "") + Describe(*item.getCompentFromIndex(i));
        }
        EXPECT_EQ(described, oracle[f]) << fragments[f];
    }
}

// The goTo hook below captures nothing, so it reaches the tree and reports the map through these
// two globals.
SpecialTree* gTree = nullptr;
int gGoneTo = 0;

TEST_F(SpecialTreeTest, TouchesOpenCloseAskForInfoAndReachTheComponents) {
    mTree->addItem(Item("quest", 1));
    Render();
    SpecialTreeItem& item = *mTree->getItemList().front();
    // A new item starts open, so the first tap closes it. Render follows each toggle so that the
    // next touch meets a tree drawn in its new state.
    Tap({kLeft + 7, kTop + 8});  // the open/close button
    EXPECT_FALSE(item.getIsOpen());
    Render();
    Tap({kLeft + 7, kTop + 8});
    EXPECT_TRUE(item.getIsOpen());
    Render();
    Tap({288, kTop + 8});  // the info button, whose state nothing changes
    Tap({288, kTop + 8});
    EXPECT_FALSE(item.getIsInfoOpen());
    EXPECT_EQ(TakeEvents(),
              (Names{"S:ListItemsChanged", "S:BranchClosed", "S:BranchOpened", "S:OpenInfo", "S:OpenInfo"}));

    // The row: "ab" starts 18 from the area's left, the link "go" after it; the first link's place counts 16.
    const float row = kTop + 22 + 10;
    const float text = item.getCompentFromIndex(0)->getPixelSize().width;
    const float link = item.getCompentFromIndex(1)->getPixelSize().width;
    int index = -1;
    // A point in a component row yields no item but still sets the index, which getCompentAtPoint
    // then needs to find the row.
    EXPECT_EQ(mTree->getItemAtPoint({kLeft + 40, row}, index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(mTree->getCompentAtPoint({kLeft + 10, row}, 0), nullptr) << "the lead-in";
    EXPECT_EQ(mTree->getCompentAtPoint({kLeft + 40, row}, 0), mTree->getFirstGoToCompent());
    EXPECT_EQ(mTree->getFirstGoToCompentPos(), (Rect(kLeft + 16 + text, 20, kLeft + 16 + text + link, 40)));

    // Hovering the link highlights it, a text does not.
    TouchDown({kLeft + 40, row});
    TouchMove({kLeft + 41, row});
    EXPECT_EQ(mTree->getHoveredCompent(), mTree->getFirstGoToCompent());
    TouchMove({kLeft + 20, row});
    EXPECT_EQ(mTree->getHoveredCompent(), nullptr);
    TouchMove({kLeft + 41, row});
    TouchUp({kLeft + 41, row});
    EXPECT_EQ(mTree->getHoveredCompent(), nullptr) << "a lifted finger hovers nothing";

    // A tap on the link goes there, through a hook that empties the tree while the link runs.
    gTree = mTree;
    // Emptying the tree from inside the link's own call checks that nothing touches the item or
    // its components once the hook returns. From here on the test asks only the tree and the
    // globals, not item.
    mSystem.getHooks().goTo = [](int& map, int&, int&, int&, int&, int, long long, int) {
        gGoneTo = map;
        gTree->resetList();
    };
    Tap({kLeft + 40, row});
    // The hook belongs to the system and uses gTree, so it must not stay set after this test's
    // tree is gone.
    mSystem.getHooks().goTo = nullptr;
    EXPECT_EQ(gGoneTo, 3);
    EXPECT_EQ(mTree->getItemCount(), 0u);
}

TEST_F(SpecialTreeTest, TouchesReachWhatIsDrawnUnderThem) {
    mTree->addItem(Item("quest", 1));
    Render();
    const SpecialTreeItem* item = mTree->getItemList().front();
    // The item's button, or the component of its row, under a point of the screen.
    const auto reached = [this](const Vector2& point) -> const void* {
        int index = -1;
        if (const SpecialTreeItem* hit = mTree->getItemAtPoint(point, index)) return hit;
        return index < 0 ? nullptr : mTree->getCompentAtPoint(point, index);
    };
    // Takes the places from the drawing itself, so that drawing and hit testing are held to the
    // same layout. Quads without a picture are glyphs, and the bound of 30, which is 8 + 22,
    // leaves out those of the title.
    for (const RecordedQuad& quad : QuadsOf(*mTree)) {
        const Rect& drawn = quad.area;
        const float middle = (drawn.top + drawn.bottom) / 2;
        if (PicturesIn({quad}) == Names{"Minus"}) {
            // Half a pixel to either side of the button's upper edge decides between the item and
            // nothing.
            EXPECT_EQ(reached({drawn.left + 1, drawn.top + 0.5f}), item);
            EXPECT_EQ(reached({drawn.left + 1, drawn.top - 0.5f}), nullptr) << "above the first item";
        } else if (PicturesIn({quad}).empty() && drawn.top > 30) {
            // A glyph of the row: both of its edges touch the component that drew it.
            const void* component = reached({drawn.left + 0.5f, middle});
            EXPECT_NE(component, nullptr) << drawn.left;
            // If the width used for touches differed from the drawn one, the far edge of a glyph
            // would fall to a neighbour or to nothing.
            EXPECT_EQ(reached({drawn.right - 0.5f, middle}), component) << drawn.left;
        }
    }
}

TEST_F(SpecialTreeTest, EveryDrawShowsTheListFromItsTop) {
    for (int i = 0; i < 20; ++i) mTree->addItem(Item("quest", i));
    Render();
    Scrollbar& bar = *mTree->getVertScrollbar();
    // Each item takes 22 for its title and 20 for its row, 840 in all. That is far more than the
    // tree's height of 200, so 100 is a position the bar can hold until the next draw sets it back
    // to 0.
    EXPECT_EQ(bar.getDocumentSize(), 20 * (22 + 20));
    bar.setScrollPosition(100);
    Render();
    EXPECT_EQ(bar.getScrollPosition(), 0);
    // The bar stays hidden even though the content is taller than the tree.
    EXPECT_FALSE(bar.isVisible());
}

}  // namespace
}  // namespace Gui
