/*
 * Checks that pictures drawn one after another can be held and sent as one draw without changing a
 * pixel. DrawScene() plays the same pseudo-random frame twice, once left to merge and once with
 * RSISubmitHeldWork() after each picture, and the images and draw counts are compared. Smaller
 * tests pin down the diagonal at which a picture's colours meet and which differences end a run. A
 * held picture has not reached the counter in gSAppStats yet, so the tests submit it or end the
 * frame before taking the final count.
 */
#include <array>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <string_view>
#include <utility>

#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "support/draw/DrawTest.h"

using namespace Zandrel;
using Fennibar::gSAppStats;

namespace {

class PictureRuns : public DrawTest {
protected:
    /// A picture whose every pixel differs from its neighbours, so that a texel taken one off shows.
    int LoadRamp() {
        Frame ramp(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Each cell is one pixel. The products stay within a byte, 15 * 15 = 225 at most,
                // and the alpha of 240 to 255 makes the pictures slightly translucent, so their
                // order shows too.
                ramp.Fill({x, y, x + 1, y + 1},
                          Rgba{uint8_t(x * 16), uint8_t(y * 16), uint8_t(x * y), uint8_t(255 - x)});
            }
        }
        return LoadPicture(ramp);
    }

    /// A busy frame: long runs of a few pictures in many places, tints, gradients, flips, greys and blends, with
    /// shapes, particles, a scissor, an extra transform and a render target among them. With `alone`, each picture is
    /// submitted as soon as it is drawn. Answers the draws that reached the render system.
    uint32_t DrawScene(bool alone) {
        const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
        // A fixed seed makes both calls draw the same scene. Any extra random number taken in only
        // one of the two modes would shift everything after it and make the frames incomparable.
        std::mt19937 random(5);
        const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        // Positions and sizes in tenths of a pixel, with sides from 0.4 to 90.3, so edges fall
        // between pixel centres and some pictures are thinner than a pixel.
        const auto anywhere = [&] {
            const float x = static_cast<float>(below(12000)) / 10, y = static_cast<float>(below(6800)) / 10;
            return FRECT(x, y, x + static_cast<float>(4 + below(900)) / 10,
                         y + static_cast<float>(4 + below(900)) / 10);
        };
        const auto drawn = [&] {
            if (alone) Fennibar::RSISubmitHeldWork();
        };

        Fennibar::MMatrix shift;
        shift.m[3][0] = 7.25f;
        QVMATRIX3 turn;
        const FPOINT centre(640, 360);
        QVMatrixRotationPoint(&turn, &centre, std::numbers::pi_v<float> / 5);
        const FRECT halfway(0.25f, 0.1f, 0.8f, 0.95f);
        const int pictures[] = {mRamp, mRamp, mRamp, mQuarters, mSolid};
        const QVTEXTURE_BLENDMODE blends[] = {QVTEXBM_DEFAULT, QVTEXBM_DEFAULT, QVTEXBM_ADDITIVE, QVTEXBM_MUTIPLY};

        for (int i = 0; i < 1500; ++i) {
            const FRECT place = anywhere();
            QVCOLOR colors[4];
            // Every third picture has random alpha; the others are forced opaque.
            for (QVCOLOR& color : colors) color = random() | (i % 3 ? 0xFF000000 : 0);
            const int mood = below(100);
            // The handle, blend, grey and dye change only every 60, 150, 40 and 200 pictures,
            // which leaves long runs to merge. The matrix, colours, source and flip change from
            // picture to picture and must not split a run.
            DrawPictureParam param{.handle = pictures[i / 60 % 5],
                                   .pRect = &place,
                                   .pMatrix = mood < 10 ? &turn : nullptr,
                                   .pColor = colors,
                                   .colorCount = mood < 50 ? 4 : 1,
                                   .blend = blends[i / 150 % 4],
                                   .pSrcrect = mood % 7 == 0 ? &halfway : nullptr,
                                   .fGreyPercent = static_cast<float>(i / 40 % 3) * 100,
                                   .bUseHsv = i / 200 % 3 == 1,
                                   .bFlipV = mood % 5 == 0};
            mRenderer.DrawPicture(param);
            drawn();
            if (i % 3 == 0) mRenderer.ClearZ();  // as between sprites

            // Shapes and particles must appear between the pictures before and after them, so a
            // held run has to go out first.
            if (i % 97 == 0) mRenderer.DrawBox(anywhere(), colors[0], QVFM_SOLIDFILL);
            if (i % 131 == 0) {
                const auto corners = std::to_array<VERTEX_PCT>({{place.left, place.top, 0, colors[1], 0, 0},
                                                                {place.right, place.top, 0, colors[1], 1, 0},
                                                                {place.right, place.bottom, 0, colors[1], 1, 1},
                                                                {place.left, place.bottom, 0, colors[1], 0, 1}});
                mRenderer.DrawParticles(mRamp, corners.data(), 4, QVTEXBM_ADDITIVE);
            }
            // These switches follow the draw of the same turn, so the transform applies to
            // pictures 301 to 420, the scissor to 501 to 700 and the target to 801 to 900. A held
            // run must still be drawn under the state it was collected in.
            if (i == 300) mRenderer.SetExtraTransform(&shift);
            if (i == 420) mRenderer.SetExtraTransform(nullptr);
            if (i == 500) {
                Fennibar::RSISetScissorRect(100, 100, 900, 500);
                Fennibar::RSISetScissorRectEnable(true);
            }
            if (i == 700) Fennibar::RSISetScissorRectEnable(false);
            if (i == 800) mRenderer.PushRenderTarget(mTarget);
            if (i == 900) {
                mRenderer.PopRenderTarget();
                const FRECT whole(200, 100, 1000, 600);
                mRenderer.DrawPicture({.handle = mTarget, .pRect = &whole});
                drawn();
            }
        }
        mRenderer.End();
        // Read after End(), when no run of this frame is still waiting to be counted.
        return gSAppStats.mDrawCallCount - drawsBefore;
    }

