/*
 * Compares fonts drawn through the GUI with glyphs rendered directly, and checks measuring,
 * decoration, fallback and lifetime. FreeType tests draw a character, take the recorded quads and
 * read the texels back out of the atlas texture. Pixmap tests use a block font with round
 * advances, so that positions can be worked out by hand. Several tests destroy fonts, imagesets or
 * schemes in a set order to show who keeps what alive.
 */
#include <filesystem>
#include <sstream>

#include "TextTest.h"
#include "gui/resources/SchemeManager.h"
#include "gui/text/FontFace.h"
#include "gui/text/GlyphAtlas.h"
#include "gui/text/PixmapFont.h"
#include "support/gui/DirectGlyph.h"

namespace Gui {
namespace {

using testing::ElementsAre;
using Pixels = std::vector<unsigned char>;

// Copies the quad's part of the texture row by row. The row stride is the atlas side, so this
// holds only for quads that use an atlas texture.
Pixels TexelsOf(const RecordedQuad& quad) {
    Pixels pixels;
    for (long y = std::lround(quad.texels.top); y < std::lround(quad.texels.bottom); ++y) {
        const auto row = quad.texture->pixels.begin() + y * GlyphAtlas::kTextureSide;
        pixels.insert(pixels.end(), row + std::lround(quad.texels.left), row + std::lround(quad.texels.right));
    }
    return pixels;
}

class FreeTypeFontTest : public TextTest, public TestFonts {
protected:
    void ExpectDrawnAs(const Font& font, utf16 code, const DirectGlyph& expected) {
        // Subtracting the baseline puts the pen on y = 100, so the expected area, which is
        // relative to the pen, needs only an offset of (100, 100).
        font.drawText(mBuffer, String(1, code), {100, 100 - font.getBaseline()}, nullptr, colour(0xFFFFFFFF));
        const auto quads = TakeQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].area, Rect(expected.area).offset({100, 100}));
        EXPECT_EQ(TexelsOf(quads[0]), expected.pixels);
        EXPECT_EQ(font.getGlyphData(code)->advance, expected.advance);
    }
};

TEST_F(FreeTypeFontTest, GlyphsEqualADirectRender) {
    for (const bool antiAliased : {true, false}) {
        // The Chinese font renders the glyphs that Latin lacks with its own setting, so both have
        // to be switched.
        for (Font* font : {&latin, &chinese}) font->setProperty("Antialiased", antiAliased ? "True" : "False");
        for (const utf16 code : String("Wgj@é"))
            ExpectDrawnAs(latin, code, RenderDirectly(kLatinFontPath, 12, code, antiAliased));
        // The Latin font lacks these, so they are fetched.
        for (const utf16 code : String("汉字"))
            ExpectDrawnAs(latin, code, RenderDirectly(kChineseFontPath, 12, code, antiAliased));
    }
    // The face's ascender is 1901 and its descender -483 of 2048 units; 12 points are 16 pixels.
    EXPECT_FLOAT_EQ(latin.getFontHeight(), 16 * (1901 + 483) / 2048.f);
    // An em space is measured like an ordinary space.
    EXPECT_EQ(latin.getTextExtent("a\u2003b"), latin.getTextExtent("a b"));
}

TEST_F(FreeTypeFontTest, GlyphsSpillIntoFurtherTexturesAndAreRebuiltAfterACleanUp) {
    chinese.setProperty("PointSize", "60");
    // At 60 points, or 80 pixels, the 96 characters take about 614,000 pixels, more than twice
    // what one texture of 512 by 512 holds.
    for (utf16 code = 0x4E00; code < 0x4E60; ++code) chinese.getGlyphData(code);
    EXPECT_GE(mRenderer.TextureCount(), 2u);
    for (const utf16 code : {0x4E00, 0x4E30, 0x4E5F})
        ExpectDrawnAs(chinese, code, RenderDirectly(kChineseFontPath, 60, code, true));

    // Draws whatever is still pending first, so that the counter set to 0 next records only the
    // redraw caused by the font update.
    Render();
    mRenderer.resets = 0;
    mFonts.freeAllFont();
    EXPECT_EQ(mRenderer.TextureCount(), 0u);
    mFonts.updateAllFont();
    Render();
    EXPECT_EQ(mRenderer.resets, 1u) << "the sheet is drawn anew";
    ExpectDrawnAs(chinese, 0x4E30, RenderDirectly(kChineseFontPath, 60, 0x4E30, true));

    // The atlas imagesets are gone too, so the font has to render the glyph again and not use a
    // stale image.
    mImagesets.destroyAll();
    ExpectDrawnAs(chinese, 0x4E30, RenderDirectly(kChineseFontPath, 60, 0x4E30, true));
}

