#include "FailingDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool gIsArmed = false;
bool gStaysFull = false;
int gCallsLeft = 0;  ///< -1 at the first failure

bool Fails() {
    if (!gIsArmed || --gCallsLeft >= 0 || (gCallsLeft < -1 && !gStaysFull)) return false;
    errno = ENOSPC;
    return true;
}

bool IsDataFile(int descriptor) {
    struct stat status {};
    return descriptor > STDERR_FILENO && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

FailingDisk::FailingDisk(int firstFailure, Kind kind) {
    gIsArmed = true;
    gStaysFull = kind == kFull;
    gCallsLeft = firstFailure;
}

FailingDisk::~FailingDisk() {
    gIsArmed = false;
}

bool FailingDisk::HasFailed() const {
    return gCallsLeft < 0;
}

// In this program, these take the place of the C library's.

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    if (gIsArmed && IsDataFile(descriptor) && Fails()) {
        if (!gStaysFull || gCallsLeft < -1 || size < 2) return -1;
        size /= 2;
    }
    return syscall(SYS_write, descriptor, data, size);
}

extern "C" int fsync(int) {
    return Fails() ? -1 : 0;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    return Fails() ? -1 : renameat(AT_FDCWD, from, AT_FDCWD, to);
}
