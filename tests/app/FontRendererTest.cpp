/*
 * Checks a window that draws texts either queued, repeated in each frame until cleared, or at once
 * and a single time. The tests count pixels of pure colours or compare whole frames.
 */
#include "app/CGameApplication.h"
#include "app/QVFontRenderer.h"
#include "support/gui/GuiDeviceTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

constexpr unsigned kRedText = 0xFFFF0000;
constexpr unsigned kBlueShadow = 0xFF0000FF;

class FontRendererTest : public GuiDeviceTest {
protected:
    FontRendererTest() {
        InstallFontFiles(mFiles);
        FontManager& fonts = FontManager::getSingleton();
        // Without anti-aliasing every pixel of the text has its pure colour.
        fonts.createFreeTypeFont("Latin", 24, false, "latin.ttf");
        // Supplies the glyphs that the Latin font lacks, here the two Chinese characters.
        mSystem.setDefaultFetchFont(&fonts.createFreeTypeFont("Chinese", 24, false, "chinese.ttc"));
        mSystem.getGUISheet()->addChildWindow(&mTexts);
    }

    void Add(const std::wstring& text, bool queued) {
        mTexts.AddText(text, L"Latin", 20, 30, kRedText, kBlueShadow, queued);
    }

    QVFontRenderer mTexts;
};

TEST_F(FontRendererTest, QueuedTextsAreDrawnInOrderUntilCleared) {
    Add(L"Hi 汉字", true);
    const Frame shadowed = Draw();
    EXPECT_GT(shadowed.Count(kRed), 300);
    EXPECT_GT(shadowed.Count(kBlue), 100);
    EXPECT_EQ(Draw(), shadowed);
    // The point lies within the text's area, yet the sheet below is hit: the texts take no mouse
    // input.
    EXPECT_EQ(mSystem.getTargetWindow({25, 45}, true), mSystem.getGUISheet());

    mTexts.AddText(L"Hi 汉字", L"Latin", 20, 30, 0xFF00FF00, kBlueShadow, true);
    // The green text lies exactly over the red one, so it covers as many pixels as red had before.
    EXPECT_EQ(Draw().Count(kGreen), shadowed.Count(kRed));
    mTexts.ClearTexts();
    EXPECT_EQ(Draw().Count(kBlack), 320 * 240);
}

TEST_F(FontRendererTest, AnImmediateTextLooksTheSameAndIsNotKept) {
    Add(L"Hi 汉字", true);
    const Frame queued = Draw();
    mTexts.ClearTexts();
    Draw();
    Add(L"Hi 汉字", false);
    // Read without another Draw, which would wipe the immediate text.
    EXPECT_EQ(mDevice.ReadScreen(), queued);
    EXPECT_EQ(Draw().Count(kRed), 0);
    EXPECT_THROW(mTexts.AddText(L"a", L"Unknown", 0, 0, 0, 0, false), UnknownObjectException);
}

TEST_F(FontRendererTest, GlyphsSurviveTheLossOfTheContext) {
    Add(L"Hi 汉字", true);
    const Frame before = Draw();
    ResetDevice();
    // Called after the reset, so that the glyphs have to be made anew for the next frame.
    GetGameApplication()->CleanUpFontTexture();
    EXPECT_EQ(Draw(), before);
}

}  // namespace
}  // namespace Gui
