#pragma once

#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"

namespace PFS {

/// Reads a shared image as a file.
class CImageFile : public CBaseFile {
public:
    CImageFile() = default;
    explicit CImageFile(const CImageData& image) { CImageFile::Open(image); }

    /// Both share the bytes and start at position 0.
    virtual bool Open(const CImageData& image);
    virtual bool Open(const CDataBlock& block);

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void*, unsigned) override { return kIoFailed; }
    uint64_t GetSize() override { return mBytes.size(); }
    /// Fails, and stays where it is, for a target outside the image; its very end is inside.
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return mPosition; }
    bool SetEnd() override { return false; }
    using CBaseFile::GetImage;
    CImageData GetImage() override { return mImage; }
    bool ReadAll(void* buffer, uint64_t size) override;

private:
    CImageData mImage;
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
};

/// Writes into a growable block; reading fails with kNotReadable. A gap left by seeking past the end holds zeros.
class CDataFile : public CBaseFile {
public:
    CDataFile() = default;
    explicit CDataFile(CDataBlock block) : mBlock(std::move(block)) {}

    const CDataBlock& GetDataBlock() const { return mBlock; }

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override { return mBlock.GetSize(); }
    /// Unchecked: positions are 32-bit and wrap around.
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return mPosition; }
    bool SetEnd() override;
    using CBaseFile::GetImage;
    CImageData GetImage() override { return DataBlockToImageData(mBlock); }
    bool ReadAll(void* buffer, uint64_t size) override;

protected:
    CDataBlock mBlock;
    unsigned mPosition = 0;
};

/// A CDataFile that can be read as well.
class CMemFile : public CDataFile {
public:
    using CDataFile::CDataFile;

    unsigned Read(void* buffer, unsigned size) override;
    bool ReadAll(void* buffer, uint64_t size) override;
};

/// Copies up to `size` of the bytes from `position` on, and answers how many; 0 at or past the end.
unsigned CopyFrom(std::span<const uint8_t> bytes, uint64_t position, void* buffer, unsigned size);

}  // namespace PFS
