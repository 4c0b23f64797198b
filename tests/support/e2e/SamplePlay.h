#pragma once

// Plays the packed sample game by replayed touches.
//
// Touches come at fixed frames, and each frame passes the same game time, so walking and effects take as many frames
// on a busy machine as on an idle one. Loading and the network take real time: so a watching script is given a
// stretch of frames for each thing that it awaits, and slows the frames down as the stretch runs out.

#include <gtest/gtest.h>

#include <string>

#include "support/e2e/HostRun.h"

/// Runs the test's `watch()` as a coroutine, which is resumed once a frame, when everything has been drawn.
inline constexpr const char* kWatcher = R"lua(
    local ffi = require "ffi"
    ffi.cdef "void glReadPixels(int, int, int, int, unsigned, unsigned, void*); int usleep(unsigned);"
    local gl, RGBA, BYTES, SIZE = ffi.load("libGLESv2.so.2"), 0x1908, 0x1401, 1280 * 720 * 4
    local pixels = ffi.new("uint8_t[?]", SIZE)

    --- The picture drawn on a surface of 1280 x 720, or of `width` x `height`.
    function picture(width, height)
        width, height = width or 1280, height or 720
        assert(width * height * 4 <= SIZE, "a surface larger than the screen")
        gl.glReadPixels(0, 0, width, height, RGBA, BYTES, pixels)
        return ffi.string(pixels, width * height * 4)
    end

    --- Nothing in the art is of a pure magenta but the flash of a missile's hit.
    function countMagenta()
        picture()
        local count = 0
        for i = 0, SIZE - 4, 4 do
            if pixels[i] > 80 and pixels[i + 1] < 8 and pixels[i + 2] > 80 then count = count + 1 end
        end
        return count
    end

    function window(name) return Gui.WindowManager:getSingleton():findWindow(name) end

    local frame = 2  -- Steps 1 to 6 come in frames 3 to 8.
    function skipTo(last)
        while frame < last do coroutine.yield() end
    end

    --- Returns once the condition holds. The last 30 frames before the deadline take over a minute.
    function await(what, deadline, condition)
        while not condition() do
            assert(frame < deadline, "waited in vain for " .. what)
            ffi.C.usleep(math.max(20000, 6e6 * 0.92 ^ (deadline - frame)))
            coroutine.yield()
        end
    end

    --- Once every picture is read and made, stops the game's time: from frame 155 on, the world stands still.
    function stillWorld()
        skipTo(110)
        await("the pictures", 150, function() return engine:GetQueueOfIOTaskSize() + engine:GetTaskListCount() == 0 end)
        skipTo(152)
        engine:SetGameTimeSpeedScale(0)
        skipTo(155)
    end

    function awaitVillage(deadline)
        await("the village", deadline, function() return window("Hud") end)
        world, hero = engine:GetWorld(), require("game.hero").person.sprite
    end

    -- Step 1 adds the listener that draws the GUI; this one must come after it.
    local events, step = require "core.events", coroutine.wrap(function() watch() finish() skipTo(math.huge) end)
    events.on("Init", function(number)
        if number ~= 6 then return end
        frame = 7
        window("Title/Server"):setText(server)
        require("game.settings").set("fps", 500)
        events.on("RenderUI", function()
            frame = frame + 1
            local ok, failure = pcall(step)
            if not ok then say(failure) finish() end
        end)
    end)
)lua";

/// A port that refuses connections: nothing unprivileged can listen there.
inline constexpr const char* kNoServer = "1";

struct Point {
    int x, y;
};
inline constexpr Point kPassword{560, 354};
inline constexpr Point kEnter{720, 562};
inline constexpr Point kSettings{535, 562};

inline std::string Event(int frame, const std::string& text) {
    return std::to_string(frame) + " " + text + "\n";
}

inline std::string Touch(int frame, const std::string& kind, Point at) {
    return Event(frame, kind + " 0 " + std::to_string(at.x) + " " + std::to_string(at.y));
}

inline std::string Tap(int frame, Point at) {
    return Touch(frame, "down", at) + Touch(frame, "up", at);
}

inline std::string Drag(int frame, Point from, Point to) {
    const Point half{(from.x + to.x) / 2, (from.y + to.y) / 2};
    return Touch(frame, "down", from) + Touch(frame, "move", half) + Touch(frame, "move", to) +
           Touch(frame + 1, "move", to) + Touch(frame + 1, "up", to);
}

inline std::string LogIn(int frame, const std::string& password) {
    return Tap(frame, kPassword) + Event(frame + 1, "text " + password) + Tap(frame + 2, kEnter);
}

inline HostRun Play(const std::string& port, const std::string& script, const std::string& input) {
    constexpr int kMostFrames = 1000;
    HostRun run =
        TestGame::SampleWith("server = '127.0.0.1:" + port + "'\n" + kWatcher + script)->Run(kMostFrames, input);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Printed("Exception")) << run.output;
    return run;
}
