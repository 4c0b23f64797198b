#pragma once

#include <memory>
#include <string>

#include "pfs/CBaseFile.h"
#include "pfs/native/CFileIO.h"

namespace PFSX {

/// Offered by files that have a native file right behind them, which can therefore be mapped.
class IGetFileIO {
public:
    /// Null while closed.
    virtual PFS::CFileIO* GetRawFileIO() const = 0;

protected:
    ~IGetFileIO() = default;
};

/// A file of the device, by its native path. Failures leave their errno in the last error; while nothing is
/// open, operations fail with kNoFile.
class CNativeFile : public PFS::CBaseFile, public IGetFileIO {
public:
    /// Closes a file still held. A failure is logged.
    bool Open(const std::string& name, unsigned mode, PFS::FILE_ACCESS access);
    /// The same, answering 0 or the code: the last error may be another thread's by the time it is read.
    int OpenWithCode(const std::string& name, unsigned mode, PFS::FILE_ACCESS access);
    virtual void Close() { mFile.reset(); }

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override;
    uint64_t Seek(int64_t offset, PFS::FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override;
    bool SetEnd() override;
    using CBaseFile::GetImage;
    /// Maps the file; reads it where it cannot be mapped.
    PFS::CImageData GetImage() override;
    bool ReadAll(void* buffer, uint64_t size) override;

    PFS::CFileIO* GetRawFileIO() const override { return mFile.get(); }

private:
    template <class Result, class Operation>
    Result Guarded(Result onFailure, Operation operation);

    std::unique_ptr<PFS::CFileIO> mFile;
};

}  // namespace PFSX

namespace PFS {

/// A native file in the application's temporary directory, deleted when it is closed.
class CTempFile : public PFSX::CNativeFile {
public:
    ~CTempFile() override;

    /// Creates a new, empty file for reading and writing.
    bool Open();
    void Close() override;
    const std::string& GetFileName() const { return mFileName; }

    /// The next name, of "pfs1" to "pfs65535", "qfs1" and so on, that no file has yet. Answers 0.
    static int MakeTempFileName(std::string& name);

private:
    std::string mFileName;
};

}  // namespace PFS
