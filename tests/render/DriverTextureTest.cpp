/*
 * Checks how the render driver creates, samples, updates, locks and reads back 2D textures, mostly
 * by drawing them on a 16 by 16 screen and comparing pixels. A typical test turns a Frame or raw
 * bytes into a texture through Load, draws it with Show or DrawQuad, and compares what comes back.
 * The tests work on global driver state, such as the bound texture, the render target, the format
 * table and the application settings, so the order of setting, binding and drawing within a test
 * matters.
 */
#include <gmock/gmock.h>

#include "render/gles2/GLObject.h"
#include "support/render/GLCalls.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using Bytes = std::vector<uint8_t>;

class DriverTexture : public RenderTest {
protected:
    // The program is chosen once here because Show only sets the texture and draws.
    DriverTexture() { UseQuadProgram(kTexturedPixelShader); }

    // The info keeps its defaults, so size and format come from the header inside the image. Raw
    // pixels have no header and need the info filled in, as the first test does. A refused image
    // gives a texture that tests false.
    static RSITexture2DPtr Load(const IMRenderSystem::BufferPtr& image, bool mipmaps = false) {
        SImageInfo info;
        return RSICreateTexture2DFromMem(*image, info, mipmaps);
    }

    static RSITexture2DPtr Load(const Frame& picture, bool mipmaps = false) {
        return Load(PreDecodedImage(picture.Width(), picture.Height(), EF_RGBA8, picture.Pixels()), mipmaps);
    }

    // A failed query is reported without stopping the test, and the caller then gets the default
    // info.
    static SImageInfo InfoOf(const RSITexture2DPtr& texture, uint32_t level = 0) {
        SImageInfo info;
        EXPECT_TRUE(RSIGetTexture2DInfo(texture, level, &info));
        return info;
    }

    /// The texture drawn texel for pixel.
    static Frame Show(const RSITexture2DPtr& texture) {
        const SImageInfo info = InfoOf(texture);
        const int width = static_cast<int>(info.mWidth), height = static_cast<int>(info.mHeight);
        RSISetTexture(0, texture);
        // The quad stands on the bottom edge of the 16 pixel high screen, where GL has its origin:
        // a 4 by 4 texture covers rows 12 to 15. A texture higher than 16 would not fit.
        DrawQuad(MakeQuad({0, 16 - height, width, 16}));
        return Frame::ReadBack(width, height);
    }
};

