/*
 * Runs tasks on groups of worker threads, each group with its own queue. AddTask picks the group
 * by the task's thread type; a worker loops in DefaultThreadProc, taking tasks through RunTask
 * until the pool has ended. End changes the state, then joins each group, and whatever is still
 * queued runs on the thread that called End.
 */
#include "scene/tasks/MThreadPool.h"

#include <exception>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "scene/tasks/IMTask.h"

namespace Fennibar {
namespace {

struct SClusterRow {
    MThreadPool::EThreadType type;
    int threadCount;
};

constexpr SClusterRow kClusters[] = {
    {MThreadPool::kMainThread, 1},
    {MThreadPool::kFileThread, 1},
    {MThreadPool::kWorkerThread, 1},
};

}  // namespace

MThreadPool::MThreadCluster::MThreadCluster(EThreadType type, int threadCount, MThreadPool* pool)
    : mThreadType(type), mThreadCount(threadCount), mPool(pool) {
    MAssert(threadCount >= 0);
    for (int i = 0; i < mThreadCount; ++i) mThreads.emplace_back(&MThreadPool::DefaultThreadProc, this);
}

void MThreadPool::MThreadCluster::RunTask() {
    IMTask* const task = mQueue.GetAndWait();
    // Null means stopped and empty; returning lets the worker's loop ask IsRunning again.
    if (!task) return;
    mPool->IncrementRunningTask();
    RunToEnd(task);
    mPool->DecrementRunningTask();
}

void MThreadPool::MThreadCluster::Join() {
    // Must come before the joins: a worker asleep on an empty queue would otherwise never wake.
    mQueue.Stop();
    for (std::thread& thread : mThreads) thread.join();
    mThreads.clear();
    // Work that was accepted is done, not lost.
    while (IMTask* const task = mQueue.GetTask()) RunToEnd(task);
}

MThreadPool::MThreadPool() {
    // Workers call IsRunning as soon as they start, so the groups are made here, after the state
    // and its lock are initialised.
    for (const SClusterRow& row : kClusters) {
        mClusters.emplace(row.type, std::make_unique<MThreadCluster>(row.type, row.threadCount, this));
    }
}

void MThreadPool::AddTask(IMTask* task) {
    if (!task) return;
    const auto cluster = mClusters.find(task->GetThreadType());
    bool ended = false;
    {
        // Under the state lock, so that End either finds the task queued or the task finds the pool ended.
        const MSpinLockScoped lock(mStateLock);
        ended = mState == kEnded;
        if (!ended && cluster != mClusters.end()) {
            cluster->second->AddTask(task);
            return;
        }
    }
    if (!ended) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "任务没有线程可以执行");
        MAssertFail("任务没有线程可以执行");
    }
    // Outside the lock, because the task may itself add tasks, which takes the lock again.
    RunToEnd(task);
}

void MThreadPool::End() {
    {
        const MSpinLockScoped lock(mStateLock);
        mState = kEnded;
    }
    // The state must already be kEnded: the workers' loops go on while IsRunning is true, and Join
    // waits for them.
    for (auto& cluster : mClusters) cluster.second->Join();
}

bool MThreadPool::IsRunning() {
    const MSpinLockScoped lock(mStateLock);
    return mState == kRunning;
}

void MThreadPool::DefaultThreadProc(void* cluster) {
    auto* const self = static_cast<MThreadCluster*>(cluster);
    while (self->IsRunning()) self->RunTask();
}

void MThreadPool::RunToEnd(IMTask* task) {
    try {
        task->Execute();
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "Dropped a task that failed: %s", failure.what());
    }
    delete task;
}

}  // namespace Fennibar
