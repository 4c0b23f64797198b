// Skill boxes, game boxes and cells, and how they are drawn.

#include "gui/core/support/Logger.h"
#include "gui/input/TouchIMEDispatcher.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/widgets/game/SkillBox.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

// Sets up one skill box, asked to be 10 by 10, and a block font whose letters are 10 pixels wide.
// The positions expected below are worked out from that letter width and from LineHeight().
class GameBoxesTest : public DefaultLookTest {
protected:
    // The member initialisers have run by now, so both the font and the box exist. A derived
    // fixture's constructor body runs later and finds the font already set.
    GameBoxesTest() { mBox->setFont(&mBlock); }

    const Image* Picture(const char* name) {
        return &ImagesetManager::getSingleton().get("DefaultLook").getImage(name);
    }
    // The descender is subtracted, so a negative one, which reaches below the baseline, adds to
    // the height.
    float LineHeight() const { return mBlock.getAscender() - mBlock.getDescender(); }

    Font& mBlock = AddBlockFont();
    SkillBox* mBox = Add<SkillBox>("DefaultLook/SkillBox", "S", {0, 0, 10, 10});
};

// The sizes asked for, 10 by 10 and 200 by 10, have no effect on the pixel size: each kind of box
// keeps its own fixed square.
TEST_F(GameBoxesTest, ASkillBoxIsAlwaysNinetySixPixelsSquare) {
    EXPECT_EQ(mBox->getPixelSize(), Size(96, 96));
    EXPECT_EQ(Add<GameBox>("DefaultLook/GameBox", "", {0, 0, 200, 10})->getPixelSize(), Size(48, 48));
}

