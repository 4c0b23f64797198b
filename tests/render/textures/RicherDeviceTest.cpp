// The texture operations that OpenGL ES 2 asserts on, run on a render system from outside that has them.

#include <gmock/gmock.h>

#include "TextureTesting.h"
#include "render/gles2/MOGLES2RSI.h"
#include "render/textures/MDynamicTexture.h"
#include "render/textures/MImageTexture.h"
#include "render/textures/MRenderTargetTexture.h"
#include "support/platform/TempDir.h"
#include "support/render/HeadlessGL.h"
#include "support/render/Quad.h"

namespace Fennibar {
namespace {

/// Notes what it is asked for; everything else is the real driver's work.
struct RicherDriver : MOGLES2RSI {
    using MOGLES2RSI::CreateTargetableSurface;

    RSITextureCubePtr CreateTextureCube(uint32_t, uint32_t, uint32_t, EFormat) override {
        return MakeRefCounted<MRenderResourceBase<RRT_TextureCube>>();
    }
    // Keeps a reference to each face so that a test can compare it with what the cube hands out.
    // The using declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide.
    RSISurfacePtr CreateTargetableSurface(const RSITextureCubePtr&, ECubeFace face) override {
        return faces[face] = MakeRefCounted<MRenderResourceBase<RRT_Surface>>();
    }
    // Records the format that was asked for but creates EF_RGBA8, so a real texture comes back
    // whatever format the test is about.
    RSITexture2DPtr CreateTexture2D(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                    EFormat format) override {
        lastFormat = format;
        return MOGLES2RSI::CreateTexture2D(width, height, levels, usage, EF_RGBA8);
    }
    void CopyTargetableSurfaceFromMem(const RSISurfacePtr&, EFormat, const BufferPtr& pixels, uint32_t pitch,
                                      const SPixelRect& area) override {
        // A pitch of 4 and a bottom of 2, for example, keep the first eight bytes.
        copied = ToBytes(*pixels).substr(0, size_t{pitch} * area.bottom);
    }
    void SaveTexture2DToFile(const MString& path, const RSITexturePtr&, bool, bool) override { saved.push_back(path); }
    // Says yes to any path and leaves the info unfilled, so the refusal of a missing file in the
    // last test cannot come from here.
    bool GetImageInfoFromFile(const MString&, SImageInfo*) override { return true; }

    RSISurfacePtr faces[CUBE_NegZ + 1];
    EFormat lastFormat = EF_None;
    std::string copied;
    std::vector<std::string> saved;
};

// The order matters at both ends: the context and then the driver exist before the constructor
// body puts mDriver into the settings and calls RSIInit, and RSIExit runs in the destructor body
// while both are still alive.
class RicherDevice : public testing::Test {
protected:
    RicherDevice() {
        gSAppSettings.mRenderSystemType = RST_External;
        gSAppSettings.mExternalRenderSystem = &mDriver;
        RSIInit();
    }
    ~RicherDevice() override { RSIExit(); }

    HeadlessGL mContext{4, 4};
    RicherDriver mDriver;
};

TEST_F(RicherDevice, ACubeTargetHasSixFacesAndCountsThemOnce) {
    MRenderTargetCubeTexture cube(8, EF_RGBA8);
    cube.InitRSIRes();
    // The 6 * 4 * 8 * 8 = 1536 bytes of the first size must be gone after this, as the sum below
    // has room for the new faces only. An edge of 1024 is still accepted, and the refused edges
    // leave the count as it was.
    cube.Resize(1024);
    for (const int edge : {0, 1025}) EXPECT_THROW(cube.Resize(edge), MAssertException);
    EXPECT_EQ(gSAppStats.mTextureBytes, 6u * 4 * 1024 * 1024);
    for (const ECubeFace face : {CUBE_PosX, CUBE_NegY, CUBE_NegZ}) {
        EXPECT_TRUE(cube.GetSurfaceRSI(face) && cube.GetSurfaceRSI(face) == mDriver.faces[face]);
    }

    // The driver still holds its own references to the faces, so an empty result here means that
    // the cube dropped its own.
    cube.ReleaseRSIRes();
    EXPECT_FALSE(cube.GetSurfaceRSI(CUBE_NegZ));
    EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
    EXPECT_THROW(MRenderTargetCubeTexture(8, EF_Depth16).InitRSIRes(), MAssertException);
}

// The released texture still exists as an object but has nothing on the GPU, so it adds no path.
// The dynamic one was made after the image and therefore comes first.
TEST_F(RicherDevice, TheDumpSavesEveryTextureThatExistsNewestFirst) {
    const MImageTexture image("image", PreDecodedImage(1, 1, EF_RGBA8, std::array{kRed}), false, 0, nullptr);
    MImageTexture released("released", PreDecodedImage(1, 1, EF_RGBA8, std::array{kRed}), false, 0, nullptr);
    released.ReleaseRSIRes();
    MDynamic2DTexture dynamic(1, 2, 1);
    dynamic.InitRSIRes();
    dynamic.SetDataBuffer(ToResBuffer("abcdefgh"));

    MResourceManager::GetInstance()->DumpAllTextures("/dump");
    EXPECT_THAT(mDriver.saved, testing::ElementsAre(testing::MatchesRegex("/dump/DTexture_[0-9]+\\.dds"),
                                                    testing::MatchesRegex("/dump/Texture_[0-9]+\\.dds")));
    EXPECT_EQ(mDriver.copied, "abcdefgh");
    // The dynamic texture was the last to be created, so this is the format that it asked for.
    EXPECT_EQ(mDriver.lastFormat, EF_Reserved23);
    EXPECT_THROW(dynamic.SaveAsDDS("/dump/x", EF_Reserved25), MAssertException);
}

TEST_F(RicherDevice, ANativeFileBecomesTheDataOfTheNextRebuild) {
    const TempDir folder;
    folder.Write("blue.png", Frame(1, 1, kBlue).EncodePng());
    MImageTexture texture("image", PreDecodedImage(1, 1, EF_RGBA8, std::array{kRed}), false, 0, nullptr);
    EXPECT_FALSE(texture.GetTextureDataFromNativeFile(folder.Path("missing.png")));
    ASSERT_TRUE(texture.GetTextureDataFromNativeFile(folder.Path("blue.png")));
    // Releasing and rebuilding brings the blue pixel to the GPU. The expected string needs its
    // explicit length because its first byte is zero, which would end a C string.
    texture.ReleaseRSIRes();
    texture.InitRSIRes();
    EXPECT_EQ(ReadTexture(texture), std::string("\0\0\xFF\xFF", 4));
}

}  // namespace
}  // namespace Fennibar
