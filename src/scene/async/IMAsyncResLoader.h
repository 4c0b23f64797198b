#pragma once

#include "scene/async/IMAsyncResource.h"

namespace Fennibar {

/// Walks one resource tree: reading it on a file thread, or making its render-system objects on the main thread. A
/// loader serves one phase of one tree and is shared through MSafeRefCountPtr.
class IMAsyncResLoader {
public:
    explicit IMAsyncResLoader(const MAsyncResourcePtr& root) : mRoot(root) {}
    virtual ~IMAsyncResLoader() = default;
    IMAsyncResLoader(const IMAsyncResLoader&) = delete;
    IMAsyncResLoader& operator=(const IMAsyncResLoader&) = delete;

    /// Whether the walk is back at the root and the root is loaded.
    virtual bool IsAllResLoaded() = 0;
    /// Reads the next resource; false when the load cannot go on.
    virtual bool LoadNextRes() = 0;
    /// Skips the current resource, whose file is missing, and moves on.
    virtual bool SkipCurRes() = 0;
    /// Whether the creation walk is back at the root.
    virtual bool IsAllRSIResCreated() = 0;
    /// Makes the next render-system object; false when that fails.
    virtual bool CreateNextRSIRes() = 0;
    virtual bool InsertAllResToCache() = 0;
    virtual bool IsCancelled() { return false; }
    /// The reading phase has ended, on the file thread.
    virtual void OnLoadComplete(bool) {}
    /// The creation phase has ended, on the main thread.
    virtual void OnCreateComplete(bool) {}

    /// The resource that the walk stands on; null before the first step and for a walker that does not tell.
    virtual const IMAsyncResource* GetCurrentRes() const { return nullptr; }

    const MAsyncResourcePtr& GetRoot() const { return mRoot; }

    /// Logs at Error level to "engine.log" which file of the tree failed, why, and the root: "cannot `action` resource
    /// : %s (%s) , root resource is %s". The file is the current resource's, or the root's when there is none.
    void LogFailure(const char* action, const char* why) const;

private:
    MAsyncResourcePtr mRoot;
};

}  // namespace Fennibar
