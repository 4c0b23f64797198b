/*
 * Prepares a game directory, runs the host program on it through the shell, and gathers the exit
 * status, the output and the screenshot. The TestGame constructors copy the built sample game, and
 * scripts and further files are then written into that copy, loose or into its package. Run turns
 * its arguments into a command line for RunHost, which also searches the output for complaints, so
 * each run is checked for them.
 */
#include "support/e2e/HostRun.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <sstream>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr const char* kMountFile = "artres/cfg/mount_android.lmx";

/// Runs ahead of every test's init script.
constexpr const char* kPrelude = R"(
app = GetGameApplication()
engine = Zandrel.GetEngine()
app:SetFPS(500)
function on(event, handler) app:SetEventHandler(assert(CGameApplication["AE_" .. event], event), handler) end
function finish() ScriptBridge.callStaticMethod("com/orvo/lib/GameActivity", "terminateProcess", {}, "()V") end
function say(...)
    local words = {}
    for i = 1, select("#", ...) do words[i] = tostring((select(i, ...))) end
    print("> " .. table.concat(words, " "))
end
)";

}  // namespace

Frame ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // A file that cannot be opened as a PNG gives the empty frame, so callers need not check
    // first.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {0, 0};
    image.format = PNG_FORMAT_RGBA;
    Frame frame(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 tells libpng that rows follow each other without gaps, at width x 4 bytes
    // for RGBA.
    png_image_finish_read(&image, nullptr, const_cast<Rgba*>(frame.Pixels().data()), 0, nullptr);
    return frame;
}

std::vector<std::string> HostRun::Lines(std::string_view prefix) const {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // With the prefix "> ", the line "> hit 3" gives "hit 3"; a line with "> " further in is
        // skipped.
        if (line.starts_with(prefix)) found.push_back(line.substr(prefix.size()));
    }
    return found;
}

TestGame::TestGame() {
    fs::copy(BuildPath("game/artres"), mDirectory.Path("artres"), fs::copy_options::recursive);
}

TestGame::TestGame(std::string_view initScript) : TestGame() {
    // Without its package a mount falls back to the folder of the same name.
    fs::remove(mDirectory.Path("artres/video.pfs"));
    Add("/video/luaframework/utils/log.lua", kPrelude);
    Add("/video/init.lua", initScript);

    fs::create_directory(mDirectory.Path("artres/test"));
    std::string mounts = mDirectory.Read(kMountFile);
    // The entry goes before the last closing tag, which ends the root element: "<a><b/></a>"
    // becomes "<a><b/><mount .../></a>". The mounts already listed stay ahead of it.
    mDirectory.Write(kMountFile, mounts.insert(mounts.rfind("</"), R"(<mount device="/ext/test" dir="/test"/>)"));
}

std::unique_ptr<TestGame> TestGame::SampleWith(std::string_view script) {
    auto game = std::make_unique<TestGame>();
    const TempDir& directory = game->mDirectory;
    directory.Write("init.lua", kPrelude + "on = nil require 'sample'\n"s + std::string(script));
    // The packed init.lua must be saved as sample.lua before zip replaces it with the new one,
    // which then reaches it by require 'sample'. The chain of && stops at the first failure and
    // passes its status on.
    const CommandResult result =
        RunCommand("cd " + directory.Path() +
                   " && unzip -p artres/video.pfs init.lua >sample.lua && zip -q artres/video.pfs *.lua");
    EXPECT_EQ(result.status, 0) << result.output;
    return game;
}

TestGame& TestGame::Add(std::string_view virtualPath, std::string_view bytes) {
    // The virtual path has to begin with a slash, as it is joined to "artres" directly:
    // "/test/a.lua" becomes "artres/test/a.lua".
    mDirectory.Write("artres" + std::string(virtualPath), bytes);
    return *this;
}

TestGame& TestGame::BreakJavaHalf() {
    mJar = "lib/selkor-broken.jar";
    return *this;
}

HostRun TestGame::Run(int frames, std::string_view input, std::string_view size, std::string_view more) const {
    const std::string screenshot = mDirectory.Path("screenshot.png");
    HostRun run =
        RunHost("--headless --frame-step " + std::to_string(kFrameStepMs) + " --game " + mDirectory.Path() +
                    " --frames " + std::to_string(frames) + " --size " + std::string(size) + " --input " +
                    mDirectory.Write("input.txt", input) + " --screenshot " + screenshot + " " + std::string(more),
                mJar);
    run.screenshot = ReadPng(screenshot);
    return run;
}

HostRun RunHost(const std::string& arguments, const std::string& jar) {
    // The JVM settings travel in the environment, apart from the host's own arguments. A host that
    // is still running after 240 seconds is ended by timeout.
    const CommandResult result = RunCommand("JAVA_TOOL_OPTIONS=-Xcheck:jni CLASSPATH='" + BuildPath(jar) +
                                            "' timeout 240 '" + BuildPath("bin/selkor-host") + "' " + arguments);
    HostRun run{.status = result.status, .output = result.output};
    // JNI warnings do not stop the process, so its exit status alone would not reveal them.
    for (const char* complaint : {"WARNING in native method", "WARNING: JNI", "FATAL ERROR", "C++ exception in "}) {
        EXPECT_FALSE(run.Printed(complaint)) << run.output;
    }
    return run;
}