TEST_F(FreeTypeFontTest, AGlyphThatEndsAtTheEdgeStaysOnItsRow) {
    GlyphAtlas atlas("Test");
    utf16 code = 0;
    const auto add = [&](unsigned width, unsigned height) {
        return atlas.add(++code, {width, height, Pixels(width * height), {}, 0}).getSourceTextureArea().getPosition();
    };
    // Glyphs keep 2 pixels of space. The first starts at 2 and the second at 2 + 400 + 2 = 404,
    // ending at 510, which just leaves the margin before 512.
    EXPECT_EQ(add(400, 10), Vector2(2, 2));
    EXPECT_EQ(add(106, 20), Vector2(404, 2));
    // Too wide for the first row, so it starts a new one below the tallest glyph there, at 2 + 20
    // + 2 = 24, and ends at 510.
    EXPECT_EQ(add(400, 486), Vector2(2, 24));
    EXPECT_EQ(mRenderer.TextureCount(), 1u);
    // From 404 it would end at 511, one pixel too far, and no height is left for another row, so a
    // second texture begins.
    EXPECT_EQ(add(107, 1), Vector2(2, 2));
    EXPECT_EQ(mRenderer.TextureCount(), 2u);
}

TEST_F(FreeTypeFontTest, MissingFilesAndGlyphsFallBack) {
    constexpr utf16 kUnassigned = 0x0378;
    Font& missing = mFonts.createFreeTypeFont("Missing", 12, true, "absent.ttf");
    // A font whose file is absent hands out the very glyph of the Chinese font, which serves as
    // the fallback here.
    EXPECT_EQ(missing.getGlyphData(u'A'), chinese.getGlyphData(u'A'));
    // When neither font has the character, the glyph has an empty image and the advance of the
    // fallback's "A".
    EXPECT_EQ(latin.getGlyphData(kUnassigned)->image->getSize(), Size());
    EXPECT_EQ(latin.getGlyphData(kUnassigned)->advance, chinese.getGlyphData(u'A')->advance);

    // From here on there is no fallback, so an unknown character gives null and the font without a
    // file measures 0.
    mFonts.destroy("Chinese");
    EXPECT_EQ(latin.getGlyphData(kUnassigned), nullptr);
    EXPECT_EQ(missing.getTextExtent("text"), 0);

    // The glyph is larger than an atlas texture, so it gets no picture but still takes up its
    // advance.
    const FontGlyph* huge = mFonts.createFreeTypeFont("Huge", 5000, true, "latin.ttf").getGlyphData(u'W');
    EXPECT_EQ(huge->image->getSize(), Size());
    EXPECT_GT(huge->advance, 5000);

    root.Write("/ui/fonts/junk.ttf", std::string(500, 'x'));
    EXPECT_THROW(mFonts.createFreeTypeFont("Junk", 12, true, "junk.ttf"), GenericException);
    EXPECT_TRUE(mLog.Contains("Failed to create face from font file 'junk.ttf' error was: unknown file format"));
}

TEST_F(FreeTypeFontTest, AFileIsReadOnceForAsLongAsAFontUsesIt) {
    const std::string file = root.Write("/ui/fonts/shared.ttf", root.Read("/ui/fonts/latin.ttf"));
    const auto load = [&](const char* name) -> Font& {
        return mFonts.createFreeTypeFont(name, 20, true, "shared.ttf");
    };
    load("First");
    // With the file gone, the second font can only work from the bytes that the first one still
    // holds. First must therefore be alive when Second loads.
    std::filesystem::remove(file);
    ExpectDrawnAs(load("Second"), u'R', RenderDirectly(kLatinFontPath, 20, u'R', true));
    mFonts.destroy("First");
    mFonts.destroy("Second");
    // Once both users are destroyed the bytes are released, and the third font finds no file and
    // has no line spacing.
    EXPECT_EQ(load("Third").getLineSpacing(), 0);
}

