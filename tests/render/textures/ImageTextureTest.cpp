/*
 * Checks image textures from file to GPU: loading through the texture and file caches, trimming,
 * rebuilding after a device reset, memory accounting, failures and use from other threads. A load
 * takes its bytes from the file cache, which reads the file if needed, and the finished texture
 * goes into a cache of its own. Many tests empty the file cache on purpose, so that a rebuild must
 * find its bytes elsewhere. Both caches are shared instances, and the settings and byte counts are
 * global.
 */
#include <filesystem>
#include <thread>

#include "TextureTesting.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTexture.h"
#include "render/textures/MImageTextureManager.h"
#include "support/base/AssertionOf.h"
#include "support/imaging/ImageFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class ImageTexture : public RenderTest {
protected:
    MTexturePtr Load(const MString& name, bool mipmaps = false) {
        return mTextures.CreateOrRetrieveTex(name, 0, mipmaps);
    }

    MTexturePtr FromPreDecoded(const MString& name, MSafeRefCountWPtr<IMResBuffer>& watch) {
        SImageInfo info;
        // This is the last strong reference outside the texture. After the return, the weak one in
        // watch tells whether the texture kept the bytes.
        const MSafeRefCountPtr<IMResBuffer> decoded = MOGLES2ImageDecode::decodeImageData(*ToResBuffer(mPng), info);
        watch = decoded;
        return mTextures.LoadResFromImageData(name, decoded, info);
    }

    // The order of these members matters: the PNG is made from the pixels, and the file is written
    // from the PNG into the mounted root.
    const std::string mPixels = GradientPixels(16, 16);
    const std::string mPng = PngFile(16, 16, mPixels);
    MountedRoot mRoot;
    const std::string mNativePath = mRoot.Write("/a.png", mPng);
    MImageTextureManager& mTextures = *MImageTextureManager::GetInstance();
    MImageFileManager& mFiles = *MImageFileManager::GetInstance();
};

uint32_t LevelCount(const IMTexture& texture) {
    SImageInfo info;
    RSIGetTexture2DInfo(AsTexture2D(texture.GetTextureRSIPtr()), 0, &info);
    return info.mMipLevels;
}

}  // namespace

TEST_F(ImageTexture, AFileIsLoadedOnceAndCountedWhileItLives) {
    MTexturePtr texture = Load("/a.png");
    EXPECT_EQ(ReadTexture(*texture), mPixels);
    EXPECT_EQ(texture->GetDesc(), "Image Texture:/a.png Size:1024");
    EXPECT_EQ(gSAppStats.mTextureBytes, 1024u);

    // With the file and its cached bytes gone, the second load can succeed only through the
    // texture cache.
    std::filesystem::remove(mNativePath);
    mFiles.RemoveAll();
    EXPECT_EQ(Load("/a.png"), texture);

    // The test and the cache each hold a reference; both must go before the 16 x 16 x 4 = 1024
    // bytes are given back.
    texture = nullptr;
    mTextures.RemoveAll();
    EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
}

TEST_F(ImageTexture, ATrimLeaves29TexturesAnd4Files) {
    const auto nameOf = [](int i) { return "/" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 31; ++i) {
        mRoot.Write(nameOf(i), mPng);
        // The result is dropped at once, so no texture is held from outside and the trim alone
        // decides. Of 31, textures 0 and 1 go, and files 0 to 26.
        Load(nameOf(i));
    }
    mTextures.ClearUnuseRes(true, 0);
    mFiles.ClearUnuseRes(true, 0);
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(bool(mTextures.GetData(nameOf(i))), i >= 2) << i;
        EXPECT_EQ(bool(mFiles.GetData(nameOf(i))), i >= 27) << i;
    }
}