    // Loaded by member initialisers, which run once the DrawTest base is constructed, so mRenderer
    // has to be usable by then. LoadRamp() relies on no other member of this class.
    const int mRamp = LoadRamp();
    const int mQuarters = LoadQuarters();
    const int mSolid = LoadSolid({200, 100, 50, 128});
    const int mTarget = mRenderer.CreateRenderTarget(512, 256);
};

TEST_F(PictureRuns, MergedPicturesGiveThePixelsOfPicturesDrawnOneByOne) {
    // GL promises the same pixels only for the same primitives. Mesa's llvmpipe rasterizes a picture's two triangles
    // alike whether they come as a strip or in a list; its softpipe, which the ARM tests use under emulation, rounds
    // about one pixel in a thousand differently, by at most 2 in a channel.
    const char* driver = std::getenv("GALLIUM_DRIVER");
    const int rounding = driver && std::string_view(driver) == "softpipe" ? 2 : 0;
    const uint32_t mergedDraws = DrawScene(false);
    const Frame merged = Screen();

    // The second scene starts on black with an empty target, so that nothing of the first can show
    // through its translucent pictures.
    mRenderer.Begin(ToColor(kBlack));
    mRenderer.PushRenderTarget(mTarget);
    mRenderer.Clear(0);
    mRenderer.PopRenderTarget();
    const uint32_t aloneDraws = DrawScene(true);
    const Frame alone = Screen();
    if (rounding == 0) {
        EXPECT_EQ(alone, merged);
    } else {
        int beyondRounding = 0;
        for (size_t i = 0; i < alone.Pixels().size(); ++i)
            beyondRounding += !alone.Pixels()[i].IsNear(merged.Pixels()[i], rounding);
        EXPECT_EQ(beyondRounding, 0);
    }

    // Alone, the 1500 pictures, 16 boxes, 12 particles and the target's picture make about 1529
    // draws, so the merged scene may use little more than 150.
    EXPECT_GT(aloneDraws, 1500u);
    EXPECT_LT(mergedDraws * 10, aloneDraws);
}

/// A picture is the strip top-left, top-right, bottom-left, bottom-right, merged or not: a colour at the bottom-right
/// corner alone fades out at the diagonal from top-right to bottom-left, and nothing of it crosses that.
TEST_F(PictureRuns, ColoursMeetAtTheStripsDiagonal) {
    const int white = LoadSolid(kWhite);
    const QVCOLOR corners[] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF};
    // Two places with the same picture and colours, so that the second can join the first and the
    // split is checked inside a merged run.
    const FRECT places[] = {{100, 100, 200, 200}, {300, 100, 400, 200}};
    for (const FRECT& place : places) {
        mRenderer.DrawPicture({.handle = white, .pRect = &place, .pColor = corners, .colorCount = 4});
    }
    const Frame screen = Screen();
    for (const FRECT& place : places) {
        const int left = static_cast<int>(place.left), top = static_cast<int>(place.top);
        int litAbove = 0, litBelow = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const bool lit = screen.At(left + x, top + y) != kBlack;
                // The diagonal passes through the pixels with x + y = 99; a margin on both sides
                // leaves out those that rounding may decide. Below it 4753 pixels remain, of which
                // more than 4500 must be lit. With the other diagonal, light would spread above
                // this one as well.
                if (x + y < 97) litAbove += lit;
                if (x + y > 101) litBelow += lit;
            }
        }
        EXPECT_EQ(litAbove, 0) << place.left;
        EXPECT_GT(litBelow, 4500) << place.left;
    }
}

