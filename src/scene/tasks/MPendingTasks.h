#pragma once

#include "base/thread/MTimeSnapshot.h"
#include "scene/tasks/MTaskQueue.h"

// The main thread's share of a frame: the tasks that other threads posted to it.

namespace Fennibar {

/// What a frame of the 2D engine's update gives to posted tasks unless the host sets another budget.
inline constexpr float kUpdateTaskBudgetMs = 3;
/// What a frame of the 3D engine's own render gives them.
inline constexpr float kRenderTaskBudgetMs = 5;

/// Steps the first task of the queue on the calling thread, deletes it once it is done, and goes on with the next,
/// until the queue is empty or, with a budget above 0, more than `budgetMs` have passed since the call began. A
/// task that is not done stays first and is stepped again. A cancelled task is deleted without a step; a task whose
/// step throws is logged and deleted, so that it cannot hold up the tasks behind it.
void ExecutePendingTasks(MTaskQueue& queue, float budgetMs, MTimeSnapshot::Clock clock = &GetCurrTimeMS);

/// Deletes every queued task without running it.
void AbandonPendingTasks(MTaskQueue& queue);

}  // namespace Fennibar
