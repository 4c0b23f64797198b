/*
 * Inflates from one file and deflates into another, a piece at a time. The reader fills mOutput
 * from its source and hands it out bit by bit, or inflates everything in one go in ReadAll; the
 * writer gathers small writes in mInput until a piece is full, and SetEnd ends the stream.
 * Exceptions of the stream classes are turned into return codes here.
 */
#include "pfs/zip/DeflateFiles.h"

#include <limits>

#include "pfs/CEnv.h"
#include "pfs/MemoryFiles.h"
#include "pfs/ReadLimits.h"

namespace PFSX {

using namespace PFS;
using ZIPFILE::helper::CZipStreamException;
using ZIPFILE::helper::CZipStreamInflate;

namespace {

constexpr unsigned kPieceSize = 1024;

}  // namespace

CZipReadFile::CZipReadFile(CBaseFile& source, uint64_t size, bool raw)
    : mSource(source),
      mSize(size),
      mMost(size == kUndeclaredSize ? ReadLimits::Get().maxFileSize : size),
      mRaw(raw),
      mInflater(raw) {}

unsigned CZipReadFile::Read(void* buffer, unsigned size) {
    unsigned done = 0;
    // Each round hands out what is left in mOutput and then inflates another piece. With 4 bytes
    // left, a read of 10 copies those, refills, and goes on with the other 6.
    for (;;) {
        const unsigned count =
            CopyFrom(mOutput.Bytes(), mOutputOffset, static_cast<uint8_t*>(buffer) + done, size - done);
        mOutputOffset += count;
        done += count;
        if (done == size) break;

        const unsigned taken = FillOutBuffer();
        // If the source ends early after some bytes were copied, these are returned first, and the
        // next call, which gets none, reports the failure.
        if (taken == kIoFailed || (taken == 0 && done == 0 && mInflater.IsUnfinished())) return kIoFailed;
        if (taken == 0) break;
    }
    mPosition += done;
    return done;
}

unsigned CZipReadFile::FillOutBuffer() {
    uint8_t piece[kPieceSize];
    const unsigned count = mSource.Read(piece, sizeof piece);
    if (count == kIoFailed) return kIoFailed;
    mOutputOffset = 0;
    try {
        // A declared size is where the data ends, and the file-size limit where data of no declared size must:
        // more is damage, and is not made.
        mInflated += mInflater.Inflate(piece, count, mOutput, mMost - mInflated);
        // The count of input, not output: a piece may yield nothing yet, and Read must then go
        // round again, stopping only when the source is at its end.
        return count;
    } catch (const CZipStreamException&) {
        // Otherwise a later Read would hand out what was made before the damage showed.
        mOutput.Clear();
        CEnv::SetLastError(kInflateFailed);
        return kIoFailed;
    }
}

uint64_t CZipReadFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    if (offset != 0 || method != FSM_BEGIN) return kSeekFailed;
    mPosition = 0;
    mOutputOffset = 0;
    mOutput.Clear();
    // Without this the limit would count the first pass too: after 800 of 1000 bytes, a restart
    // could make only 200 more.
    mInflated = 0;
    mInflater.Reset(mRaw);
    return mSource.Seek(0, FSM_BEGIN);
}

bool CZipReadFile::ReadAll(void* buffer, uint64_t size) {
    constexpr uint64_t kMaxSize = std::numeric_limits<unsigned>::max();
    // InflateAll counts in unsigned, so both sizes are checked before the casts below could cut
    // them.
    if (mSource.GetSize() > kMaxSize || mSize > kMaxSize) return CEnv::Report(kFileTooLarge);
    if (!FitsBuffer(mSize, size)) return false;
    if (!CZipStreamInflate::CanHold(mSource.GetSize(), mSize)) return CEnv::Report(kInflateFailed);
    try {
        const CImageData stored = mSource.GetImage();
        const unsigned count = CZipStreamInflate::InflateAll(stored.GetData(), static_cast<unsigned>(stored.GetSize()),
                                                             buffer, static_cast<unsigned>(mSize));
        // Fewer bytes than declared are treated as damage too.
        return count == mSize || CEnv::Report(kInflateFailed);
    } catch (const CZipStreamException&) {
        return CEnv::Report(kInflateFailed);
    }
}

unsigned CZipWriteFile::Write(const void* data, unsigned size) {
    if (mState != State::Open) return kIoFailed;
    // With 1000 bytes waiting, a write of 100 would pass 1024, so the 1000 go out first. A single
    // larger write is buffered whole. The sum is made in 64 bits so that it cannot wrap.
    if (uint64_t{mInput.GetSize()} + size > kPieceSize && !Flush(false)) return kIoFailed;
    mInput.Append(data, size);
    mWritten += size;
    return size;
}

bool CZipWriteFile::SetEnd() {
    // Only an open stream is finished, so the destructor's call after an explicit SetEnd does not
    // end it twice.
    if (mState == State::Open) mState = Flush(true) && mTarget.SetEnd() ? State::Finished : State::Failed;
    return mState == State::Finished;
}

bool CZipWriteFile::Flush(bool last) {
    // Set in advance, so that every early return leaves the file failed for good; only a complete
    // flush opens it again.
    mState = State::Failed;
    try {
        mDeflater.Deflate(mInput.GetData(), mInput.GetSize(), mOutput);
        mInput.Clear();
        if (!WriteOutput()) return false;
        if (last) {
            mDeflater.End(mOutput);
            if (!WriteOutput()) return false;
        }
    } catch (const CZipStreamException&) {
        return false;
    }
    mState = State::Open;
    return true;
}

bool CZipWriteFile::WriteOutput() {
    return Zandrel::FWrite(&mTarget, mOutput.GetData(), mOutput.GetSize());
}

unsigned CZipWriteFile::Read(void*, unsigned) {
    CEnv::SetLastError(kNotReadable);
    return kIoFailed;
}

CImageData CZipWriteFile::GetImage() {
    CEnv::SetLastError(kNotReadable);
    return {};
}

bool CZipWriteFile::ReadAll(void*, uint64_t) {
    return CEnv::Report(kNotReadable);
}

}  // namespace PFSX
