// The game that tools/new_game.py makes, packed by tools/pack.py and played by replayed touches; and the examples of
// the docs that are taken from it, which must still be found in what it makes.

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "support/e2e/HostRun.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

namespace {

// On the title: the hero Ann in the list, then Start. On the field: a touch on the ground, the journal menu, its
// quests, the tree's branch and then its leaf, the spell button and the chat's link, under "Welcome!".
constexpr const char* kTaps =
    "20 down 0 700 458\n22 up 0 700 458\n30 down 0 640 385\n32 up 0 640 385\n"
    "100 down 0 800 300\n102 up 0 800 300\n130 down 0 60 46\n132 up 0 60 46\n140 down 0 75 101\n142 up 0 75 101\n"
    "150 down 0 1000 35\n152 up 0 1000 35\n160 down 0 1080 58\n162 up 0 1080 58\n"
    "175 down 0 1180 675\n177 up 0 1180 675\n260 down 0 60 583\n262 up 0 60 583\n";

/// Makes the game in `folder`/mygame and packs it into `folder`/game.
void MakeAndPack(const TempDir& folder) {
    const CommandResult made =
        RunCommand("python3 -B '" + SourcePath("tools/new_game.py") + "' " + folder.Path("mygame") + " 'A Game & Co'");
    ASSERT_EQ(made.status, 0) << made.output;
    const CommandResult packed =
        RunCommand("python3 -B '" + SourcePath("tools/pack.py") + "' --engine '" + BuildPath("data") + "' " +
                   folder.Path("mygame") + " " + folder.Path("game"));
    ASSERT_EQ(packed.status, 0) << packed.output;
}

/// The pixels of a frame's rectangle that `is` picks out.
template <typename Picks>
int PixelsIn(const Frame& frame, int left, int top, int right, int bottom, Picks is) {
    int found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) found += is(frame.At(x, y));
    }
    return found;
}

/// Pixels of the spell's ring, which is light blue: (120, 210, 255) added to the grass.
int BluePixels(const Frame& frame, int left, int top, int right, int bottom) {
    return PixelsIn(frame, left, top, right, bottom,
                    [](Rgba pixel) { return pixel.b > 200 && pixel.b > pixel.r + 60; });
}

/// Pixels of the bolt's violet core, (200, 60, 255), which neither the grass, the figures nor the ring has.
int VioletPixels(const Frame& frame, int left, int top, int right, int bottom) {
    return PixelsIn(frame, left, top, right, bottom,
                    [](Rgba pixel) { return pixel.r > 150 && pixel.b > 220 && pixel.g < 110; });
}

/// Pixels of the emote's golden core, which neither the chat's white text nor its dark blue ground has.
int GoldPixels(const Frame& frame, int left, int top, int right, int bottom) {
    return PixelsIn(frame, left, top, right, bottom,
                    [](Rgba pixel) { return pixel.r > 150 && pixel.b + 60 < pixel.r; });
}

TEST(NewGame, ItsHeroWalksCastsAtTheScarecrowAndHitsAndItsWidgetsAnswer) {
    TempDir folder;
    MakeAndPack(folder);
    // Each frame passes the same game time, so that the walk, the ring at frame 200 and the bolt, which leaves at
    // about frame 210 and hits at about 230, do not follow the machine's speed; the loads that the taps wait for take
    // a few frames of the 70 that they have.
    const HostRun run =
        RunHost("--headless --frames 330 --frame-step 16 --game " + folder.Path("game") + " --input " +
                folder.Write("taps.txt", kTaps) + " --screenshot 15:" + folder.Path("title.png") +
                " --screenshot 200:" + folder.Path("spell.png") + " --screenshot 218:" + folder.Path("bolt.png") +
                " --screenshot 244:" + folder.Path("hit.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"playing Ann", "Ann has loaded", "the field has loaded", "Ann has arrived", "quest: Cast the spell at it",
          "Ann casts the spell", "the bolt hit the scarecrow", "the link was clicked"}) {
        EXPECT_TRUE(run.Printed(std::string(line) + "\n")) << line << "\n" << run.output;
    }
    EXPECT_EQ(ReadNativeFile(folder.Path("game/app.log")).find("ERROR"), std::string::npos);
    // The title counts the runs in the application's directory.
    EXPECT_EQ(ReadNativeFile(folder.Path("game/visits.txt")), "1");
    EXPECT_EQ(RunHost("--headless --frames 20 --game " + folder.Path("game")).status, 0);
    EXPECT_EQ(ReadNativeFile(folder.Path("game/visits.txt")), "2");

    const Frame title = ReadPng(folder.Path("title.png")), spell = ReadPng(folder.Path("spell.png"));
    const Frame bolt = ReadPng(folder.Path("bolt.png")), hit = ReadPng(folder.Path("hit.png"));
    for (const Frame* frame : {&title, &spell, &bolt, &hit}) ASSERT_EQ(frame->Width(), 1280);
    // The camera keeps the hero in the middle, where the ring grows round his feet.
    EXPECT_GT(BluePixels(spell, 560, 300, 720, 420), 200);
    EXPECT_EQ(BluePixels(title, 560, 300, 720, 420), 0);
    // The hero stands at (640, 360) of the screen and the scarecrow at (780, 360). The bolt flies at chest height
    // between the two, where nothing of its colour is before it leaves, and flashes round the scarecrow.
    EXPECT_GT(VioletPixels(bolt, 665, 290, 745, 350), 150);
    EXPECT_EQ(VioletPixels(bolt, 750, 270, 820, 370), 0);
    EXPECT_EQ(VioletPixels(spell, 665, 290, 745, 350), 0);
    EXPECT_EQ(VioletPixels(title, 665, 290, 745, 350), 0);
    EXPECT_GT(VioletPixels(hit, 750, 270, 820, 370), 300);
    EXPECT_EQ(VioletPixels(hit, 665, 290, 745, 350), 0);
    // The emote after "Welcome!" draws the pictures that the game hands out.
    EXPECT_GT(GoldPixels(spell, 108, 550, 136, 574), 10);
    EXPECT_EQ(GoldPixels(title, 108, 550, 136, 574), 0);
}

