/*
 * Walks the command line from left to right, fills an Options and throws at the first word or
 * number that it cannot accept. The helpers above Parse check the text of a value before they
 * store it, while paths are stored unchecked; CheckGame in Main.cpp looks for the game's files
 * afterwards. The default game directory depends on two options, so it is settled after the last
 * word.
 */
#include "launcher/Options.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace Host {
namespace {

std::optional<int> PositiveNumber(std::string_view text) {
    int number = 0;
    // from_chars takes no leading space or plus sign and reports a number too large for an int. It
    // stops at the first character that does not fit, so the test of end turns away "12a".
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error != std::errc() || end != text.end() || number <= 0) return std::nullopt;
    return number;
}

void ParseSize(std::string_view text, Options& options) {
    const size_t cross = text.find('x');
    const auto width = PositiveNumber(text.substr(0, cross));
    // Without an x the height is missing, so "1280" throws. "1x2x3" throws too, as "2x3" is no
    // number.
    const auto height = cross == text.npos ? std::nullopt : PositiveNumber(text.substr(cross + 1));
    if (!width || !height) throw std::runtime_error("--size takes WIDTHxHEIGHT, such as 1280x720");
    options.width = *width;
    options.height = *height;
}

/// "N:FILE" saves frame N, anything else the last frame.
void AddScreenshot(std::string_view text, Options& options) {
    const size_t colon = text.find(':');
    // Only digits before the colon name a frame: "12:a.png" is frame 12, but "shots:a.png" and
    // ":a.png" are plain file names. "0:a.png" counts as framed and then throws below.
    const bool framed = colon != text.npos && colon > 0 &&
                        text.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos;
    if (!framed) {
        options.screenshot = text;
        return;
    }
    const auto frame = PositiveNumber(text.substr(0, colon));
    if (!frame || colon + 1 == text.size())
        throw std::runtime_error("--screenshot takes FILE or FRAME:FILE, from frame 1");
    options.shotsOfFrames.emplace(*frame, text.substr(colon + 1));
}

}  // namespace

// The defaults are repeated here by hand: the size comes from Options.h and the 120 frames from
// Main.cpp, so they must change together.
const char* const Options::kUsage = R"(usage: selkor-host [options]

Runs a game on libselkor.so. The mouse is a finger, Escape is the back key, and minimising pauses.

  --game DIR          the application's directory, which holds artres/ (default: the packed sample, or with --apk
                      a folder beside the zip named after it with -data, made when missing)
  --apk FILE          a zip that stands for the application's package, mounted at /pkg; its game lies under
                      assets/artres/, read when the application's directory has no artres/cfg/mount_android.lmx
  --expansion FILE    the expansion file, mounted at /su unless the application's directory holds artres2.zip
  --size WxH          the surface's size (default: 1280x720)
  --headless          no display; also chosen when there is none, and then it runs 120 frames and saves a screenshot
  --frames N          stop after N frames
  --frame-step MS     let every frame pass MS milliseconds of the game's time, however long it takes
  --screenshot FILE   save the last frame as PNG
  --screenshot N:FILE save frame N as PNG; may be given again, for other frames or with the form above
  --audio FILE        write the sound to a WAV file, a sixtieth of a second each frame, instead of playing it
  --input FILE        replay events, one a line, each just before its frame (the first is 1):
                        FRAME down|move|up|cancel ID X Y
                        FRAME text STRING | text \n | backspace | key CODE
                        FRAME pause | resume | lose-context | resize WIDTH HEIGHT
  --help              show this text
)";

Options Options::Parse(std::span<char*> words) {
    Options options;
    bool gameGiven = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string word = words[i];
        // Steps i past the value, so that the loop does not read it as an option. Whatever follows
        // is taken, even a word such as --headless.
        const auto value = [&] {
            if (++i == words.size()) throw std::runtime_error(word + " needs a value");
            return words[i];
        };

        if (word == "--game") {
            options.game = std::filesystem::absolute(value());
            gameGiven = true;
        } else if (word == "--apk") {
            options.apk = std::filesystem::absolute(value());
        } else if (word == "--expansion") {
            options.expansion = std::filesystem::absolute(value());
        } else if (word == "--size") {
            ParseSize(value(), options);
        } else if (word == "--headless") {
            options.headless = true;
        } else if (word == "--frames") {
            options.frames = PositiveNumber(value());
            if (!options.frames) throw std::runtime_error("--frames takes a positive number");
        } else if (word == "--frame-step") {
            options.frameStepMs = PositiveNumber(value());
            if (!options.frameStepMs) throw std::runtime_error("--frame-step takes a positive number of milliseconds");
        } else if (word == "--audio") {
            options.audio = value();
        } else if (word == "--screenshot") {
            AddScreenshot(value(), options);
        } else if (word == "--input") {
            options.input = value();
        } else if (word == "--help") {
            options.help = true;
        } else {
            throw std::runtime_error("unknown option " + word + " (see --help)");
        }
    }
    // Decided after the loop, so that --game and --apk may come in either order. For /a/demo.zip
    // the directory is /a/demo-data.
    if (!gameGiven) {
        options.game = InstallDirectory() / "game";
        if (!options.apk.empty()) options.game = options.apk.parent_path() / (options.apk.stem().string() + "-data");
    }
    return options;
}

std::filesystem::path InstallDirectory() {
    // The link leads to the running program whatever the current directory is. Two steps up,
    // /opt/x/bin/selkor-host gives /opt/x.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

}  // namespace Host
