// A window that changes size while the sample's village is shown: the picture on the new surface is the one that a
// game started at that size draws, also after the context is lost on the resized surface.

#include <gmock/gmock.h>

#include "support/e2e/SamplePlay.h"

namespace {

struct Size {
    int width, height;

    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

constexpr Size kStart{1280, 720};

/// Enters the village with the game's time stopped, lets it run five frames once every picture is in, and awaits the
/// pictures again after the frame at which the surface may change. What moves, such as the water, thus moves the same
/// in every run however long the loads take. A new context starts the particles' flights again, so they are off.
constexpr const char* kStillVillage = R"lua(
    function watch()
        awaitVillage(100)
        engine:SetGameTimeSpeedScale(0)
        require("game.settings").set("villagers", 0)  -- they come as they load, which takes real time
        require("game.settings").set("particles", false)
        local function loaded() return engine:GetQueueOfIOTaskSize() + engine:GetTaskListCount() == 0 end
        skipTo(110)
        await("the pictures", 150, loaded)
        skipTo(152)
        engine:SetGameTimeSpeedScale(1)
        skipTo(157)
        engine:SetGameTimeSpeedScale(0)
        skipTo(175)
        await("the pictures again", 215, loaded)
        skipTo(frame + 5)
    end
)lua";

/// The title's Enter button, on a surface of this size.
std::string EnterOn(Size size) {
    const auto scaled = [](int at, int extent, int startExtent) { return at * extent / startExtent; };
    return Tap(10, {scaled(kEnter.x, size.width, kStart.width), scaled(kEnter.y, size.height, kStart.height)});
}

Frame StillVillage(Size size, const std::string& moreInput) {
    const HostRun run =
        TestGame::SampleWith("server = '127.0.0.1:" + std::string(kNoServer) + "'\n" + kWatcher + kStillVillage)
            ->Run(1000, EnterOn(size) + moreInput, size.Text());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Printed("waited in vain")) << run.output;
    return run.screenshot;
}

/// Pixels whose red, green or blue differ by more than a rounding.
int DifferingPixels(const Frame& a, const Frame& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) count += !a.Pixels()[i].IsNear(b.Pixels()[i], 8);
    return count;
}

TEST(ResizedSurface, ShowsThePictureOfAGameStartedAtItsSizeAlsoAfterALostContext) {
    // A surface of the same shape is resized while the world stands still. One of another shape changes the view's
    // shape too, which the world takes up as it runs: that one is resized before the world's five frames.
    constexpr int kStill = 160, kRunning = 105;
    const struct {
        Size size;
        int resizeAt;
        bool loseContext;
    } cases[] = {{{960, 540}, kStill, false},
                 {{1600, 900}, kStill, false},
                 {{960, 540}, kStill, true},
                 {{1024, 768}, kRunning, false},
                 {{1024, 768}, kRunning, true}};
    for (const auto& c : cases) {
        const std::string resize =
            Event(c.resizeAt, "resize " + std::to_string(c.size.width) + " " + std::to_string(c.size.height)) +
            (c.loseContext ? Event(c.resizeAt + 8, "lose-context") : "");
        const Frame resized = StillVillage(kStart, resize);
        const Frame started = StillVillage(c.size, "");
        ASSERT_EQ(started.Width(), c.size.width);
        // The world stands still; a few pixels may round otherwise.
        const std::string what = c.size.Text() + (c.loseContext ? "-lost" : "");
        EXPECT_LT(DifferingPixels(resized, started), started.Width() * started.Height() / 1000)
            << what << ": see resized-" << what << ".png and started-" << what << ".png";
        if (HasFailure()) {
            resized.SavePng("resized-" + what + ".png");
            started.SavePng("started-" + what + ".png");
        }
    }
}

}  // namespace