TEST_F(FreeTypeFontTest, TheSystemFontIsTheOneThatTheDeviceHas) {
    root.Write("/cfg/system_font_android.cfg",
               std::string(R"(<fonts><font index="0" path=")") + kLatinFontPath + R"("/></fonts>)");
    // The name sysfont.ttf is not looked up as a file: the path comes from the configuration
    // written above.
    ExpectDrawnAs(mFonts.createFreeTypeFont("System", 20, true, "sysfont.ttf"), u'R',
                  RenderDirectly(kLatinFontPath, 20, u'R', true));
}

/// A bitmap font of 8 pixels, whose one glyph is an "A" of 3 by 2.
std::string BitmapFontFile(const std::string& registry) {
    return "STARTFONT 2.1\nFONT Tiny\nSIZE 8 72 72\nFONTBOUNDINGBOX 3 8 0 -2\nSTARTPROPERTIES 6\nPIXEL_SIZE 8\n"
           "POINT_SIZE 80\nFONT_ASCENT 6\nFONT_DESCENT 2\nCHARSET_REGISTRY \"" +
           registry +
           "\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\n"
           "BBX 3 2 0 0\nBITMAP\n40\nA0\nENDCHAR\nENDFONT\n";
}

TEST_F(FreeTypeFontTest, ABitmapFaceTakesItsNearestSizeAndNeedsAUnicodeCharmap) {
    root.Write("/ui/fonts/tiny.bdf", BitmapFontFile("ISO10646"));
    // The face offers a single size, so the 30 points asked for still give a height of 8, the
    // ascent of 6 plus the descent of 2.
    const Font& tiny = mFonts.createFreeTypeFont("Tiny", 30, true, "tiny.bdf");
    EXPECT_EQ(tiny.getFontHeight(), 8);
    // Two rows of three pixels that stand on the baseline: with the pen at (100, 100) the quad
    // covers 100 to 103 across and 98 to 100 down.
    ExpectDrawnAs(tiny, u'A', {{0, 255, 0, 255, 0, 255}, Rect(0, -2, 3, 0), 4});

    root.Write("/ui/fonts/odd.bdf", BitmapFontFile("Odd"));
    EXPECT_THROW(mFonts.createFreeTypeFont("Odd", 8, true, "odd.bdf"), GenericException);
    EXPECT_TRUE(mLog.Contains("The font 'Odd' does not have a Unicode charmap"));
}

TEST_F(FreeTypeFontTest, ADuplicateLeavesTheLiveFontItsGlyphs) {
    const FontGlyph* glyph = latin.getGlyphData(u'R');
    const size_t textures = mRenderer.TextureCount();
    // The name is taken, so the live font comes back at its old size, and discarding the duplicate
    // must not touch its textures or glyph pointers.
    EXPECT_EQ(&mFonts.createFreeTypeFont("Latin", 30, true, "latin.ttf"), &latin);
    EXPECT_EQ(mRenderer.TextureCount(), textures);
    EXPECT_EQ(latin.getGlyphData(u'R'), glyph);
}

TEST_F(FreeTypeFontTest, AnAutoScaledFontFollowsTheDisplay) {
    Font& font = mFonts.createFreeTypeFont("Scaled", 12, true, "latin.ttf", "", true, 800, 600);
    EXPECT_EQ(font.getLineSpacing(), latin.getLineSpacing());
    // Doubling the native 800 by 600 scales 12 points to 24, while the font without auto-scaling
    // keeps its 12.
    mSystem.notifyDisplaySizeChanged({1600, 1200});
    ExpectDrawnAs(font, u'R', RenderDirectly(kLatinFontPath, 24, u'R', true));
    ExpectDrawnAs(latin, u'R', RenderDirectly(kLatinFontPath, 12, u'R', true));
}

TEST_F(FreeTypeFontTest, TheNumberFontServesAllButShadowText) {
    Font& block = AddBlockFont();
    latin.SetNumberFont("Block");
    // Three digits at the block font's advance of 10. Characters outside that font still come from
    // Latin, as the next check shows.
    EXPECT_EQ(latin.getTextExtent("123"), 30);
    EXPECT_NE(latin.getGlyphData(0x100), nullptr);
    latin.drawShadowText(mBuffer, "1", {}, nullptr, colour(), 0, 1, 1, colour());
    // Quad 0 is the shadow and quad 1 the text. The atlas-sized texture shows that Latin's own
    // glyph was drawn and not the block.
    EXPECT_EQ(TakeQuads().at(1).texture->getSize(), Size(512, 512));
    EXPECT_THROW(block.SetNumberFont("Latin"), InvalidRequestException);

    mFonts.destroy("Block");
    // With the number font destroyed, the plain lookup gives the same glyph as the one that passes
    // false.
    EXPECT_EQ(latin.getGlyphData(u'1'), latin.getGlyphData(u'1', false));
}

TEST_F(FreeTypeFontTest, WrittenFontsReadBackTheSame) {
    mFonts.createFreeTypeFont("Title", 14.5f, false, "latin.ttf", "fonts", true, 800, 600).SetNumberFont("Chinese");
    mFonts.createPixmapFont("Gems", "Icons.imageset", "", true, 400, 300).setProperty("Mapping", "65, 12.5, Gem");
    for (const char* name : {"Title", "Gems"}) {
        // The font is looked up on each call, because the reload with XREA_REPLACE puts another
        // object under the same name.
        const auto describe = [&] {
            const Font& font = mFonts.get(name);
            std::string text = std::to_string(font.getTextExtent("AAЖ")) + std::to_string(font.getLineSpacing());
            for (const auto& [property, object] : font.getIterator()) text += " " + font.getProperty(property).toUtf8();
            return text;
        };
        const std::string before = describe();
        std::ostringstream file;
        mFonts.writeFontToStream(name, file);
        mFiles.Write("copy.font", file.str());
        mFonts.create("copy.font", "", XREA_REPLACE);
        EXPECT_EQ(describe(), before) << file.str();
    }
    // The mapped advance of 12.5 is doubled, since the font is made for 400 by 300 and the display
    // is 800 by 600.
    EXPECT_EQ(mFonts.get("Gems").getGlyphData(u'A')->advance, 25);
    EXPECT_THAT(mLog.errors, testing::IsEmpty());
}

using FontTest = TextTest;

TEST_F(FontTest, MeasuresAdvancesAndOverhangingInk) {
    auto& font = static_cast<PixmapFont&>(AddBlockFont());
    // The advance of 6 is less than the 10 pixels of ink, so this glyph overhangs.
    font.defineMapping(u'f', "f", 6);
    // 6 for f, 10 for a, nothing for the tab and 10 for the space. The overhang of f is covered by
    // what follows it.
    EXPECT_EQ(font.getTextExtent("fa\t "), 26);
    // At the end of the text the overhang counts: 10 for a plus 10 pixels of ink for f, times the
    // scale of 2.
    EXPECT_EQ(font.getTextExtent("af", 2), 40);
    const struct {
        size_t start;
        float pixel;
        size_t index;
    } cases[] = {{1, 0, 1}, {0, 9.5f, 0}, {0, 10, 2}, {2, 10, 3}, {0, 99, 4}};
    // The tab has no width, so pixel 10 already falls on "b" at index 2. A pixel past the end
    // gives the length, 4.
    for (const auto& c : cases) EXPECT_EQ(font.getCharAtPixel("a\tbc", c.start, c.pixel), c.index) << c.pixel;
}

TEST_F(FontTest, DrawsBordersShadowsAndUnderlines) {
    const Font& font = AddBlockFont();
    const colour faintRed(1, 0, 0, 0.5f);
    font.drawText(mBuffer, "a b", {10, 20}, nullptr, faintRed, 3, 2, 1, true);
    // The second block starts at 10 + 20 + 20 + 3 = 53: two advances of 10 scaled by 2, and the
    // extra 3 added for the space alone.
    EXPECT_THAT(TakeAreas(), ElementsAre(Block(10, 20), Block(53, 20))) << "no underline without its image";

    font.drawText(mBuffer, "a", {10, 20}, nullptr, faintRed, 0, 1, 1, false, true, colour(0, 0, 0, 0.5f));
    // The border's alpha is multiplied by that of the text, 0.5 × 0.5. Its four copies go first,
    // so that the text lies on top.
    EXPECT_EQ(mBuffer.Quads().at(0).colours.topLeft.getAlpha(), 0.25f);
    EXPECT_THAT(TakeAreas(), ElementsAre(Block(9, 19), Block(9, 21), Block(11, 19), Block(11, 21), Block(10, 20)));

    font.drawShadowText(mBuffer, "a", {10, 20}, nullptr, faintRed, 0, 1, 1, colour(0, 0, 0, 0.1f));
    // A shadow takes the alpha of the text, 0.5, and not the 0.1 of its own colour.
    EXPECT_EQ(mBuffer.Quads().at(0).colours.bottomRight.getAlpha(), 0.5f);
    EXPECT_THAT(TakeAreas(), ElementsAre(Rect(11, 21, 22, 42), Block(10, 20)));

    mFonts.SetUnderLineImage(&Icon("Line"));
    font.drawText(mBuffer, "a", {10, 20}, nullptr, faintRed, 0, 1, 1, true);
    font.drawTextUnderline(mBuffer, " ", {50, 20}, nullptr, faintRed);
    EXPECT_THAT(TakeAreas(), ElementsAre(Block(10, 20), Rect(10, 37, 21, 39), Rect(50, 37, 61, 39)));
}

TEST_F(FontTest, AnImagesetGoesWithTheLastFontThatUsesIt) {
    mFiles.Write("gems.font", R"(<Font Type="Pixmap" Name="Gems" Filename="Icons.imageset">
                                   <Mapping Codepoint="65" Image="Gem"/></Font>)");
    for (const auto action : {XREA_RETURN, XREA_RETURN, XREA_REPLACE}) {
        mFonts.create("gems.font", "", action);
        // The mapping gives no advance, so each glyph takes the 30 pixels of its image.
        EXPECT_EQ(mFonts.get("Gems").getTextExtent("AA"), 60);
    }
    mFonts.destroy("Gems");
    EXPECT_FALSE(mImagesets.isDefined("Icons"));

    // Brings the imageset in before the font does, so the font finds it there and must not take it
    // along when destroyed.
    Icon("Gem");
    mFonts.destroy(mFonts.create("gems.font"));
    EXPECT_TRUE(mImagesets.isDefined("Icons")) << "it was there before the font";

    const Font& font = mFonts.create("gems.font");
    // The font outlives its imageset, and its text then measures 0 instead of using dead images.
    mImagesets.destroy("Icons");
    EXPECT_EQ(font.getTextExtent("AA"), 0);
}

TEST_F(FontTest, BadDefinitionsAreReported) {
    const struct {
        const char *file, *error;
        bool loads;
    } cases[] = {
        {R"(<Font Name="A"/>)", "Encountered unknown font type of ''", false},
        {R"(<Mapping/>)", "elementMappingStart: Attempt to access null object.", false},
        {R"(<Font Type="Pixmap" Name="B" Filename="None" ResourceGroup="*"/>)", "named 'None'", false},
        {R"(<Font Type="FreeType" Name="C" Filename="x"><Mapping/></Font>)", "only valid for Pixmap type fonts", true},
        {R"(<Font Type="FreeType" Name="D" Filename="x"><Kerning/></Font>)", "Unknown element encountered: Kerning",
         true},
    };
    for (const auto& c : cases) {
        mFiles.Write("bad.font", c.file);
        if (c.loads) {
            mFonts.create("bad.font");
        } else {
            EXPECT_THROW(mFonts.create("bad.font"), InvalidRequestException) << c.file;
        }
        EXPECT_TRUE(mLog.Contains(c.error)) << c.file;
    }
    EXPECT_THROW(AddBlockFont().setProperty("Mapping", "65, 3"), InvalidRequestException);
}

TEST_F(FontTest, WindowsUseTheFontsOfASchemeAndOutliveThem) {
    mFiles.Write("gems.font", R"(<Font Type="Pixmap" Name="Gems" Filename="Icons.imageset">
                                   <Mapping Codepoint="65" Image="Gem"/></Font>)");
    mFiles.Write("a.scheme", R"(<GUIScheme Name="A"><Font Filename="gems.font"/></GUIScheme>)");
    EXPECT_TRUE(SchemeManager::getSingleton().create("a.scheme").resourcesLoaded());
    // Added after the scheme so that Gems, the first font, remains the default.
    AddBlockFont();
    Window* label = AddPanel("Label", {0, 0, 100, 100});
    label->setText("AA");
    EXPECT_EQ(label->getProperty("Font"), "Gems") << "the first font is the default";
    EXPECT_TRUE(label->isPropertyDefault("Font"));

    label->setProperty("Font", "Block");
    // An unknown name is ignored and the label keeps Block.
    label->setProperty("Font", "Unknown");
    EXPECT_EQ(label->getFont()->getName(), "Block");
    mFonts.destroy("Block");
    // Losing its own font sends the label back to the default; once the scheme takes that away
    // too, there is none left.
    EXPECT_EQ(label->getFont()->getName(), "Gems");
    SchemeManager::getSingleton().destroy("A");
    EXPECT_EQ(label->getFont(), nullptr);
}

}  // namespace
}  // namespace Gui
