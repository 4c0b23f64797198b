/*
 * Checks textures whose pixels are written by the program: locking and filling, adopting a GPU
 * texture, blurring, growing edges, and splitting into tiles and merging back. Most tests start
 * from Filled, which makes the GPU texture and then sends the pixels, an order the texture insists
 * on. Results are read back with ReadTexture, which gives four bytes per pixel. Grey pixels keep
 * the expected values short, as all four channels go through the same sums.
 */
#include "TextureTesting.h"
#include "render/textures/MDynamicTexture.h"
#include "support/imaging/ImageFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

using DynamicTexture = RenderTest;

/// Pixels whose four bytes all have the given value.
std::string Greys(std::initializer_list<int> values) {
    std::string pixels;
    for (const int value : values) pixels.append(4, static_cast<char>(value));
    return pixels;
}

MDynamic2DTexturePtr Filled(uint32_t width, uint32_t height, const std::string& pixels) {
    auto texture = MakeSafeRefCounted<MDynamic2DTexture>(width, height, 1);
    // Has to come before SetDataBuffer, which asserts while there is no GPU texture.
    texture->InitRSIRes();
    texture->SetDataBuffer(ToResBuffer(pixels));
    return texture;
}

}  // namespace

TEST_F(DynamicTexture, WrittenPixelsReachTheGpuAndSurviveACopy) {
    const std::string pixels = GradientPixels(3, 2);
    MDynamic2DTexture texture(3, 2, 1);
    int pitch = 0;
    EXPECT_EQ(texture.Lock(0, false, pitch), nullptr);
    // Without content the copy is still full size, 3 x 2 x 4 = 24 bytes, all of them FF.
    EXPECT_EQ(ToBytes(*texture.CreateCopiedDataBuffer()), std::string(24, '\xFF'));
    EXPECT_THROW(texture.SetDataBuffer(ToResBuffer(pixels)), MAssertException) << "no GPU texture yet";

    texture.InitRSIRes();
    // One byte too many is refused, and the refusal must not count as content.
    EXPECT_THROW(texture.SetDataBuffer(ToResBuffer(pixels + "x")), MAssertException);
    EXPECT_FALSE(texture.HasContent());
    texture.SetDataBuffer(ToResBuffer(pixels));
    EXPECT_TRUE(texture.HasContent());
    EXPECT_EQ(ToBytes(*texture.CreateCopiedDataBuffer()), pixels);
    EXPECT_EQ(ReadTexture(texture), pixels);
    EXPECT_EQ(gSAppStats.mTextureBytes, 24u);

    texture.ReleaseRSIRes();
    EXPECT_FALSE(texture.HasContent());
    EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
}

TEST_F(DynamicTexture, AnAdoptedTextureKeepsItsContent) {
    const std::string pixels = GradientPixels(4, 2);
    SImageInfo info{.mWidth = 4, .mHeight = 2, .mFormat = EF_RGBA8};
    const MDynamic2DTexture adopted(RequireRenderSystem().CreateTexture2DFromMem(*ToResBuffer(pixels), info, false));
    EXPECT_EQ(ToBytes(*adopted.CreateCopiedDataBuffer()), pixels);
    EXPECT_EQ(ReadTexture(adopted), pixels);
    EXPECT_EQ(gSAppStats.mTextureBytes, 32u);
    // A texture of another format cannot be adopted, in contrast to the data texture below, which
    // takes the format it is given.
    EXPECT_THROW(MDynamic2DTexture(RSICreateTexture2D(4, 2, 1, 0, EF_RGB565)), MAssertException);
}

TEST_F(DynamicTexture, ADataTextureTakesAnyFormat) {
    MDynamicDataTexture texture(3, 1, EF_RGB8);
    texture.InitRSIRes();
    texture.SetDataBuffer(ToResBuffer("abcdefghi"));
    int pitch = 0;
    // Three bytes per pixel and three pixels make an unpadded row of 9 bytes. Byte 4 is the middle
    // channel of the second pixel, so "def" becomes "dEf".
    static_cast<char*>(texture.Lock(false, pitch))[4] = 'E';
    texture.UnLock();
    EXPECT_EQ(pitch, 9);
    // Reading back adds a full alpha byte to each pixel. The literals are split because a hex
    // escape would otherwise take the following d as one more digit.
    EXPECT_EQ(ReadTexture(texture),
              "abc\xFF"
              "dEf\xFF"
              "ghi\xFF");
}

