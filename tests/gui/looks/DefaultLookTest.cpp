/*
 * Exercises the shipped look with real windows, data files and fonts. One test draws a window of
 * each mapped type and then reads the error log, another checks the image names in the look files
 * against the loaded images, and a third measures glyphs. The last takes the scheme away from
 * living windows and loads it again. They share the log, the sheet and the window manager of the
 * fixture.
 */
#include "support/gui/DefaultLookTest.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/resources/ImageRef.h"
#include "gui/resources/SchemeManager.h"
#include "gui/text/FontManager.h"
#include "support/platform/Paths.h"

namespace Gui {
namespace {

using testing::IsEmpty;

TEST_F(DefaultLookTest, EveryTypeDrawsEnabledAndDisabledWithoutAnError) {
    const auto& mappings = WindowFactoryManager::getSingleton().getSkinMappings();
    ASSERT_THAT(mappings, testing::Not(IsEmpty()));
    for (const auto& [type, mapping] : mappings) {
        Window* window = AddWindow(type, "", {10, 10, 310, 210});
        window->setText("42");
        Render();
        window->disable();
        Render();
        // Taking the errors out also empties the log, so that a type is not blamed for those of
        // the one before.
        EXPECT_THAT(std::exchange(mLog.errors, {}), IsEmpty()) << type;
        mWindows.destroyWindow(window);
    }
}

// Reading a look passes over an unknown image without a word.
TEST_F(DefaultLookTest, EveryImageThatALookNamesExists) {
    // Group 1 is the image name in both spellings: "set:DefaultLook image:CheckMark" yields
    // CheckMark.
    const std::regex reference(R"re((?:imageset="DefaultLook" image="|set:DefaultLook image:)(\w+))re");
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("data/ui/looknfeel"))) {
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; std::getline(file, line);) {
            if (line.find("image") == std::string::npos || !std::regex_search(line, match, reference)) continue;
            EXPECT_TRUE(ImageRef::find("DefaultLook", String(match.str(1)))) << entry.path() << line;
        }
    }
}

TEST_F(DefaultLookTest, EveryFontShowsLatinAndChineseAtItsOwnSize) {
    EXPECT_EQ(mSystem.getDefaultFont()->getName(), "sysfont-14");
    for (const char* name : {"sysfont-12", "sysfont-14", "sysfont-18", "title-14", "title-20", "title-36"}) {
        const Font& font = FontManager::getSingleton().get(name);
        // The number after the hyphen is in points; times 96/72 it becomes pixels. For sysfont-12
        // that is 16, so an M may measure 12.8 to 19.2.
        const float em = std::stof(std::strchr(name, '-') + 1) * 96 / 72;
        EXPECT_NEAR(font.getTextExtent(String::fromUtf8("龙")), em, 1) << name;
        EXPECT_NEAR(font.getTextExtent("M"), em, em * 0.2f) << name;
    }
}

TEST_F(DefaultLookTest, WindowsOutliveTheSchemeAndDrawAgainOnceItIsBack) {
    Window* picture = AddWindow("DefaultLook/StaticImage", "Picture", {0, 0, 80, 80});
    picture->setProperty("FrameEnabled", "True");
    picture->setProperty("Image", "set:DefaultLook image:CheckMark");
    AddWindow("DefaultLook/StaticText", "Label", {0, 0, 80, 80})->setText("Hello");
    EXPECT_EQ(PicturesOf(*picture), (Names{"PanelRim", "CheckMark"}));

    SchemeManager::getSingleton().destroy("DefaultLook");
    // Makes the windows draw afresh, since quads left from an earlier drawing would tell nothing
    // about the missing scheme.
    mSheet->invalidate(true);
    EXPECT_THAT(QuadsOf(*picture), IsEmpty());

    LoadDefaultLook();
    mSheet->invalidate(true);
    EXPECT_EQ(PicturesOf(*picture), (Names{"PanelRim", "CheckMark"}));
}

}  // namespace
}  // namespace Gui
