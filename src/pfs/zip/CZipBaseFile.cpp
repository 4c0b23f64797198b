/*
 * Moves an open entry from a stream over the package to a temporary window when the stream no
 * longer serves. A write, or a seek at which the stream throws, goes through CheckIsTempFile,
 * which has the content copied and restores the position. Changes mark the record as modified.
 * InnerCreateFile must have succeeded before any other call, because Inner needs one of the two
 * sources.
 */
#include "pfs/zip/CZipBaseFile.h"

#include <limits>

#include "pfs/CEnv.h"
#include "pfs/zip/CZipFS.h"
#include "pfs/zip/ZipEntry.h"

namespace PFS {
namespace {

bool IsValidFileName(const std::string& name) {
    // A zip record holds the length of a name in 16 bits, so 65535 bytes is the most; a name with
    // a slash at its end denotes a directory.
    return !name.empty() && !name.ends_with('/') && name.size() <= std::numeric_limits<uint16_t>::max();
}

}  // namespace

int CZipBaseFile::InnerCreateFile(const std::string& name, unsigned mode) {
    CZipFS& fs = mFileSystem;
    const bool exists = fs.HasEntry(name);
    if (!exists && !(mode & FM_CREATE)) return kNotFound;
    if (!IsValidFileName(name)) return kBadFileName;

    if (!exists || (mode & FM_TRUNC)) {
        // The window comes first: a record marked modified always has one.
        if (!UseWindow(fs.mTempFiles.CreateTempFile(name, nullptr))) return CEnv::GetLastErrorOr(kSharingViolation);
        mRecord = fs.mReader.AddFile(name);
        mRecord->SetFileModified();
        return kOk;
    }

    mRecord = fs.mReader.GetFileCentral(name);
    // An entry with a window must be read from there, as the package still has the old content. A
    // writer whose mode lacks FM_CREATE streams at first and gets its copy when it first writes.
    if (fs.mTempFiles.GetTempFile(name) || (CanWrite() && (mode & FM_CREATE)))
        return UseCopy() ? kOk : CEnv::GetLastErrorOr(kSharingViolation);

    mReader = std::make_unique<ZIPFILE::CZipSystemReadFile>(fs.mReader, *mRecord, fs.mImageHandle,
                                                            fs.GetNativeFilePath("/" + name));
    mIsStreaming = true;
    return kOk;
}

unsigned CZipBaseFile::Write(const void* data, unsigned size) {
    if (!CanWrite()) CEnv::SetLastError(kAccessDenied);
    if (!CanWrite() || !CheckIsTempFile()) return kIoFailed;
    const unsigned count = Inner().Write(data, size);
    if (count != 0 && count != kIoFailed) mRecord->SetFileModified();
    return count;
}

uint64_t CZipBaseFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    try {
        return Inner().Seek(offset, method);
    } catch (const ZIPFILE::CZipReadError&) {
        // The copy starts at the stream's old position before the seek is repeated, so relative
        // moves come out right: from 100, a move by -40 ends at 60.
        return CheckIsTempFile() ? Inner().Seek(offset, method) : kSeekFailed;
    }
}

bool CZipBaseFile::SetEnd() {
    if (mIsStreaming) return CEnv::Report(kInflateFailed);
    if (!CanWrite()) return CEnv::Report(kAccessDenied);
    if (!Inner().SetEnd()) return false;
    mRecord->SetFileModified();
    return true;
}

bool CZipBaseFile::CheckIsTempFile() {
    if (!mIsStreaming) return true;
    const uint64_t position = GetPos();
    // Write and Seek come here without the lock. InnerCreateFile already runs under it and
    // therefore calls UseCopy directly.
    const std::scoped_lock lock(mFileSystem.mLock);
    return UseCopy() && Inner().Seek(static_cast<int64_t>(position), FSM_BEGIN) == position;
}

bool CZipBaseFile::UseCopy() {
    CZipFS& fs = mFileSystem;
    if (const CZipTempFile* window = CanWrite() ? nullptr : fs.mTempFiles.GetTempFile(mRecord->name)) {
        mReader = window->MakeReader();
        mIsStreaming = false;
        return true;
    }
    ZIPFILE::CFileCentralRead entry(*fs.mPackage, *mRecord, fs.mImageHandle, fs.GetNativeFilePath("/" + mRecord->name));
    return UseWindow(fs.mTempFiles.CreateTempFile(mRecord->name, &entry));
}

bool CZipBaseFile::UseWindow(CZipTempFile* window) {
    if (!window) return false;
    FilePtr opened(window);
    mReader = CanWrite() ? nullptr : window->MakeReader();
    // A writer keeps the window, which Inner prefers to mReader. For a reader, `opened` closes it
    // on return, after MakeReader has been called.
    if (CanWrite()) mWindow = std::move(opened);
    mIsStreaming = false;
    return true;
}

}  // namespace PFS
