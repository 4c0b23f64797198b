#pragma once

#include "scene/async/IMAsyncResLoader.h"
#include "scene/tasks/IMTask.h"

namespace Fennibar {

/// Turns a read resource tree into render objects on the main thread, one step a frame: first the render-system
/// object of each resource that needs one, in walk order, then the root's scene objects until it reports them done.
class MTaskAsyncCreator final : public IMTask {
public:
    /// A creator step that takes longer than this is reported.
    static constexpr double kSlowStepMs = 20;

    explicit MTaskAsyncCreator(const MSafeRefCountPtr<IMAsyncResLoader>& loader)
        : IMTask(MThreadPool::kMainThread, 2), mLoader(loader) {}

    /// Asserts ("创建RSI资源失败") when a render-system object cannot be made, and passes on what making one or the
    /// root's objects throws, after logging the file that failed (IMAsyncResLoader::LogFailure) and telling the loader
    /// and the root (OnLoadFailed), so that whoever waits for the tree hears of it.
    void Do() override;
    bool IsDone() override { return mDone; }

private:
    void Fail();

    MSafeRefCountPtr<IMAsyncResLoader> mLoader;
    bool mDone = false;
};

/// Destroys the render objects of one resource, if it still lives, on the main thread.
class MTaskAsyncDestroyer final : public IMTask {
public:
    explicit MTaskAsyncDestroyer(const MAsyncResourcePtr& resource)
        : IMTask(MThreadPool::kMainThread, 2), mResource(resource) {}

    void Do() override;
    bool IsDone() override { return mDone; }

private:
    MSafeRefCountWPtr<IMAsyncResource> mResource;
    bool mDone = false;
};

/// Walks a tree for the resources that need a render-system object, parents before children: each call makes one.
class MAsyncResCreator {
public:
    explicit MAsyncResCreator(const MAsyncResourcePtr& root) : mRoot(root) {}

    /// Makes the next render-system object; true also once the walk is finished. False when making one fails.
    bool CreateNextRSIRes();
    /// The next resource after `resource` that needs one; the root, with the walk finished, when none is left.
    IMAsyncResource* FindNextRSIRes(IMAsyncResource* resource);

    bool IsFinished() const { return mFinished; }

private:
    MAsyncResourcePtr mRoot;
    IMAsyncResource* mCurrent = nullptr;
    bool mFinished = false;
};

}  // namespace Fennibar
