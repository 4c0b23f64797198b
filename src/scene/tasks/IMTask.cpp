/*
 * Steps tasks; Do runs before IsDone is first asked, even in Execute.
 */
#include "scene/tasks/IMTask.h"

namespace Fennibar {

void IMTask::Execute() {
    do {
        Do();
    } while (!IsDone());
}

void IMTask::Exec(IMTask* task, bool keep) {
    if (!task) return;
    task->Do();
    if (!keep) delete task;
}

}  // namespace Fennibar
