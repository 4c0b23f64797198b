/*
 * Draws through mRenderer and compares the pixels read back by Screen() with colours and bounds
 * worked out by hand. The fixture samples the quarters or the middle of one fixed rectangle, so a
 * wrong source, tint, flip or blend shows as a wrong colour at a known place. The counters in
 * gSAppStats cover what pixels cannot show, such as batching or a call that must draw nothing.
 * Where an earlier result could hide a missing draw, the screen is cleared in between. The later
 * tests are about state that outlives a call: scissor, render targets, frame buffer scale and a
 * new context.
 */
#include <cmath>
#include <numbers>

#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "support/base/LogCapture.h"
#include "support/draw/DrawTest.h"

using namespace Zandrel;
using Fennibar::gSAppStats;
using Colors = std::vector<Rgba>;

namespace {

// The same 200 by 200 area twice, for drawing and for comparing with BoundsOf(). Right and bottom
// are exclusive: the last pixel covered is (599, 399), not (600, 400).
constexpr FRECT kPlace(400, 200, 600, 400);
constexpr PixelBox kPlacePixels{400, 200, 600, 400};
// In reading order, as Quarters() answers them, so a whole, unflipped picture from LoadQuarters()
// compares equal to this directly.
const Colors kQuarters{kRed, kGreen, kBlue, kYellow};

class Drawing : public DrawTest {
protected:
    /// The middles of kPlace's quarters, in reading order.
    Colors Quarters() const {
        // One read of the screen serves all four samples. Each lies 50 pixels from the nearest
        // edge of its quarter, so filtering or rounding at the edges cannot affect it.
        const Frame screen = Screen();
        return {screen.At(450, 250), screen.At(550, 250), screen.At(450, 350), screen.At(550, 350)};
    }

    /// Colour and alpha in the middle of kPlace.
    void ExpectMiddle(Rgba expected, int tolerance = 1) const {
        // This point is where the four quarters meet, so the check suits pictures of a single
        // colour only; use Quarters() for anything else.
        const Rgba pixel = Screen().At(500, 300);
        EXPECT_TRUE(pixel.IsNear(expected, tolerance)) << pixel << " is not " << expected;
        EXPECT_NEAR(pixel.a, expected.a, tolerance);
    }

    /// The corners of a rectangle, in order round its edge, showing a whole picture.
    static std::vector<VERTEX_PCT> Corners(const FRECT& r, Rgba color = kWhite) {
        const QVCOLOR c = ToColor(color);
        // DrawTriangleFan() and DrawParticles() take this order. It is not the order of a strip,
        // where the bottom-left corner comes before the bottom-right. V is 0 at the top, so the
        // picture appears upright.
        return {{r.left, r.top, 0, c, 0, 0},
                {r.right, r.top, 0, c, 1, 0},
                {r.right, r.bottom, 0, c, 1, 1},
                {r.left, r.bottom, 0, c, 0, 1}};
    }

