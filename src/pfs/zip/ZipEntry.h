#pragma once

#include <exception>
#include <string>

#include "pfs/native/FileImages.h"
#include "pfs/zip/ZipReaders.h"
#include "pfs/zip/ZipStreams.h"

namespace ZIPFILE {

/// An entry's read stream was asked to write, to truncate, or for a seek it cannot make.
class CZipReadError : public std::exception {
public:
    const char* what() const noexcept override { return "ZIPFILE::CZipReadError"; }
};

/// Reads the data of one entry. The package file and the record must outlive it. It never moves the package
/// file's position, so several may read one package at once. The stored CRC is not checked.
///
/// An entry that reaches past the package's end fails with kBadPackage; one that does not inflate to exactly its
/// size, with kInflateFailed. So does one that declares more than deflate can make of its stored bytes (1,032 times
/// as much), before anything is inflated. Whole and streamed reads never inflate past the declared size. Each
/// kInflateFailed is logged to "engine.log" with the entry's name and the reason, such as a method other than
/// stored and deflated, or encryption.
class CFileCentralRead : public PFS::CUncopyableObject {
public:
    /// The stored bytes are a piece of the package file where it offers pieces; else they are mapped through
    /// `handle`, if that is valid; else they are taken from the file's whole image. `name` is what the log calls the
    /// entry.
    CFileCentralRead(PFS::CBaseFile& package, const CFileCentralBase& entry, const PFS::CFileImageHandle& handle = {},
                     std::string name = {})
        : mPackage(package), mEntry(entry), mHandle(handle), mName(std::move(name)) {}

    PFS::CBaseFile* GetFileIO() const { return &mPackage; }
    const CFileCentralBase* GetFileCentral() const { return &mEntry; }

    /// The next bytes as they are stored: their number, 0 at the end, or kIoFailed.
    unsigned ReadOrg(void* buffer, unsigned size);
    unsigned ReadOrg(PFS::CDataBlock& out, unsigned size);
    /// The data in the next `storedSize` stored bytes, which may be far more; results as for ReadOrg.
    /// Throws CZipFileBadFormat for data that does not inflate, that inflates past the entry's size, and at the first
    /// read of an entry that a whole read would refuse as damaged or too large (ReadLimits).
    unsigned Read(PFS::CDataBlock& out, unsigned storedSize);
    /// Back to the beginning.
    void Reset();

    /// For a stored entry the buffer must have exactly the entry's size.
    bool ReadAll(void* buffer, uint64_t size);
    /// Empty on failure. A stored entry is not copied, unless the package has neither pieces nor a handle:
    /// such a package may be rewritten while the image lives.
    PFS::CImageData GetImage();
    /// Empty without a handle, and for a range that leaves the entry.
    PFS::CImageData GetImage(unsigned offset, unsigned size);

private:
    /// Fetches mStored at the first call.
    bool LoadStoredBytes();
    PFS::CImageData FetchStoredBytes();
    std::span<const uint8_t> TakeStoredBytes(unsigned size);
    unsigned InflateNext(PFS::CDataBlock& out, unsigned storedSize);
    /// Whether deflate can make the declared size of the stored bytes; sets the last error and logs when not.
    bool IsReachable() const;
    /// Sets the last error when not.
    bool AdmitsWholeRead() const;
    /// Sets kInflateFailed and logs why.
    void ReportDamage() const;

    PFS::CBaseFile& mPackage;
    const CFileCentralBase& mEntry;
    const PFS::CFileImageHandle mHandle;
    const std::string mName;

    PFS::CImageData mStored;
    bool mStoredMayChange = false;
    unsigned mPosition = 0;  ///< in the stored bytes
    uint64_t mInflated = 0;
    ZIPFILE::helper::CZipStreamInflate mInflater{true};
};

/// An entry as a read-only file. Write and SetEnd throw CZipReadError.
class CZipSystemReadFile : public PFS::CBaseFile {
public:
    /// `name` is what the log calls the entry.
    CZipSystemReadFile(const CFileBase& reader, const CFileCentralBase& entry, const PFS::CFileImageHandle& handle,
                       std::string name)
        : mRead(*reader.GetFileIO(), entry, handle, std::move(name)) {}

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void*, unsigned) override { throw CZipReadError(); }
    uint64_t GetSize() override { return mRead.GetFileCentral()->GetOrginalSize(); }
    /// Only back to the beginning, and only while that is still in the buffer; else throws CZipReadError.
    uint64_t Seek(int64_t offset, PFS::FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return mPosition; }
    bool SetEnd() override { throw CZipReadError(); }
    PFS::CImageData GetImage() override { return mRead.GetImage(); }
    PFS::CImageData GetImage(unsigned offset, unsigned size) override { return mRead.GetImage(offset, size); }
    bool ReadAll(void* buffer, uint64_t size) override { return mRead.ReadAll(buffer, size); }

    CFileCentralRead& GetFileCentralRead() { return mRead; }

private:
    /// The new buffer's size; 0 at the end, where the old buffer stays; or kIoFailed.
    unsigned Refill(unsigned wanted);

    CFileCentralRead mRead;
    PFS::CDataBlock mBuffer;
    unsigned mBufferOffset = 0;
    unsigned mPosition = 0;
};

}  // namespace ZIPFILE
