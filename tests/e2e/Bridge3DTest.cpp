// The packed sample game with and without the 3D bridge, and through a change of its surface's size.

#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/engine/QuietApp.h"
#include "support/runtime/GladeEngine.h"

using testing::ElementsAre;

namespace {

/// Runs the test's `watch()` as a coroutine, resumed once a frame when everything has been drawn; `frame` is the
/// host's frame number. `await` gives a condition until a frame, slowing the frames down as that frame nears.
constexpr const char* kWatcher = R"lua(
    local ffi = require "ffi"
    ffi.cdef "void glReadPixels(int, int, int, int, unsigned, unsigned, void*); int usleep(unsigned);"
    local gl, RGBA, BYTES = ffi.load("libGLESv2.so.2"), 0x1908, 0x1401

    function picture(width, height)
        width, height = width or 1280, height or 720
        local pixels = ffi.new("uint8_t[?]", width * height * 4)
        gl.glReadPixels(0, 0, width, height, RGBA, BYTES, pixels)
        return ffi.string(pixels, width * height * 4)
    end

    ffi.cdef "void* eglGetCurrentDisplay(); void* eglGetCurrentSurface(int); unsigned eglQuerySurface(void*, void*, int, int*);"
    local egl, DRAW, WIDTH, HEIGHT = ffi.load("libEGL.so.1"), 0x3059, 0x3057, 0x3056
    --- The size of the surface drawn on now.
    function surfaceSize()
        local display, surface, size = egl.eglGetCurrentDisplay(), egl.eglGetCurrentSurface(DRAW), ffi.new("int[1]")
        egl.eglQuerySurface(display, surface, WIDTH, size)
        local width = size[0]
        egl.eglQuerySurface(display, surface, HEIGHT, size)
        return width, size[0]
    end

    --- The share of pixels that are not black.
    function lit(image)
        local bytes, count = ffi.cast("const uint8_t*", image), 0
        for i = 0, #image - 4, 4 do
            if bytes[i] + bytes[i + 1] + bytes[i + 2] > 0 then count = count + 1 end
        end
        return count / (#image / 4)
    end

    frame = 2  -- The start-up steps 1 to 6 come in frames 3 to 8.
    function skipTo(last)
        while frame < last do coroutine.yield() end
    end
    function await(what, deadline, condition)
        while not condition() do
            assert(frame < deadline, "waited in vain for " .. what)
            ffi.C.usleep(math.max(20000, 6e6 * 0.92 ^ (deadline - frame)))
            coroutine.yield()
        end
    end

    local events, step = require "core.events", coroutine.wrap(function() watch() finish() skipTo(math.huge) end)
    events.on("Init", function(number)
        if number ~= 6 then return end
        frame = 7
        Gui.WindowManager:getSingleton():findWindow("Title/Server"):setText("127.0.0.1:1")  -- refused: offline
        require("game.settings").set("fps", 500)
        events.on("RenderUI", function()
            frame = frame + 1
            local ok, failure = pcall(step)
            if not ok then say(failure) finish() end
        end)
    end)
)lua";

TEST(SampleResize, ASmallerSurfaceAndALostContextInTheMiddleGiveTheSamePictureBack) {
    std::string script = kWatcher;
    script += R"lua(
        function watch()
            await("the village", 100, function() return Gui.WindowManager:getSingleton():findWindow("Hud") end)
            skipTo(110)
            await("the pictures", 150, function() return engine:GetQueueOfIOTaskSize() + engine:GetTaskListCount() == 0 end)
            skipTo(152)
            engine:SetGameTimeSpeedScale(0)
            skipTo(155)
            local before = picture()
            say("drawn", lit(before) > 0.9, surfaceSize())
            skipTo(158)
            local small = picture(960, 540)
            say("small drawn", lit(small) > 0.9, surfaceSize())
            skipTo(164)
            await("the same picture", 230, function() return picture() == before end)
            say("restored")
        end
    )lua";
    const auto game = TestGame::SampleWith(script);
    // The title's Enter, with a server that refuses: the game goes on offline.
    const HostRun run = game->Run(1000,
                                  "10 down 0 720 562\n10 up 0 720 562\n157 resize 960 540\n160 lose-context\n"
                                  "163 resize 1280 720\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Printed("Exception")) << run.output;
    EXPECT_THAT(run.Lines(), ElementsAre("drawn true 1280 720", "small drawn true 960 540", "restored"));
}

/// The engine of this process over the sample's packs, in its village; the screen is a quarter of 1280 x 720.
Frame StillVillage(bool bridge) {
    QuietApp<> app;
    EngineHost host(1280 / 4, 720 / 4);
    EnterSampleVillage(host, &app, bridge);
    return StillPicture(host);
}

TEST(SampleVillage, LooksTheSameWithTheBridgeAsWithout) {
    const Frame with = StillVillage(true);
    EXPECT_LT(with.Count(kBlack), with.Width() * with.Height() / 10) << "the village is drawn";
    EXPECT_LE(LargestDifference(with, StillVillage(false)), 1);
}

}  // namespace
