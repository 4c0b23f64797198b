#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "pfs/Types.h"

namespace PFS {

/// A failure of the device's own file system.
class CFileIOException : public std::exception {
public:
    explicit CFileIOException(int code) : mCode(code) {}

    /// The native errno, or kFileNotOpen.
    int GetCode() const { return mCode; }
    const char* what() const noexcept override { return "PFS::CFileIOException"; }

private:
    int mCode;
};

/// One open native file, used by one thread at a time. Failures throw CFileIOException.
class CFileIO : public CUncopyableObject {
public:
    /// `mode` holds FILE_MODE bits: FM_CREATE alone keeps the content, together with any other bit it empties
    /// the file. It also makes the missing directories above the file. A directory does not open.
    CFileIO(const std::string& path, unsigned mode, FILE_ACCESS access);
    ~CFileIO() override;

    /// One native call each, which may move fewer bytes than asked.
    unsigned Read(void* buffer, unsigned size);
    unsigned Write(const void* data, unsigned size);
    /// The new position; 0, without moving, for an unknown method.
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method);
    uint64_t GetPos() { return Seek(0, FSM_CURRENT); }
    uint64_t GetSize() const;
    bool SetEnd();
    /// Returns once the device has what was written.
    void Sync();
    int GetHandle() const { return mDescriptor; }

    [[noreturn]] static void ThrowFileIOException(int code) { throw CFileIOException(code); }

    /// True for a file that can be read; not for a directory.
    static bool IsFileExisting(const std::string& path);
    /// True for an entry of any kind.
    static bool IsDirectoryExisting(const std::string& path);
    /// Make every missing directory along the path, with or without its last component. A failure is logged
    /// and left in errno.
    static bool CheckCreateDirectory(const std::string& path);
    static bool CheckCreateParentDirectory(const std::string& path);
    /// Both answer 0 or the native errno. Links inside the directory are removed, not followed.
    static int DeleteFileA(const std::string& path);
    static int RemoveDirectory(const std::string& path, bool onlyIfEmpty);
    /// Replaces `to` in one step. Answers 0 or the native errno.
    static int Rename(const std::string& from, const std::string& to);

private:
    int mDescriptor = -1;
};

}  // namespace PFS
