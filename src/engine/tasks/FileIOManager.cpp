/*
 * Reads files on the executor's worker and hands the results back a few per frame. AsyncReadFile
 * counts and queues a task, OnAsyncReadFileNotify puts a finished one in mDone, and OnUpdate takes
 * it out and calls OnReady or OnDiscard. mDoneMutex guards mDone between the threads.
 */
#include "engine/tasks/FileIOManager.h"

#include <strings.h>

#include "base/log/MLogManager.h"
#include "engine/util/Clock.h"
#include "engine/util/Strings.h"
#include "packs/FileSystemStartup.h"
#include "pfs/FileSystemManager.h"
#include "pfs/XMarshal.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr int kMaxHandBacksPerFrame = 4;

/// The families of 3D file names, by how they begin in either case, and the folder each lies in.
constexpr struct {
    std::string_view start;
    const char* folder;
} k3DFileFamilies[] = {{"3", "/"}, {"m", "/"}, {"e", "/3d/"}, {"sh", "/config/"}, {"so", "/"}};

}  // namespace

void FileIOManager::AsyncReadTask::Execute() {
    FileSystemManager::GetInstance().GetFileImage(mPath, mData);
}

FileIOManager::~FileIOManager() {
    StopReading();
}

bool FileIOManager::Init(bool, bool) {
    mExecutor.Init();
    return InitFileSystem();
}

bool FileIOManager::Destroy() {
    StopReading();
    return FileSystemManager::GetInstance().Destroy();
}

void FileIOManager::StopReading() {
    // The worker has to end first, or it could still add to mDone after the loop has emptied it.
    mExecutor.Destroy();
    while (AsyncReadTask* task = TakeDone()) task->OnDiscard();
    mPendingCount = 0;
}

bool FileIOManager::AsyncReadFile(AsyncReadTask* task) {
    if (!task) return false;
    task->mOwner = this;
    ++mPendingCount;  // First, since the worker may be done with the task before AddTask returns.
    const bool accepted = mExecutor.AddTask(task);
    if (!accepted) --mPendingCount;
    return accepted;
}

void FileIOManager::OnAsyncReadFileNotify(AsyncReadTask* task) {
    // A discarded task skips the queue and ends on the calling thread, without using up a frame's
    // share.
    if (task->IsDiscarded()) {
        HandBack(task);
        return;
    }
    const std::lock_guard lock(mDoneMutex);
    mDone.push_back(task);
}

void FileIOManager::OnUpdate(long long) {
    const unsigned start = GetMilliSeconds();
    for (int count = 0; count < kMaxHandBacksPerFrame; ++count) {
        AsyncReadTask* task = TakeDone();
        if (!task) return;
        HandBack(task);
        // Tested after the hand-back, so at least one finished task gets through each frame,
        // however small the limit.
        if (MilliSecondsSince(start) > mIOUpdateExecuteTime) return;
    }
}

void FileIOManager::HandBack(AsyncReadTask* task) {
    if (task->IsDiscarded()) {
        task->OnDiscard();
    } else {
        task->OnReady();
    }
    // Comes last, so a task still counts as pending during its callback.
    --mPendingCount;
}

FileIOManager::AsyncReadTask* FileIOManager::TakeDone() {
    const std::lock_guard lock(mDoneMutex);
    if (mDone.empty()) return nullptr;
    AsyncReadTask* task = mDone.front();
    mDone.pop_front();
    return task;
}

int FileIOManager::GetDoneCount() const {
    const std::lock_guard lock(mDoneMutex);
    return static_cast<int>(mDone.size());
}

bool FileIOManager::LoadPObject(const std::string& path, PObject& object) {
    XBuffer data;
    // Parsing is tried only after a successful read; a failure of either is logged alike.
    if (FileSystemManager::GetInstance().GetFileImage(path, data) && object.LoadFromMem(data)) return true;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "Load Object %s Faild\n", path.c_str());
    return false;
}

std::string FileIOManager::Translate3DPathToQVPath(const std::string& name) {
    // The first matching start wins: "Shader\a" becomes "/config/Shader/a". A name that fits none,
    // such as an empty one, gives an empty path.
    for (const auto& [start, folder] : k3DFileFamilies) {
        if (strncasecmp(name.c_str(), start.data(), start.size()) == 0) return replace(folder + name, "\\", "/");
    }
    return {};
}

}  // namespace Zandrel
