#pragma once

#include <pthread.h>

#include <atomic>
#include <optional>

namespace Fennibar {

/// A worker thread whose body is `run`. Stopping is cooperative: the body polls IsRunningNow, and
/// the owner calls stopRunning and join before it destroys the object.
class CThread {
public:
    virtual ~CThread() = default;

    virtual bool IsRunningNow() { return mRunning; }
    virtual void stopRunning() { mRunning = false; }

    /// 0, or the error number of pthread_create.
    virtual int start();
    /// 0, or the error number of pthread_join; ESRCH when there is no thread to join.
    virtual int join();

    virtual void run() = 0;

private:
    static void* thread_start(void* self);

    std::optional<pthread_t> mThread;
    std::atomic<bool> mRunning{false};
};

}  // namespace Fennibar
