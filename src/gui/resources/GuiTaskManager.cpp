/*
 * Hands tasks from the threads that queue them to a single background thread. QueueTask stores a
 * task under the lock and then fires the semaphore; each firing lets run() take one task. The task
 * runs after GetTask has released the lock, so it may queue others itself.
 */
#include "gui/resources/GuiTaskManager.h"

#include <exception>

#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

ITask* takeFront(std::deque<ITask*>& queue) {
    ITask* task = queue.front();
    queue.pop_front();
    return task;
}

}  // namespace

CGuiTaskManager* CGuiTaskManager::GetInstancePtr() {
    static auto* const instance = new CGuiTaskManager;  // never deleted: the thread waits on it until the process ends
    return instance;
}

CGuiTaskManager::CGuiTaskManager() : mQueued(("CGuiLoadResThread" + Fennibar::CSemaphore::getRandChars()).c_str()) {
    // The new thread calls GetInstancePtr at once and waits there until this constructor has
    // finished, because a static local is initialised by one thread only.
    if (CGuiLoadResThread::GetPtr()->start() != 0) throw GenericException("The GUI loading thread could not start.");
}

void CGuiTaskManager::QueueTask(ITask* task) {
    {
        const std::lock_guard lock(mMutex);
        switch (task->GetKind()) {
            case ITask::kFirstQueue: mFirstQueue.push_back(task); break;
            case ITask::kSecondQueue: mSecondQueue.push_back(task); break;
            case ITask::kByPriority: mByPriority.emplace(task->GetPriority(), task); break;
        }
    }
    mQueued.fire();
}

ITask* CGuiTaskManager::GetTask(ITask::enumThread thread) {
    const std::lock_guard lock(mMutex);
    if (thread != ITask::kFirstQueue && !mFirstQueue.empty()) return takeFront(mFirstQueue);
    if (!mSecondQueue.empty()) return takeFront(mSecondQueue);
    // The map is sorted by priority: of 1, 0 and 1, the 0 is taken first, then the other two as
    // queued.
    return mByPriority.empty() ? nullptr : mByPriority.extract(mByPriority.begin()).mapped();
}

bool CGuiTaskManager::LoadingFontEmpty() const {
    const std::lock_guard lock(mMutex);
    // True also while the last task taken from this queue is still running.
    return mFirstQueue.empty();
}

CGuiLoadResThread* CGuiLoadResThread::GetPtr() {
    static auto* const thread = new CGuiLoadResThread;
    return thread;
}

void CGuiLoadResThread::run() {
    CGuiTaskManager& tasks = *CGuiTaskManager::GetInstancePtr();
    for (;;) {
        tasks.mQueued.wait();
        try {
            if (ITask* task = tasks.GetTask(ITask::kByPriority)) task->Run();
        } catch (const std::exception&) {
            // One unreadable file must not end the process, nor the loading of the others.
        }
    }
}

}  // namespace Gui
