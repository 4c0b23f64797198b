#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "base/thread/CSemaphore.h"
#include "base/thread/CThread.h"

namespace Gui {

/// Work for the GUI's loading thread. A task owns itself: Run() hands it to its consumer or deletes it.
class ITask {
public:
    /// The queues, numbered as they are; they are served in the order First, Second, ByPriority.
    enum enumThread : int { kFirstQueue = 0, kByPriority = 1, kSecondQueue = 2 };

    /// The priority counts in kByPriority only: lower values run first, equal ones in the order they were queued.
    explicit ITask(enumThread kind, float priority = 0) : mKind(kind), mPriority(priority) {}
    virtual ~ITask() = default;

    /// Called on the loading thread.
    virtual void Run() = 0;

    enumThread GetKind() const { return mKind; }
    float GetPriority() const { return mPriority; }

private:
    enumThread mKind;
    float mPriority;
};

/// The queues of the loading thread. It and the thread start on first use and last as long as the process, so
/// whoever queues a task keeps alive what it needs until it has run. Any thread may call.
class CGuiTaskManager {
public:
    static CGuiTaskManager* GetInstancePtr();

    /// A task of an unknown kind is neither queued nor deleted.
    void QueueTask(ITask* task);
    /// Takes the next task, null when there is none. Asked as kFirstQueue, it leaves that queue out.
    ITask* GetTask(ITask::enumThread thread);
    /// Whether the first queue is empty.
    bool LoadingFontEmpty() const;

private:
    friend class CGuiLoadResThread;

    CGuiTaskManager();

    mutable std::mutex mMutex;
    std::deque<ITask*> mFirstQueue;
    std::deque<ITask*> mSecondQueue;
    std::multimap<float, ITask*> mByPriority;
    Fennibar::CSemaphore mQueued;
};

/// The loading thread: runs the task manager's tasks, one at a time.
class CGuiLoadResThread : public Fennibar::CThread {
public:
    static CGuiLoadResThread* GetPtr();

    void run() override;

private:
    CGuiLoadResThread() = default;
};

}  // namespace Gui