    /// An ETC1 picture of 4 by 4 pixels: red in the texture's upper half, and an alpha of 138 in its lower.
    int LoadEtcWithAlpha() {
        // The stored image is 4 by 8, twice the height of the picture, because the lower block
        // holds alpha instead of colour.
        const unsigned char file[] = {
            'P',  'K',  'M',  ' ', '1', '0', 0, 0, 0, 4, 0, 8, 0, 4, 0, 8,  // header
            0xFF, 0x00, 0x00, 0,   0,   0,   0, 0,                          // (255, 2, 2)
            0x88, 0x88, 0x88, 0,   0,   0,   0, 0,                          // (138, 138, 138)
        };
        PictureInfo info;
        return mRenderer.LoadPictureFromMem(file, sizeof file, info);
    }
};

TEST_F(Drawing, APictureFillsItsRectangleTintedByItsColour) {
    // The tint is ARGB and multiplies each channel: 200 * 255/255 = 200, 100 * 128/255 = 50 and 50
    // * 0 = 0. The bounds are those of the tinted colour, so position and tint are checked
    // together.
    EXPECT_TRUE(mRenderer.DrawPicture(LoadSolid({200, 100, 50}), kPlace, 0xFFFF8000));
    EXPECT_EQ(Screen().BoundsOf({200, 50, 0}, 1), kPlacePixels);
    // A handle that was never loaded is reported as a failure, unlike a picture that merely has no
    // image.
    EXPECT_FALSE(mRenderer.DrawPicture(99, kPlace, 0xFFFFFFFF));
}

TEST_F(Drawing, TheSourceRectangleSelectsMirrorsAndIsClippedToThePicture) {
    const int picture = LoadQuarters();
    // Source rectangles are in fractions of the picture. The overhanging one is a whole picture in
    // size, but only its part from (0.5, 0) to (1, 0.5), the green quarter, lies inside. That part
    // is the left half and lower half of the source, so green fills the bottom-left quarter of
    // kPlace and the rest stays untouched rather than being stretched over.
    const struct {
        const char* what;
        FRECT source;
        bool flip;
        Colors expected;
    } cases[] = {
        {"whole", {0, 0, 1, 1}, false, kQuarters},
        {"flipped", {0, 0, 1, 1}, true, {kBlue, kYellow, kRed, kGreen}},
        {"right half", {0.5f, 0, 1, 1}, false, {kGreen, kGreen, kYellow, kYellow}},
        {"inverted", {1, 1, 0, 0}, false, {kYellow, kBlue, kGreen, kRed}},
        {"overhanging", {0.5f, -0.5f, 1.5f, 0.5f}, false, {kBlack, kBlack, kGreen, kBlack}},
        {"outside", {2, 0, 3, 1}, false, Colors(4, kBlack)},
        {"without area", {0.5f, 0, 0.5f, 1}, false, Colors(4, kBlack)},
    };
    for (const auto& c : cases) {
        // Black marks the pixels that a case leaves undrawn. A source with nothing to show still
        // counts as success, so only the pixels tell it apart from a drawn one.
        mRenderer.Clear(ToColor(kBlack));
        EXPECT_TRUE(
            mRenderer.DrawPicture({.handle = picture, .pRect = &kPlace, .pSrcrect = &c.source, .bFlipV = c.flip}));
        EXPECT_EQ(Quarters(), c.expected) << c.what;
    }
}

TEST_F(Drawing, FourColoursGoToTheCornersAndThreeAreOne) {
    // The colours go to top-left, top-right, bottom-left and bottom-right, the order of a strip
    // and not the order of Corners().
    const QVCOLOR colors[] = {ToColor(kRed), ToColor(kGreen), ToColor(kBlue), ToColor(kYellow)};
    DrawPictureParam param{.handle = LoadSolid(kWhite), .pRect = &kPlace, .pColor = colors, .colorCount = 4};
    mRenderer.DrawPicture(param);
    const Frame screen = Screen();
    const Colors corners{screen.At(400, 200), screen.At(599, 200), screen.At(400, 399), screen.At(599, 399)};
    // The outermost pixel's centre is half a pixel inside the corner, so the neighbouring colour
    // already contributes about 0.5 / 200 * 255 = 0.6 along each side. The tolerance of 3 leaves
    // room for that.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(corners[i].IsNear(kQuarters[i], 3)) << i << ": " << corners[i];

    // With any count short of four there is no colour for some corner, and here the first is used
    // for the whole picture. It is opaque, so it covers the gradient drawn before.
    param.colorCount = 3;
    mRenderer.DrawPicture(param);
    EXPECT_EQ(Quarters(), Colors(4, kRed));
}

TEST_F(Drawing, AMatrixTurnsTheCorners) {
    // The centre of kPlace. A half turn about it maps the rectangle onto itself, so only the
    // contents swap diagonally and the same four sample points still apply.
    const FPOINT centre(500, 300);
    QVMATRIX3 halfTurn;
    QVMatrixRotationPoint(&halfTurn, &centre, std::numbers::pi_v<float>);
    const int picture = LoadQuarters();

    mRenderer.DrawPicture({.handle = picture, .pRect = &kPlace, .pMatrix = &halfTurn});
    EXPECT_EQ(Quarters(), (Colors{kYellow, kBlue, kGreen, kRed}));
    // Both draws should give the same picture, so without this a batch that drew nothing would
    // pass on the pixels of the first draw.
    mRenderer.Clear(0);
    mRenderer.DrawBatchPicture({.handle = picture, .pRect = &kPlace, .rectCount = 1, .pMatrix = &halfTurn});
    EXPECT_EQ(Quarters(), (Colors{kYellow, kBlue, kGreen, kRed}));
}

TEST_F(Drawing, TheExtraTransformMovesPicturesAndParticlesButNotFansOrShapes) {
    Fennibar::MMatrix shift;
    // The translation is in the fourth row, so this moves x by 50 and leaves y alone.
    shift.m[3][0] = 50;
    mRenderer.SetExtraTransform(&shift);
    const FRECT rect(400, 10, 420, 20);
    // Rows 20 pixels apart keep the shapes from overlapping vertically. The yellow fan shares a
    // row with the red picture and the white box one with the green, but they end at x = 420 while
    // the moved ones start at 450.
    const FRECT below = rect + FPOINT(0, 20);

    mRenderer.DrawPicture(LoadSolid(kRed), rect, 0xFFFFFFFF);
    mRenderer.DrawBatchPicture({.handle = LoadSolid(kGreen), .pRect = &below, .rectCount = 1});
    mRenderer.DrawParticles(LoadSolid(kBlue), Corners(below + FPOINT(0, 20)).data(), 4, QVTEXBM_DEFAULT);
    mRenderer.DrawTriangleFan(LoadSolid(kYellow), Corners(rect).data(), 4);
    mRenderer.DrawBox(below, 0xFFFFFFFF, QVFM_SOLIDFILL);

    const Frame screen = Screen();
    for (const Rgba moved : {kRed, kGreen, kBlue}) EXPECT_EQ(screen.BoundsOf(moved).left, 450) << moved;
    for (const Rgba unmoved : {kYellow, kWhite}) EXPECT_EQ(screen.BoundsOf(unmoved).left, 400) << unmoved;
}

TEST_F(Drawing, EachBlendModeGivesItsFormula) {
    // The two alphas differ so that formulas using the source's alpha and the destination's cannot
    // give the same result. Their sum, 153, is the alpha that five of the modes leave behind.
    constexpr Rgba kSource{200, 100, 0, 102};       // alpha 0.4
    constexpr Rgba kDestination{50, 100, 250, 51};  // alpha 0.2
    // Worked for red. Modulate gives 200 * 0.4 + 50 * 0.6 = 110, additive 200 + 50 = 250, additive
    // alpha 200 * 0.4 + 50 = 130, multiply 200 * 50 / 255 = 39, and the destination alpha mask 200
    // * 0.2 + 50 * 0.8 = 80. The two overwrite modes replace either alpha or colour and keep the
    // other from the destination.
    const struct {
        QVTEXTURE_BLENDMODE mode;
        Rgba expected;
    } cases[] = {
        {QVTEXBM_MODULATE, {110, 100, 150, 153}},
        {QVTEXBM_ADDITIVE, {250, 200, 250, 153}},
        {QVTEXBM_COPY, kSource},
        {QVTEXBM_ADDITIVE_ALPHA, {130, 140, 250, 153}},
        {QVTEXBM_MUTIPLY, {39, 39, 0, 153}},
        {QVTEXBM_ALPHA_OVERWRITE, {50, 100, 250, 102}},
        {QVTEXBM_DESTALPHA_MASK, {80, 100, 200, 153}},
        {QVTEXBM_COLOR_OVERWRITE, {200, 100, 0, 51}},
    };
    const int picture = LoadSolid(kSource);
    // Pictures, batches and particles take the mode as an argument; shapes use the one last given
    // to SetBlendMode(). All four must blend alike.
    const std::function<void(QVTEXTURE_BLENDMODE)> draws[] = {
        [&](auto mode) { mRenderer.DrawPicture({.handle = picture, .pRect = &kPlace, .blend = mode}); },
        [&](auto mode) {
            mRenderer.DrawBatchPicture({.handle = picture, .pRect = &kPlace, .rectCount = 1, .blend = mode});
        },
        [&](auto mode) { mRenderer.DrawParticles(picture, Corners(kPlace).data(), 4, mode); },
        [&](auto mode) {
            mRenderer.SetBlendMode(mode);
            mRenderer.DrawBox(kPlace, ToColor(kSource), QVFM_SOLIDFILL);
        },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const auto& draw : draws) {
            // The destination is part of every formula, so each draw needs it fresh and with its
            // alpha of 51.
            mRenderer.Clear(ToColor(kDestination));
            draw(c.mode);
            ExpectMiddle(c.expected);
        }
    }

