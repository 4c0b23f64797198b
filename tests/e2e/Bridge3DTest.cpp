// The packed sample game with and without the 3D bridge, and through a change of its surface's size.

#include <gmock/gmock.h>

#include "support/e2e/SamplePlay.h"
#include "support/engine/QuietApp.h"
#include "support/runtime/GladeEngine.h"

using testing::ElementsAre;

namespace {

/// What a watching script asks of the surface beyond its picture.
constexpr const char* kSurfaceProbes = R"lua(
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
)lua";

TEST(SampleResize, ASmallerSurfaceAndALostContextInTheMiddleGiveTheSamePictureBack) {
    std::string script = kSurfaceProbes;
    script += R"lua(
        function watch()
            await("the village", 100, function() return window("Hud") end)
            stillWorld()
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
    // The title's Enter, with a server that refuses: the game goes on offline.
    const HostRun run = Play(
        kNoServer, script,
        Tap(10, kEnter) + Event(157, "resize 960 540") + Event(160, "lose-context") + Event(163, "resize 1280 720"));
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
