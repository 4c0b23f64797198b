#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/tasks/Executor.h"
#include "pfs/XBuffer.h"

namespace Zandrel {

class PObject;

/// Reads whole files on the executor thread and hands them back on the main thread, a few in each frame.
/// Its operations belong to the main thread, except for AddTask.
class FileIOManager {
public:
    /// One read. Once submitted it ends in exactly one of OnReady and OnDiscard, which must dispose of it (or is
    /// deleted, when the manager stops before its turn). An owner that loses interest calls Discard.
    class AsyncReadTask : public Executor::CallbackTask {
    public:
        AsyncReadTask(FileIOManager* owner, const std::string& path, int priority)
            : CallbackTask(priority), mOwner(owner), mPath(path) {}

        /// False when it was refused, and the caller keeps the task.
        bool Submit() { return mOwner && mOwner->AsyncReadFile(this); }

        /// Reads the file, on the worker. An override may go on to decode the bytes there.
        void Execute() override;
        /// On the main thread; the data is empty when the file could not be read.
        virtual void OnReady() = 0;
        /// On the worker when the task was discarded before its read ended, else on the main thread.
        virtual void OnDiscard() = 0;

        FileIOManager* GetOwner() const { return mOwner; }
        const std::string& GetPath() const { return mPath; }
        const XBuffer& GetData() const { return mData; }

    private:
        friend class FileIOManager;

        void Callback() final { mOwner->OnAsyncReadFileNotify(this); }

        FileIOManager* mOwner;
        std::string mPath;
        XBuffer mData;
    };

    virtual ~FileIOManager();

    virtual bool OnMount(bool, bool) { return false; }
    virtual bool OnUnmount() { return true; }

    /// Starts the worker and mounts the packs; false when they cannot be mounted. The arguments have no effect.
    bool Init(bool, bool inBuild);
    /// Stops the worker and disposes of every read that was not handed back.
    bool Destroy();

    /// Once a frame: hands back at most four finished reads, and none further once the time budget is used up.
    void OnUpdate(long long unused = 0);

    /// False, and the caller keeps the task, when it is null or the worker is not running.
    bool AsyncReadFile(AsyncReadTask* task);
    /// The same for work other than a file read.
    bool AddTask(Executor::Task* task) { return mExecutor.AddTask(task); }
    Executor& GetExecutor() { return mExecutor; }

    /// Reads an object at once; a failure is logged.
    bool LoadPObject(const std::string& path, PObject& object);

    /// The virtual path of a file as the 3D engine names it; empty for a name of no known family.
    static std::string Translate3DPathToQVPath(const std::string& name);

    /// Reads that were accepted and not yet handed back.
    int GetPendingCount() const { return mPendingCount; }
    /// Those of them that have finished, and wait for OnUpdate.
    int GetDoneCount() const;

    /// A running total, to which OnReady implementations add.
    void AddBytesRead(uint64_t bytes) { mBytesRead += bytes; }
    uint64_t GetBytesRead() const { return mBytesRead; }

    int GetIOUpdateExecuteTime() const { return mIOUpdateExecuteTime; }
    void SetIOUpdateExecuteTime(int milliseconds) { mIOUpdateExecuteTime = milliseconds; }

private:
    void OnAsyncReadFileNotify(AsyncReadTask* task);
    AsyncReadTask* TakeDone();
    void HandBack(AsyncReadTask* task);
    void StopReading();

    mutable std::mutex mDoneMutex;
    std::deque<AsyncReadTask*> mDone;
    std::atomic<int> mPendingCount = 0;
    uint64_t mBytesRead = 0;
    int mIOUpdateExecuteTime = 30;
    Executor mExecutor;
};

}  // namespace Zandrel