TEST_F(ImageTexture, ReloadingReplacesTheCachedTextureAndObeysTheMipmapSwitch) {
    // With the switch off, the request for mipmaps is ignored and one level is made. With it on,
    // 16x16 gives five: 16, 8, 4, 2 and 1.
    gSAppSettings.mMipmaps = false;
    const MTexturePtr old = Load("/a.png", true);
    gSAppSettings.mMipmaps = true;
    const MTexturePtr fresh = mTextures.ReloadTexture("/a.png", 0.5f, true);

    EXPECT_EQ(mTextures.GetData("/a.png"), fresh);
    EXPECT_EQ(LevelCount(*old), 1u);
    EXPECT_EQ(LevelCount(*fresh), 5u);
    // Half the scale counts as 1024 x 0.25 = 256. The extra levels are not counted.
    EXPECT_EQ(fresh->GetMemorySize(), 256u) << "a quarter of the area";
}

TEST_F(ImageTexture, EveryKindOfSourceSurvivesAResetEvenInStrictMode) {
    MSafeRefCountWPtr<IMResBuffer> withFile;
    MSafeRefCountWPtr<IMResBuffer> withoutFile;
    // No file stands behind this name. Once the file cache is emptied below, the texture must
    // still have the bytes itself.
    mFiles.InsertData("registered", ToResBuffer(mPng), true);
    const MTexturePtr textures[] = {
        Load("/a.png"),
        mTextures.LoadResFromFileSystem("registered", nullptr),
        FromPreDecoded("/a.png", withFile),
        FromPreDecoded("downloaded", withoutFile),
        mTextures.LoadResFromImageData("raw", ToResBuffer(mPixels), {.mWidth = 16, .mHeight = 16, .mFormat = EF_RGBA8}),
    };
    EXPECT_FALSE(withFile.IsAlive()) << "what can be read again is not kept";

    // The second round shows that the first rebuild did not use up what the textures keep.
    for (int reset = 0; reset < 2; ++reset) {
        mFiles.RemoveAll();
        // Strict mode makes loading an unread file assert on this thread, yet a reset has to read
        // files again here. The check at the end of the loop makes sure that the mode is on again
        // afterwards.
        gSAppSettings.mStrictAsyncLoading = true;
        mDevice.ResetDevice();
        for (const MTexturePtr& texture : textures) EXPECT_EQ(ReadTexture(*texture), mPixels) << texture->GetDesc();
        EXPECT_EQ(gSAppStats.mTextureBytes, 5 * 1024u);
        EXPECT_TRUE(gSAppSettings.mStrictAsyncLoading);
    }
}

TEST_F(ImageTexture, APreDecodedImageThatIsNotPlainIsRefusedAtOnce) {
    const SImageInfo header{.mWidth = 16, .mHeight = 16, .mResourceType = 1, .mFormat = EF_RGBA8};
    mRoot.Write("/odd", std::string(reinterpret_cast<const char*>(&header), sizeof header) + mPixels);
    EXPECT_THROW(Load("/odd"), MAssertException);
    // The refused texture must leave nothing behind that a reset would try to rebuild.
    EXPECT_NO_THROW(mDevice.ResetDevice());
}

TEST_F(ImageTexture, ARebuildFollowsAFileThatWasPatchedMeanwhile) {
    const MTexturePtr texture = Load("/a.png");
    // Without this the rebuild could find the old bytes in the file cache and miss the patched
    // file.
    mFiles.RemoveAll();
    mRoot.Write("/a.png", PngFile(2, 3, GradientPixels(2, 3)));
    mDevice.ResetDevice();
    EXPECT_EQ(ReadTexture(*texture), GradientPixels(2, 3));
}

