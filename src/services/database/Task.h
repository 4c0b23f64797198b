#pragma once

#include <atomic>
#include <functional>

#include "services/database/Connection.h"

namespace SqliteDataBase {

/// A piece of work for the database thread, and its outcome for the main thread.
class Task : public std::enable_shared_from_this<Task> {
public:
    using Callback = std::function<void(std::shared_ptr<Task>)>;

    virtual ~Task() = default;

    /// On the database thread.
    virtual void Run(Connection& connection) = 0;

    /// On the main thread, afterwards: tells the scripts.
    virtual void OnDone() const {}

    /// A cancelled task is neither run nor reported.
    virtual bool IsCanceled() const { return false; }

    /// Hands the task to its completion callback, if it has one.
    void DoCallback();

    /// SQLite's result code.
    int GetErrorCode() const { return mErrorCode; }

    /// The script function that hears the outcome; 0 for none.
    int GetHandler() const { return mHandler; }

protected:
    explicit Task(int handler = 0, Callback callback = {}) : mCallback(std::move(callback)), mHandler(handler) {}

    /// Null, with the error code set, when the database is closed or the SQL is wrong.
    std::shared_ptr<Statement> Prepare(Connection& connection, const std::string& sql, const Parameters& parameters);

    int mErrorCode = 0;

private:
    Callback mCallback;
    int mHandler;
};

class CancelableTask : public Task {
public:
    /// Any thread.
    void Cancel() { mIsCanceled = true; }
    bool IsCanceled() const override { return mIsCanceled; }

protected:
    using Task::Task;

private:
    std::atomic<bool> mIsCanceled = false;
};

/// Steps a statement once. The handler gets the result code.
class SimpleSqlTask final : public Task {
public:
    SimpleSqlTask(std::string sql, Parameters parameters, int handler, Callback callback)
        : Task(handler, std::move(callback)), mSql(std::move(sql)), mParameters(std::move(parameters)) {}

    void Run(Connection& connection) override;
    void OnDone() const override;

private:
    std::string mSql;
    Parameters mParameters;
};

/// Reads all rows of a statement as texts. The handler gets them and, after a failure only, the result code.
class QueryTask final : public CancelableTask {
public:
    QueryTask(std::string sql, Parameters parameters, int handler, Callback callback)
        : CancelableTask(handler, std::move(callback)), mSql(std::move(sql)), mParameters(std::move(parameters)) {}

    void Run(Connection& connection) override;
    void OnDone() const override;

private:
    std::string mSql;
    Parameters mParameters;
    std::vector<std::vector<std::string>> mRows;
};

class OpenConnectionTask final : public Task {
public:
    explicit OpenConnectionTask(std::string path) : mPath(std::move(path)) {}

    void Run(Connection& connection) override { connection.Open(mPath); }

private:
    std::string mPath;
};

class CloseConnectionTask final : public Task {
public:
    void Run(Connection& connection) override { connection.Close(); }
};

}  // namespace SqliteDataBase
