#pragma once

#include <functional>

// How the Java half's other threads reach the main thread, which alone may touch the game.

/// Makes the calling thread the main thread.
void AdoptAsMainThread();

/// From any thread: `work` runs in a coming frame, after all that was posted before it. What it throws is logged.
void PostToMainThread(std::function<void()> work);

/// From any thread: runs `work` on the main thread and answers its result. Another thread waits for the next frame;
/// it gets 0 when the game has not started, or when no frame comes within five seconds (`work` then still runs,
/// once one does).
int CallOnMainThread(std::function<int()> work);

/// Logs the exception that is being handled, as having ended `what`.
void LogCurrentException(const char* what) noexcept;