TEST_F(GameBoxesTest, CornerTextsStartFourPixelsInFromTheirCorner) {
    const Rect area{0, 0, 96, 96};
    const float h = LineHeight();
    // SetTextUnitText() fills the right-bottom slot but leaves the type stored in that unit as it
    // was. The position is therefore asked for by the unit's own type and not by the slot it was
    // found in.
    mBox->SetTextUnitText("ab", SkillBoxTextType_RightBottom);
    EXPECT_EQ(mBox->GetTextUnitDrawPos(area, mBox->GetTextUnit(SkillBoxTextType_RightBottom)->type),
              Vector2(4, 96 - h - 4))
        << "a unit filled by text alone keeps the left-bottom corner";
    mBox->SetTextUnit("ab", SkillBoxTextType_RightBottom);
    mBox->SetTextUnit("cd", SkillBoxTextType_LeftTop);
    // The right-bottom position alone depends on the width of its text: "ab" is 20 wide, so x is
    // 96 - 20 - 4 = 72. The left-bottom position needs no text, and NUM, which is no corner, gives
    // the origin.
    const struct {
        SkillBoxTextType type;
        Vector2 position;
    } cases[] = {
        {SkillBoxTextType_LeftTop, {4, 4}},
        {SkillBoxTextType_LeftBottom, {4, 96 - h - 4}},
        {SkillBoxTextType_RightBottom, {96 - 20 - 4, 96 - h - 4}},
        {SkillBoxTextType_NUM, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(mBox->GetTextUnitDrawPos(area, c.type), c.position) << c.type;

    // NUM is one past the last slot. A text set for it is dropped and a lookup returns null, so a
    // caller must check the pointer when its type may be out of range.
    mBox->SetTextUnit("x", SkillBoxTextType_NUM);
    EXPECT_EQ(mBox->GetTextUnit(SkillBoxTextType_NUM), nullptr);
}

TEST_F(GameBoxesTest, ClearingABoxKeepsItsLeftBottomText) {
    // All three slots are filled first, so that the one text left after Clear() was kept on
    // purpose and the two empty ones were really emptied. The image, skill ID and source box get
    // values other than their cleared ones for the same reason.
    for (int type = 0; type < SkillBoxTextType_NUM; ++type) mBox->SetTextUnitText("t", SkillBoxTextType(type));
    mBox->SetImage(Picture("White"));
    mBox->SetSkillID(12);
    mBox->SetSourceBox("Bag");
    mBox->Clear();
    EXPECT_EQ(mBox->GetTextUnit(SkillBoxTextType_LeftTop)->text, String());
    EXPECT_EQ(mBox->GetTextUnit(SkillBoxTextType_LeftBottom)->text, String("t"));
    EXPECT_EQ(mBox->GetTextUnit(SkillBoxTextType_RightBottom)->text, String());
    EXPECT_EQ(mBox->GetImage(), nullptr);
    EXPECT_EQ(mBox->GetSkillID(), 0);
    EXPECT_EQ(mBox->GetSourceBox(), String());
}

TEST_F(GameBoxesTest, AnUnknownIconIsLoggedAndTheOldOneKept) {
    mBox->SetImage("DefaultLook", "White");
    // Two different misses: here the imageset is unknown, and on the next line the set exists but
    // has no such image. The icon keeps its earlier picture, while the background had none and so
    // stays null.
    mBox->SetImage("Nowhere", "Sword");
    mBox->SetBackGroundImage("DefaultLook", "Sword");
    EXPECT_EQ(mBox->GetImage(), Picture("White"));
    EXPECT_EQ(mBox->GetBackIamge(), nullptr);
    // The logged message has no spaces between its parts, and the search text has to match it
    // exactly.
    EXPECT_TRUE(mLog.Contains("set:Nowhereimage:Swordnot found"));
    EXPECT_TRUE(mLog.Contains("set:DefaultLookimage:Swordnot found"));
}

TEST_F(GameBoxesTest, APressOnABoxClicksAtOnceAndSelectsIt) {
    mBox->SetHaveSelectedState(true);
    auto* game = Add<GameBox>("DefaultLook/GameBox", "G", {200, 0, 248, 48});
    // The plain press event is watched as well, to show that it does not fire: a press on either
    // box raises the box's own click in its place.
    Watch(mBox, {SkillBox::EventSkillBoxClick, Window::EventMouseButtonDown});
    Watch(game, {GameBox::EventGameBoxClick, Window::EventMouseButtonDown});
    TouchDown({40, 40});
    EXPECT_TRUE(mBox->isMouseOn());
    TouchUp({40, 40});
    // A second press on the box that is already selected raises its click again. The later press
    // on the game box does not take the skill box's state away, as isMouseOn() still shows at the
    // end.
    TouchDown({40, 40});
    TouchUp({40, 40});
    TouchDown({220, 20});
    TouchUp({220, 20});
    EXPECT_EQ(TakeEvents(), (Names{"S:SKillBoxClick", "S:SKillBoxClick", "G:GameBoxClick"}));
    EXPECT_TRUE(mBox->isMouseOn());
    EXPECT_FALSE(game->isSelected()) << "a game box has no selected state";
}

// Lets the notify function below reach the running test's event list without a capture. Since it
// points at mEvents, notifications and window events land in one list and their order can be
// compared.
std::vector<std::string>* gHeard = nullptr;

TEST_F(GameBoxesTest, ATapOnABoxIsOnePressItsClickThenReleaseAndClick) {
    auto* game = Add<GameBox>("DefaultLook/GameBox", "G", {200, 0, 248, 48});
    const std::initializer_list<String> events = {Window::EventMouseButtonDown, Window::EventMouseButtonUp,
                                                  Window::EventMouseClick};
    Watch(mBox, events);
    Watch(mBox, {SkillBox::EventSkillBoxClick});
    Watch(game, events);
    Watch(game, {GameBox::EventGameBoxClick});
    gHeard = &mEvents;
    // The notification comes before the window's own event at each of the three stages. Returning
    // false lets that event follow; for the press, what follows is the box's click.
    TouchIMEDispatcher::getSingleton().setWindowEventNotifyFunc([](const String& name, EventArgs*) {
        gHeard->push_back("notify:" + name.toUtf8());
        return false;
    });
    Tap(*mBox);
    Tap(*game);
    EXPECT_EQ(TakeEvents(),
              (Names{"notify:MouseButtonDown", "S:SKillBoxClick", "notify:MouseButtonUp", "S:MouseButtonUp",
                     "notify:MouseClick", "S:MouseClick", "notify:MouseButtonDown", "G:GameBoxClick",
                     "notify:MouseButtonUp", "G:MouseButtonUp", "notify:MouseClick", "G:MouseClick"}));
}

TEST_F(GameBoxesTest, CellsAnnounceEachChangeOfSelection) {
    auto* skill = Add<SkillCell>("DefaultLook/SkillCell", "K", {0, 100, 64, 164});
    auto* item = Add<ItemCell>("DefaultLook/ItemCell", "I", {100, 100, 164, 164});
    Watch(skill, {GameCell::EventSelectStateChanged});
    Watch(item, {GameCell::EventSelectStateChanged});
    skill->setSelected(true);
    // Setting the state a cell already has is no change, so this adds no event. The item cell
    // gives two, one for each real change, and the tap on it gives none, which makes three in all.
    skill->setSelected(true);
    item->setSelected(true);
    item->setSelected(false);
    Tap(*item);
    EXPECT_EQ(TakeEvents(), (Names{"K:SelectStateChanged", "I:SelectStateChanged", "I:SelectStateChanged"}));
}

TEST_F(GameBoxesTest, ARootLevelCellWithPassThroughLetsTouchesFallThrough) {
    // This cell is given no parent, while Add() places the other one in the window tree. The
    // presses are passed straight to the handler, because a touch on the display would not find a
    // cell outside the tree.
    auto* loose = static_cast<ItemCell*>(mWindows.createWindow("Gui/ItemCell", "Loose"));
    auto* held = Add<ItemCell>("Gui/ItemCell", "Held", {0, 0, 50, 50});
    std::vector<unsigned> handled;
    for (ItemCell* cell : {loose, held}) {
        cell->setMousePassThroughEnabled(true);
        MouseEventArgs press(cell);
        press.button = LeftButton;
        cell->onMouseButtonDown(press);
        handled.push_back(press.handled);
    }
    EXPECT_EQ(handled[0], 0u) << "the loose cell leaves it unhandled";
    EXPECT_GT(handled[1], 0u);
    loose->destroy();
}

// ---- Drawing ----

class GameBoxDrawingTest : public GameBoxesTest {
protected:
    // Gives the box an area of 96 by 96 pixels in place of the 10 by 10 it was created with, so
    // the expected quads can be read as positions from the display's corner.
    GameBoxDrawingTest() { mBox->setArea({{0, 0}, {0, 0}, {0, 96}, {0, 96}}); }

    // Each call renders a new frame, so it shows the changes made since the last one. The quads
    // come in drawing order, background first, and the tests rely on this with front() and back().
    std::vector<RecordedQuad> Drawn() {
        Render();
        return QuadsOf(*mBox);
    }
};

TEST_F(GameBoxDrawingTest, ABackgroundStandsAloneUntilThereIsAnIcon) {
    mBox->SetBackGroundImage(Picture("Divider"));
    EXPECT_EQ(PicturesIn(Drawn()), Names{"Divider"});
    EXPECT_EQ(Drawn().front().area, Rect(0, 0, 96, 96));
    // Once there is an icon, the look's slot picture replaces the box's own background. The icon
    // is inset by 8 pixels on each side, from 8 to 88.
    mBox->SetImage(Picture("White"));
    EXPECT_EQ(PicturesIn(Drawn()), (Names{"Slot", "White"}));
    EXPECT_EQ(Drawn().back().area, Rect(8, 8, 88, 88));
    // With this flag the box's own background stays behind the icon. The explicit invalidate()
    // asks for a redraw after the flag has changed.
    mBox->SetBackgroundDynamic(true);
    mBox->invalidate();
    EXPECT_EQ(PicturesIn(Drawn()), (Names{"Divider", "White"}));
    mBox->SetBackGroundEnable(false);
    EXPECT_EQ(PicturesIn(Drawn()), Names{"White"});
}

TEST_F(GameBoxDrawingTest, AnAshyIconIsGreyAndEverythingFadesWithTheWindow) {
    mBox->SetImage(Picture("White"));
    mBox->SetSelected(true);
    mBox->SetAshy(true);
    // Finds the icon by its area, because it is neither first nor last once the selection frame is
    // drawn over it. A result of 0 means that no quad had that area.
    const auto iconColour = [this] {
        const std::vector<RecordedQuad> quads = Drawn();
        for (const RecordedQuad& quad : quads) {
            if (quad.area == Rect(8, 8, 88, 88)) return quad.colours.topLeft.getARGB();
        }
        return 0u;
    };
    EXPECT_EQ(iconColour(), 0xFF7F7F7Fu);
    mBox->setAlpha(0.5f);
    // The top byte is the alpha: half of 255 is 127.5, cut down to 0x7F. The loop below checks
    // that the slot and the selection frame fade by the same amount as the icon.
    EXPECT_EQ(iconColour() >> 24, 0x7Fu);
    const std::vector<RecordedQuad> quads = Drawn();
    EXPECT_EQ(PicturesIn(quads), (Names{"Slot", "White", "SlotSelected"}));
    for (const RecordedQuad& quad : quads) EXPECT_EQ(quad.colours.topLeft.getARGB() >> 24, 0x7Fu);
}

TEST_F(GameBoxDrawingTest, CornerTextsAreDrawnInTheirCornersInOneColour) {
    // Without a background the letters are the only quads, so the three entries are the three
    // texts in slot order.
    mBox->SetBackGroundEnable(false);
    // The red given here does not show in the drawing: the last check expects the same fixed
    // colour for all three letters.
    mBox->SetTextUnit("a", SkillBoxTextType_LeftTop, colour(0xFFFF0000));
    mBox->SetTextUnit("b", SkillBoxTextType_LeftBottom);
    mBox->SetTextUnit("c", SkillBoxTextType_RightBottom);
    const float top = 96 - LineHeight() - 4;
    std::vector<std::pair<Vector2, unsigned>> letters;
    for (const RecordedQuad& quad : Drawn())
        letters.emplace_back(quad.area.getPosition(), quad.colours.topLeft.getARGB());
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0].first.x, 4);
    EXPECT_EQ(letters[1].first.x, 4);
    EXPECT_EQ(letters[2].first.x, 96 - 10 - 4);
    EXPECT_LT(letters[0].first.y, top) << "the left-top text is above the others";
    EXPECT_EQ(letters[1].first.y, letters[2].first.y);
    for (const auto& letter : letters) EXPECT_EQ(letter.second, 0xFF488298u);
}

