// The mistakes that the guide's "When something does not show" reads out: each is made in a copy of the game that
// tools/new_game.py makes, and the run must print the lines that the guide quotes for it, and end as it says.

#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "support/e2e/HostRun.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGuide = "docs/getting-started.md";
constexpr const char* kSection = "### When something does not show\n";

// Start on the title, then "Spell" on the field, whose ring shows at the last frame of a field's run.
constexpr const char* kTaps = "30 down 0 640 385\n32 up 0 640 385\n175 down 0 1180 675\n177 up 0 1180 675\n";
constexpr int kFieldFrames = 200;
constexpr int kTitleFrames = 60;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(Trimmed(line));
    return lines;
}

/// A line as the guide quotes it: "[time]" stands for a log line's time, "..." for anything.
std::regex Pattern(const std::string& quoted) {
    std::string pattern;
    for (size_t at = 0; at < quoted.size();) {
        if (quoted.compare(at, 6, "[time]") == 0) {
            pattern += R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\])";
            at += 6;
        } else if (quoted.compare(at, 3, "...") == 0) {
            pattern += ".*";
            at += 3;
        } else {
            if (std::string(R"(\^$.|?*+()[]{})").find(quoted[at]) != std::string::npos) pattern += '\\';
            pattern += quoted[at++];
        }
    }
    return std::regex(pattern);
}

/// The text of each case of the guide's section, from its title in bold (without its full stop) to the next.
std::map<std::string, std::string> CasesOfTheGuide() {
    const std::string page = ReadNativeFile(SourcePath(kGuide));
    const size_t start = page.find(kSection);
    if (start == std::string::npos) return {};
    const size_t end = page.find("\n#", start + 1);
    const std::string section = page.substr(start, end == std::string::npos ? end : end - start);
    std::map<std::string, std::string> cases;
    const std::regex title(R"(\n\*\*(.+?)\.?\*\*)");
    std::sregex_iterator found(section.begin(), section.end(), title), none;
    while (found != none) {
        const std::string name = (*found)[1].str();
        const size_t from = found->position() + found->length();
        const size_t to = ++found == none ? section.size() : static_cast<size_t>(found->position());
        cases[name] = section.substr(from, to - from);
    }
    return cases;
}

/// Pixels of the walker's and the scarecrow's skin, warm beside the grass and the spell's ring, about where they stand.
int SkinPixels(const Frame& frame) {
    int found = 0;
    for (int y = 150; y < 450; ++y) {
        for (int x = 400; x < 1000; ++x) found += frame.At(x, y).r > 150 && frame.At(x, y).r > frame.At(x, y).b + 40;
    }
    return found;
}

/// Pixels of the spell's ring round the walker's feet.
int RingPixels(const Frame& frame) {
    int found = 0;
    for (int y = 300; y < 420; ++y) {
        for (int x = 560; x < 720; ++x) found += frame.At(x, y).b > 200 && frame.At(x, y).b > frame.At(x, y).r + 60;
    }
    return found;
}

/// A text replacement in a file of the game; an empty `from` writes the whole file.
struct Change {
    const char* file;
    const char* from;
    const char* to;
};

enum class Sprites { kAny, kDrawn, kUnseen };

struct Mistake {
    const char* title;  ///< the case's title in the guide
    std::vector<Change> changes;
    int frames;
    int status;
    Sprites sprites = Sprites::kAny;  ///< whether the 3D characters are drawn at the last frame
    const char* never = "";           ///< a line that the guide says does not come
};

const Mistake kMistakes[] = {
    {"A misspelt mesh",
     {{"art.py", R"("/model/walker/walker.mdl")", R"("/model/walker/walkr.mdl")"}},
     kFieldFrames,
     0,
     Sprites::kUnseen,
     "the walker has loaded"},
    {"A missing texture",
     {{"art.py", R"(Slot("/model/walker/skin.png")", R"(Slot("/model/walker/skn.png")"}},
     kFieldFrames,
     0,
     Sprites::kUnseen},
    {"A misspelt model name",
     {{"scripts/init.lua", R"(NewSprite("3_swalker"))", R"(NewSprite("3_swalkr"))"}},
     kFieldFrames,
     0,
     Sprites::kUnseen},
    {R"(A model name without its "s")",
     {{"scripts/init.lua", R"(NewSprite("3_swalker"))", R"(NewSprite("3_walker"))"}},
     kFieldFrames,
     0,
     Sprites::kUnseen},
    {"A missing effect file",
     {{"scripts/init.lua", R"("3d/effect/3d/spell")", R"("3d/effect/3d/spel")"}},
     kFieldFrames,
     0,
     Sprites::kDrawn},
    {"A misspelt window type",
     {{"layouts/title.layout", R"(Type="DefaultLook/Listbox")", R"(Type="DefaultLook/ListBox")"}},
     kTitleFrames,
     1},
    {"A syntax error in a module",
     {{"scripts/heroes.lua", "", "return {\"Ann\", \"Bo\" \"Cy\"}\n"},
      {"scripts/init.lua", R"({"Ann", "Bo", "Cy"})", R"(require("heroes"))"}},
     kTitleFrames,
     1},
    {"`MoveTo` before the map has loaded",
     {{"scripts/init.lua", R"(world:LoadMap("field", "field/maze.dat", 1024, 512, true))",
       R"(world:LoadMap("field", "field/maze.dat", 1024, 512, true)
    print("MoveTo answers " .. walker:MoveTo(1100, 512)))"},
      {"scripts/init.lua", R"(print("the field has loaded"))",
       R"(print("the field has loaded") print("MoveTo answers " .. walker:MoveTo(1100, 512)))"}},
     kFieldFrames,
     0},
    {"A map that does not load",
     {{"scripts/init.lua", R"(world:LoadMap("field")", R"(world:LoadMap("feld")"},
      {"scripts/init.lua", R"(on("Tick")",
       "on(\"LoadingMapFailed\", function() print(\"the field did not load\") end)\non(\"Tick\""}},
     kFieldFrames,
     0,
     Sprites::kAny,
     "the field has loaded"},
};

