/*
 * Checks what size render targets take, how many bytes they and depth buffers add to
 * gSAppStats.mTextureBytes, and what their dumps contain. The fixture's screen of 1600 by 72 is
 * the base for targets that give no size of their own. Tests compare the shared byte counter with
 * absolute numbers, so memory left over from an earlier step or loop pass would show up as a wrong
 * sum.
 */
#include <filesystem>

#include "TextureTesting.h"
#include "render/EngineSettings.h"
#include "render/textures/MRenderTargetTexture.h"
#include "support/imaging/ImageFiles.h"
#include "support/platform/TempDir.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class RenderTargetTexture : public RenderTest {
protected:
    RenderTargetTexture() : RenderTest(1600, 72) {}
};

std::pair<int, int> SizeOf(const IMTexture& texture) {
    return {InfoOf(texture).mWidth, InfoOf(texture).mHeight};
}

}  // namespace

// A width of zero is enough to select the screen's size; the height of 5 is ignored. With both
// switches on the base is 2048 by 95, which divisor 2 rounds down to 1024 by 47; with only one on
// it stays 1600 by 72.
TEST_F(RenderTargetTexture, ASizeOfZeroFollowsTheScreenOnce) {
    const struct {
        bool antiAliasing, postProcess;
        int divisor;
        std::pair<int, int> size;
    } cases[] = {
        {false, true, 2, {800, 36}},
        {true, false, 1, {1600, 72}},
        {true, true, 1, {2048, 95}},
        {true, true, 2, {1024, 47}},
    };
    MEngineSettings& settings = *MEngineSettings::GetInstance();
    for (const auto& c : cases) {
        settings.mAntiAliasing.Switch(c.antiAliasing);
        settings.mPostProcess.Switch(c.postProcess);
        MRenderTargetTexture target(0, 5, EF_RGBA8, c.divisor);
        MBackBufferRenderTarget screen(0, 0, EF_RGBA8, c.divisor);
        EXPECT_TRUE(target.GetTextureRSI());
        EXPECT_FALSE(screen.GetSurfaceRSI());
        EXPECT_EQ(SizeOf(screen), std::pair(1600, 72));
        EXPECT_EQ(gSAppStats.mTextureBytes, c.size.first * c.size.second * 4u) << "the screen counts nothing";

        // Flipped after the size was taken: in the rows with mPostProcess on, an InitRSIRes that
        // measured again would give another size.
        settings.mAntiAliasing.Switch(!c.antiAliasing);
        target.InitRSIRes();
        EXPECT_EQ(SizeOf(target), c.size);
    }
}

TEST_F(RenderTargetTexture, MemoryIsCountedOnceThroughRebuildsAndResets) {
    {
        MRenderTargetTexture colour(8, 4, EF_RGBA8, 1);
        MRenderTargetTexture depth(8, 4, EF_Depth16, 1);
        EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
        MDepthStencilBuffer buffer(2, 2, EF_Depth24Stencil8);
        // Asking for the surface is what creates and counts a render target, while the depth
        // buffer is counted without such a call: 8 * 4 * 4, 8 * 4 * 2 and 2 * 2 * 4 bytes.
        EXPECT_TRUE(colour.GetSurfaceRSI() && depth.GetSurfaceRSI());
        EXPECT_EQ(gSAppStats.mTextureBytes, 128u + 64 + 16);

        buffer.InitRSIRes();
        colour.Resize(4, 4);
        mDevice.ResetDevice();
        EXPECT_EQ(gSAppStats.mTextureBytes, 64u + 64 + 16);

        // The refused Resize has already let go of the old 4 by 4 surface, so its 64 bytes are
        // missing from the sum below.
        EXPECT_THROW(colour.Resize(1 << 20, 1), MAssertException);
        EXPECT_THROW(MDepthStencilBuffer(2, 2, EF_RGBA8), MAssertException);
        EXPECT_THROW(MRenderTargetCubeTexture(4, EF_RGBA8).InitRSIRes(), MAssertException)
            << "this device has no cubes";
        EXPECT_EQ(gSAppStats.mTextureBytes, 64u + 16);
    }
    EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
}

TEST_F(RenderTargetTexture, TheDumpShowsTheTextureAndNotWhatIsBound) {
    const TempDir folder;
    MRenderTargetTexture neverUsed(2, 1, EF_RGBA8, 1);
    MRenderTargetTexture target(2, 1, EF_RGBA8, 1);
    RSISetRenderTarget(target.GetSurfaceRSI());
    ClearTo({10, 20, 30, 40});
    // With target no longer bound, the dump has to read the texture itself.
    RSISetRenderTarget(RSISurfacePtr());
    neverUsed.SaveTo(folder.Path());
    target.SaveTo(folder.Path());
    target.SaveTo(folder.Path());

    // Directory order is unspecified, so the set sorts the numbers. Two saves of target need two
    // consecutive ones; neverUsed has no surface and writes no file.
    std::set<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        int number = -1;
        EXPECT_EQ(std::sscanf(entry.path().filename().c_str(), "RTexture_%d", &number), 1);
        EXPECT_EQ(entry.path().extension(), ".dds");
        EXPECT_EQ(DecodeWithImageMagick(ReadNativeFile(entry.path()), "png", "rgba"),
                  ByteString({10, 20, 30, 40, 10, 20, 30, 40}));
        numbers.insert(number);
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(*numbers.rbegin(), *numbers.begin() + 1);
}