TEST_F(GameBoxDrawingTest, ACellsCornerBackgroundFitsItsTextAndMinimum) {
    auto* cell = Add<ItemCell>("DefaultLook/ItemCell", "I", {0, 0, 64, 64});
    cell->setProperty("ConnerTextFont", "Block");
    cell->setProperty("ConnerTextBackOffset", "w:2 h:3");
    cell->setProperty("ConnerTextBackMinSize", "w:25 h:18");
    // One letter is 10 wide, so the minimum width of 25 decides the first case. Three letters are
    // 30 wide and the background reaches 3 pixels further left, to 27. In both cases it reaches 2
    // pixels above the line.
    const float h = LineHeight();
    // The look's area ends 4 pixels inside the cell: (0, 0, 60, 60).
    const struct {
        const char* text;
        Rect back;
    } cases[] = {
        {"a", {60 - 25, 60 - h - 2, 60, 60}},
        {"abc", {60 - 30 - 3, 60 - h - 2, 60, 60}},
        {"", {60, 60 - h, 60, 60}},
    };
    for (const auto& c : cases) {
        cell->setProperty("ConnerText", c.text);
        Render();
        const std::vector<RecordedQuad> quads = QuadsOf(*cell);
        // After the nine pieces of the cell's slot come those of the background.
        Rect back{1e9f, 1e9f, -1e9f, -1e9f};
        // Joins up to nine pieces into one rectangle. It starts inside out, so the first piece
        // sets all four edges, and the upper bound keeps the loop within the list when fewer quads
        // were drawn.
        for (size_t i = 9; i < std::min<size_t>(quads.size(), 18); ++i) {
            back = {std::min(back.left, quads[i].area.left), std::min(back.top, quads[i].area.top),
                    std::max(back.right, quads[i].area.right), std::max(back.bottom, quads[i].area.bottom)};
        }
        // The rectangle is compared only for a text that is not empty. For the empty one the count
        // of quads is checked instead, as no background piece is left to measure.
        if (*c.text) {
            EXPECT_EQ(back, c.back) << c.text;
        } else {
            EXPECT_LE(quads.size(), 9u) << "an empty text's background is clipped away";
        }
    }
}

}  // namespace
}  // namespace Gui