    // These modes have no blend state, the last two because they lie outside the enum's range.
    // DrawPicture() falls back to modulate for them, while SetBlendMode() refuses them with an
    // assertion.
    for (const auto stateless :
         {QVTEXBM_MODULATE2X, QVTEXBM_ADDITIVE2X, QVTEXBM_MUTIPLY_ALPHA, QVTEXBM_COUNT, QVTEXTURE_BLENDMODE(-1)}) {
        mRenderer.Clear(ToColor(kDestination));
        draws[0](stateless);
        ExpectMiddle(cases[0].expected);
        EXPECT_THROW(mRenderer.SetBlendMode(stateless), Fennibar::MAssertException);
    }
}

TEST_F(Drawing, TheHsvMaterialDyesAndGreys) {
    // The grey amount runs to 255, not 100: 127.5 is halfway, so red becomes (200 + 118) / 2 =
    // 159. A blue dye keeps the picture's brightest channel, 200, and moves it to blue. The dye's
    // alpha still counts as opacity, so 0x80 over black halves that to 100.
    const struct {
        QVCOLOR dye;
        float grey;
        Rgba expected;
    } cases[] = {
        {0xFFFFFFFF, 0, {200, 100, 0}}, {0xFFFFFFFF, 255, {118, 118, 118}}, {0xFFFFFFFF, 127.5f, {159, 109, 59}},
        {0xFF0000FF, 0, {0, 0, 200}},   {0x800000FF, 0, {0, 0, 100}},
    };
    const int picture = LoadSolid({200, 100, 0});
    for (const auto& c : cases) {
        mRenderer.Clear(ToColor(kBlack));
        mRenderer.DrawPicture({.handle = picture,
                               .pRect = &kPlace,
                               .pColor = &c.dye,
                               .colorCount = 1,
                               .fGreyPercent = c.grey,
                               .bUseHsv = true});
        ExpectMiddle(c.expected);
    }
}

