#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pfs/CBaseFile.h"

namespace ZIPFILE {
class CFileCentralRead;
}

/// Where a writable package keeps the content of its changed entries until the commit: in windows onto a few native
/// temporary files. Nothing here throws. Different windows may be used at once; the rest is not locked.
namespace PFS {

class CZipTempStorage;

/// One window. Only the last one of a native file can grow, and only until it is closed. A gap left by seeking past
/// the end holds zeros.
class CZipTempFile final : public CBaseFile {
public:
    /// An empty, open window from `start` on.
    CZipTempFile(std::shared_ptr<CZipTempStorage> storage, uint64_t start)
        : mStorage(std::move(storage)), mStart(start) {}

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override { return mSize; }
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return mPosition; }
    bool SetEnd() override;
    using CBaseFile::GetImage;
    CImageData GetImage() override;
    /// The buffer must have exactly the window's size.
    bool ReadAll(void* buffer, uint64_t size) override;
    /// Only closes the window: its container owns it.
    void Delete() override { mIsClosed = true; }

    bool IsClosed() const { return mIsClosed; }
    /// Opens the window again, at its beginning, for reading.
    bool ReOpen();
    /// A window for reading the same bytes, with a position of its own. It may outlive this one.
    std::unique_ptr<CZipTempFile> MakeReader() const;

private:
    bool FillGap();

    const std::shared_ptr<CZipTempStorage> mStorage;
    const uint64_t mStart;
    uint64_t mPosition = 0;
    uint64_t mSize = 0;
    bool mIsClosed = false;
};

/// One native temporary file and the windows in it, by entry name.
class CZipTempFileContainer {
public:
    /// Closes the window made before, and replaces one of the same name. Null when the native file does not open.
    CZipTempFile* CreateTempFile(const std::string& name);
    /// Null when absent.
    CZipTempFile* GetTempFile(const std::string& name) const;
    /// Hands the window over; null when absent.
    std::unique_ptr<CZipTempFile> DetachCentral(const std::string& name);
    /// Destroys the closed windows and answers how many are left.
    unsigned Commit();

    bool IsEmpty() const { return mWindows.empty(); }
    /// False when the native file is full, or its last window may still grow.
    bool HasRoom() const;

private:
    std::shared_ptr<CZipTempStorage> mStorage;
    std::map<std::string, std::unique_ptr<CZipTempFile>> mWindows;
    CZipTempFile* mCurrent = nullptr;
};

/// The containers of one package. A name has at most one window among them.
class CZipTempFileManager {
public:
    /// The name's new window, at position 0. It is empty without a `source`; with one it is a copy of the name's
    /// old window, or else of the source. Null on failure, which leaves the old window in place.
    CZipTempFile* CreateTempFile(const std::string& name, ZIPFILE::CFileCentralRead* source);
    /// Null when absent.
    CZipTempFile* GetTempFile(const std::string& name) const;
    /// Destroys the closed windows and the containers that become empty; answers how many windows are left.
    unsigned Commit();
    void Destroy() { mContainers.clear(); }

private:
    /// The last container is the current one.
    CZipTempFileContainer& AddContainer();
    CZipTempFileContainer* FindContainer(const std::string& name) const;
    void DropEmptyContainers();
    static bool WriteFileData(const CZipTempFile& from, CZipTempFile& to, const std::string& name);
    static bool WriteFileData(ZIPFILE::CFileCentralRead& from, CZipTempFile& to, const std::string& name);

    std::vector<std::unique_ptr<CZipTempFileContainer>> mContainers;
};

}  // namespace PFS
