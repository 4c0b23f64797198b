#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/platform/TempDir.h"
#include "support/render/Frame.h"

inline constexpr const char* kTestJar = "lib/selkor-e2e.jar";

/// The game's time that each frame of a test game passes, whatever the machine's load: tests count frames.
inline constexpr int kFrameStepMs = 40;

/// What one run of selkor-host has left behind.
struct HostRun {
    int status = -1;
    std::string output;
    Frame screenshot{0, 0};

    bool Printed(std::string_view text) const { return output.find(text) != output.npos; }

    /// The rest of each line that starts with `prefix`. Scripts write such lines with `say(...)`.
    std::vector<std::string> Lines(std::string_view prefix = "> ") const;
};

/// A game directory of a test's own, run by the real library under the Java VM's checks (-Xcheck:jni).
/// A warning of those checks fails the test. The classes in tests/e2e/java are on the class path.
class TestGame {
public:
    /// The packed sample game.
    TestGame();

    /// The sample's packages, with `initScript` as the only script. It finds these globals:
    /// `app`, `engine`, `say(...)`, and `on(event, handler)`, where the event is named without its "AE_".
    /// Frames are not paced, so a script that waits for something calls `finish()` when it has seen it.
    explicit TestGame(std::string_view initScript);

    /// The packed sample game, with `script` run right after its own "init.lua". The script finds the same globals,
    /// except `on`: to leave the sample's handlers in place it listens through the module "core.events".
    static std::unique_ptr<TestGame> SampleWith(std::string_view script);

    /// Adds a file below "/video" or "/test".
    TestGame& Add(std::string_view virtualPath, std::string_view bytes);

    /// Puts the classes in tests/e2e/broken-java in the place of the host's.
    TestGame& BreakJavaHalf();

    /// Runs until `frames` have passed or the script has called `finish()`. `input` holds lines for --input;
    /// `more` holds further arguments of the host.
    HostRun Run(int frames, std::string_view input = "", std::string_view size = "1280x720",
                std::string_view more = "") const;

    /// The game's directory, where its logs and documents are.
    const TempDir& Directory() const { return mDirectory; }

private:
    TempDir mDirectory;
    std::string mJar = kTestJar;
};

/// The picture of a PNG file; 0 x 0 when there is none.
Frame ReadPng(const std::string& path);

/// Runs the host with these arguments and nothing else.
HostRun RunHost(const std::string& arguments, const std::string& jar = kTestJar);