TEST_F(Drawing, AnEtcPictureTakesItsAlphaFromItsLowerHalf) {
    const int etc = LoadEtcWithAlpha();
    // Each way of drawing has to combine the two halves of the texture itself, including the HSV
    // material, so each is tried.
    const std::function<void()> draws[] = {
        [&] { mRenderer.DrawPicture({.handle = etc, .pRect = &kPlace}); },
        [&] { mRenderer.DrawPicture({.handle = etc, .pRect = &kPlace, .bUseHsv = true}); },
        [&] { mRenderer.DrawBatchPicture({.handle = etc, .pRect = &kPlace, .rectCount = 1}); },
        [&] { mRenderer.DrawParticles(etc, Corners(kPlace).data(), 4, QVTEXBM_DEFAULT); },
    };
    for (const auto& draw : draws) {
        mRenderer.Clear(ToColor(kBlack));
        draw();
        // Over black the alpha scales the colour: 255 * 138 / 255 = 138 and 2 * 138 / 255 = 1. A
        // quarter that sampled the wrong half of the texture would come out grey or too bright.
        for (const Rgba pixel : Quarters()) EXPECT_TRUE(pixel.IsNear({138, 1, 1})) << pixel;
    }

    // The next ordinary picture must not be drawn with the ETC program.
    mRenderer.DrawTriangleFan(LoadQuarters(), Corners(kPlace).data(), 4);
    EXPECT_EQ(Quarters(), kQuarters);
}

TEST_F(Drawing, ABatchIsOneDrawWithAColourForEachRectangle) {
    // The first four rectangles tile kPlace; the fifth stands apart and has no colour of its own.
    const FRECT rects[] = {
        {400, 200, 500, 300}, {500, 200, 600, 300}, {400, 300, 500, 400}, {500, 300, 600, 400}, {700, 200, 710, 210}};
    const QVCOLOR colors[] = {ToColor(kRed), ToColor(kGreen), ToColor(kBlue), ToColor(kYellow)};
    DrawBatchPictureParam param{
        .handle = LoadSolid(kWhite), .pRect = rects, .rectCount = 5, .pColor = colors, .colorCount = 4};

    const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
    EXPECT_TRUE(mRenderer.DrawBatchPicture(param));
    // The counter is read before the screen is, so the batch must have been submitted by the time
    // the call returns.
    EXPECT_EQ(gSAppStats.mDrawCallCount, drawsBefore + 1);
    EXPECT_EQ(Quarters(), kQuarters);
    EXPECT_EQ(Screen().At(705, 205), kRed) << "a rectangle past the last colour takes the first";

    // Fewer rectangles than the array holds: the lower two must stay black, and the single colour
    // serves both that are drawn.
    param.rectCount = 2;
    param.colorCount = 1;
    mRenderer.Clear(ToColor(kBlack));
    mRenderer.DrawBatchPicture(param);
    EXPECT_EQ(Quarters(), (Colors{kRed, kRed, kBlack, kBlack}));
}

