#pragma once

#include <memory>
#include <vector>

#include "base/thread/CThread.h"
#include "net/io/Mutex.h"
#include "net/io/NetSession.h"

namespace aio {

class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() {}
};

/// Work that any thread leaves for one other.
class TaskQueue {
public:
    void addTask(std::unique_ptr<Runnable> task);
    /// Runs, in order, the tasks that are queued now.
    void runTasks();
    /// Drops them unrun.
    void clear() { TakeAll(); }

private:
    std::vector<std::unique_ptr<Runnable>> TakeAll();

    Mutex mMutex;
    std::vector<std::unique_ptr<Runnable>> mTasks;
};

/// The network thread. It does all socket work, runs the timer, and looks up host names.
class Engine final : private Fennibar::CThread {
public:
    /// Never destroyed.
    static Engine& getInstance();

    /// Starts the thread unless it runs. False when it cannot.
    bool startup();
    /// Stops the thread, closes what is still open and drops the queued tasks.
    void cleanup();

    // From any thread, also before startup.

    void addTask(std::unique_ptr<Runnable> task);
    /// Connects over IPv4 and, failing that, over IPv6 if the connector has such a host. The session hears the outcome.
    void connect(const Wire::Connector& connector, std::unique_ptr<Wire::NetSession> session);
    void retryv6connect(const Wire::Connector& connector, std::unique_ptr<Wire::NetSession> session);

private:
    Engine() = default;
    void run() override;

    TaskQueue mTasks;
};

}  // namespace aio
