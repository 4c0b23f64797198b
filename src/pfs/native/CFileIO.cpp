/*
 * Implements file access on POSIX calls, with one descriptor for each object. The constructor
 * opens it and the destructor closes it. Reads, writes and seeks go through Checked, which turns
 * failures into CFileIOException, while the static path operations answer with a bool or with an
 * errno value, 0 for success. Missing directories are made from the left of the path to the right.
 */
#include "pfs/native/CFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "pfs/Log.h"
#include "pfs/Names.h"

namespace PFS {
namespace {

constexpr mode_t kFilePermissions = 0600;
constexpr mode_t kDirectoryPermissions = 0755;

int NativeFlags(unsigned mode, FILE_ACCESS access) {
    // Indexed by mode, so mode 3 with FA_READWRITE opens with O_CREAT | O_TRUNC | O_RDWR. A mode
    // past the table adds neither O_CREAT nor O_TRUNC.
    constexpr int kByMode[] = {0,       0,       O_CREAT,           O_CREAT | O_TRUNC,
                               O_TRUNC, O_TRUNC, O_CREAT | O_TRUNC, O_CREAT | O_TRUNC};
    const int direction = access == FA_WRITE ? O_WRONLY : access == FA_READWRITE ? O_RDWR : O_RDONLY;
    return (mode < std::size(kByMode) ? kByMode[mode] : 0) | direction | O_CLOEXEC;
}

/// Makes a system call, again when a signal interrupts it, and throws its failure.
template <class Call>
auto Checked(Call call) {
    for (;;) {
        if (const auto result = call(); result >= 0) return result;
        if (errno != EINTR) throw CFileIOException(errno);
    }
}

/// Makes the directories named by everything before each "/".
bool CreateDirectoriesAlong(const std::string& path, const char* operation) {
    // For "/a/b/c.txt" this visits "/a" and "/a/b". The search starts at 1 to skip the root slash,
    // and the part after the last slash is left alone.
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string directory = path.substr(0, end);
        if (CFileIO::IsDirectoryExisting(directory)) continue;
        if (::mkdir(directory.c_str(), kDirectoryPermissions) == 0 || errno == EEXIST) continue;

        // Logging may change errno, so it is saved here and put back for the caller.
        const int reason = errno;
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: %s(path:%s)(%d)\n", operation, directory.c_str(),
                         reason);
        errno = reason;
        return false;
    }
    return true;
}

}  // namespace

CFileIO::CFileIO(const std::string& path, unsigned mode, FILE_ACCESS access) {
    // The result is not needed: if the directory is still missing, open fails and throws.
    if (mode & FM_CREATE) CheckCreateParentDirectory(path);
    mDescriptor = Checked([&] { return ::open(path.c_str(), NativeFlags(mode, access), kFilePermissions); });

    struct stat status {};
    // Opening a directory for reading succeeds, so it is refused here. The destructor does not run
    // after a throw from the constructor, hence the explicit close.
    if (::fstat(mDescriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(mDescriptor);
        throw CFileIOException(EISDIR);
    }
    MLogManager::Log(nullptr, ELogLevel::Debug, "fileio:open filename %s , handle:%d size: %llu", path.c_str(),
                     mDescriptor, static_cast<unsigned long long>(status.st_size));
}

CFileIO::~CFileIO() {
    ::close(mDescriptor);
}

unsigned CFileIO::Read(void* buffer, unsigned size) {
    return static_cast<unsigned>(Checked([&] { return ::read(mDescriptor, buffer, size); }));
}

unsigned CFileIO::Write(const void* data, unsigned size) {
    return static_cast<unsigned>(Checked([&] { return ::write(mDescriptor, data, size); }));
}

uint64_t CFileIO::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (method < FSM_BEGIN || method > FSM_END) return 0;
    // With a 32-bit off_t, an offset of 2^32 would be cut to 0.
    if (static_cast<off_t>(offset) != offset) throw CFileIOException(EOVERFLOW);
    return static_cast<uint64_t>(
        Checked([&] { return ::lseek(mDescriptor, static_cast<off_t>(offset), kOrigins[method]); }));
}

uint64_t CFileIO::GetSize() const {
    struct stat status {};
    Checked([&] { return ::fstat(mDescriptor, &status); });
    return static_cast<uint64_t>(status.st_size);
}

bool CFileIO::SetEnd() {
    // At position 10, a 100-byte file is cut to 10 bytes; at a position past the end, the file
    // grows with zeros.
    return ::ftruncate(mDescriptor, static_cast<off_t>(GetPos())) == 0;
}

void CFileIO::Sync() {
    // EINVAL: this kind of storage has no way to tell.
    Checked([&] { return ::fsync(mDescriptor) == 0 || errno == EINVAL ? 0 : -1; });
}

bool CFileIO::IsFileExisting(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

bool CFileIO::IsDirectoryExisting(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

bool CFileIO::CheckCreateDirectory(const std::string& path) {
    // The added slash makes the last name count as a directory too.
    return CreateDirectoriesAlong(WithForwardSlashes(path) + '/', "CheckCreateDirectory");
}

bool CFileIO::CheckCreateParentDirectory(const std::string& path) {
    return CreateDirectoriesAlong(WithForwardSlashes(path), "CheckCreateParentDirectory");
}

int CFileIO::DeleteFileA(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int CFileIO::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int CFileIO::RemoveDirectory(const std::string& path, bool onlyIfEmpty) {
    if (onlyIfEmpty) return ::rmdir(path.c_str()) == 0 ? 0 : errno;

    std::string directory = WithForwardSlashes(path);
    while (directory.ends_with('/')) directory.pop_back();
    std::error_code error;
    // For "/" the path is empty by now, which is no directory, so nothing is removed. An error
    // from the test itself is returned as it is, and a failed removal may leave part of the tree.
    if (std::filesystem::is_directory(directory, error))
        std::filesystem::remove_all(directory, error);
    else if (!error)
        return ENOTDIR;
    return error.value();
}

}  // namespace PFS
