#pragma once

#include "pfs/CBaseFile.h"
#include "pfs/zip/ZipStreams.h"

namespace PFSX {

/// Reads a deflate stream out of another file, which must outlive it.
class CZipReadFile : public PFS::CBaseFile {
public:
    static constexpr uint64_t kUndeclaredSize = PFS::kSeekFailed;

    /// `size` is what GetSize answers; whole reads need it to be right. Without a declared size the data may be
    /// as long as the file-size limit of ReadLimits, as it stands when the file is made.
    CZipReadFile(CBaseFile& source, uint64_t size, bool raw);

    /// Fails at damaged data, at the end of a stream that was cut short, and, with kInflateFailed, before the
    /// data would pass a declared size or, without one, the file-size limit.
    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void*, unsigned) override { return PFS::kIoFailed; }
    uint64_t GetSize() override { return mSize; }
    /// Only to the beginning, which is taken to be the beginning of the source.
    uint64_t Seek(int64_t offset, PFS::FILE_SEEK_METHOD method) override;
    uint64_t GetPos() override { return mPosition; }
    bool SetEnd() override { return false; }
    using CBaseFile::GetImage;
    PFS::CImageData GetImage() override { return PFS::BaseFileToImageData(*this); }
    bool ReadAll(void* buffer, uint64_t size) override;

private:
    /// Inflates the source's next piece; answers that piece's size, or kIoFailed.
    unsigned FillOutBuffer();

    CBaseFile& mSource;
    const uint64_t mSize;
    /// How far the data may go: the declared size, else the file-size limit.
    const uint64_t mMost;
    const bool mRaw;
    ZIPFILE::helper::CZipStreamInflate mInflater;
    PFS::CDataBlock mOutput;
    unsigned mOutputOffset = 0;
    uint64_t mPosition = 0;
    uint64_t mInflated = 0;
};

/// Deflates (raw) what is written to it into another file, which must outlive it. Reading fails with kNotReadable.
class CZipWriteFile : public PFS::CBaseFile {
public:
    CZipWriteFile(CBaseFile& target, int level) : mTarget(target), mDeflater(level) {}
    /// Finishes the stream; only SetEnd tells whether that worked.
    ~CZipWriteFile() override { CZipWriteFile::SetEnd(); }

    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* data, unsigned size) override;
    uint64_t GetSize() override { return mWritten; }
    uint64_t Seek(int64_t, PFS::FILE_SEEK_METHOD) override { return PFS::kSeekFailed; }
    uint64_t GetPos() override { return mWritten; }
    /// Finishes the stream and ends the target there; later calls answer the same.
    bool SetEnd() override;
    using CBaseFile::GetImage;
    PFS::CImageData GetImage() override;
    bool ReadAll(void* buffer, uint64_t size) override;

private:
    enum class State { Open, Finished, Failed };

    /// Deflates the buffered bytes into the target; a failure is final.
    bool Flush(bool last);
    bool WriteOutput();

    CBaseFile& mTarget;
    ZIPFILE::helper::CZipStreamDeflate mDeflater;
    PFS::CDataBlock mInput;
    PFS::CDataBlock mOutput;
    uint64_t mWritten = 0;
    State mState = State::Open;
};

}  // namespace PFSX
