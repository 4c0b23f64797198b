#pragma once

#include <string>

#include "pfs/CBaseFile.h"

namespace PFS {

/// A file opened by virtual path and closed on destruction. A name without a leading "/" stands for "/"
/// followed by it. While nothing is open, every operation fails with kNoFile.
class CFile : public CBaseFile {
public:
    /// Closes a file still held. Read with (FM_OPEN, FA_READ), write with (FM_REPLACE, FA_WRITE).
    virtual bool Open(const std::string& path, unsigned mode, FILE_ACCESS access);
    /// False when nothing was open.
    virtual bool Close();
    bool IsOpen() const { return mFile != nullptr; }

    /// Takes over a file that a file system handed out. A file held before is let go, not closed.
    void AttackBaseFile(CBaseFile* file);
    /// Hands the held file to the caller.
    CBaseFile* DetackBaseFile() { return mFile.release(); }

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override;
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override;
    bool SetEnd() override;
    using CBaseFile::GetImage;
    CImageData GetImage() override;
    bool ReadAll(void* buffer, uint64_t size) override;

    static bool IsFileExisting(const std::string& path);
    static bool RemoveFile(const std::string& path);
    static bool CopyFile(const std::string& source, const std::string& destination, bool failIfExists);
    static bool CopyFileW(const std::string& source, const std::string& destination, bool failIfExists) {
        return CopyFile(source, destination, failIfExists);
    }

private:
    bool RequireOpen() const;

    FilePtr mFile;
};

}  // namespace PFS