TEST_F(PictureRuns, WhatDiffersFromThePictureBeforeStartsAnotherDraw) {
    const FRECT place(10, 10, 50, 50);
    const FRECT half(0, 0, 0.5f, 1);
    QVMATRIX3 turn;
    const FPOINT centre(30, 30);
    QVMatrixRotationPoint(&turn, &centre, 1);
    const QVCOLOR colors[] = {0xFF102030, 0xFF405060, 0x80708090, 0xFFA0B0C0};
    Fennibar::MMatrix shift;
    shift.m[3][1] = 3;
    const DrawPictureParam plain{.handle = mRamp, .pRect = &place};

    // The number of draws for a plain picture and the second one together: 1 when they merge, 2
    // when they do not. Corners, colours and texture coordinates may differ within a run; the
    // texture, blend and material may not. A grey without the HSV material has no effect and so
    // does not split.
    const struct {
        const char* what;
        DrawPictureParam second;
        uint32_t draws;
    } cases[] = {
        {"the same", plain, 1},
        {"other corners, colours, source, flip and matrix",
         {.handle = mRamp,
          .pRect = &half,
          .pMatrix = &turn,
          .pColor = colors,
          .colorCount = 4,
          .pSrcrect = &half,
          .bFlipV = true},
         1},
        {"another picture", {.handle = mQuarters, .pRect = &place}, 2},
        {"another blend", {.handle = mRamp, .pRect = &place, .blend = QVTEXBM_ADDITIVE}, 2},
        {"dyed", {.handle = mRamp, .pRect = &place, .bUseHsv = true}, 2},
        {"a grey of its own", {.handle = mRamp, .pRect = &place, .fGreyPercent = 30}, 1},
    };
    for (const auto& c : cases) {
        mRenderer.DrawPicture(plain);
        // The plain picture is still held at this point, so it is counted along with the second.
        const uint32_t before = gSAppStats.mDrawCallCount;
        mRenderer.ClearZ();  // pictures neither test nor write depth
        mRenderer.DrawPicture(c.second);
        Fennibar::RSISubmitHeldWork();
        EXPECT_EQ(gSAppStats.mDrawCallCount - before, c.draws) << c.what;
    }

    // With the HSV material the grey does matter, so 10 and 20 cannot share a draw.
    const DrawPictureParam dyed{.handle = mRamp, .pRect = &place, .fGreyPercent = 10, .bUseHsv = true};
    const DrawPictureParam greyer{.handle = mRamp, .pRect = &place, .fGreyPercent = 20, .bUseHsv = true};
    // The scissor case switches off one that this test never switched on; the call alone is enough
    // to end the run.
    for (const auto& [what, between] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"another grey", [&] { mRenderer.DrawPicture(greyer); }},
             {"an extra transform", [&] { mRenderer.SetExtraTransform(&shift), mRenderer.DrawPicture(dyed); }},
             {"a shape", [&] { mRenderer.DrawBox(place, 0xFFFFFFFF, QVFM_SOLIDFILL), mRenderer.DrawPicture(dyed); }},
             {"a scissor", [&] { Fennibar::RSISetScissorRectEnable(false), mRenderer.DrawPicture(dyed); }},
         }) {
        mRenderer.DrawPicture(dyed);
        const uint32_t before = gSAppStats.mDrawCallCount;
        between();
        Fennibar::RSISubmitHeldWork();
        // Removed only after the held picture has been submitted, so that the next case starts
        // without the transform.
        mRenderer.SetExtraTransform(nullptr);
        // At least two, since the box adds a draw of its own between the pictures.
        EXPECT_GE(gSAppStats.mDrawCallCount - before, 2u) << what;
    }
}

}  // namespace
