/*
 * Checks what the imagery of a look draws: frames, images, text, layers, colours and bounds. Each
 * test puts a look together from XML snippets, gives it to a window and compares the quads
 * recorded for that window in position, picture or colour. The snippet helpers nest, so that
 * pieces go into a frame and the frame goes into the section of a state. The expected numbers rest
 * on the small test images and a font whose letters are 10 wide and 20 high.
 */
#include "gui/resources/Imageset.h"
#include "gui/text/FontManager.h"
#include "support/gui/LookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

using testing::IsEmpty;

class Imagery : public LookTest {
protected:
    /// A window at the origin whose state "Enabled" draws these components.
    Window* Show(const std::string& components, const std::string& definitions = "") {
        // Each call defines "L" anew and adds another window, so a test can go through many cases.
        // The state's components land in a section that is also called "Enabled", which the test
        // of the bounds relies on.
        DefineLook("L", definitions + StateXml("Enabled", components));
        return AddLooked("L", {0, 0, 200, 100});
    }
    static std::string Piece(const std::string& piece, const std::string& image) {
        return "<Image type=\"" + piece + R"(" imageset="Set" image=")" + image + "\"/>";
    }
    static std::string Frame(const Rect& area, const std::string& pieces) {
        return "<FrameComponent>" + AreaXml(area) + pieces + "</FrameComponent>";
    }
    // The area of 50 by 60 holds five letters a line and three lines, on which the expected glyph
    // positions are based.
    static std::string Text(const std::string& more) {
        return "<TextComponent>" + AreaXml({0, 0, 50, 60}) + more + "</TextComponent>";
    }
    static std::string Format(const std::string& horz, const std::string& vert) {
        return "<HorzFormat type=\"" + horz + "\"/><VertFormat type=\"" + vert + "\"/>";
    }
    /// The glyphs proper, without the copies that make their border.
    std::vector<RecordedQuad> GlyphsOf(const Window& window) {
        std::vector<RecordedQuad> quads = QuadsOf(window);
        // Border copies are told apart by colour alone, so this works while the text itself is
        // opaque white and its border is not.
        std::erase_if(quads, [](const RecordedQuad& quad) { return quad.colours.topLeft.getARGB() != 0xFFFFFFFF; });
        return quads;
    }
};

