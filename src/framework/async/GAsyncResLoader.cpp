/*
 * Loads a tree of resources in two walks. On the file thread a reader task steps through the tree,
 * taking each resource from its cache or reading its file, and then posts the outcome to the main
 * thread. There a failure is told to the root, while success starts a creator task whose new
 * loader walks the same tree to make the RSI resources. GSyncLoadRes does the reading walk alone,
 * on the calling thread.
 */
#include "framework/async/GAsyncResLoader.h"

#include <exception>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "engine/tasks/FileIOManager.h"
#include "framework/game/GGame.h"
#include "pfs/streams/MFileStreamManager.h"
#include "scene/async/MAsyncTasks.h"

namespace Fennibar {
namespace {

/// Tells a root on the main thread that its tree will not be created.
class GTaskLoadFailed final : public IMTask {
public:
    explicit GTaskLoadFailed(const MAsyncResourcePtr& root) : IMTask(MThreadPool::kMainThread, 2), mRoot(root) {}
    void Do() override { mRoot->OnLoadFailed(); }

private:
    MAsyncResourcePtr mRoot;
};

// Takes ownership of the task: it is deleted here when no queue accepts it.
void PostToMainThread(IMTask* task) {
    MGameApp* const app = MGameApp::pInstance;
    if (app && app->GetTaskQueue().AddTask(task)) return;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "No 3D application takes the end of a background load");
    delete task;
}

}  // namespace

// Standing at the root is not enough, since the walk also starts there; the root must be loaded
// too.
bool GAsyncResLoader::IsAllResLoaded() {
    return mCurrent == GetRoot().Get() && GetRoot()->IsLoaded();
}

// CreateNextRSIRes starts at the root and moves on within one call, so being at the root after a
// successful call means the walk has come round.
bool GAsyncResLoader::IsAllRSIResCreated() {
    return mCurrent == GetRoot().Get();
}

void GAsyncResLoader::Advance() {
    mCurrent = IMAsyncResource::FindNextResource(mCurrent);
}

bool GAsyncResLoader::LoadNextRes() {
    if (IsAllResLoaded()) return true;
    if (!mCurrent) mCurrent = GetRoot().Get();
    if (mCurrent->GetResourceFromCache()) {
        Advance();
        return true;
    }
    // From caches alone, a miss ends the load.
    if (mFileSystem == kFileSystemCaches) return false;
    MAssert(mFileSystem == kFileSystemStreams);
    const MFileInputStreamPtr stream =
        MFileStreamManager::GetInstance()->CreateDefaultFileInputStream(mCurrent->GetName());
    if (stream && stream->IsValid()) {
        // Advance waits until the load is done, because reading a resource may add the children
        // that the walk goes to next.
        if (!mCurrent->LoadResource(*stream, stream->GetFileSize())) return false;
        Advance();
        return true;
    }
    if (mCurrent->CanBeNull()) return SkipCurRes();
    MLogManager::Log(kEngineLog, ELogLevel::Error, "cannot find resource : %s , root resource is %s",
                     mCurrent->GetName().c_str(), GetRoot()->GetName().c_str());
    return false;
}

bool GAsyncResLoader::SkipCurRes() {
    mCurrent->Skip();
    Advance();
    return true;
}

bool GAsyncResLoader::CreateNextRSIRes() {
    if (IsAllRSIResCreated()) return true;
    if (!mCurrent) mCurrent = GetRoot().Get();
    if (mCurrent->NeedCreateRSI() && !mCurrent->CreateRSIRes()) return false;
    Advance();
    return true;
}

void GAsyncResLoader::OnLoadComplete(bool ok) {
    if (!ok) {
        PostToMainThread(new GTaskLoadFailed(GetRoot()));
        return;
    }
    // The reader's loader ends at the root, where IsAllRSIResCreated is already true, so the
    // creating walk needs a loader of its own.
    const auto creating = MakeSafeRefCounted<GAsyncResLoader>(GetRoot(), mFileSystem);
    PostToMainThread(new MTaskAsyncCreator(creating));
}

void GTaskNativeAsyncReader::Execute() {
    while (!mDone) Do();
}

void GTaskNativeAsyncReader::Do() {
    try {
        if (mLoader->IsAllResLoaded()) {
            Finish(true);
        } else if (!mLoader->LoadNextRes()) {
            Finish(false);
        }
    } catch (const std::exception& failure) {
        // The exception ends here and becomes a failed load, so that the root is still told.
        mLoader->LogFailure("read", failure.what());
        Finish(false);
    }
}

void GTaskNativeAsyncReader::Finish(bool ok) {
    mDone = true;
    mLoader->OnLoadComplete(ok);
}

Zandrel::Executor::Task* GLoadTaskFactory::CreateTask(const MSafeRefCountPtr<GAsyncResLoader>& loader) {
    if (loader->GetFileSystem() == kFileSystemCaches) return nullptr;
    MAssert(loader->GetFileSystem() == kFileSystemStreams);
    return new GTaskNativeAsyncReader(loader);
}

void GAsyncLoadRes(const MAsyncResourcePtr& root, EFileSystem fileSystem) {
    const auto loader = MakeSafeRefCounted<GAsyncResLoader>(root, fileSystem);
    Zandrel::Executor::Task* const task = GLoadTaskFactory::CreateTask(loader);
    if (!task) return;
    Zandrel::FileIOManager* const io = GGame::mGame ? GGame::mGame->GetFileIOManager() : nullptr;
    if (io && io->AddTask(task)) return;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "No file thread reads %s", root->GetName().c_str());
    // A refused task stays with the caller, so it is deleted here; the local loader reference
    // remains valid, and the failure goes the same way as one from the reader.
    delete task;
    loader->OnLoadComplete(false);
}

bool GSyncLoadRes(const MAsyncResourcePtr& root) {
    const ScopedSynchronousLoading synchronous;
    GAsyncResLoader loader(root, kFileSystemStreams);
    try {
        for (;;) {
            if (loader.IsAllResLoaded()) return true;
            if (!loader.LoadNextRes()) return false;
        }
    } catch (const std::exception& failure) {
        // Unlike the reader task, this logs the exception and passes it on to the caller.
        loader.LogFailure("read", failure.what());
        throw;
    }
}

GAsyncLoadManager& GAsyncLoadManager::GetInstance() {
    static GAsyncLoadManager instance;
    return instance;
}

}  // namespace Fennibar
