#include "gui/core/factories/WindowRendererManager.h"
#include "gui/resources/SchemeManager.h"
#include "gui/text/Font.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

using testing::IsEmpty;

using RendererModule = GuiTest;

// Two schemes that name the same type share its registration: it outlives the destruction of
// Second and goes with First. Skin/Default stays absent because neither scheme names it.
TEST_F(RendererModule, ASchemeRegistersTheTypesThatItNames) {
    const auto load = [&](const std::string& name, const std::string& type) {
        mFiles.Write("s", "<GUIScheme Name=\"" + name + "\"><WindowRendererSet/><WindowRendererFactory Name=\"" + type +
                              "\"/></GUIScheme>");
        SchemeManager::getSingleton().create("s");
    };
    const WindowRendererManager& renderers = WindowRendererManager::getSingleton();
    load("First", "Skin/Radar");
    load("Second", "Skin/Radar");
    EXPECT_FALSE(renderers.isFactoryPresent("Skin/Default"));
    EXPECT_THROW(load("Third", "Skin/Absent"), UnknownObjectException);

    SchemeManager::getSingleton().destroy("Second");
    EXPECT_TRUE(renderers.isFactoryPresent("Skin/Radar"));
    SchemeManager::getSingleton().destroy("First");
    EXPECT_FALSE(renderers.isFactoryPresent("Skin/Radar"));
}

using PlainRenderers = LookTest;

TEST_F(PlainRenderers, StaticWindowsPickTheirStates) {
    std::string states;
    // The letters follow the order of the list, from Enabled as A to WithFrameImage as H, so a
    // state inserted in the middle shifts the letters that the cases expect.
    char image = 'A';
    for (const char* state : {"Enabled", "Disabled", "EnabledFrame", "DisabledFrame", "WithFrameEnabledBackground",
                              "WithFrameDisabledBackground", "NoFrameEnabledBackground", "WithFrameImage"}) {
        states += StateXml(state, ImageXml(std::string(1, image++)));
    }
    DefineLook("L", states);
    DefineLook("Full", states + StateXml("NoFrameImage", ImageXml("I")));
    // The expected names are in drawing order: frame, background, the Enabled or Disabled state,
    // then the image. L has no NoFrameImage, so a frameless image falls back to H; Full has one
    // and draws I.
    const struct {
        const char *look, *renderer;
        std::vector<const char*> flags;
        Names drawn;
    } cases[] = {
        {"L", "Skin/Default", {}, {"A"}},
        {"L", "Skin/Default", {"Disabled"}, {"B"}},
        {"L", "Skin/StaticImage", {}, {"A"}},
        {"L", "Skin/Static", {"FrameEnabled", "BackgroundEnabled"}, {"C", "E", "A"}},
        {"L", "Skin/Static", {"FrameEnabled", "BackgroundEnabled", "Disabled"}, {"D", "F", "B"}},
        {"L", "Skin/Static", {"BackgroundEnabled"}, {"G", "A"}},
        {"L", "Skin/StaticImage", {"Image"}, {"A", "H"}},
        {"Full", "Skin/StaticImage", {"Image"}, {"A", "I"}},
        {"Full", "Skin/StaticImage", {"Image", "FrameEnabled"}, {"C", "A", "H"}},
    };
    for (const auto& c : cases) {
        Window* window = AddLooked(c.look, {0, 0, 50, 50}, c.renderer);
        // Drawing once before the flags change makes the case cover a window whose earlier drawing
        // is out of date.
        Render();
        for (const String flag : c.flags) window->setProperty(flag, flag == "Image" ? "set:Set image:Tile" : "True");
        EXPECT_EQ(PicturesOf(*window), c.drawn) << "case " << &c - cases;
    }
}

