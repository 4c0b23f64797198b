/*
 * Starts a pthread that calls the object's run, and keeps its handle until a join succeeds.
 */
#include "base/thread/CThread.h"

#include <cerrno>

namespace Fennibar {

int CThread::start() {
    // Set first, or a body that polls at once could see false and quit.
    mRunning = true;
    pthread_t thread{};
    const int error = pthread_create(&thread, nullptr, &thread_start, this);
    if (error == 0) {
        mThread = thread;
    } else {
        mRunning = false;
    }
    return error;
}

int CThread::join() {
    if (!mThread) return ESRCH;
    const int error = pthread_join(*mThread, nullptr);
    if (error == 0) mThread.reset();
    return error;
}

void* CThread::thread_start(void* self) {
    static_cast<CThread*>(self)->run();
    return nullptr;
}

}  // namespace Fennibar
