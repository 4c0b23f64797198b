/*
 * Runs queued tasks on one worker thread. AddTask queues a task and fires mWakeUps; run waits for
 * that, takes the most urgent task, executes it and ends it. Destroy stops the thread before it
 * hands back what is left.
 */
#include "engine/tasks/Executor.h"

#include <exception>
#include <utility>

#include "base/log/MLogManager.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

const char* SemaphoreName() {
    // Static, so the pointer returned stays valid after the call.
    static const std::string name = "Zandrel.Excutor_" + CSemaphore::getRandChars();
    return name.c_str();
}

}  // namespace

void Executor::CallbackTask::UnexecuteAndDestroy() {
    delete this;
    MLogManager::Log(kEngineLog, ELogLevel::Debug, "Task被丢弃\n");
}

Executor::Executor() : mWakeUps(SemaphoreName()) {}

bool Executor::Init() {
    // The running test comes first, so a repeated Init starts nothing.
    return !IsRunningNow() && start() == 0;
}

bool Executor::Destroy() {
    {
        // Under the lock, so that no task slips in behind the final sweep.
        const std::lock_guard lock(mQueueMutex);
        CThread::stopRunning();
    }
    // Wakes a worker that is waiting on an empty queue; otherwise the join would never return.
    mWakeUps.fire();
    CThread::join();

    for (auto& queue : mQueues) {
        // Needs no lock: the worker has ended, and AddTask refuses new tasks.
        for (Task* task : std::exchange(queue, {})) task->UnexecuteAndDestroy();
    }
    return true;
}

bool Executor::AddTask(Task* task) {
    const std::lock_guard lock(mQueueMutex);
    if (!task || !IsRunningNow()) return false;
    task->mExecutor = this;
    mQueues[static_cast<size_t>(task->GetPriority())].push_back(task);
    mWakeUps.fire();
    return true;
}

void Executor::run() {
    while (IsRunningNow()) {
        mWakeUps.wait();
        Task* task = TakeNext();
        // Destroy's wake-up may bring no task; the loop then tests the running flag again.
        if (!task) continue;
        if (!task->IsDiscarded()) Run(*task);
        task->ExecuteEndAndDestroy();
    }
}

void Executor::Run(Task& task) {
    try {
        task.Execute();
    } catch (const std::exception& failure) {
        // One bad task must not end the thread that every later read waits for.
        MLogManager::Log(kEngineLog, ELogLevel::Error, "An executor task failed: %s", failure.what());
    }
}

Executor::Task* Executor::TakeNext() {
    const std::lock_guard lock(mQueueMutex);
    // Goes from priority 3 down to 0: with a at 0 and b, c at 2, the order is b, c, a.
    for (auto queue = mQueues.rbegin(); queue != mQueues.rend(); ++queue) {
        if (queue->empty()) continue;
        Task* task = queue->front();
        queue->pop_front();
        return task;
    }
    return nullptr;
}

}  // namespace Zandrel
