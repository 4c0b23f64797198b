/*
 * Keeps the content of changed entries in windows, stretches laid one behind another in native
 * temporary files. The manager picks a container, the container starts a window at the native
 * file's end, and the window turns its own positions into native offsets for the storage it shares
 * with its neighbours. Space is not reclaimed: a replaced or detached window leaves its bytes
 * behind, and the storage lives until its container and the last window or reader on it are gone.
 */
#include "pfs/zip/ZipTempFiles.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>

#include "pfs/CEnv.h"
#include "pfs/CMutex.h"
#include "pfs/Log.h"
#include "pfs/native/CNativeFile.h"
#include "pfs/zip/ZipEntry.h"

namespace PFS {
namespace {

// Tested only before a window is created, so a window that starts below this limit may still grow
// past it.
constexpr uint64_t kFullContainerSize = 300 << 20;
/// An entry's size has 32 bits, of which all ones mean a failure.
constexpr uint64_t kMaxWindowSize = kIoFailed - 1;
constexpr unsigned kCopyPieceSize = 65535;

}  // namespace

/// A native temporary file without a position: every access says where.
class CZipTempStorage {
public:
    bool Open() { return mFile.Open(); }
    uint64_t GetSize() { return mFile.GetSize(); }

    // The native file has one position for all windows, so the seek and the transfer share one
    // lock. Otherwise another window could move the position in between.
    bool ReadAt(uint64_t offset, void* buffer, unsigned size) {
        const std::scoped_lock lock(mLock);
        return SeekTo(offset) && Zandrel::FRead(&mFile, buffer, size);
    }

    bool WriteAt(uint64_t offset, const void* data, unsigned size) {
        const std::scoped_lock lock(mLock);
        return SeekTo(offset) && Zandrel::FWrite(&mFile, data, size);
    }

private:
    // The caller holds mLock. GetSize takes no lock, so the log call may use it here.
    bool SeekTo(uint64_t offset) {
        if (mFile.Seek(static_cast<int64_t>(offset), FSM_BEGIN) == offset) return true;
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "ERROR: - failed to seek to position in the temp file(seekpos: %" PRIu64 ", file size:%" PRIu64
                         ").\n",
                         offset, GetSize());
        return false;
    }

    CMutex mLock;
    CTempFile mFile;
};

unsigned CZipTempFile::Read(void* buffer, unsigned size) {
    // A seek may have left the position behind the end, which reads as the end. Without this test
    // the subtraction below would wrap.
    if (mPosition >= mSize) return 0;
    const auto left = static_cast<unsigned>(mSize - mPosition);
    const unsigned count = std::min(size, left);
    if (!mStorage->ReadAt(mStart + mPosition, buffer, count)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "ERROR: - read data failed from the temp file(data size:%u, file size: %" PRIu64
                         ", offset: %" PRIu64 ", left: %u).\n",
                         size, mSize, mPosition, left);
        return kIoFailed;
    }
    // The position moves only after success, so a failed read can be repeated from the same place.
    mPosition += count;
    return count;
}

unsigned CZipTempFile::Write(const void* data, unsigned size) {
    // An empty write behind the end must not fill the gap or change the size.
    if (size == 0) return 0;
    const uint64_t end = mPosition + size;
    // The next window may start right behind a closed one, so a closed window can be overwritten
    // but not extended. With size 50 and position 40, 10 bytes are accepted and 20 are refused.
    if (mIsClosed && end > mSize) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "ERROR: - write data failed to the closed temp file(data size:%u, file size: %" PRIu64
                         ", offset: %" PRIu64 ").\n",
                         size, mSize, mPosition);
        return kIoFailed;
    }
    if (end > kMaxWindowSize) CEnv::SetLastError(kFileTooLarge);
    // The limit is tested first, so that a write that is too large does not fill the gap either.
    // Position and size change only when all the parts succeed.
    if (end > kMaxWindowSize || !FillGap() || !mStorage->WriteAt(mStart + mPosition, data, size)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - write data failed to the temp file(size:%u).\n", size);
        return kIoFailed;
    }
    mPosition = end;
    mSize = std::max(mSize, end);
    return size;
}

