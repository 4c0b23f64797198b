#pragma once

#include "scene/tasks/MThreadPool.h"

namespace Fennibar {

/// One piece of work that is done in steps: whoever runs it calls Do until IsDone, on the thread that the task's
/// kind needs. Whoever takes a task out of a queue owns it and deletes it when it is done or dropped.
class IMTask {
public:
    /// Priorities run from 0, which goes first, to kLowestPriority.
    static constexpr unsigned kLowestPriority = 4;

    IMTask(MThreadPool::EThreadType threadType, unsigned priority) : mThreadType(threadType), mPriority(priority) {}
    virtual ~IMTask() = default;
    IMTask(const IMTask&) = delete;
    IMTask& operator=(const IMTask&) = delete;

    /// Steps the task until it is done.
    virtual void Execute();
    /// Both delete the task: the first in place of running it, the second after it ran.
    virtual void UnexecuteAndDestroy() { delete this; }
    virtual void ExecuteEndAndDestroy() { delete this; }

    /// One step of the work.
    virtual void Do() = 0;
    /// A cancelled task is dropped without another step.
    virtual bool IsCancelled() { return false; }
    /// Whether the last step was the last one. Unless a task says otherwise, one step does it all.
    virtual bool IsDone() { return true; }

    /// One step of `task`, if there is one, which is then deleted unless `keep`.
    static void Exec(IMTask* task, bool keep);

    MThreadPool::EThreadType GetThreadType() const { return mThreadType; }
    unsigned GetPriority() const { return mPriority; }

private:
    MThreadPool::EThreadType mThreadType;
    unsigned mPriority;
};

}  // namespace Fennibar