/// Makes `row`'s mistake in a copy of the game `made` at `folder`/mygame, painting its data again after a change of
/// its art, and packs it into `folder`/game.
void MakeMistakeAndPack(const Mistake& row, const std::string& made, const TempDir& folder) {
    const std::string game = folder.Path("mygame");
    fs::copy(made, game, fs::copy_options::recursive);
    bool art = false;
    for (const Change& change : row.changes) {
        const std::string path = game + "/" + change.file;
        std::string text = *change.from ? ReadNativeFile(path) : "";
        const size_t at = text.find(change.from);
        ASSERT_NE(at, std::string::npos) << change.file << " no longer holds " << change.from;
        std::ofstream(path) << text.replace(at, std::string_view(change.from).size(), change.to);
        art |= std::string_view(change.file) == "art.py";
    }
    if (art) {
        fs::remove_all(game + "/data");
        const CommandResult painted =
            RunCommand("PYTHONPATH='" + SourcePath("tools") + "' python3 -B " + game + "/art.py " + game + "/data");
        ASSERT_EQ(painted.status, 0) << painted.output;
    }
    const CommandResult packed = RunCommand("python3 -B '" + SourcePath("tools/pack.py") + "' --engine '" +
                                            BuildPath("data") + "' " + game + " " + folder.Path("game"));
    ASSERT_EQ(packed.status, 0) << packed.output;
}

/// A test's name for a case: the words of its title, each capitalised, without spaces or marks.
std::string NameOf(const char* title) {
    std::string name;
    bool wordStarts = true;
    for (const char* at = title; *at; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (std::isalnum(c)) name += static_cast<char>(wordStarts ? std::toupper(c) : c);
        wordStarts = !std::isalnum(c);
    }
    return name;
}

TEST(NewGame, EachMistakeOfTheGuideIsMadeByATest) {
    const std::map<std::string, std::string> cases = CasesOfTheGuide();
    EXPECT_EQ(cases.size(), std::size(kMistakes))
        << "each case of \"" << kSection << "\" in " << kGuide << " needs a row here, and each row a case";
    for (const Mistake& row : kMistakes)
        EXPECT_TRUE(cases.contains(row.title)) << "no case in " << kGuide << ": " << row.title;
}

void PrintTo(const Mistake& row, std::ostream* out) {
    *out << row.title;
}

/// One run of the host for each case, so that each test stays short under the sanitizers.
class NewGameMistake : public testing::TestWithParam<Mistake> {};

TEST_P(NewGameMistake, PrintsWhatTheGuideQuotes) {
    const Mistake& row = GetParam();
    const std::map<std::string, std::string> cases = CasesOfTheGuide();
    const auto guide = cases.find(row.title);
    ASSERT_NE(guide, cases.end()) << "no case of this title in " << kGuide;
    const std::string& text = guide->second;
    std::smatch quoted, status;
    ASSERT_TRUE(std::regex_search(text, quoted, std::regex("```\n([\\s\\S]*?)```"))) << text;
    ASSERT_TRUE(std::regex_search(text, status, std::regex(R"([Ss]tatus (\d+))"))) << text;
    EXPECT_EQ(std::stoi(status[1].str()), row.status) << "the guide says otherwise";

    TempDir made;
    const CommandResult making =
        RunCommand("python3 -B '" + SourcePath("tools/new_game.py") + "' " + made.Path("mygame") + " 'A Game'");
    ASSERT_EQ(making.status, 0) << making.output;
    TempDir folder;
    MakeMistakeAndPack(row, made.Path("mygame"), folder);
    if (HasFatalFailure()) return;
    const std::string shot = folder.Path("last.png");
    const HostRun run =
        RunHost("--headless --frames " + std::to_string(row.frames) + " --frame-step 16 --game " + folder.Path("game") +
                " --input " + folder.Write("taps.txt", kTaps) + " --screenshot " + shot);
    EXPECT_EQ(run.status, row.status) << run.output;

    const std::vector<std::string> printed = LinesOf(run.output);
    size_t next = 0;
    for (const std::string& line : LinesOf(quoted[1].str())) {
        if (line.empty() || line == "...") continue;
        const std::regex pattern = Pattern(line);
        size_t at = next;
        while (at < printed.size() && !std::regex_match(printed[at], pattern)) ++at;
        EXPECT_LT(at, printed.size()) << "not printed, or out of order:\n" << line << "\n" << run.output;
        if (at < printed.size()) next = at + 1;
    }
    if (*row.never) {
        EXPECT_FALSE(run.Printed(row.never)) << run.output;
    }

    if (row.sprites == Sprites::kAny) return;
    const Frame last = ReadPng(shot);
    ASSERT_EQ(last.Width(), 1280);
    if (row.sprites == Sprites::kDrawn) {
        EXPECT_GT(SkinPixels(last), 200);
    } else {
        EXPECT_TRUE(run.Printed("casts the spell")) << run.output;
        EXPECT_EQ(SkinPixels(last), 0);
        EXPECT_EQ(RingPixels(last), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(NewGame, NewGameMistake, testing::ValuesIn(kMistakes),
                         [](const testing::TestParamInfo<Mistake>& info) { return NameOf(info.param.title); });

}  // namespace