// Writes zeros from the window's end up to its position and leaves mSize to the caller. With size
// 100 and position 5000 it writes 4096 bytes at 100 and 804 at 4196. Without a gap it succeeds
// even on a closed window.
bool CZipTempFile::FillGap() {
    // The native file may hold bytes there that were cut off earlier.
    static constexpr uint8_t kZeros[4096]{};
    for (uint64_t at = mSize; at < mPosition; at += sizeof kZeros) {
        const auto count = static_cast<unsigned>(std::min<uint64_t>(mPosition - at, sizeof kZeros));
        if (mIsClosed || !mStorage->WriteAt(mStart + at, kZeros, count)) return false;
    }
    return true;
}

uint64_t CZipTempFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    // An unknown method rewinds the window instead of failing.
    if (method < FSM_BEGIN || method > FSM_END) return mPosition = 0;
    // Indexed by the method, so the enumerators must keep the values 0, 1 and 2 in this order.
    const uint64_t origins[] = {0, mPosition, mSize};
    const uint64_t target = origins[method] + static_cast<uint64_t>(offset);  // before the beginning, it wraps
    if (mIsClosed && target > mSize) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "ERROR: - failed to seek to position that out of range of the closed file length(seekpos: "
                         "%" PRIu64 ", file size:%" PRIu64 ").\n",
                         target, mSize);
    } else if (target <= kMaxWindowSize) {
        return mPosition = target;
    }
    // Both refusals arrive here with the position unchanged. A target before the beginning has
    // wrapped to a huge number and fails the same tests.
    CEnv::SetLastError(EINVAL);
    return kSeekFailed;
}

// Cuts the window at its position or extends it with zeros. Cutting touches only mSize; the native
// bytes stay, which is why FillGap must overwrite them later.
bool CZipTempFile::SetEnd() {
    if (!FillGap()) return false;
    mSize = mPosition;
    return true;
}

CImageData CZipTempFile::GetImage() {
    // A separate reader keeps this window's own position where it is.
    return BaseFileToImageData(*MakeReader());
}

bool CZipTempFile::ReadAll(void* buffer, uint64_t size) {
    // A failed read answers kIoFailed, which mSize can never equal. The sizes are compared last,
    // so the buffer may have been filled although the answer is false.
    return FitsBuffer(mSize, size) && MakeReader()->Read(buffer, static_cast<unsigned>(mSize)) == mSize &&
           size == mSize;
}

bool CZipTempFile::ReOpen() {
    // Commit destroys closed windows, so a reopened one survives it until Delete closes it again.
    mIsClosed = false;
    mPosition = 0;
    return true;
}

// The size is the one of this moment: later growth stays unseen, while bytes overwritten in place
// do show. Sharing the storage lets the reader outlive the container.
std::unique_ptr<CZipTempFile> CZipTempFile::MakeReader() const {
    auto reader = std::make_unique<CZipTempFile>(mStorage, mStart);
    reader->mSize = mSize;
    return reader;
}

CZipTempFile* CZipTempFileContainer::CreateTempFile(const std::string& name) {
    if (!mStorage) {
        auto storage = std::make_shared<CZipTempStorage>();
        if (!storage->Open()) return nullptr;
        // Kept only once it is open, so the next call tries again after a failure.
        mStorage = std::move(storage);
    }
    const uint64_t start = mStorage->GetSize();
    if (start == kSeekFailed) return nullptr;

    // The new window starts at the native end, so the one before it must stop growing now.
    if (mCurrent) mCurrent->Delete();
    std::unique_ptr<CZipTempFile>& window = mWindows[name];
    if (window) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "WARN: - temp file duplicated for %s, replace original one.\n",
                         name.c_str());
    }
    window = std::make_unique<CZipTempFile>(mStorage, start);
    return mCurrent = window.get();
}

CZipTempFile* CZipTempFileContainer::GetTempFile(const std::string& name) const {
    const auto found = mWindows.find(name);
    return found != mWindows.end() ? found->second.get() : nullptr;
}

std::unique_ptr<CZipTempFile> CZipTempFileContainer::DetachCentral(const std::string& name) {
    auto node = mWindows.extract(name);
    if (!node) return nullptr;
    // The window now belongs to the caller, who may destroy it; mCurrent must not keep pointing to
    // it.
    if (node.mapped().get() == mCurrent) mCurrent = nullptr;
    return std::move(node.mapped());
}

