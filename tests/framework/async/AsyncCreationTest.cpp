#include <gmock/gmock.h>

#include "base/log/MAssert.h"
#include "framework/async/GAsyncResLoader.h"
#include "scene/async/MAsyncResources.h"
#include "scene/async/MAsyncTasks.h"
#include "support/base/LogCapture.h"
#include "support/framework/HeardRoot.h"
#include "support/framework/LoadingGame.h"

namespace Fennibar {
namespace {

/// What the roots heard, in order.
std::vector<std::string> gHeard;

/// A read resource whose render-system object is made one way: it is made, it is refused, or making it throws.
class Texture final : public IMAsyncResource {
public:
    enum EOutcome { kMade, kRefused, kThrows };

    Texture(const MString& name, EOutcome outcome)
        : IMAsyncResource(name, nullptr, nullptr, kImgTexture), mOutcome(outcome) {
        SetLoaded(true);
    }

    int GetFileIOType() const override { return kImageFile; }
    bool GetResourceFromCache() override { return true; }
    bool LoadResource(MStream&, unsigned) override { return true; }
    bool InsertCache() override { return true; }
    bool NeedCreateRSI() override { return true; }
    bool CreateRSIRes() override {
        if (mOutcome == kThrows) MAssertFail("the texture of %s cannot be made", GetName().c_str());
        return mOutcome == kMade;
    }

private:
    EOutcome mOutcome;
};

class AsyncCreation : public testing::Test {
protected:
    AsyncCreation() { gHeard.clear(); }

    /// Queues the creation of a read tree of a root and these textures, as the end of its read does.
    void Create(const char* root, std::initializer_list<Texture::EOutcome> textures) {
        // The roots name no asset: what is tried here is the making of their trees alone.
        const auto tree = MakeSafeRefCounted<HeardRoot>(root, gHeard, HeardRoot::kTreeOnly);
        int index = 0;
        for (const Texture::EOutcome outcome : textures) {
            tree->AddChild(
                MakeSafeRefCounted<Texture>(MString(root) + "." + std::to_string(index++) + ".png", outcome));
        }
        const auto loader = MakeSafeRefCounted<GAsyncResLoader>(tree, kFileSystemStreams);
        ASSERT_TRUE(mStage.game.GetTaskQueue().AddTask(new MTaskAsyncCreator(loader)));
    }

    LoadingGame mStage;
};

TEST_F(AsyncCreation, ATreeWhoseTextureCannotBeMadeTellsItsRootAndTheNextTreeIsMade) {
    const LogCapture log(ELogLevel::Error);
    Create("refused", {Texture::kMade, Texture::kRefused, Texture::kMade});
    Create("throws", {Texture::kThrows});
    Create("fine", {Texture::kMade, Texture::kMade});
    mStage.Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("refused failed", "throws failed", "fine created"));
    EXPECT_TRUE(log.Contains("创建RSI资源失败"));
    EXPECT_EQ(log.Count("cannot create resource : refused.1.png (no render-system object) , root resource is refused"),
              1);
    EXPECT_EQ(log.Count("cannot create resource : throws.0.png (the texture of throws.0.png cannot be made) , root "
                        "resource is throws"),
              1);
}

/// A root whose scene objects cannot be made.
class UnmadeRoot final : public MAResAMD {
public:
    explicit UnmadeRoot(const MString& name) : MAResAMD(name, nullptr, nullptr) { SetLoaded(true); }
    bool CreateRenderObject() override { MAssertFail("the node of %s cannot be made", GetName().c_str()); }
    void OnLoadFailed() override { gHeard.push_back(GetName() + " failed"); }
};

TEST_F(AsyncCreation, ARootWhoseObjectsCannotBeMadeIsToldAndNamed) {
    const LogCapture log(ELogLevel::Error);
    const auto loader =
        MakeSafeRefCounted<GAsyncResLoader>(MakeSafeRefCounted<UnmadeRoot>("unmade"), kFileSystemStreams);
    ASSERT_TRUE(mStage.game.GetTaskQueue().AddTask(new MTaskAsyncCreator(loader)));
    Create("fine", {Texture::kMade});
    mStage.Settle();
    EXPECT_THAT(gHeard, testing::ElementsAre("unmade failed", "fine created")) << "no one waits for it in vain";
    EXPECT_EQ(
        log.Count("cannot create resource : unmade (the node of unmade cannot be made) , root resource is unmade"), 1);
}

}  // namespace
}  // namespace Fennibar
