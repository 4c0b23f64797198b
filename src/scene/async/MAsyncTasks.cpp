/*
 * Runs the main-thread half of asynchronous loading in small steps. The creator task first makes
 * render-system objects through the loader, one request per run, then calls the root's
 * CreateRenderObject on each run until the root reports completion. The tree walk keeps its place
 * between calls, and the destroyer task undoes the render objects of a resource that is still
 * alive.
 */
#include "scene/async/MAsyncTasks.h"

#include <cstdio>
#include <functional>
#include <thread>

#include "base/log/MAssert.h"
#include "base/thread/MTimeSnapshot.h"

namespace Fennibar {

void MTaskAsyncCreator::Do() {
    if (mLoader->IsCancelled()) {
        mDone = true;
        return;
    }
    if (!mLoader->IsAllRSIResCreated()) {
        bool made = false;
        try {
            made = mLoader->CreateNextRSIRes();
        } catch (const std::exception& failure) {
            mLoader->LogFailure("create", failure.what());
            Fail();
            throw;
        }
        if (!made) {
            mLoader->LogFailure("create", "no render-system object");
            Fail();
            // Raised outside the try block, so this failure is not caught above and reported a
            // second time.
            MAssertFail("创建RSI资源失败");
        }
        return;
    }
    MTimeSnapshot snapshot;
    snapshot.SetThreshold(kSlowStepMs);
    snapshot.Start();
    IMAsyncResource& root = *mLoader->GetRoot();
    try {
        root.CreateRenderObject();
    } catch (const std::exception& failure) {
        mLoader->LogFailure("create", failure.what());
        Fail();
        throw;
    }
    if (root.IsCreateRenderObjComplete()) {
        mLoader->OnCreateComplete(true);
        mDone = true;
    }
    char label[64];
    std::snprintf(label, sizeof label, "::%zu::CreateRenderObj ",
                  std::hash<std::thread::id>{}(std::this_thread::get_id()));
    snapshot.Mark(MString(label) + root.GetName() + "\n", false);
    snapshot.Print();
}

// The task is marked done before anyone is told, so it counts as finished even though its callers
// throw right afterwards.
void MTaskAsyncCreator::Fail() {
    mDone = true;
    mLoader->OnCreateComplete(false);
    mLoader->GetRoot()->OnLoadFailed();
}

void MTaskAsyncDestroyer::Do() {
    // The hard reference keeps the resource alive during the call. A resource that is already gone
    // leaves nothing to do, and the task still finishes.
    if (const MAsyncResourcePtr resource = mResource.HardRef()) resource->DestroyRenderObject();
    mDone = true;
}

IMAsyncResource* MAsyncResCreator::FindNextRSIRes(IMAsyncResource* resource) {
    for (;;) {
        IMAsyncResource* const next = IMAsyncResource::FindNextResource(resource);
        if (next == mRoot.Get() || !next->GetParent()) {
            mFinished = true;
            return next;
        }
        if (next->NeedCreateRSI()) return next;
        resource = next;
    }
}

// The first call handles the root and goes straight on to the first descendant that needs an
// object. Later calls make one each. On failure mCurrent does not move, so another call would try
// the same resource again.
bool MAsyncResCreator::CreateNextRSIRes() {
    if (mFinished) return true;
    if (!mCurrent) {
        if (mRoot->NeedCreateRSI() && !mRoot->CreateRSIRes()) return false;
        mCurrent = FindNextRSIRes(mRoot.Get());
        if (mFinished) return true;
    }
    if (!mCurrent->CreateRSIRes()) return false;
    mCurrent = FindNextRSIRes(mCurrent);
    return true;
}

}  // namespace Fennibar