TEST_F(DynamicTexture, BlursGiveTheirHandWorkedValues) {
    using Texture = MDynamic2DTexture;
    // Neighbours outside the image are left out and the sum is divided by the weights that remain;
    // fractions are cut off, so 159.94 gives 159. In place, a pixel sees neighbours that are
    // already blurred, hence the uneven 23 and 19. From a copy both sides get 23, and the middle
    // is 0.787 x 200 = 157.4.
    const struct {
        const char* what;
        std::function<void(Texture&)> blur;
        std::string expected;
    } cases[] = {
        // 200 x 0.1065 / 0.8935, then 0.1065 x 23.84 + 0.787 x 200, then 159.94 x 0.1065 / 0.8935.
        {"in place", [](Texture& t) { t.BlurTexture(1, Texture::BT_Gauss1); }, Greys({23, 159, 19})},
        {"from a copy", [](Texture& t) { t.BlurConstrainGauss(1, 1); }, Greys({23, 157, 23})},
        // 200 x 0.242 / 0.6951, then (0.242 x 69.63 + 0.3991 x 200) / 0.8831, and so on.
        {"wider than the image", [](Texture& t) { t.BlurTexture(1, Texture::BT_Gauss3); }, Greys({69, 109, 43})},
        // 100, 100, 50 after the first pass.
        {"average, twice", [](Texture& t) { t.BlurTexture(2, Texture::BT_Average); }, Greys({100, 83, 66})},
        {"unknown", [](Texture& t) { EXPECT_FALSE(t.BlurTexture(1, Texture::EBlurType{4})); }, Greys({0, 200, 0})},
    };
    for (const auto& c : cases) {
        // A row and a column must give the same numbers, which covers both directions. Each case
        // gets new textures, because a blur changes its own.
        for (const auto& texture : {Filled(3, 1, Greys({0, 200, 0})), Filled(1, 3, Greys({0, 200, 0}))}) {
            c.blur(*texture);
            EXPECT_EQ(ReadTexture(*texture), c.expected) << c.what;
        }
    }
    EXPECT_THROW(Filled(1, 1, Greys({0}))->BlurConstrainGauss(1, 4), MAssertException);
}

TEST_F(DynamicTexture, EdgesGrowOnePixelPerPassPreferringUpDownLeftRight) {
    const MDynamic2DTexture texture(4, 2, 1);
    const std::pair<int, std::string> cases[] = {
        {1, Greys({1, 2, 0, 0, /**/ 1, 2, 2, 0})},
        {2, Greys({1, 2, 2, 0, /**/ 1, 2, 2, 2})},
        {INT_MAX, Greys({1, 2, 2, 2, /**/ 1, 2, 2, 2})},
    };
    for (const auto& [passes, expected] : cases) {
        // The texture lends its size alone; the growth happens in this buffer. In the first pass
        // the top second pixel has 1 on its left and 2 below and takes the 2. Its right neighbour
        // stays empty until the second pass, since a pass does not build on pixels it has just
        // filled. INT_MAX passes must end early, once no empty pixel is left.
        const auto buffer = ToResBuffer(Greys({1, 0, 0, 0, /**/ 0, 2, 0, 0}));
        texture.ExtendDataBufEdge(passes, MColor(), *buffer);
        EXPECT_EQ(ToBytes(*buffer), expected) << passes;
    }
    EXPECT_THROW(texture.ExtendDataBufEdge(1, MColor(), *ToResBuffer("small")), MAssertException);
}

TEST_F(DynamicTexture, MergingUndoesSplitting) {
    const std::string pixels = GradientPixels(6, 4);
    const auto source = Filled(6, 4, pixels);
    MVector<MDynamic2DTexturePtr> tiles;
    // Four columns do not divide a width of 6, and zero is no count at all, so both assert. A
    // texture without content just gives false.
    EXPECT_THROW(Split(4, 2, tiles, *source, false), MAssertException);
    EXPECT_THROW(Split(0, 2, tiles, *source, false), MAssertException);
    EXPECT_FALSE(Split(3, 2, tiles, MDynamic2DTexture(6, 4, 1), false));

    ASSERT_TRUE(Split(3, 2, tiles, *source, false));
    ASSERT_EQ(tiles.size(), 6u);
    // Tiles are numbered along the rows and are 2x2 here. Tile 1 starts 8 bytes into the first
    // row, and its second line lies one source row of 24 bytes further on.
    EXPECT_EQ(ReadTexture(*tiles[1]), pixels.substr(8, 8) + pixels.substr(24 + 8, 8));
    EXPECT_EQ(ReadTexture(*Merge(3, 2, tiles)), pixels);

    EXPECT_THROW(Merge(2, 2, tiles), MAssertException);
    // The count is right again, but the last tile is now 6x4 and not 2x2.
    tiles[5] = source;
    EXPECT_THROW(Merge(3, 2, tiles), MAssertException);
}

TEST_F(DynamicTexture, SmoothingAveragesAcrossTheCutsAndSparesTheSource) {
    const std::string pixels = Greys({0, 40, 80, 8, /**/ 100, 120, 200, 12});
    const auto source = Filled(4, 2, pixels);
    MVector<MDynamic2DTexturePtr> tiles;
    ASSERT_TRUE(Split(2, 2, tiles, *source, true));
    // Pixels on either side of a cut get their mean. In the second column 40 and 120 give 80, in
    // the third 80 and 200 give 140, and across the upright cut these two give 110. The outer
    // columns meet the level cut alone: 50 and 10.
    EXPECT_EQ(ReadTexture(*Merge(2, 2, tiles)), Greys({50, 110, 110, 10, /**/ 50, 110, 110, 10}));
    EXPECT_EQ(ReadTexture(*source), pixels);
}
