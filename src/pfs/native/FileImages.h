#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pfs/CImageData.h"

/// Native files mapped into memory. Mappings are private, so writing to one never changes the file, and stay
/// valid after the file is closed. Failures throw CFileIOException.
namespace PFS {

class CFileIO;

/// What mapping needs of an open file: its descriptor and its size at that time. The CFileIO stays the owner
/// and must be open while images are made. A plain value, which any thread may copy.
class CFileImageHandle {
public:
    CFileImageHandle() = default;
    explicit CFileImageHandle(CFileIO& file);

    bool Initialize(CFileIO& file);
    void Destroy() { *this = {}; }

    bool IsValid() const { return mDescriptor != -1; }
    int GetHandle() const { return mDescriptor; }
    uint64_t GetSize() const { return mSize; }
    /// True when it was constructed from a file, not initialised later.
    bool IsNew() const { return mIsNew; }

private:
    int mDescriptor = -1;
    uint64_t mSize = 0;
    bool mIsNew = false;
};

/// A mapped range of a file.
class CAbstactFileImage : public CUncopyableObject {
public:
    ~CAbstactFileImage() override;

    const uint8_t* GetData() const { return mData; }
    uint64_t GetSize() const { return mSize; }

protected:
    /// Refuses a range that reaches past the file's end: touching such a mapping would end the process.
    CAbstactFileImage(const CFileImageHandle& handle, uint64_t offset, uint64_t size);

    uint8_t* mData = nullptr;

private:
    size_t mSize = 0;
    size_t mLead = 0;  ///< from the beginning of the mapping to the data
};

/// The whole file. An empty file cannot be mapped.
class CFileImage : public CAbstactFileImage {
public:
    explicit CFileImage(const CFileImageHandle& handle);
};

/// A piece of the file; only the pages around it take address space.
class CPieceFileImage : public CAbstactFileImage {
public:
    CPieceFileImage(const CFileImageHandle& handle, uint64_t offset, unsigned size)
        : CAbstactFileImage(handle, offset, size) {}
};

/// The whole file as scratch memory.
class CFileWritableImage : public CAbstactFileImage {
public:
    explicit CFileWritableImage(const CFileImageHandle& handle);

    uint8_t* GetData() { return mData; }
};

/// Puts a mapping behind a CImageData.
class CRawImageData final : public CAbstactImageImplement {
public:
    explicit CRawImageData(std::unique_ptr<CAbstactFileImage> image) : mImage(std::move(image)) {}

    const uint8_t* GetData() const override { return mImage->GetData(); }
    uint64_t GetSize() const override { return mImage->GetSize(); }

private:
    const std::unique_ptr<CAbstactFileImage> mImage;
};

}  // namespace PFS
