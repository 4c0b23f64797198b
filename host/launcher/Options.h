#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace Host {

/// The command line.
struct Options {
    std::filesystem::path game;
    std::filesystem::path apk;        ///< A zip that stands for the application's package; empty for none.
    std::filesystem::path expansion;  ///< The expansion file; empty for none.
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool help = false;
    std::optional<int> frames;
    std::optional<int> frameStepMs;                 ///< The game's time per frame; none to follow the wall clock.
    std::string screenshot;                         ///< Of the last frame; empty for none.
    std::multimap<int, std::string> shotsOfFrames;  ///< Files to save, by the frame (from 1) that they show.
    std::string input;
    std::string audio;

    /// Throws std::runtime_error for a word that it does not understand.
    static Options Parse(std::span<char*> words);

    static const char* const kUsage;
};

/// The folder above the launcher's own: it holds lib/ and game/.
std::filesystem::path InstallDirectory();

}  // namespace Host