/// A batch gives each rectangle the two triangles of a list of six corners, and draws them in order, whether it
/// fits one draw from the shared indices or not: translucent, overlapping, tinted rectangles of a picture that
/// changes across them come out exactly as that list does.
TEST_F(Drawing, ABatchDrawsTheTrianglesOfItsListInOrder) {
    const int picture = LoadQuarters();
    for (const int count : {5, 6001}) {
        std::vector<FRECT> rects;
        std::vector<QVCOLOR> colors;
        std::vector<VERTEX_PCT> list;
        for (int i = 0; i < count; ++i) {
            // Neighbours are 3.5 apart but 37.5 wide, so they overlap heavily and a change of
            // order would change the blend. The steps repeat after 97 across and 89 down, which
            // share no factor, so no position recurs within 6001 rectangles. The fractions put
            // edges between pixel centres.
            const float x = 300.0f + static_cast<float>(i % 97) * 3.5f;
            const float y = 100.0f + static_cast<float>(i % 89) * 2.25f;
            const FRECT& r = rects.emplace_back(x, y, x + 37.5f, y + 23);
            const QVCOLOR c = colors.emplace_back(ToColor({static_cast<uint8_t>(i * 37), 200, 90, 120}));
            // The list gives its own depth, which has to be the one the renderer uses for a batch.
            constexpr float z = Renderer::Z;
            const VERTEX_PCT topLeft{r.left, r.top, z, c, 0, 0}, topRight{r.right, r.top, z, c, 1, 0};
            const VERTEX_PCT bottomLeft{r.left, r.bottom, z, c, 0, 1}, bottomRight{r.right, r.bottom, z, c, 1, 1};
            // Both triangles share the edge from top-right to bottom-left. Splitting along the
            // other diagonal could rasterize the fractional positions differently and break the
            // exact comparison.
            list.insert(list.end(), {topLeft, topRight, bottomLeft, bottomRight, topRight, bottomLeft});
        }
        mRenderer.Clear(ToColor(kBlack));
        const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
        mRenderer.DrawBatchPicture({.handle = picture,
                                    .pRect = rects.data(),
                                    .rectCount = count,
                                    .pColor = colors.data(),
                                    .colorCount = count});
        EXPECT_EQ(gSAppStats.mDrawCallCount, drawsBefore + 1) << count;
        const Frame batch = Screen();

        mRenderer.Clear(ToColor(kBlack));
        // The list bypasses the batch code, so the view and projection have to be passed in for it
        // to land on the same pixels.
        mRenderer.DrawTexturedTriangles(picture, mRenderer.GetViewProjection(), list.data(),
                                        static_cast<int>(list.size()));
        EXPECT_TRUE(batch == Screen()) << count;
    }
}

TEST_F(Drawing, ParticlesCombineTextureAndColourByTheirType) {
    // Texture (200, 100, 0) and colour (102, 51, 153), in the order of the types: product, texture
    // alone, colour alone, sum, texture minus colour, sum minus product, sum minus a half, and
    // twice the product. The results are clamped, so the sum's red of 302 becomes 255. For the
    // sixth, 302 - 80 = 222; for the seventh, 302 - 127.5 gives 175.
    const Rgba expected[QVTOP_COUNT] = {
        {80, 20, 0}, {200, 100, 0},   {102, 51, 153}, {255, 151, 153},
        {98, 49, 0}, {222, 131, 153}, {175, 24, 26},  {160, 40, 0},
    };
    const int picture = LoadSolid({200, 100, 0});
    for (int type = 0; type < QVTOP_COUNT; ++type) {
        SCOPED_TRACE(type);
        mRenderer.SetTextureColorBlendType(QVTEXCOLORBLEND_TYPE(type));
        // Copying writes the combined colour as it is, so what the previous type left on the
        // screen plays no part.
        EXPECT_TRUE(mRenderer.DrawParticles(picture, Corners(kPlace, {102, 51, 153}).data(), 4, QVTEXBM_COPY));
        ExpectMiddle(expected[type]);
    }
}