TEST_F(PlainRenderers, ARadarIsAFanOfTrianglesOverItsImage) {
    DefineLook("L", "");
    Window* radar = AddLooked("L", {0, 0, 100, 60}, "Skin/Radar");
    radar->setProperty("RadarImage", "set:Set image:Tile");
    radar->setProperty("Dimension", "2");
    EXPECT_THAT(QuadsOf(*radar), IsEmpty());

    radar->setProperty("Dimension", "3");
    radar->setProperty("DimensionData", "0.5,abc,0.2");
    // The negative first value leaves the 0.5 set before, and the fourth has no place in a radar
    // of three.
    radar->setProperty("DimensionData", "-1,1,1,0.1");
    EXPECT_EQ(radar->getProperty("DimensionData"), "0.5,1,1,");
    Render();
    const std::vector<Vertex>& vertices = GeometryOf(*radar).vertices;
    // The centre (30, 30) and the radius 30 come from the window's height of 60. The value 0.5
    // puts the first corner 15 straight above the centre. The others are at full radius, 120
    // degrees apart: 30 sin 120 = 25.98 to either side and 15 down.
    const Vector2 centre(30, 30), top(30, 15), right(55.98f, 45), left(4.02f, 45);
    const Vector2 expected[] = {centre, top, right, centre, right, left, centre, left, top};
    ASSERT_EQ(vertices.size(), std::size(expected));
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(vertices[i].position.x, expected[i].x, 0.01) << i;
        EXPECT_NEAR(vertices[i].position.y, expected[i].y, 0.01) << i;
    }
    EXPECT_EQ(vertices[0].tex_coords * 256, Vector2(5, 21));
    EXPECT_EQ(vertices[1].tex_coords * 256, Vector2(5, 16));
    EXPECT_THROW(radar->setProperty("Dimension", "4000000000"), InvalidRequestException);
}

// Both state imageries are empty, so the quads recorded for the label are those of its text. The
// frameless text area is the whole window; the framed one runs from (5, 5) to (30, 45), which
// leaves 25 pixels of width.
class StaticText : public LookTest {
protected:
    StaticText() {
        DefineLook("L", R"(<StateImagery name="Enabled"/><StateImagery name="EnabledFrame"/>
            <NamedArea name="NoFrameTextRenderArea"><Area>
                <Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>
                <Dim type="Height"><UnifiedDim scale="1" type="Height"/></Dim>
            </Area></NamedArea>
            <NamedArea name="WithFrameTextRenderArea">)" +
                            AreaXml({5, 5, 30, 45}) + "</NamedArea>");
        mLabel = AddLooked("L", {0, 0, 100, 45}, "Skin/StaticText");
        mLabel->setText("abc");
    }
    Vector2 FirstGlyph() { return QuadsOf(*mLabel).at(0).area.getPosition(); }
    std::map<argb_t, int> QuadsByColour() {
        std::map<argb_t, int> counts;
        for (const RecordedQuad& quad : QuadsOf(*mLabel)) ++counts[quad.colours.topLeft.getARGB()];
        return counts;
    }

    Window* mLabel;
};

// A line of 20 in a height of 45 starts at 12.5 when centred and at 25 at the bottom. Across,
// "abc" starts at (100 - 30) / 2 = 35, and "abcd" in a width of 60 at 10. The framed area fits two
// glyphs on a line, so "abcd" wraps into two lines, 40 high.
TEST_F(StaticText, FollowsItsFormattingTextSizeAndFrame) {
    EXPECT_EQ(FirstGlyph(), Vector2(0, 13));  // 12.5 rounds up
    mLabel->setProperty("VertFormatting", "BottomAligned");
    mLabel->setProperty("HorzFormatting", "WordWrapCentreAligned");
    EXPECT_EQ(FirstGlyph(), Vector2(35, 25));
    mLabel->setText("abcd");
    EXPECT_EQ(mLabel->getProperty("HorzExtent"), "40");
    mLabel->setWidth({0, 60});
    mLabel->setProperty("VertFormatting", "VertCentred");  // not a name that it knows
    EXPECT_EQ(FirstGlyph(), Vector2(10, 0));
    mLabel->setProperty("FrameEnabled", "True");
    EXPECT_EQ(mLabel->getProperty("VertExtent"), "40");
}

