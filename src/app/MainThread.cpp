/*
 * Carries work from other threads to the main thread as runnables in the engine's task queue.
 * CallOnMainThread compares the caller with the thread that AdoptAsMainThread recorded. Posted
 * work has its exceptions logged, while called work hands them back through a future.
 */
#include "app/MainThread.h"

#include <atomic>
#include <future>
#include <thread>

#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "engine/tasks/IRunnable.h"

namespace {

/// Frames stop altogether while the activity is hidden, and a Java thread must not hang on that.
constexpr std::chrono::seconds kLongestWait{5};

// A default id belongs to no thread and stands for "not adopted yet".
std::atomic<std::thread::id> sMainThread;

}  // namespace

void AdoptAsMainThread() {
    sMainThread = std::this_thread::get_id();
}

void PostToMainThread(std::function<void()> work) {
    Zandrel::GetEngine()->PutTask(Zandrel::NewRunnable([work = std::move(work)] {
        try {
            work();
        } catch (...) {
            LogCurrentException("a main-thread task");
        }
    }));
}

int CallOnMainThread(std::function<int()> work) {
    const std::thread::id mainThread = sMainThread;
    // Waiting here on the main thread would block the very frame that is to run the task.
    if (mainThread == std::this_thread::get_id()) return work();
    if (mainThread == std::thread::id()) return 0;

    std::packaged_task<int()> task(std::move(work));
    std::future<int> result = task.get_future();
    Zandrel::GetEngine()->PutTask(Zandrel::NewRunnable(std::move(task)));
    // After a timeout the task still owns `work`, so `work` must not refer to locals of the
    // caller. Within the time, get() rethrows what `work` threw.
    return result.wait_for(kLongestWait) == std::future_status::ready ? result.get() : 0;
}

void LogCurrentException(const char* what) noexcept {
    const auto log = [what](const char* text) {
        Fennibar::MLogManager::Log(nullptr, Fennibar::ELogLevel::Error, "C++ exception in %s: %s", what, text);
    };
    try {
        // Rethrows the current exception to learn its type; with none being handled, this would
        // end the program.
        throw;
    } catch (const std::exception& exception) {
        log(exception.what());
    } catch (...) {
        log("unknown");
    }
}
