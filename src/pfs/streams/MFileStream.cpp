#include "pfs/streams/MFileStream.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/log/MLogManager.h"
#include "base/stream/MIOException.h"
#include "pfs/FileSystemManager.h"

namespace Fennibar {
namespace {

int StandardOrigin(MStream::_ESeekOrig origin) {
    switch (origin) {
        case MStream::_ESeekOrig::Start: return SEEK_SET;
        case MStream::_ESeekOrig::End: return SEEK_END;
        case MStream::_ESeekOrig::Current: return SEEK_CUR;
    }
    MAssertFail();
}

}  // namespace

MFileInputStream::MFileInputStream(const MString& path) {
    Zandrel::FileSystemManager::GetInstance().GetFileImage(path, mFile);
}

int MFileInputStream::Serialize(unsigned char* data, unsigned length) {
    const unsigned count = std::min(length, mFile.size() - mPosition);
    std::copy_n(mFile.constbegin() + mPosition, count, data);
    mPosition += count;
    return static_cast<int>(count);
}

bool MFileInputStream::Seek(_ESeekOrig origin, int offset) {
    if (!IsValid()) return false;
    const int64_t size = mFile.size();
    int64_t target = offset;
    switch (StandardOrigin(origin)) {
        case SEEK_END: target = size - offset; break;
        case SEEK_CUR: target += mPosition; break;
    }
    if (target < 0 || target > size) return false;
    mPosition = static_cast<unsigned>(target);
    return true;
}

int MFileInputStream::Tell() {
    return IsValid() ? static_cast<int>(mPosition) : -1;
}

MFileInputStreamPtr MFileInputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<MFileInputStream>(path);
}

MFileInputStreamPtr MInvalidFileInputStream::CreateInstance(const MString&) const {
    return MakeSafeRefCounted<MInvalidFileInputStream>();
}

MNativeFile::MNativeFile(const MString& path, const char* mode)
    : mPath(path), mHandle(std::fopen(path.c_str(), mode)) {}

MNativeFile::~MNativeFile() {
    if (mHandle && std::fclose(mHandle) != 0)
        MLogManager::Log(kEngineLog, ELogLevel::Error, "%s write failed.", mPath.c_str());
}

MFileOutputStream::MFileOutputStream(const MString& path, bool shortWriteThrows)
    : mFile(path, "wb+"), mShortWriteThrows(shortWriteThrows) {}

int MFileOutputStream::Serialize(unsigned char* data, unsigned length) {
    if (!IsValid() || length == 0) return 0;
    const size_t written = std::fwrite(data, 1, length, mFile.Get());
    if (written < length && mShortWriteThrows)
        throw MIOException(mFile.GetPath() + " write failed.", static_cast<int>(written));
    return static_cast<int>(written);
}

bool MFileOutputStream::Seek(_ESeekOrig origin, int offset) {
    return IsValid() && std::fseek(mFile.Get(), offset, StandardOrigin(origin)) == 0;
}

int MFileOutputStream::Tell() {
    return IsValid() ? static_cast<int>(std::ftell(mFile.Get())) : -1;
}

MFileOutputStreamPtr MFileOutputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<MFileOutputStream>(path, true);
}

MFileOutputStreamPtr MInvalidFileOutputStream::CreateInstance(const MString&) const {
    return MakeSafeRefCounted<MInvalidFileOutputStream>();
}

MFileIOStream::MFileIOStream(const MString& path, bool reading)
    : MStream(reading), mFile(path, reading ? "rb" : "wb+") {}

int MFileIOStream::Serialize(unsigned char* data, unsigned length) {
    std::FILE* const file = mFile.Get();
    if (!file) return 0;
    if (length != 0 && (IsReading() ? std::fread(data, length, 1, file) : std::fwrite(data, length, 1, file)) != 1) {
        throw MIOException(mFile.GetPath() + " read/write failed.", 0);
    }
    return 1;
}

size_t MFileIOStream::GetBytesLeft() {
    struct stat status {};
    if (!mFile.Get() || fstat(fileno(mFile.Get()), &status) != 0) return 0;
    return static_cast<size_t>(std::max<int64_t>(status.st_size - std::ftell(mFile.Get()), 0));
}

}  // namespace Fennibar