TEST_F(Imagery, AFramesPiecesLandOnTheirPixels) {
    std::string pieces;
    char image = 'A';
    for (const char* piece : {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner", "TopEdge",
                              "BottomEdge", "LeftEdge", "RightEdge", "Background"}) {
        pieces += Piece(piece, std::string(1, image++));
    }
    const Window* window = Show(Frame({10, 20, 110, 70}, pieces));
    EXPECT_EQ(PicturesOf(*window), (Names{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    // The images are 8 by 8. The right corners therefore start at 110 - 8 = 102, the lower ones at
    // 70 - 8 = 62, and edges and background fill what lies between.
    EXPECT_EQ(AreasOf(*window), (Rects{{10, 20, 18, 28},
                                       {102, 20, 110, 28},
                                       {10, 62, 18, 70},
                                       {102, 62, 110, 70},
                                       {18, 20, 102, 28},
                                       {18, 62, 102, 70},
                                       {10, 28, 18, 62},
                                       {102, 28, 110, 62},
                                       {18, 28, 102, 62}}));
}

TEST_F(Imagery, IncompleteAndNarrowFramesGiveWay) {
    // With no right corner the top edge runs on to 40. The moved corner is drawn 2 further right,
    // so the edge starts at 10 but keeps its own top of 0. Two sides of 30 don't fit into 40 and
    // get 20 each, which leaves no room for the background. The second background tile is cut to
    // the 10 that remain.
    const struct {
        const char* what;
        std::string pieces;
        Rects areas;
    } cases[] = {
        {"one corner", Piece("TopLeftCorner", "A") + Piece("TopEdge", "B"), {{0, 0, 8, 8}, {8, 0, 40, 8}}},
        {"a moved corner", Piece("TopLeftCorner", "Moved") + Piece("TopEdge", "B"), {{2, 3, 10, 11}, {10, 0, 40, 8}}},
        {"wide sides",
         Piece("LeftEdge", "Wide") + Piece("RightEdge", "Wide") + Piece("Background", "A"),
         {{0, 0, 20, 20}, {20, 0, 40, 20}}},
        {"a tiled background",
         Piece("Background", "Wide") + Format("Tiled", "BottomAligned"),
         {{0, 12, 30, 20}, {30, 12, 40, 20}}},
        {"tiles without size", Piece("Background", "Empty") + Format("Tiled", "Tiled"), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(AreasOf(*Show(Frame({0, 0, 40, 20}, c.pieces))), c.areas) << c.what;
}

TEST_F(Imagery, AGradientRunsAcrossTheWholeFrame) {
    // Wherever the frame lies in its window.
    for (const Rect& frame : {Rect(0, 0, 32, 8), Rect(40, 20, 72, 28)}) {
        const auto quads = QuadsOf(*Show(Frame(
            frame,
            Piece("TopLeftCorner", "A") + Piece("TopEdge", "B") +
                R"(<Colours topLeft="FF000000" bottomLeft="FF000000" topRight="FFFF0000" bottomRight="FFFF0000"/>)")));
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FLOAT_EQ(quads[0].colours.topLeft.getRed(), 0);
        // The corner covers 8 of the 32 pixels, so red has risen to a quarter where it meets the
        // edge, and the edge must go on from there without a jump.
        EXPECT_FLOAT_EQ(quads[0].colours.topRight.getRed(), 0.25f);
        EXPECT_FLOAT_EQ(quads[1].colours.topLeft.getRed(), 0.25f);
        EXPECT_FLOAT_EQ(quads[1].colours.topRight.getRed(), 1);
    }
}

TEST_F(Imagery, FramePiecesReadPropertiesOnlyWhileTheBackgroundDoes) {
    const std::string definitions = R"(<PropertyDefinition name="Side" initialValue="set:Set image:C"/>
        <PropertyDefinition name="Fill" initialValue="set:Absent image:C"/>)";
    const std::string pieces =
        Piece("LeftEdge", "A") + Piece("Background", "B") + R"(<ImageProperty component="LeftEdge" name="Side"/>)";
    // The background has a fixed image here, so the property of the left edge is passed over and A
    // is drawn.
    EXPECT_EQ(PicturesOf(*Show(Frame({0, 0, 40, 20}, pieces), definitions)), (Names{"A", "B"}));
    // An ImageProperty without a component belongs to the background. It makes the left edge read
    // its property too, giving C, while the background keeps B because the imageset named by Fill
    // does not exist.
    EXPECT_EQ(PicturesOf(*Show(Frame({0, 0, 40, 20}, pieces + R"(<ImageProperty name="Fill"/>)"), definitions)),
              (Names{"C", "B"}));
    EXPECT_THAT(mLog.errors, IsEmpty());
}

TEST_F(Imagery, AnImageIsAlignedStretchedOrTiled) {
    // The area is 25 by 8 and the tile 10 by 10. Centring leaves 7.5 on the left, and bottom
    // alignment puts the top at 13 - 10 = 3, above the area. Tiles before the last keep their full
    // height and reach below it.
    const struct {
        const char *image, *horz, *vert;
        Rects areas;
    } cases[] = {
        {"Tile", "CentreAligned", "BottomAligned", {{13, 3, 23, 13}}},  // 7.5 rounds up
        {"Tile", "RightAligned", "Stretched", {{20, 5, 30, 13}}},
        {"Tile", "Tiled", "TopAligned", {{5, 5, 15, 15}, {15, 5, 25, 15}, {25, 5, 30, 13}}},  // only the last is cut
        {"Empty", "Tiled", "Tiled", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AreasOf(*Show(ImageXml(c.image, AreaXml({5, 5, 30, 13}) + Format(c.horz, c.vert)))), c.areas)
            << c.horz;
    }
    // An area this large would take 10^16 tiles; it has to draw nothing instead of filling the
    // memory.
    EXPECT_THAT(AreasOf(*Show(ImageXml("Tile", AreaXml({0, 0, 1e9f, 1e9f}) + Format("Tiled", "Tiled")))), IsEmpty());
}

TEST_F(Imagery, TextIsFormattedInItsAreaOnePixelOff) {
    // Unwrapped, the eighth letter starts at 70 and lands at 71. Wrapped, the lines are "abcde"
    // and "fgh": centred, the second starts at (50 - 30) / 2 = 10, so h lands at 31. Two lines
    // take 40 of the 60 in height, which puts the first at 21 when aligned to the bottom and at 11
    // when centred.
    const struct {
        const char *horz, *vert;
        Vector2 first, last;
    } cases[] = {
        {"LeftAligned", "TopAligned", {1, 1}, {71, 1}},
        {"WordWrapCentreAligned", "BottomAligned", {1, 21}, {31, 41}},
        {"WordWrapLeftAligned", "CentreAligned", {1, 11}, {21, 31}},
    };
    for (const auto& c : cases) {
        DefineLook("L", StateXml("Enabled", Text(R"(<Text string="abcdefgh"/>)" + Format(c.horz, c.vert))));
        // The window stands away from the origin, so an offset that is left out or added twice
        // would show once its 100 is taken off.
        const auto glyphs = GlyphsOf(*AddLooked("L", {100, 0, 200, 100}));
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs.front().area.getPosition() - Vector2(100, 0), c.first) << c.horz;
        EXPECT_EQ(glyphs.back().area.getPosition() - Vector2(100, 0), c.last) << c.horz;
    }
}

TEST_F(Imagery, TextAndFontComeFromPropertyThenComponentThenWindow) {
    AddBlockFont("Other");
    const std::string definitions = R"(<PropertyDefinition name="Label" initialValue="p"/>
        <PropertyDefinition name="Face" initialValue="Block"/>)";
    // The last case sets all sources at once: the properties win over the component's string and
    // font, and those over the window's own text "w".
    const struct {
        std::string elements;
        const char* font;
        char letter;
    } cases[] = {
        {"", "Block", 'w'},
        {R"(<Text font="Other"/>)", "Other", 'w'},
        {R"(<Text string="c"/>)", "Block", 'c'},
        {R"(<Text string="c" font="Other"/><TextProperty name="Label"/><FontProperty name="Face"/>)", "Block", 'p'},
    };
    for (const auto& c : cases) {
        Window* window = Show(Text(c.elements), definitions);
        window->setText("w");
        const auto glyphs = GlyphsOf(*window);
        ASSERT_EQ(glyphs.size(), 1u) << c.elements;
        // The glyph's place in the texture tells the letter, and the texture itself tells the
        // font.
        const Image& expected = *FontManager::getSingleton().get(c.font).getGlyphData(c.letter)->image;
        EXPECT_EQ(glyphs[0].texels, expected.getSourceTextureArea()) << c.elements;
        EXPECT_EQ(glyphs[0].texture, expected.getImageset()->getTexture()) << c.elements;
    }
    // A font that does not exist costs the text its drawing, but the image before it stays.
    EXPECT_EQ(PicturesOf(*Show(ImageXml("A") + Text(R"(<Text string="x" font="Absent"/>)"))), Names{"A"});
}

TEST_F(Imagery, WrappedTextHasItsBorder) {
    // The area is 15 wide and holds one letter, so "ab" takes two lines. Eight red quads are four
    // border copies for each letter, which shows that the second line has its border as well.
    Window* window = Show("<TextComponent>" + AreaXml({5, 5, 20, 60}) + Format("WordWrapLeftAligned", "TopAligned") +
                              R"(<Text string="ab"/><TextBorderColourRectProperty name="Rim"/></TextComponent>)",
                          R"(<PropertyDefinition name="Rim" initialValue="FFFF0000"/>)");
    const auto isRed = [](const RecordedQuad& quad) { return quad.colours.topLeft.getARGB() == 0xFFFF0000; };
    EXPECT_EQ(std::ranges::count_if(QuadsOf(*window), isRed), 8);
}

TEST_F(Imagery, LayersDrawByPriorityAndAFailingSectionStopsNoOther) {
    std::string sections;
    // Each letter becomes a section of that name, which the layers below refer to.
    for (const char* image : {"A", "B", "C", "D", "E"}) sections += StateXml(image, ImageXml(image));
    DefineLook("L", sections + R"(<PropertyDefinition name="Lit" initialValue="False" redrawOnWrite="true"/>
        <StateImagery name="Enabled">
            <Layer priority="2"><Section section="D"/><Section section="E" controlProperty="Lit"/></Layer>
            <Layer priority="1"><Section section="Absent"/><Section section="B"/></Layer>
            <Layer><Section section="A"/></Layer>
            <Layer priority="1"><Section look="Absent" section="A"/><Section section="C"/></Layer>
        </StateImagery>)");
    Window* window = AddLooked("L", {0, 0, 50, 50});
    // The layer without a priority comes first, and the two of equal priority keep their written
    // order, B before C. The absent section and the absent look are skipped while their neighbours
    // are still drawn. E waits for its control property.
    EXPECT_EQ(PicturesOf(*window), (Names{"A", "B", "C", "D"}));

    // Clears the quads of the normal drawing, so that the five counted below come from this one
    // call.
    window->getGeometryBuffer().reset();
    mLooks.getWidgetLook("L").getStateImagery("Enabled").render(*window, Rect(20, 30, 40, 50));
    ASSERT_EQ(GeometryOf(*window).Quads().size(), 5u) << "a base rectangle passes over the control property";
    EXPECT_EQ(GeometryOf(*window).Quads().back().area, Rect(20, 30, 28, 38));

    window->setProperty("Lit", "True");
    EXPECT_EQ(PicturesOf(*window), (Names{"A", "B", "C", "D", "E"}));
}

TEST_F(Imagery, ColoursMultiplyFromComponentToWindowAlpha) {
    DefineLook("L", R"(<PropertyDefinition name="Tint" initialValue="tl:FFFFFFFF tr:FF00FFFF bl:FFFFFFFF br:FFFFFFFF"/>
        <ImagerySection name="S"><Colour colour="FFFF33FF"/>)" +
                        ImageXml("A", R"(<ColourProperty name="Tint"/>)") +
                        R"(</ImagerySection><StateImagery name="Enabled">
            <Layer><Section section="S"><Colour colour="FFFFFF66"/></Section></Layer></StateImagery>)");
    Window* window = AddLooked("L", {0, 0, 50, 50});
    window->setAlpha(0.5f);
    const ColourRect colours = QuadsOf(*window).at(0).colours;  // premultiplied
    // The section's green is 0x33 = 0.2 and the layer's blue 0x66 = 0.4. Half the alpha,
    // multiplied in, makes them 0.1 and 0.2 and red 0.5. The tint takes the red away at the top
    // right.
    EXPECT_EQ(colours.topLeft, colour(0.5f, 0.1f, 0.2f, 0.5f));
    EXPECT_EQ(colours.topRight, colour(0, 0.1f, 0.2f, 0.5f));
}

TEST_F(Imagery, ASectionsBoundsIncludeTheOrigin) {
    const Window* window = Show(ImageXml("A", AreaXml({10, 10, 20, 20})) + Frame({-5, 3, 1, 30}, ""));
    const ImagerySection& section = mLooks.getWidgetLook("L").getImagerySection("Enabled");
    // The union starts from an empty rectangle at the origin, so the top is 0 although the highest
    // component starts at 3. The frame counts without having pieces. A base rectangle moves the
    // components but not the origin, which is why the second result still starts at 0, 0.
    EXPECT_EQ(section.getBoundingRect(*window), Rect(-5, 0, 20, 30));
    EXPECT_EQ(section.getBoundingRect(*window, {100, 100, 200, 200}), Rect(0, 0, 120, 130));
}

}  // namespace
}  // namespace Gui
