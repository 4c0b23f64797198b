/*
 * Runs the network thread, which in each turn runs the queued tasks, updates the timer and polls
 * the sockets until the deadline that the timer gives. Other threads leave tasks in the queue and
 * then wake the poll. Connecting is such a task too, so its blocking name lookup does not hold up
 * the caller.
 */
#include "net/io/Engine.h"

#include <sys/socket.h>

#include "net/io/SocketIO.h"

namespace aio {

namespace {

class ConnectTask final : public Runnable {
public:
    ConnectTask(int family, const Wire::Connector& connector, std::unique_ptr<Wire::NetSession> session)
        : mFamily(family), mConnector(connector), mSession(std::move(session)) {}

    void run() override { Wire::ActiveIO::Open(mFamily, mConnector, std::move(mSession)); }

private:
    int mFamily;
    // A copy, since the task runs after the caller has gone on.
    Wire::Connector mConnector;
    std::unique_ptr<Wire::NetSession> mSession;
};

}  // namespace

void TaskQueue::addTask(std::unique_ptr<Runnable> task) {
    const Mutex::Scoped lock(mMutex);
    mTasks.push_back(std::move(task));
}

void TaskQueue::runTasks() {
    // The tasks run without the lock, so they may add others, which wait for the next turn. Each
    // is deleted as soon as it has run.
    for (auto& task : TakeAll()) std::exchange(task, nullptr)->run();
}

std::vector<std::unique_ptr<Runnable>> TaskQueue::TakeAll() {
    const Mutex::Scoped lock(mMutex);
    return std::exchange(mTasks, {});
}

Engine& Engine::getInstance() {
    static auto* const engine = new Engine;
    return *engine;
}

bool Engine::startup() {
    return IsRunningNow() || start() == 0;
}

void Engine::cleanup() {
    stopRunning();
    // Without this, the join could last as long as the present poll.
    Wire::PollIO::WakeUp();
    join();
    // Cleared after the join, because CloseAll may still queue an IPv6 retry.
    mTasks.clear();
}

void Engine::addTask(std::unique_ptr<Runnable> task) {
    mTasks.addTask(std::move(task));
    Wire::PollIO::WakeUp();
}

void Engine::connect(const Wire::Connector& connector, std::unique_ptr<Wire::NetSession> session) {
    addTask(std::make_unique<ConnectTask>(AF_INET, connector, std::move(session)));
}

void Engine::retryv6connect(const Wire::Connector& connector, std::unique_ptr<Wire::NetSession> session) {
    addTask(std::make_unique<ConnectTask>(AF_INET6, connector, std::move(session)));
}

void Engine::run() {
    while (IsRunningNow()) {
        mTasks.runTasks();
        Wire::PollIO::Poll(Wire::Timer::Update());
    }
    Wire::PollIO::CloseAll();
}

}  // namespace aio
