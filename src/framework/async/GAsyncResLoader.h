#pragma once

#include <set>

#include "engine/tasks/Executor.h"
#include "scene/async/IMAsyncResLoader.h"
#include "scene/tasks/IMTask.h"

namespace Zandrel {
class FileIOManager;
}

namespace Fennibar {

/// Where a loader takes its files from.
enum EFileSystem : int {
    kFileSystemStreams = 0,  ///< the engine's file streams
    kFileSystemCaches = 1,   ///< only what the caches already hold
};

/// Walks a resource tree in its walk order: reading each resource that no cache holds (on the file thread), or
/// making the render-system objects (on the main thread). A fresh loader serves each phase; both share the tree.
class GAsyncResLoader : public IMAsyncResLoader {
public:
    GAsyncResLoader(const MAsyncResourcePtr& root, EFileSystem fileSystem)
        : IMAsyncResLoader(root), mFileSystem(fileSystem) {}

    bool IsAllResLoaded() override;
    /// False when a file that may not be missing is missing ("cannot find resource" is logged), when a file yields
    /// nothing, and with kFileSystemCaches for a resource no cache holds. A damaged file throws.
    bool LoadNextRes() override;
    bool SkipCurRes() override;
    bool IsAllRSIResCreated() override;
    bool CreateNextRSIRes() override;
    bool InsertAllResToCache() override { return IsAllRSIResCreated(); }
    const IMAsyncResource* GetCurrentRes() const override { return mCurrent; }
    /// On success queues the creation phase on the application's main-thread queue; on failure, a task there that
    /// tells the root (OnLoadFailed), so that whoever waits for the tree hears of it.
    void OnLoadComplete(bool ok) override;

    EFileSystem GetFileSystem() const { return mFileSystem; }

private:
    void Advance();

    IMAsyncResource* mCurrent = nullptr;
    EFileSystem mFileSystem;
};

/// Reads a whole tree on the 2D engine's executor, one resource a step, and hands it over when done. What a step
/// throws (a damaged file) fails that load only, and is logged with the file that failed and the tree's root.
class GTaskNativeAsyncReader final : public Zandrel::Executor::Task {
public:
    static constexpr int kExecutorPriority = 2;

    explicit GTaskNativeAsyncReader(const MSafeRefCountPtr<GAsyncResLoader>& loader)
        : Task(kExecutorPriority), mLoader(loader) {}

    void Execute() override;
    void ExecuteEndAndDestroy() override { delete this; }
    void UnexecuteAndDestroy() override { delete this; }

    /// One resource; ends the task when the tree is read or cannot be.
    void Do();
    bool IsCancelled() { return mLoader->IsCancelled(); }
    bool IsDone() const { return mDone; }

private:
    void Finish(bool ok);

    MSafeRefCountPtr<GAsyncResLoader> mLoader;
    bool mDone = false;
};

/// Makes the reader task of a loader.
class GLoadTaskFactory {
public:
    GLoadTaskFactory() = delete;
    /// Null for kFileSystemCaches, which has nothing to read; asserts for an unknown kind.
    static Zandrel::Executor::Task* CreateTask(const MSafeRefCountPtr<GAsyncResLoader>& loader);
};

/// Starts the background load of a tree on the game's file thread. Nothing happens for kFileSystemCaches, or when
/// the game has no file thread.
void GAsyncLoadRes(const MAsyncResourcePtr& root, EFileSystem fileSystem);
/// Reads the tree on the calling thread, with synchronous loading allowed meanwhile; makes no render-system object.
/// What a damaged file throws is logged as the reader task logs it, and passed on.
bool GSyncLoadRes(const MAsyncResourcePtr& root);

/// The framework objects that are alive, by uid, so that a load that ends after its requester was deleted is
/// skipped. Main thread only.
class GAsyncLoadManager {
public:
    static GAsyncLoadManager& GetInstance();

    void AddSprite(int uid) { mSprites.insert(uid); }
    void RemoveSprite(int uid) { mSprites.erase(uid); }
    bool IsSpriteExist(int uid) const { return mSprites.contains(uid); }
    void AddEffect(int uid) { mEffects.insert(uid); }
    void RemoveEffect(int uid) { mEffects.erase(uid); }
    bool IsEffectExist(int uid) const { return mEffects.contains(uid); }

private:
    GAsyncLoadManager() = default;

    std::set<int> mSprites;
    std::set<int> mEffects;
};

}  // namespace Fennibar