TEST_F(DriverTexture, RawPixelsOfEachFormatKeepTheirRowsAtOddWidths) {
    // Packed texels are 16-bit words, low byte first. For EF_RGBA4444, {0xF5, 0x00} is 0x00F5:
    // blue is 15 and alpha 5, which widen to 255 and 5 * 17 = 85. For EF_RGB565, 0x07E0 sets just
    // the six green bits.
    const struct {
        EFormat format;
        Bytes texel;
        Rgba expected;
    } cases[] = {
        {EF_RGBA8, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {EF_RGB8, {10, 20, 30}, {10, 20, 30}},
        {EF_RGB565, {0xE0, 0x07}, kGreen},
        {EF_RGBA5551, {0x01, 0xF8}, kRed},
        {EF_RGBA4444, {0xF5, 0x00}, {0, 0, 255, 85}},
        {EF_LuminanceAlpha8, {9, 99}, {9, 9, 9, 99}},
        {EF_Luminance8, {77}, {77, 77, 77}},
        {EF_Alpha8, {77}, {0, 0, 0, 77}},
    };
    for (const auto& c : cases) {
        // Three by three, with only the last texel set.
        Bytes pixels(8 * c.texel.size());
        // A row of three EF_RGB8 texels takes 9 bytes. If GL expected rows padded to 4 bytes it
        // would look for 12, and the last texel would not land in the corner.
        pixels.insert(pixels.end(), c.texel.begin(), c.texel.end());
        SImageInfo info{.mWidth = 3, .mHeight = 3, .mFormat = c.format};
        const Frame shown = Show(RSICreateTexture2DFromMem(*BufferOf(pixels), info, false));
        EXPECT_EQ(shown.At(2, 2), c.expected) << c.format;
        // The left neighbour has to differ, or a texture filled with one colour would pass too.
        EXPECT_NE(shown.At(1, 2), c.expected) << c.format;
    }
}

TEST_F(DriverTexture, APreDecodedImageIsUploadedFromWhereItLies) {
    const auto image = PreDecodedImage(4, 4, EF_RGBA8, FourColours(4, 4).Pixels());
    EXPECT_EQ(Show(Load(image)), FourColours(4, 4));
    // The pixels start 36 bytes into the image, behind its header. The same address at the upload
    // shows that they were not copied first.
    EXPECT_EQ(GLCalls::LastUploadedPixels(), image->GetData() + 36);
}

TEST_F(DriverTexture, ImagesThatPromiseMoreThanTheyHoldAreRefused) {
    // The PVRTC case below holds the full 32 bytes for 8 by 8 texels at 4 bits, so it is refused
    // for missing support only while this flag is off.
    ASSERT_FALSE(gRenderSystemFormats[EF_PVRTC_RGBA4].mSupported);
    // Sizes are chosen to fail for one reason at a time. 0x10000 * 0x10000 is 2^32, which is 0 in
    // 32 bits and would make 16 bytes look like plenty. The 0x20000 wide image does hold its
    // bytes, so its width alone is at fault. A 6 by 6 ETC1 image needs 2 * 2 blocks of 8 bytes, 32
    // in all, although 36 texels at 4 bits come to 18.
    const std::pair<const char*, IMRenderSystem::BufferPtr> cases[] = {
        {"nothing", BufferOf(Bytes{})},
        {"no image", BufferOf(Bytes(64, 0xEE))},
        {"a cut header", BufferOf(std::string("KVRX and no more"))},
        {"a header alone", PreDecodedImage(1, 1, EF_RGBA8, Bytes{})},
        {"a byte short", PreDecodedImage(2, 2, EF_RGBA8, Bytes(15))},
        {"no width", PreDecodedImage(0, 2, EF_RGBA8, Bytes(16))},
        {"a size that wraps to 0", PreDecodedImage(0x10000, 0x10000, EF_RGBA8, Bytes(16))},
        {"wider than the device allows", PreDecodedImage(0x20000, 1, EF_Alpha8, Bytes(0x20000))},
        {"less than whole ETC1 blocks", PreDecodedImage(6, 6, EF_ETC1, Bytes(18))},
        {"compression that the device lacks", PreDecodedImage(8, 8, EF_PVRTC_RGBA4, Bytes(32))},
    };
    for (const auto& [what, image] : cases) EXPECT_FALSE(Load(image)) << what;
    EXPECT_TRUE(Load(PreDecodedImage(6, 6, EF_ETC1, Bytes(32))));
    // These formats raise an assertion instead of returning an empty texture, even though 64 bytes
    // would cover 4 by 4 texels of 4 bytes.
    for (const EFormat format : {EF_DXT1, EFormat{99}})
        EXPECT_THROW(Load(PreDecodedImage(4, 4, format, Bytes(64))), MAssertException);
}

TEST_F(DriverTexture, PvrtcSidesMustBePowersOfTwo) {
    // With support switched on and the full 12 * 8 / 2 = 48 bytes present, only the side of 12 is
    // left as a reason to refuse.
    gRenderSystemFormats[EF_PVRTC_RGBA4].mSupported = true;
    EXPECT_FALSE(Load(PreDecodedImage(12, 8, EF_PVRTC_RGBA4, Bytes(48))));
}

TEST_F(DriverTexture, FormatsThatTheDeviceLacksFallBackOrAreRefused) {
    for (const EFormat format : {EF_HalfFloat, EF_Depth24, EF_Depth24Stencil8, EF_ETC1}) {
        gRenderSystemFormats[format] = {0, false};
    }
    EXPECT_FALSE(Load(PreDecodedImage(4, 4, EF_ETC1, Bytes(8))));
    // One byte is enough for the texel, and 77 arrives unchanged as alpha, so the image is treated
    // as 8-bit alpha.
    EXPECT_EQ(Show(Load(PreDecodedImage(1, 1, EF_AlphaHalfFloat, Bytes{77}))).At(0, 0), (Rgba{0, 0, 0, 77}));
    EXPECT_TRUE(RSICreateTexture2D(4, 4, 1, 0, EF_Depth24Stencil8));

    const auto colour = RSICreateTexture2D(4, 4, 1, 0, EF_RGBA8);
    for (const EFormat format : {EF_Depth24, EF_Depth24Stencil8}) {
        RSISetRenderTarget(RSICreateTargetableSurface(colour));
        RSISetDepthStencilBuffer(RSICreateDepthStencilBuffer(4, 4, format));
        // GL_DEPTH_BITS describes the bound framebuffer, so the target and depth buffer are set
        // first. Both formats end up with 16 bits.
        EXPECT_EQ(GetGLInteger(GL_DEPTH_BITS), 16) << format;
    }
}

TEST_F(DriverTexture, MinifyingReadsTheMipmapsWhereThereAreSome) {
    // A white frame around black: its middle is black, and its average three quarters white.
    const Frame picture = Frame(16, 16, kWhite).Fill({4, 4, 12, 12}, kBlack);
    // The whole picture shrinks to one pixel. Without mipmaps the sample falls in the black
    // middle. With them GL reads the 1 by 1 level: 192 of 256 texels are white, and 255 * 0.75 is
    // about 191.
    for (const uint8_t filter : {TF_Point, TF_Linear}) {
        for (const bool mipmaps : {false, true}) {
            RSISetSamplerState(GetPooledState(SSamplerStateData{filter}), 0, Load(picture, mipmaps));
            DrawQuad(MakeQuad({0, 0, 1, 1}));
            EXPECT_NEAR(Screen().At(0, 0).r, mipmaps ? 191 : 0, 2) << int{filter};
        }
    }
}

TEST_F(DriverTexture, OnlyPlainSquaresOfAPowerOfTwoGetMipmaps) {
    EXPECT_EQ(InfoOf(Load(Frame(256, 256), true)).mMipLevels, 9u);
    EXPECT_EQ(InfoOf(Load(Frame(16, 16), true)).mMipLevels, 5u);
    // One is not square, one is too small, and 24 is not a power of two. Each keeps its single
    // level although mipmaps are asked for.
    for (const Frame& picture : {Frame(32, 16), Frame(8, 8), Frame(24, 24)})
        EXPECT_EQ(InfoOf(Load(picture, true)).mMipLevels, 1u);
    EXPECT_EQ(InfoOf(Load(Frame(16, 16), false)).mMipLevels, 1u);
    EXPECT_EQ(InfoOf(Load(PreDecodedImage(16, 16, EF_ETC1, Bytes(128)), true)).mMipLevels, 1u);

    // Asked about level 2, the info gives that level's size, 64 >> 2 = 16, and the levels left
    // from there on: 7 - 2 = 5.
    const SImageInfo third = InfoOf(Load(Frame(64, 64), true), 2);
    EXPECT_EQ(std::tuple(third.mWidth, third.mHeight, third.mMipLevels), std::tuple(16u, 16u, 5u));
}

TEST_F(DriverTexture, ASamplerAppliesWhenTheTextureChanges) {
    const Frame redGreen = Frame(2, 1, kRed).Fill({1, 0, 2, 1}, kGreen);
    // Two repeats of the picture across four pixels, as the letters of their colours.
    const auto draw = [&](uint8_t addressMode, const RSITexture2DPtr& texture) {
        RSISetSamplerState(GetPooledState(SSamplerStateData{TF_Point, addressMode}), 0, texture);
        Quad quad = MakeQuad({0, 0, 4, 1});
        // With u running from 0 to 2, the four pixel centres sample at 0.25, 0.75, 1.25 and 1.75.
        // The last two lie outside the picture, so they tell the address modes apart.
        for (QuadVertex& vertex : quad) vertex.u *= 2;
        DrawQuad(quad);
        std::string letters;
        for (int x = 0; x < 4; ++x)
            letters += Screen().At(x, 0) == kRed ? 'r' : Screen().At(x, 0) == kGreen ? 'g' : '?';
        return letters;
    };
    const auto first = Load(redGreen), second = Load(redGreen);
    // Reset after both loads, so that only the four draws below are counted.
    gSAppStats.mTextureBindCount = 0;
    EXPECT_EQ(draw(TA_Wrap, first), "rgrg");
    // The texture is still the first one, so nothing is bound and the wrap mode stays in force.
    // That is why four draws make three binds.
    EXPECT_EQ(draw(TA_Clamp, first), "rgrg");
    EXPECT_EQ(draw(TA_Clamp, second), "rggg");
    EXPECT_EQ(draw(TA_Mirror, first), "rggr");
    EXPECT_EQ(gSAppStats.mTextureBindCount, 3u);
}

TEST_F(DriverTexture, TheDefaultFilterIsTheApplications) {
    const auto isSmooth = [&](uint32_t filter) {
        gSAppSettings.mDefaultSamplerFilter = filter;
        // The setting is in place before the state is created, and a new texture is loaded so that
        // the sampler gets applied. Point filtering gives four plain 8 by 8 blocks, equal to
        // FourColours(16, 16); blending at their borders breaks that equality.
        RSISetSamplerState(RSICreateSamplerState(sSamplerDefaultClamp), 0, Load(FourColours(2, 2)));
        DrawQuad(MakeQuad({0, 0, 16, 16}));
        return Screen() != FourColours(16, 16);
    };
    EXPECT_FALSE(isSmooth(TF_Point));
    EXPECT_TRUE(isSmooth(TF_LinearAlt));
}

TEST_F(DriverTexture, TheTrilinearSwitchFiltersWithinALevelToo) {
    // Every level has red and blue columns. Drawn 16 texels to 4 pixels, GL reads level 2, here halfway between two
    // of its columns: a linear filter mixes them, a nearest one takes one of them.
    const auto texture = RSICreateTexture2D(16, 16, 5, 0, EF_RGBA8);
    for (uint32_t level = 0; level < 5; ++level) {
        int pitch = 0;
        auto* texels = static_cast<Rgba*>(RSILockTexture2D(texture, level, false, pitch));
        const int side = 16 >> level;
        // Rows lie one after another without padding. The side is even down to level 3, so i % 2
        // picks the column; the last level is a single red texel.
        for (int i = 0; i < side * side; ++i) texels[i] = i % 2 ? kBlue : kRed;
        ASSERT_TRUE(RSIUnLockTexture2D(texture, level));
    }
    const auto middle = [&](uint8_t trilinear) {
        gSAppSettings.mTrilinearFilter = trilinear;
        RSISetTexture(0, RSITexturePtr());  // a sampler applies when the texture is bound
        RSISetSamplerState(RSICreateSamplerState(SSamplerStateData{TF_Linear}), 0, texture);
        Quad quad = MakeQuad({0, 0, 4, 4});
        // Level 2 is 4 texels wide, so 0.125 is half a texel. The centre of pixel 1 moves from
        // 0.375, the middle of a column, to 0.5, the border between a blue and a red one.
        for (QuadVertex& vertex : quad) vertex.u += 0.125f;
        DrawQuad(quad);
        return Screen().At(1, 1);
    };
    const Rgba nearest = middle(0), linear = middle(1);
    EXPECT_EQ(std::abs(nearest.r - nearest.b), 255) << nearest;
    EXPECT_NEAR(linear.r, 128, 8) << linear;
    EXPECT_NEAR(linear.b, 128, 8) << linear;
}

TEST_F(DriverTexture, NoTextureUnbindsTheStage) {
    const auto red = Load(Frame(1, 1, kRed));
    RSISetTexture(0, red);
    // GL ES 2 samples an unbound texture unit as opaque black, so the red must be gone from the
    // screen.
    RSISetTexture(0, RSITexturePtr());
    DrawQuad(MakeQuad({0, 0, 16, 16}));
    EXPECT_EQ(Screen(), Frame(16, 16, kBlack));
}

TEST_F(DriverTexture, UploadsLeaveTheBoundTextureAlone) {
    RSISetTexture(0, Load(Frame(1, 1, kRed)));
    const auto other = Load(Frame(1, 1, kGreen));
    // GL uploads go to whichever texture is bound, so both the creation and this update have to
    // bring the red one back afterwards.
    RSIUpdateTexture2D(other, 0, 0, 1, 1, &kBlue);
    DrawQuad(MakeQuad({0, 0, 16, 16}));
    EXPECT_EQ(Screen(), Frame(16, 16, kRed));
}

// Drawing behind the driver's back may bind other textures; once the driver forgets its state, it binds again.
TEST_F(DriverTexture, ATextureIsBoundAgainOnceTheStateIsForgotten) {
    const auto red = Load(Frame(1, 1, kRed));
    RSISetTexture(0, red);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    RSIResetAllState();
    // The current program is forgotten along with the textures, so it is set again before drawing.
    UseQuadProgram(kTexturedPixelShader);
    RSISetTexture(0, red);
    DrawQuad(MakeQuad({0, 0, 16, 16}));
    EXPECT_EQ(Screen(), Frame(16, 16, kRed));
}

TEST_F(DriverTexture, ALockHoldsTheContentAndAReadOnlyOneUploadsNothing) {
    Frame expected = FourColours(4, 4);
    const auto texture = Load(expected);
    int pitch = 0;
    const auto lock = [&](bool readOnly) { return static_cast<Rgba*>(RSILockTexture2D(texture, 0, readOnly, pitch)); };

    // Texel 5 of a 4 wide texture is column 1, row 1. The lock also sets the pitch to 4 texels * 4
    // bytes = 16.
    lock(false)[5] = kWhite;
    EXPECT_EQ(pitch, 16);
    EXPECT_TRUE(RSIUnLockTexture2D(texture, 0));
    RSIUpdateTexture2D(texture, 2, 2, 4, 4, Frame(2, 2, kBlack).Pixels().data());
    // This box reaches past the 4 by 4 texture and changes nothing, not even the texel at 3, 3
    // that lies inside. The next box has no width, so its null pixels do no harm.
    RSIUpdateTexture2D(texture, 3, 3, 5, 5, Frame(2, 2, kWhite).Pixels().data());
    RSIUpdateTexture2D(texture, 1, 0, 1, 4, nullptr);
    expected.Fill({1, 1, 2, 2}, kWhite).Fill({2, 2, 4, 4}, kBlack);
    EXPECT_EQ(Show(texture), expected);

    // Recording starts after Show, so what is taken below belongs to the read-only lock and unlock
    // alone.
    GLCalls calls;
    const Rgba* pixels = lock(true);
    EXPECT_EQ(std::vector(pixels, pixels + 16), expected.Pixels());
    EXPECT_TRUE(RSIUnLockTexture2D(texture, 0));
    EXPECT_THAT(calls.Take(), testing::IsEmpty());
    EXPECT_FALSE(RSIUnLockTexture2D(texture, 0));
}

TEST_F(DriverTexture, EachLockSeesWhatWasDrawnIntoTheTexture) {
    const auto texture = RSICreateTexture2D(1, 1, 1, 0, EF_RGBA8);
    RSISetRenderTarget(RSICreateTargetableSurface(texture));
    // The second colour matters: a lock that returned the content read in the first round would
    // still show red.
    for (const Rgba colour : {kRed, kBlue}) {
        ClearTo(colour);
        int pitch = 0;
        EXPECT_EQ(*static_cast<Rgba*>(RSILockTexture2D(texture, 0, true, pitch)), colour);
        RSIUnLockTexture2D(texture, 0);
    }
}

TEST_F(DriverTexture, EveryLevelOfAFlatTextureCanBeLocked) {
    // A width of 64 gives 7 levels. The height reaches 1 at level 1 and must stay there, while the
    // pitch halves from 64 * 4 = 256 down to 4.
    const auto texture = RSICreateTexture2D(64, 2, 7, 0, EF_RGBA8);
    int pitch = 0;
    for (uint32_t level = 0; level < 7; ++level) {
        EXPECT_TRUE(RSILockTexture2D(texture, level, false, pitch));
        EXPECT_EQ(pitch, 256 >> level);
        // Unlocking a level that is not locked fails and leaves the real lock in place for the
        // next line.
        EXPECT_FALSE(RSIUnLockTexture2D(texture, (level + 1) % 7));
        EXPECT_TRUE(RSIUnLockTexture2D(texture, level));
    }
    EXPECT_FALSE(RSILockTexture2D(texture, 7, false, pitch));
    EXPECT_EQ(pitch, 0);
}

TEST_F(DriverTexture, ReadingBackReadsTheTextureAndKeepsTheTarget) {
    const Frame picture = FourColours(4, 2);
    const auto out = MakeSafeRefCounted<MBlockResBuffer>(32);
    ASSERT_TRUE(RSIReadTexture2DToBuffer(out, Load(picture), 4, 2));
    EXPECT_EQ(std::memcmp(out->GetData(), picture.Pixels().data(), 32), 0);
    EXPECT_FALSE(RSIReadTexture2DToBuffer(out, Load(picture), 4, 3));
    // Nothing sets a render target after the read, so the clear reaches the screen only if the
    // read restored it.
    ClearTo(kBlue);
    EXPECT_EQ(Screen(), Frame(16, 16, kBlue));
}

TEST(Format, SizesFollowTheFormatsLayouts) {
    // Sides halve per level but stop at 1, even for level 40, beyond the width of the shift.
    // EF_RGB565 at level 4 is 2 * 1 * 2 = 4 bytes. ETC1 takes whole 4 by 4 blocks of 8 bytes, so
    // level 5 still needs 8, and PVRTC at level 3 needs 32. The unknown format 99 counts as 4
    // bytes a texel.
    const std::tuple<EFormat, uint32_t, uint32_t> sizesOf32By8[] = {
        {EF_RGBA8, 0, 1024},     {EF_RGB8, 1, 192},        {EF_RGB565, 4, 4},       {EF_Alpha8, 40, 1},
        {EF_Depth24, 0, 768},    {EF_Reserved35, 0, 2048}, {EF_ETC1, 0, 128},       {EF_ETC1, 5, 8},
        {EF_PVRTC_RGBA4, 3, 32}, {EF_PVRTC_RGB2, 0, 64},   {EF_Reserved23, 0, 256}, {EFormat{99}, 0, 1024},
    };
    for (const auto& [format, level, size] : sizesOf32By8)
        EXPECT_EQ(GetMipLevelSize(format, 32, 8, level), size) << format;

    std::vector<uint32_t> wide;
    // Walking the whole range catches a format that is wrongly counted as well as one that is left
    // out.
    for (uint32_t format = 0; format < 40; ++format) {
        if (Is32bitFormat(EFormat{format})) wide.push_back(format);
    }
    EXPECT_THAT(wide, testing::ElementsAre(2, 3, 4, 15, 19, 20, 21, 32, 33, 34));
}

}  // namespace
}  // namespace Fennibar
