#include "scene/tasks/MPendingTasks.h"

#include <exception>

#include "base/log/MLogManager.h"
#include "scene/tasks/IMTask.h"

namespace Fennibar {
namespace {

/// One step of the task; true when it is finished, one way or another.
bool Step(IMTask& task) {
    try {
        if (task.IsCancelled()) return true;
        IMTask::Exec(&task, true);
        return task.IsDone();
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "A main-thread task failed and is dropped: %s", failure.what());
        return true;
    }
}

}  // namespace

void ExecutePendingTasks(MTaskQueue& queue, float budgetMs, MTimeSnapshot::Clock clock) {
    const double start = clock();
    while (IMTask* const task = queue.PeekTask()) {
        if (Step(*task)) {
            // Other threads may have queued tasks ahead of it meanwhile.
            queue.RemoveTask(task);
            delete task;
        }
        if (budgetMs > 0 && clock() - start > budgetMs) return;
    }
}

void AbandonPendingTasks(MTaskQueue& queue) {
    while (IMTask* const task = queue.GetTask()) delete task;
}

}  // namespace Fennibar