// The layout is measured before each silent change, so a stale one would show. "[x]a" is 10 wide
// while its tag is parsed and 40 as plain text. Centred, it starts at (100 - 40) / 2 = 30; doubled
// glyphs make it 80 wide and move the start to 10.
TEST_F(StaticText, FollowsChangesThatFireNoEventOfItsWindow) {
    mLabel->setProperty("HorzFormatting", "WordWrapLeftAligned");
    EXPECT_EQ(mLabel->getProperty("HorzExtent"), "30");
    mLabel->setText("[x]a", 0, false);
    EXPECT_EQ(mLabel->getProperty("HorzExtent"), "10");
    mLabel->setTextParsingEnabled(false);
    EXPECT_EQ(mLabel->getProperty("HorzExtent"), "40");

    mLabel->setProperty("HorzFormatting", "CentreAligned");
    EXPECT_EQ(FirstGlyph().x, 30);
    mLabel->getFont()->setNativeResolution({400, 600});
    mLabel->getFont()->setAutoScaled(true);
    EXPECT_EQ(FirstGlyph().x, 10) << "twice as wide";
}

// The two glyphs before the icon put it at x 20. That move runs the handler, which swaps the text
// and measures the new one from within the placing of the old one. Afterwards one quad, for "x",
// must remain.
TEST_F(StaticText, AnEmbeddedWindowsHandlerMayReplaceTheTextThatMovesIt) {
    Window* icon = AddPanel("Icon", {0, 0, 20, 20}, mLabel);
    icon->subscribeEvent(Window::EventMoved, [&](const EventArgs&) {
        mLabel->setText("x");
        return mLabel->getProperty("HorzExtent") == "10";
    });
    mLabel->setText("ab[window='Icon']cd");
    Render();
    EXPECT_EQ(icon->getPosition().x.offset, 20);
    EXPECT_EQ(QuadsOf(*mLabel).size(), 1u);
}

// At first the border's top left colour is transparent and the shadow has no offset, so neither is
// drawn. Once both are, three glyphs give 3 shadow quads and 3 * 4 = 12 border quads; a border
// round the shadow would add to the 12. The first quad is then the shadow's, at (0 + 2, 13 + 3).
TEST_F(StaticText, TheShadowNeedsAnOffsetAndHasNoBorder) {
    constexpr argb_t kText = 0xFFFFFFFF, kShadow = 0xFF0000FF, kBorder = 0xFFFF0000;
    using Counts = std::map<argb_t, int>;
    mLabel->setProperty("TextShadowColours", "FF0000FF");
    mLabel->setProperty("TextBorderColours", "tl:00FF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");
    EXPECT_EQ(QuadsByColour(), (Counts{{kText, 3}}));

    mLabel->setProperty("TextShadowOffset", "x:2 y:3");
    EXPECT_EQ(FirstGlyph(), Vector2(2, 16));
    mLabel->setProperty("TextBorderColours", "FFFF0000");
    for (const char* formatting : {"CentreAligned", "WordWrapCentreAligned"}) {
        mLabel->setProperty("HorzFormatting", formatting);
        EXPECT_EQ(QuadsByColour(), (Counts{{kText, 3}, {kShadow, 3}, {kBorder, 12}})) << formatting;
    }
}

// Skin/Default draws the empty Enabled state, so a glyph here could only come from the old text
// renderer.
TEST_F(StaticText, ARendererThatIsReplacedHearsNoMoreOfItsWindow) {
    mLabel->setWindowRenderer("Skin/Default");
    mLabel->setText("still here");
    EXPECT_THAT(QuadsOf(*mLabel), IsEmpty());
}

}  // namespace
}  // namespace Gui