TEST_F(ImageTexture, AResolutionChangeRebuildsAllButFixedSizeTextures) {
    mRoot.Write("/fixed.png", mPng);
    const MTexturePtr following = Load("/a.png");
    const MTexturePtr fixed = Load("/fixed.png");
    const RSITexturePtr before = fixed->GetTextureRSIPtr();
    // Setting the value it already has must not rebuild the texture, while a real change does so
    // at once.
    fixed->SetFixedSize(false);
    EXPECT_EQ(fixed->GetTextureRSIPtr(), before);
    fixed->SetFixedSize(true);
    EXPECT_NE(fixed->GetTextureRSIPtr(), before);

    MEngineSettings::GetInstance()->mTextureResolution.Switch(MEngineSettings::TR_Medium);
    // Medium resolution halves each side in the count, so 1024 becomes 256. Together with the
    // fixed texture's 1024 that makes 1280.
    EXPECT_EQ(following->GetMemorySize(), 256u);
    EXPECT_EQ(fixed->GetMemorySize(), 1024u);
    EXPECT_EQ(gSAppStats.mTextureBytes, 1280u);
    EXPECT_EQ(ReadTexture(*following), mPixels) << "only the count shrinks";
}

TEST_F(ImageTexture, TheSourceKindDecidesAtlasAlphaAndMemorySize) {
    const std::string dds = EncodeWithImageMagick(16, 16, mPixels, "-define dds:compression=dxt5 dds:");
    const struct {
        std::string file;
        bool isAtlas;
        size_t memory;
    } cases[] = {
        {PkmHeader(8, 16, 8, 16) + mPixels, true, 64},
        {PkmHeader(8, 8, 8, 8) + mPixels, false, 32},
        {PngFile(8, 16, mPixels), false, 512},
        {dds, false, dds.size()},
    };
    // The PKM image twice as high as wide counts as an atlas; a PNG of the same shape does not.
    // PKM takes half a byte per pixel, so 8 x 16 gives 64, the PNG takes four bytes, and the DDS
    // counts with its file size.
    for (const auto& c : cases) {
        const MImageTexture texture("memory", ToResBuffer(c.file), false, 0, nullptr);
        EXPECT_EQ(texture.IsEtcTexture(), c.isAtlas) << &c - cases;
        EXPECT_EQ(texture.GetMemorySize(), c.memory) << &c - cases;
    }
}

TEST_F(ImageTexture, FailuresAssertWithTheFilesName) {
    mRoot.Write("/cut.png", mPng.substr(0, 100));
    MSafeRefCountPtr<IMResBuffer> sound;
    EXPECT_EQ(AssertionOf([&] { Load(""); }), "");
    // The expected texts say in turn that the file does not exist, that creating the texture
    // failed, and that the audio file is missing.
    EXPECT_EQ(AssertionOf([&] { Load("/missing.png"); }), "文件(/missing.png)不存在");
    EXPECT_EQ(AssertionOf([&] { Load("/cut.png"); }), "创建纹理/cut.png失败。");
    EXPECT_EQ(AssertionOf([&] { MAudioFileManager::GetInstance()->CreateOrRetrieve("/a.bank", sound); }),
              "音频文件缺失: /a.bank");
    // A failed load leaves neither an entry in the cache nor bytes in the count.
    EXPECT_EQ(mTextures.GetPoolSize(), 0u);
    EXPECT_EQ(gSAppStats.mTextureBytes, 0u);
}

TEST_F(ImageTexture, OtherThreadsMayReadFilesButCreateNoGpuTexture) {
    gSAppSettings.mStrictAsyncLoading = true;
    // Must run before the thread does, because once the bytes are cached strict mode no longer
    // objects.
    EXPECT_TRUE(AssertionOf([&] { Load("/a.png"); }).starts_with("严格异步模式下"));

    std::unique_ptr<MImageTexture> deferred;
    std::thread([&] {
        // The file is read here, but making the GPU texture asserts with the file's name as its
        // message. Constructing the texture directly puts that step off until InitRSIRes runs on
        // the main thread.
        EXPECT_EQ(AssertionOf([&] { Load("/a.png"); }), "/a.png");
        deferred = std::make_unique<MImageTexture>("/a.png", nullptr, false, 0, nullptr);
    }).join();
    EXPECT_FALSE(deferred->GetTextureRSIPtr());
    deferred->InitRSIRes();
    EXPECT_EQ(ReadTexture(*deferred), mPixels) << "the bytes are cached by now, which strict mode allows";
}