/// Each block of the docs that follows "(from `tools/new_game.py`):" is in the game that it makes, line by line in
/// that order, so that what the docs show is what the test above has run; one that follows "(from `FILE`):" is in
/// that file of the sources, which other tests run.
TEST(NewGame, TheDocsShowWhatItMakes) {
    TempDir folder;
    MakeAndPack(folder);
    std::string made;
    for (const char* file : {"scripts/init.lua", "art.py", "layouts/title.layout", "layouts/field.layout"}) {
        made += ReadNativeFile(folder.Path(std::string("mygame/") + file));
    }
    const std::regex block(R"(\(from `([^`]+)`\):\n\n```\w*\n([\s\S]*?)```)");
    int blocks = 0;
    for (const char* page : {"docs/content.md", "docs/scripting.md", "docs/widgets.md", "docs/formats/chatmarkup.md",
                             "docs/formats/effect-kinds.md", "docs/getting-started.md"}) {
        const std::string text = ReadNativeFile(SourcePath(page));
        if (std::string(page) == "docs/content.md") {
            // Every block of the content page is marked, so that none of them is left unchecked.
            const std::regex fenced(R"(```\w*\n[\s\S]*?```)");
            const auto count = [&](const std::regex& what) {
                return std::distance(std::sregex_iterator(text.begin(), text.end(), what), std::sregex_iterator());
            };
            EXPECT_EQ(count(block), count(fenced)) << page << " has a block without \"(from `FILE`):\"";
        }
        for (std::sregex_iterator found(text.begin(), text.end(), block), end; found != end; ++found, ++blocks) {
            const std::string source = (*found)[1].str();
            const std::string shown = source == "tools/new_game.py" ? made : ReadNativeFile(SourcePath(source));
            ASSERT_FALSE(shown.empty()) << page << " names " << source;
            std::istringstream lines((*found)[2].str());
            size_t at = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.find_first_not_of(' ') == std::string::npos || line.find_first_not_of(' ') == line.find("..."))
                    continue;  // "..." stands for what the page leaves out
                const size_t next = shown.find(line.substr(line.find_first_not_of(' ')), at);
                EXPECT_NE(next, std::string::npos) << page << ": not in " << source << ", or out of order:\n" << line;
                if (next != std::string::npos) at = next;
            }
        }
    }
    EXPECT_GE(blocks, 5) << "the docs' examples from the new game are no longer found";

    // The guide's headless run taps Start as the run above does.
    const std::string guide = ReadNativeFile(SourcePath("docs/getting-started.md"));
    std::smatch tap;
    ASSERT_TRUE(std::regex_search(guide, tap, std::regex(R"(printf '([^']*)' > start\.txt)")));
    const std::string start = std::regex_replace(tap[1].str(), std::regex(R"(\\n)"), "\n");
    EXPECT_NE(std::string(kTaps).find(start), std::string::npos) << start;
    EXPECT_NE(guide.find("--input start.txt"), std::string::npos);
}

}  // namespace