TEST_F(Drawing, MoreParticlesThanTheIndexBufferHoldsAreAllDrawnOnce) {
    std::vector<VERTEX_PCT> vertices;
    for (int i = 0; i < 6500; ++i) {
        // One pixel for each particle, 100 to a row and 65 rows, so no two touch the same pixel.
        const auto quad = Corners(CRECT(i % 100, i / 100, i % 100 + 1, i / 100 + 1).ToFloat());
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    vertices.resize(vertices.size() + 3);  // no whole quad
    const int picture = LoadSolid({100, 0, 0});
    // Adding makes repeats visible: a particle drawn twice would leave 200, a missing one 0, and
    // neither is counted below. The three spare vertices must be dropped without failing the call.
    EXPECT_TRUE(mRenderer.DrawParticles(picture, vertices.data(), std::ssize(vertices), QVTEXBM_ADDITIVE));
    EXPECT_EQ(Screen().Count({100, 0, 0}), 6500);

    EXPECT_FALSE(mRenderer.DrawParticles(picture, vertices.data(), 0, QVTEXBM_DEFAULT));
    EXPECT_FALSE(mRenderer.DrawParticles(picture, nullptr, 4, QVTEXBM_DEFAULT));
    EXPECT_FALSE(mRenderer.DrawParticles(0, vertices.data(), 4, QVTEXBM_DEFAULT));
}

TEST_F(Drawing, PicturesWithoutAnImageAndEmptyListsDrawNothing) {
    const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
    // One picture was never given pixels and the other was never drawn into. Particles report that
    // as a failure; the other calls succeed and do nothing.
    for (const int blank : {mRenderer.NewPicture(64, 32), mRenderer.CreateRenderTarget(8, 8)}) {
        EXPECT_TRUE(mRenderer.DrawPicture(blank, kPlace, 0xFFFFFFFF));
        EXPECT_TRUE(mRenderer.DrawBatchPicture({.handle = blank, .pRect = &kPlace, .rectCount = 1}));
        EXPECT_TRUE(mRenderer.DrawTriangleFan(blank, Corners(kPlace).data(), 4));
        EXPECT_FALSE(mRenderer.DrawParticles(blank, Corners(kPlace).data(), 4, QVTEXBM_DEFAULT));
    }
    const int picture = LoadSolid(kRed);
    EXPECT_TRUE(mRenderer.DrawBatchPicture({.handle = picture, .pRect = &kPlace, .rectCount = -1}));
    // Two vertices make no triangle. Like a negative count or a null list, that is accepted as
    // nothing to draw.
    EXPECT_TRUE(mRenderer.DrawTriangleFan(picture, Corners(kPlace).data(), 2));
    EXPECT_TRUE(mRenderer.DrawLine(nullptr, 3, 0xFFFFFFFF));
    EXPECT_EQ(gSAppStats.mDrawCallCount, drawsBefore);
}

TEST_F(Drawing, ShapesCoverExactlyTheirPixelsUpToTheScreensCorners) {
    // Two boxes of 10 by 20 give the 400 red pixels. They sit in opposite corners, so their common
    // bounds are the whole screen.
    const FRECT corners[] = {{0, 0, 10, 20}, {1270, 700, 1280, 720}};
    mRenderer.DrawBox(corners, 2, ToColor(kRed), QVFM_SOLIDFILL);
    mRenderer.DrawLine(FRECT(100, 50, 200, 50), ToColor(kGreen));
    mRenderer.DrawBox(kPlace, ToColor(kBlue), QVFM_WIREFRAME);
    mRenderer.DrawTriangle(700, 100, 800, 100, 700, 300, ToColor(kYellow));

    const Frame screen = Screen();
    EXPECT_EQ(screen.Count(kRed), 400);
    EXPECT_EQ(screen.BoundsOf(kRed), (PixelBox{0, 0, 1280, 720}));
    EXPECT_EQ(screen.Count(kGreen), 100);
    EXPECT_EQ(screen.BoundsOf(kGreen).top, 50);
    EXPECT_EQ(screen.BoundsOf(kGreen).bottom, 51);
    // An outline runs along the right and bottom edges, so it takes in column 600 and row 400, one
    // further than a filled box. Its length is 4 * 200 = 800 pixels, give or take how the corners
    // meet.
    EXPECT_EQ(screen.BoundsOf(kBlue), (PixelBox{400, 200, 601, 401}));
    EXPECT_NEAR(screen.Count(kBlue), 800, 2);
    EXPECT_EQ(screen.Count(kYellow), 100 * 200 / 2);
    EXPECT_EQ(screen.At(705, 105), kYellow);
}

TEST_F(Drawing, EllipsesAreFilledTurnedAndFinerWhenLarger) {
    mRenderer.DrawEllipse(500, 300, 150, 20, ToColor(kRed), QVFM_WIREFRAME, 45);
    const Frame screen = Screen();
    // The count is that of the whole area, about 9425 pixels, so an ellipse is filled even when a
    // wireframe is asked for.
    EXPECT_NEAR(screen.Count(kRed), std::numbers::pi * 150 * 20, 50);
    // A point 90 right and 90 down is 127 from the centre, inside the half axis of 150. Its mirror
    // image above stays black, so a positive angle turns clockwise on the screen.
    EXPECT_EQ(screen.At(590, 390), kRed);
    EXPECT_EQ(screen.At(590, 210), kBlack);

    // Radii below 10 take 10 segments, those from 10 to 100 take 30 and larger ones 60. The size
    // decides, not the sign, as the negative radius shows.
    for (const auto& [radius, segments] : {std::pair{9.0f, 10u}, {10.0f, 30u}, {100.0f, 30u}, {-100.5f, 60u}}) {
        gSAppStats.mPrimitiveCount = 0;
        mRenderer.DrawCircle(0, 0, radius, 0, QVFM_SOLIDFILL);
        EXPECT_EQ(gSAppStats.mPrimitiveCount, segments) << radius;
    }
}

TEST_F(Drawing, TheSourceRectSetsOnlyTheCamerasSize) {
    // Half the screen each way, so everything is drawn at twice its size. The box from (200, 100)
    // to (300, 200) lands on kPlace; had the offset of 100 counted, it would start at (200, 0).
    // Passing null afterwards leaves the size in force.
    const CRECT halfSize(100, 100, 740, 460);
    mRenderer.SetSourceRect(&halfSize);
    mRenderer.SetSourceRect(nullptr);
    mRenderer.DrawBox(FRECT(200, 100, 300, 200), ToColor(kRed), QVFM_SOLIDFILL);
    EXPECT_EQ(Screen().BoundsOf(kRed), kPlacePixels);
}

TEST_F(Drawing, TheScissorClipsUntilTheNextFrameBegins) {
    Fennibar::RSISetScissorRect(400, 200, 600, 400);
    Fennibar::RSISetScissorRectEnable(true);
    mRenderer.DrawPicture(LoadSolid(kRed), {0, 0, 1280, 720}, 0xFFFFFFFF);
    EXPECT_EQ(Screen().BoundsOf(kRed), kPlacePixels);

    // The scissor is never switched off here. If it were still in force, the clear in Begin()
    // would reach only the pixels of kPlace.
    mRenderer.End();
    mRenderer.Begin(ToColor(kGreen));
    EXPECT_EQ(Screen().Count(kGreen), 1280 * 720);
}

TEST_F(Drawing, ARenderTargetStartsTransparentAndHoldsItsImageUpsideDown) {
    const int target = mRenderer.CreateRenderTarget(256, 128);
    ASSERT_TRUE(mRenderer.PushRenderTarget(target));
    // The target takes the coordinates of the full screen whatever its own size, so this fills all
    // 256 by 128 pixels.
    mRenderer.DrawBox(FRECT(0, 0, 1280, 720), ToColor(kBlue), QVFM_SOLIDFILL);
    mRenderer.PopRenderTarget();
    // Pushing again empties the target: none of the blue shows in the checks below, only the red
    // upper-left quarter drawn now.
    ASSERT_TRUE(mRenderer.PushRenderTarget(target));
    mRenderer.DrawBox(FRECT(0, 0, 640, 360), ToColor(kRed), QVFM_SOLIDFILL);
    EXPECT_TRUE(mRenderer.PopRenderTarget());
    EXPECT_EQ(Quarters(), Colors(4, kBlack));

    mRenderer.DrawPicture({.handle = target, .pRect = &kPlace, .bFlipV = true});
    EXPECT_EQ(Quarters(), (Colors{kRed, kBlack, kBlack, kBlack}));
    // Copying shows the stored values without blending. Unflipped, the red quarter is at the
    // bottom, and the empty part is white with an alpha of 0, which ordinary blending hides.
    mRenderer.DrawPicture({.handle = target, .pRect = &kPlace, .blend = QVTEXBM_COPY});
    EXPECT_EQ(Quarters()[0], (Rgba{255, 255, 255, 0}));
    EXPECT_EQ(Quarters()[2], kRed);
}

TEST_F(Drawing, PoppingANestedTargetReturnsToTheScreen) {
    const int outer = mRenderer.CreateRenderTarget(64, 64);
    const int inner = mRenderer.CreateRenderTarget(32, 32);
    mRenderer.PushRenderTarget(outer);
    mRenderer.Clear(ToColor(kRed));
    mRenderer.PushRenderTarget(inner);
    mRenderer.Clear(ToColor(kGreen));

    // This pop leads to the screen and not to the outer target. Had the box gone into the outer
    // one, the picture of it below would be blue instead of red.
    EXPECT_TRUE(mRenderer.PopRenderTarget());
    mRenderer.DrawBox(kPlace, ToColor(kBlue), QVFM_SOLIDFILL);
    // Pops are still counted against pushes, so the second succeeds although the screen is already
    // current, and the third fails.
    EXPECT_TRUE(mRenderer.PopRenderTarget());
    EXPECT_FALSE(mRenderer.PopRenderTarget());

    mRenderer.DrawPicture(outer, {400, 200, 500, 300}, 0xFFFFFFFF);
    mRenderer.DrawPicture(inner, {500, 200, 600, 300}, 0xFFFFFFFF);
    EXPECT_EQ(Quarters(), (Colors{kRed, kGreen, kBlue, kBlue}));
}

TEST_F(Drawing, AScaledFrameBufferSmoothsEdgesOnceDistortionIsOff) {
    // Half a pixel thick, and between the pixels' centres.
    const auto drawHairline = [&] {
        mRenderer.Begin(ToColor(kBlack));
        mRenderer.DrawPicture(LoadQuarters(), kPlace, 0xFFFFFFFF);
        // The bar covers neither the centre of its pixel, at 640.5, nor the right half's, at
        // 640.75, but it does cover the left half's, at 640.25. It is invisible at normal scale,
        // and at twice the scale it lights one of two columns, which average to 128.
        mRenderer.DrawBox(FRECT(640.05f, 100, 640.45f, 200), 0xFFFFFFFF, QVFM_SOLIDFILL);
        mRenderer.End();
        EXPECT_EQ(Quarters(), kQuarters);
        return Screen().At(640, 150).r;
    };
    mRenderer.SetDefaultFrameBufferScale(2);
    // With distortion on, the larger scale has no effect yet.
    EXPECT_EQ(drawHairline(), 0);
    Fennibar::MEngineSettings::GetInstance()->mDistortion.Switch(false);
    EXPECT_NEAR(drawHairline(), 128, 2);
    mRenderer.SetDefaultFrameBufferScale(1);
    EXPECT_EQ(drawHairline(), 0);
}

TEST_F(Drawing, TheSameFrameIsDrawnInANewContext) {
    Files().Write("/art/green.png", Frame(4, 4, kGreen).EncodePng());
    const int fromFile = mRenderer.LoadPicture("/art/green.png");
    const int fromMemory = LoadQuarters();
    const int alsoUnnamed = LoadSolid(kYellow);
    const int target = mRenderer.CreateRenderTarget(64, 64);
    // Set once, outside the frame, so the circle in the second frame shows whether the mode
    // survived the reset. It adds 0x40 to each channel of the background: 0x20, 0x30 and 0x40
    // become 0x60, 0x70 and 0x80.
    mRenderer.SetBlendMode(QVTEXBM_ADDITIVE);

    const auto drawFrame = [&] {
        mRenderer.Begin(0xFF203040);
        mRenderer.PushRenderTarget(target);
        // Only the upper half of the target is green. Drawn unflipped it comes out at the bottom,
        // hence the sample at (50, 80).
        mRenderer.DrawPicture(fromFile, {0, 0, 1280, 360}, 0xFFFFFFFF);
        mRenderer.PopRenderTarget();
        mRenderer.DrawPicture(target, {10, 10, 90, 90}, 0xFFFFFFFF);
        mRenderer.DrawPicture(fromMemory, kPlace, 0xFFFFFFFF);
        mRenderer.DrawParticles(alsoUnnamed, Corners({700, 10, 800, 90}).data(), 4, QVTEXBM_COPY);
        mRenderer.DrawCircle(900, 500, 50, 0xFF404040, QVFM_SOLIDFILL);
        mRenderer.End();
        return Screen();
    };
    const Frame before = drawFrame();
    EXPECT_EQ(Quarters(), kQuarters);
    EXPECT_EQ((Colors{before.At(50, 80), before.At(750, 50), before.At(900, 500)}),
              (Colors{kGreen, kYellow, {0x60, 0x70, 0x80}}));

    const LogCapture log;
    ResetDevice();
    // The old handles are used again without reloading, so the file's picture, the ones from
    // memory and the target must all have been restored.
    EXPECT_EQ(drawFrame(), before);
    EXPECT_TRUE(log.Contains("MRenderer::OnResetDevice \n"));
}

}  // namespace