unsigned CZipTempFileContainer::Commit() {
    // Must come before the erasure, which may destroy the window mCurrent points to.
    if (mCurrent && mCurrent->IsClosed()) mCurrent = nullptr;
    std::erase_if(mWindows, [](const auto& window) { return window.second->IsClosed(); });
    return static_cast<unsigned>(mWindows.size());
}

bool CZipTempFileContainer::HasRoom() const {
    return (!mStorage || mStorage->GetSize() < kFullContainerSize) && (!mCurrent || mCurrent->IsClosed());
}

CZipTempFile* CZipTempFileManager::CreateTempFile(const std::string& name, ZIPFILE::CFileCentralRead* source) {
    CZipTempFileContainer* const oldHome = FindContainer(name);
    const bool copiesWindow = source && oldHome;
    // A copy needs a container of its own: creating the window in the old one's container would
    // destroy the old window before it is read.
    const bool needsContainer = copiesWindow || mContainers.empty() || !mContainers.back()->HasRoom();
    // Adding a container may move the vector's pointers but not the containers, so oldHome stays
    // valid.
    CZipTempFileContainer& home = needsContainer ? AddContainer() : *mContainers.back();

    CZipTempFile* window = home.CreateTempFile(name);
    if (window && source) {
        const bool copied = copiesWindow ? WriteFileData(*oldHome->GetTempFile(name), *window, name)
                                         : WriteFileData(*source, *window, name);
        if (!copied) {
            // Takes back the incomplete copy. An old window is still in its own container and
            // remains the name's content.
            home.DetachCentral(name);
            window = nullptr;
        }
    }
    if (window) {
        // Copying has left the position at the end.
        window->Seek(0, FSM_BEGIN);
        // Until here two containers may hold the name. When both homes are the same, the old
        // window has already been replaced.
        if (oldHome && oldHome != &home) oldHome->DetachCentral(name);
    }
    // Removes the old home if that was its last window, or a new container whose window failed.
    DropEmptyContainers();
    return window;
}

CZipTempFile* CZipTempFileManager::GetTempFile(const std::string& name) const {
    const CZipTempFileContainer* container = FindContainer(name);
    return container ? container->GetTempFile(name) : nullptr;
}

unsigned CZipTempFileManager::Commit() {
    unsigned left = 0;
    for (const auto& container : mContainers) left += container->Commit();
    DropEmptyContainers();
    return left;
}

CZipTempFileContainer& CZipTempFileManager::AddContainer() {
    return *mContainers.emplace_back(std::make_unique<CZipTempFileContainer>());
}

CZipTempFileContainer* CZipTempFileManager::FindContainer(const std::string& name) const {
    for (const auto& container : mContainers) {
        if (container->GetTempFile(name)) return container.get();
    }
    return nullptr;
}

void CZipTempFileManager::DropEmptyContainers() {
    std::erase_if(mContainers, [](const auto& container) { return container->IsEmpty(); });
}

bool CZipTempFileManager::WriteFileData(const CZipTempFile& from, CZipTempFile& to, const std::string& name) {
    // The reader has its own position, so the old window stays untouched.
    if (CopyFileData(*from.MakeReader(), to)) return true;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - copy temp file to new temp file failed(%s).\n",
                     name.c_str());
    return false;
}

bool CZipTempFileManager::WriteFileData(ZIPFILE::CFileCentralRead& from, CZipTempFile& to, const std::string& name) {
    try {
        from.Reset();
        CDataBlock piece;
        // Ends with 0 at the end of the entry; a failed read or a short write leaves the loop for
        // the error below.
        for (unsigned count; (count = from.Read(piece, kCopyPieceSize)) != kIoFailed;) {
            if (count == 0) return true;
            if (to.Write(piece.GetData(), count) != count) break;
        }
    } catch (const ZIPFILE::CZipFileBadFormat&) {
        // Damaged entry data becomes an error code here, since callers expect null and not an
        // exception.
        CEnv::SetLastError(kSharingViolation);
    }
    MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - copy central data to temp file failed(%s).\n",
                     name.c_str());
    return false;
}

}  // namespace PFS
