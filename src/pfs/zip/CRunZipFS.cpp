/*
 * Mounts a package for reading only and serves its entries. Initialize opens the package, settles
 * whether its whole image is kept, and gives the reader the resulting file; only then can entries
 * be looked up. OpenFile finds the record and hands out a stream over the package or, with
 * caching, a file over an image that all openings of the entry share.
 */
#include "pfs/zip/CRunZipFS.h"

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/MemoryFiles.h"
#include "pfs/native/CFileIO.h"
#include "pfs/zip/ZipEntry.h"

namespace PFS {
namespace {

/// A 32-bit process cannot spare the addresses to keep larger packages mapped.
constexpr uint64_t kMaxResidentSize = sizeof(void*) > 4 ? kSeekFailed : uint64_t{64} << 20;

/// A package's image, which hands out pieces of itself to any thread.
class CResidentPackage final : public CImageFile {
public:
    using CImageFile::CImageFile;
    using CImageFile::GetImage;
    // The piece is found by its offset in the whole image, not by a file position.
    CImageData GetImage(unsigned offset, unsigned size) override { return GetImage().Slice(offset, size); }
};

/// An entry that answers with failures where the read stream throws.
class CRunZipBaseFile final : public COwnedFile<ZIPFILE::CZipSystemReadFile> {
public:
    using COwnedFile::COwnedFile;

    unsigned Write(const void*, unsigned) override { return kIoFailed; }
    bool SetEnd() override { return false; }
    // CZipBaseFile goes over to a temporary window when its stream cannot reach a position; here
    // there is no such copy, so the caller gets kSeekFailed.
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override {
        try {
            return CZipSystemReadFile::Seek(offset, method);
        } catch (const ZIPFILE::CZipReadError&) {
            return kSeekFailed;
        }
    }
};

}  // namespace

int CRunZipFS::Initialize(const std::string& device, unsigned flags) {
    if (device.empty()) return kBadPackage;
    if (flags & MF_WRITABLE) return kReadOnly;
    SetDevice(device, flags);
    if (const int code = OpenPackage(FM_OPEN, FA_READ)) return code;
    if (const int code = ReadDirectory()) return code;
    CalcNativeDevicePath();
    LoadMetaFile();
    return kOk;
}

int CRunZipFS::ReadDirectory() {
    try {
        MakeImageHandle();
        // Without a valid handle entries cannot be mapped one by one, so the image is taken
        // whatever its size. With one, a 32-bit process still keeps a package of exactly 64 MiB
        // resident, but not one a byte larger.
        if (!mImageHandle.IsValid() || mImageHandle.GetSize() <= kMaxResidentSize) {
            mResidentPackage.reset(new CResidentPackage(mPackage->GetImage()));
            // Entries are cut from this image by offset, so one that does not cover the whole file
            // is refused.
            if (mResidentPackage->GetSize() != mPackage->GetSize()) return kBadPackage;
        }
        mReader.SetFileIO(mResidentPackage ? *mResidentPackage : *mPackage);
        return kOk;
    } catch (const CFileIOException& failure) {
        return failure.GetCode();
    } catch (const ZIPFILE::CZipFileBadFormat&) {
        return kBadPackage;
    }
}

int CRunZipFS::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    if (mode != FM_OPEN || access != FA_READ) return kAccessDenied;
    const ZIPFILE::CRunFileCentral* entry = mReader.GetFileCentral(EntryName(path));
    if (!entry) return kNotFound;

    // Null from OpenCached is not final: the entry is then opened as a stream, as it would be
    // without the flag.
    file = HasFlags(MF_IMAGECACHE) ? OpenCached(path, *entry) : nullptr;
    if (!file) file.reset(new CRunZipBaseFile(*this, mReader, *entry, mImageHandle, GetNativeFilePath(path)));
    return kOk;
}

FilePtr CRunZipFS::OpenCached(const std::string& path, const ZIPFILE::CRunFileCentral& entry) {
    // Held while the image is made, so threads that open the same entry at once make it only once;
    // openings of other cached entries wait meanwhile.
    const std::scoped_lock lock(mCacheLock);
    auto cached = mImageCache.find(entry.GetHashes());
    if (cached == mImageCache.end()) {
        CImageData image =
            ZIPFILE::CFileCentralRead(*mReader.GetFileIO(), entry, mImageHandle, GetNativeFilePath(path)).GetImage();
        // An image of the wrong size is not stored, so the next opening tries again.
        if (image.GetSize() != entry.GetOrginalSize()) {
            MLogManager::Log(kEngineLog, ELogLevel::Error, "CRunZipFS::OpenFile(%s) exception occurred(%d).\n",
                             path.c_str(), CEnv::GetLastError());
            return nullptr;
        }
        cached = mImageCache.emplace(entry.GetHashes(), std::move(image)).first;
    }
    return FilePtr(new COwnedFile<CImageFile>(*this, cached->second));
}

}  // namespace PFS
