/*
 * Checks the order in which the loading thread runs its tasks. A first task holds the thread while
 * the test queues others out of order; once it is released, they append their letters to a shared
 * string, which is read after the last one has signalled.
 */
#include "gui/resources/GuiTaskManager.h"

#include <gtest/gtest.h>

#include <future>

namespace Gui {
namespace {

class Task : public ITask {
public:
    Task(enumThread kind, float priority, std::function<void()> work) : ITask(kind, priority), mWork(std::move(work)) {}

    // The task owns itself and is deleted here even if its work throws, so one that will run must
    // come from new.
    void Run() override {
        const std::unique_ptr<Task> self(this);
        mWork();
    }

private:
    std::function<void()> mWork;
};

TEST(GuiLoadingThreads, TasksRunByQueueThenPriorityThenAge) {
    CGuiTaskManager& tasks = *CGuiTaskManager::GetInstancePtr();
    const auto blocked = std::make_shared<std::promise<void>>();
    const auto done = std::make_shared<std::promise<void>>();
    std::promise<void> release;
    // The future is shared because std::function needs captures that can be copied.
    tasks.QueueTask(new Task(ITask::kByPriority, 0, [blocked, released = release.get_future().share()] {
        blocked->set_value();
        released.wait();
        throw std::runtime_error("the thread goes on");
    }));
    blocked->get_future().wait();

    std::string order;
    const auto queue = [&](char letter, ITask::enumThread kind, float priority) {
        tasks.QueueTask(new Task(kind, priority, [&order, letter] { order += letter; }));
    };
    // Kind 5 matches no queue, so this task is not run and can live on the stack.
    Task ofNoKind(static_cast<ITask::enumThread>(5), 0, [&] { order += '!'; });
    tasks.QueueTask(&ofNoKind);
    queue('c', ITask::kByPriority, -1);
    queue('e', ITask::kByPriority, 0);
    queue('d', ITask::kByPriority, -1);
    queue('b', ITask::kSecondQueue, 0);
    EXPECT_TRUE(tasks.LoadingFontEmpty());
    queue('a', ITask::kFirstQueue, 0);
    EXPECT_FALSE(tasks.LoadingFontEmpty());
    // Lower numbers run first, so priority 1 puts this behind -1 and 0.
    tasks.QueueTask(new Task(ITask::kByPriority, 1, [done] { done->set_value(); }));

    release.set_value();
    done->get_future().wait();
    EXPECT_EQ(order, "abcde");
}

}  // namespace
}  // namespace Gui
