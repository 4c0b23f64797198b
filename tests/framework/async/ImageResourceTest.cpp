/*
 * Feeds picture bytes straight to an image resource, with no file or loader in between, and
 * follows them from decoding to texture and release. Read decodes on the calling thread and fills
 * the image cache; CreateRSIRes then makes the texture and caches that. Two global byte counters
 * rise on reading and fall when the texture is made or the resource goes, so the tests compare
 * them with values noted at the start.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/memory/MResBuffer.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/async/MAsyncResources.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/imaging/ImageFiles.h"

namespace Fennibar {
namespace {

/// An image resource read from bytes in memory, as the file thread reads it from a file.
class ImageResource : public testing::Test {
protected:
    // This body runs before mStage is destroyed, so cached textures are let go while the game
    // still exists.
    ~ImageResource() override {
        MImageFileManager::GetInstance()->RemoveAll();
        MImageTextureManager::GetInstance()->RemoveAll();
    }

    static MSafeRefCountPtr<MAResImgTexture> Read(const char* name, const std::string& file) {
        auto image = MakeSafeRefCounted<MAResImgTexture>(name, nullptr, nullptr, 0.0f, false);
        MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
        // True even for bytes that do not decode, as the test of the broken picture also reads
        // through here.
        EXPECT_TRUE(image->LoadResource(in, static_cast<unsigned>(file.size())));
        return image;
    }

    /// What the statistics count now beyond what they counted when the test began: all read bytes, image bytes.
    std::pair<int64_t, int64_t> Counted() const {
        // The subtraction is signed and 64 bits wide, so a counter that fell below its start shows
        // as a small negative number and not as a huge unsigned one.
        return {int64_t{gSAppStats.mAsyncLoadedBytes} - mLoadedBefore,
                int64_t{gSAppStats.mAsyncImageBytes} - mImageBefore};
    }

    int QueuedTasks() { return mStage.game.GetTaskQueue().GetTaskNum(); }

    LoadingGame mStage;
    // Declared after mStage, so whatever the start of the game counted is already part of both
    // starting values.
    const int64_t mLoadedBefore = gSAppStats.mAsyncLoadedBytes;
    const int64_t mImageBefore = gSAppStats.mAsyncImageBytes;
};

TEST_F(ImageResource, IsDecodedWhenReadAndCountedUntilItsTextureIsMade) {
    const std::string file = PngFile(4, 2, GradientPixels(4, 2));
    const auto image = Read("/t/gradient.png", file);
    EXPECT_TRUE(image->IsLoaded());
    // What is counted is the size of the encoded file, not that of the decoded pixels.
    const int64_t size = static_cast<int64_t>(file.size());
    EXPECT_EQ(Counted(), std::make_pair(size, size));
    EXPECT_TRUE(MImageFileManager::GetInstance()->GetData("/t/gradient.png")) << "the decoded image is cached";
    EXPECT_FALSE(MImageTextureManager::GetInstance()->GetData("/t/gradient.png")) << "no texture off the main thread";

    ASSERT_TRUE(image->CreateRSIRes());
    ASSERT_TRUE(image->GetTexture());
    EXPECT_EQ(MImageTextureManager::GetInstance()->GetData("/t/gradient.png"), image->GetTexture());
    EXPECT_EQ(Counted(), std::make_pair(int64_t{0}, int64_t{0})) << "a made texture is no longer counted";

    // A second resource of the name finds the texture in its cache and reads nothing.
    MAResImgTexture again("/t/gradient.png", nullptr, nullptr, 0.0f, false);
    EXPECT_TRUE(again.GetResourceFromCache());
    EXPECT_EQ(again.GetTexture(), image->GetTexture());
}

TEST_F(ImageResource, AnImageThatDoesNotDecodeCountsAsLoadedMakesNoTextureAndSaysWhy) {
    const LogCapture log(ELogLevel::Error);
    const std::string file = "not an image at all";
    auto image = Read("/t/broken.png", file);
    EXPECT_TRUE(
        log.Contains("the picture /t/broken.png makes no texture (no kind of picture that can be read) , root resource "
                     "is /t/broken.png"));
    EXPECT_TRUE(image->IsLoaded());
    // Success without a texture is deliberate: a false answer here fails the whole tree, so one
    // bad picture would cost the entire model.
    EXPECT_TRUE(image->CreateRSIRes());
    EXPECT_FALSE(image->GetTexture());
    EXPECT_FALSE(MImageTextureManager::GetInstance()->GetData("/t/broken.png"));
    EXPECT_EQ(Counted().second, static_cast<int64_t>(file.size())) << "counted until the resource goes";
    image = {};
    EXPECT_EQ(Counted(), std::make_pair(int64_t{0}, int64_t{0}));
}

TEST_F(ImageResource, ATreeLetGoOnTheFileThreadLeavesItsTextureToTheMainThread) {
    auto image = Read("/t/held.png", PngFile(2, 2, GradientPixels(2, 2)));
    ASSERT_TRUE(image->CreateRSIRes());
    // A weak reference watches the texture without keeping it alive.
    const MSafeRefCountWPtr<IMTexture> texture(image->GetTexture());
    MImageTextureManager::GetInstance()->RemoveAll();  // the resource holds the last reference
    ASSERT_TRUE(texture.IsAlive());

    const int queued = QueuedTasks();
    // The last reference goes on the other thread, and joining makes sure its release is posted
    // before the queue is counted.
    std::thread([&image] { image = {}; }).join();
    EXPECT_EQ(QueuedTasks(), queued + 1) << "exactly one release is posted";
    EXPECT_TRUE(texture.IsAlive()) << "the file thread did not free it";
    mStage.game.ExecutePendingTasks(0);
    EXPECT_FALSE(texture.IsAlive()) << "the main thread did";
}

}  // namespace
}  // namespace Fennibar
