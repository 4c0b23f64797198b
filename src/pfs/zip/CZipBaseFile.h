#pragma once

#include <memory>
#include <string>

#include "pfs/CBaseFile.h"

namespace ZIPFILE {
struct CFileCentral;
}

namespace PFS {

class CZipFS;
class CZipTempFile;

/// An open entry of a CZipFS. It streams from the package until it is written to, or sought where the stream cannot
/// go; then the entry is copied into a temporary window. While it streams, SetEnd fails with kInflateFailed.
class CZipBaseFile : public CBaseFile {
public:
    CZipBaseFile(CZipFS& fs, FILE_ACCESS access) : mFileSystem(fs), mAccess(access) {}

    /// Finds, empties or creates the entry; the first call, under the file system's lock. Answers 0 or a code.
    int InnerCreateFile(const std::string& name, unsigned mode);

    unsigned Read(void* buffer, unsigned size) override { return Inner().Read(buffer, size); }
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override { return Inner().GetSize(); }
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return Inner().GetPos(); }
    bool SetEnd() override;
    using CBaseFile::GetImage;
    CImageData GetImage() override { return Inner().GetImage(); }
    bool ReadAll(void* buffer, uint64_t size) override { return Inner().ReadAll(buffer, size); }

private:
    CBaseFile& Inner() const { return mWindow ? *mWindow : *mReader; }
    bool CanWrite() const { return mAccess & FA_WRITE; }

    /// Goes over to a window, at the same position, unless that has happened.
    bool CheckIsTempFile();
    /// Goes over to a window with the entry's present content.
    bool UseCopy();
    /// False for null.
    bool UseWindow(CZipTempFile* window);

    CZipFS& mFileSystem;
    const FILE_ACCESS mAccess;
    ZIPFILE::CFileCentral* mRecord = nullptr;
    bool mIsStreaming = false;
    // One of the two is set.
    FilePtr mWindow;                     ///< the entry's own window, for a writer; closing it does not free it
    std::unique_ptr<CBaseFile> mReader;  ///< the package's stream, or a reader of the entry's window
};

}  // namespace PFS
