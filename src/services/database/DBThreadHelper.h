#pragma once

#include <unordered_map>

#include "services/database/DBThread.h"

struct lua_State;

namespace SqliteDataBase {

/// The scripts' database. Statements run on a thread of their own, in the order posted, and their handlers are
/// called in that order in a later tick. The application owns it; main thread only.
///
/// Its destructor waits until all that was posted has run, and calls no more handlers.
class DBThreadHelper {
public:
    DBThreadHelper();
    ~DBThreadHelper();

    /// The helper that is alive, or null.
    static DBThreadHelper* GetInstance();

    /// Starts the thread and has it open the file, unless one is open. What is posted before this is dropped.
    void Init(const std::string& path);

    /// Has the file closed once all that was posted has run.
    void UnInit();

    /// Posts one statement; see SimpleSqlTask and QueryTask for what the handler gets. Its parameters are the texts,
    /// numbers and booleans of the table at `tableIndex`; without a table nothing is posted. The helper takes the
    /// reference `handler` over.
    void PostTask(lua_State* L, const std::string& sql, int handler, int tableIndex);
    void PostQueryTask(lua_State* L, const std::string& sql, int handler, int tableIndex);

    /// No query posted so far will call its handler.
    void CancelAllQueryTask();

    /// Calls the handlers of the tasks that had finished when it was called.
    void OnTick(int delta);

private:
    /// Answers the task that it has posted, or null.
    template <class SqlTask>
    std::shared_ptr<SqlTask> Post(lua_State* L, const std::string& sql, int handler, int tableIndex);

    /// On the database thread.
    void OnCallback(std::shared_ptr<Task> task);

    std::vector<std::shared_ptr<Task>> TakeFinished();

    std::unordered_map<const Task*, std::shared_ptr<CancelableTask>> mPendingQueries;

    std::mutex mFinishedMutex;
    std::vector<std::shared_ptr<Task>> mFinished;

    DBThread mWorker;  ///< Last, so that it has stopped before the rest goes.
};

}  // namespace SqliteDataBase
