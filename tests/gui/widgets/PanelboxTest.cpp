// The panel box: its order of records, and one entry open at a time.

#include "gui/core/rendering/Renderer.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/trees/Panelbox.h"
#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

// Each test gets a box of 300 by 216, the panel images that give entries their heights, and a list
// of what was opened. The member initialisers run before the constructor's body, so the box exists
// before the images do, but both are there before a test makes its first entry.
class PanelboxTest : public DefaultLookTest {
protected:
    PanelboxTest() {
        // The game's panels: small ones 60 pixels tall, big ones 100.
        Imageset& panels = ImagesetManager::getSingleton().create("MainControl15", mRenderer.createTexture());
        for (const char* name : {"AchievementNormalSmall", "AchievementDisableSmall", "AchievementHoverSmall"}) {
            panels.defineImage(name, {0, 0, 200, 60}, {});
        }
        for (const char* name : {"AchievementNormalBig", "AchievementDisableBig", "AchievementHoverBig"}) {
            panels.defineImage(name, {0, 0, 200, 100}, {});
        }
        Watch(mBox, {Panelbox::EventSelectionChanged});
        // Notes the ID of the entry that the event carries, or 0 when it carries none. Entries
        // therefore need IDs other than 0, or an opening could not be told from a closing.
        mBox->subscribeEvent(Panelbox::EventSelectionChanged, [this](const EventArgs& e) {
            const PanelItem* item = static_cast<const PanelboxEventArgs&>(e).item;
            mOpened.push_back(item ? item->getID() : 0);
            return false;
        });
    }

    // The test owns the entry and the box gets a bare pointer. A finished time of 0 stands for an
    // achievement not yet finished.
    std::unique_ptr<PanelChengJiuItem> Achievement(int id, int64_t finished, bool progress = false) {
        return std::make_unique<PanelChengJiuItem>("Name", "Intro", "Detail", "Tips", progress, 0, 0, finished, id);
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const PanelItem* item : mBox->getItemList()) ids.push_back(item->getID());
        return ids;
    }
    /// The list starts at (12, 8).
    static Vector2 At(float y) { return {100, 8 + y}; }

    Panelbox* mBox = Add<Panelbox>("DefaultLook/Panelbox", "P", {0, 0, 300, 216});
    std::vector<int> mOpened;
};

TEST_F(PanelboxTest, AnEntryLooksHoveredOnlyUnderAFingerThatIsDown) {
    auto a = Achievement(1, 100);
    mBox->addItem(a.get());
    Render();
    TouchDown(At(30));
    TouchMove(At(32));
    EXPECT_TRUE(a->isHovered());
    TouchUp(At(32));
    EXPECT_FALSE(a->isHovered());
    EXPECT_EQ(mBox->getHoveredItem(), nullptr);
}

TEST_F(PanelboxTest, FinishedAchievementsComeFirstTheLatestFirst) {
    auto a = Achievement(1, 100), b = Achievement(2, 300), c = Achievement(7, 0), d = Achievement(3, 0);
    for (PanelChengJiuItem* item : {a.get(), b.get(), c.get(), d.get()}) mBox->addItem(item);
    // The finished ones go by time, 300 before 100; the unfinished ones follow by ascending ID, 3
    // before 7, whatever order they were added in.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 3, 7}));
    a->SetFinishTime(500);
    mBox->resortList();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 7}));
}

TEST_F(PanelboxTest, OneEntryOpensAtATimeAndAnOpenOneClosesOnAPress) {
    auto a = Achievement(1, 100), b = Achievement(2, 50);
    mBox->addItem(a.get());
    mBox->addItem(b.get());
    Render();
    Tap(At(30));
    EXPECT_TRUE(a->getIsOpen());
    EXPECT_EQ(a->getSize().height, 100);
    // The first entry now takes 100 pixels, so 130 lies on the second. Once the first shrinks back
    // to 60, the second reaches up to about there, and 90 lies on it.
    Tap(At(130));
    EXPECT_FALSE(a->getIsOpen());
    EXPECT_TRUE(b->getIsOpen());
    Tap(At(90));
    EXPECT_FALSE(b->getIsOpen());
    // Changing from one entry to the other is reported once, with the new ID; a 0 comes only when
    // nothing is left open.
    EXPECT_EQ(mOpened, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(mBox->getVertScrollbar()->isVisible()) << "shown even for a short list";
}

TEST_F(PanelboxTest, AnOpenUnfinishedAchievementShowsItsProgressBar) {
    auto quest = Achievement(5, 0, true);
    mBox->addItem(quest.get());
    Render();
    Tap(At(30));
    Render();
    Window* bar = mBox->getProgressBar();
    EXPECT_TRUE(bar->isVisible());
    // The bar stands 112 and 45 pixels into the entry, counted from the list's corner at (12, 8).
    EXPECT_EQ(bar->getUnclippedOuterRect().getPosition(), Vector2(12 + 112, 8 + 45));
    // The box holds a bare pointer to the entry, so it must let go of it as the opened item and in
    // the list's height when the entry dies.
    quest.reset();
    EXPECT_EQ(mBox->getOpenedItem(), nullptr) << "a deleted entry leaves its box";
    EXPECT_EQ(mBox->getTotalItemsHeight(), 0);
    EXPECT_FALSE(bar->isVisible()) << "and takes its bar along";
}

}  // namespace
}  // namespace Gui
