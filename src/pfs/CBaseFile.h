#pragma once

#include <cstdint>
#include <memory>

#include "pfs/CImageData.h"
#include "pfs/Types.h"

namespace PFS {

/// An open file of any kind. One object belongs to one thread at a time; different objects, also of one
/// file, may be used at once. Failures show in the result, their reason in CEnv::GetLastError().
class CBaseFile : public CUncopyableObject {
public:
    /// The number of bytes moved (0 when reading at the end), or kIoFailed.
    virtual unsigned Read(void* buffer, unsigned size) = 0;
    virtual unsigned Write(const void* data, unsigned size) = 0;

    /// Each answers kSeekFailed on failure; Seek otherwise answers the new position.
    virtual uint64_t GetSize() = 0;
    virtual uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) = 0;
    virtual uint64_t GetPos() = 0;

    /// Makes the file end at the current position.
    virtual bool SetEnd() = 0;

    /// The whole file; empty on failure.
    virtual CImageData GetImage() = 0;
    /// A piece of the file. Empty unless the file is an entry of a read-only package.
    virtual CImageData GetImage(unsigned offset, unsigned size);

    /// Copies the whole file into a buffer of `size` bytes.
    virtual bool ReadAll(void* buffer, uint64_t size) = 0;

    /// Closes and frees a file that a file system handed out.
    virtual void Delete() { delete this; }

protected:
    /// The checks every ReadAll begins with; sets kBufferTooSmall or kFileTooLarge.
    static bool FitsBuffer(uint64_t fileSize, uint64_t bufferSize);
};

struct FileCloser {
    void operator()(CBaseFile* file) const { file->Delete(); }
};
/// Owns a file that a file system handed out.
using FilePtr = std::unique_ptr<CBaseFile, FileCloser>;

/// Copies from the position of `from` to its end. False as soon as a read or a write fails.
bool CopyFileData(CBaseFile& from, CBaseFile& to);

}  // namespace PFS

namespace Zandrel {

/// Move exactly `size` bytes, in pieces; false when the file fails or ends first.
bool FRead(PFS::CBaseFile* file, void* buffer, unsigned size);
bool FWrite(PFS::CBaseFile* file, const void* data, unsigned size);

}  // namespace Zandrel
