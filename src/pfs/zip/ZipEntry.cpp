/*
 * Produces one package entry's original bytes, whole or as a stream. Both ways start with
 * LoadStoredBytes, which keeps the stored bytes in mStored. A whole read inflates them in one go;
 * a streamed read takes pieces at mPosition and feeds them to mInflater, while mInflated counts
 * the result. Whole reads leave that stream state alone, so the two can be mixed.
 * CZipSystemReadFile adds a buffer, so that its callers count original bytes instead of stored
 * ones.
 */
#include "pfs/zip/ZipEntry.h"

#include <algorithm>
#include <limits>

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/MemoryFiles.h"
#include "pfs/ReadLimits.h"
#include "pfs/native/CFileIO.h"

namespace ZIPFILE {

using namespace PFS;
using ZIPFILE::helper::CZipStreamException;
using ZIPFILE::helper::CZipStreamInflate;

namespace {

// In stored bytes: many tiny reads then share one refill.
constexpr unsigned kMinRefill = 65536;

void LogInflateFailure(const CZipStreamException& failure) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, " CZipStreamException: %d\n", failure.GetCode());
}

}  // namespace

// Judges by the record alone and logs the first cause that applies; damaged data is what remains
// when the record itself explains nothing.
void CFileCentralRead::ReportDamage() const {
    CEnv::SetLastError(kInflateFailed);
    const char* name = mName.empty() ? "a package entry" : mName.c_str();
    const unsigned method = mEntry.GetMethod();
    const unsigned size = mEntry.GetOrginalSize();
    const unsigned storedSize = mEntry.GetCompressedSize();
    if (mEntry.IsEncrypted()) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "%s: cannot be read: it is encrypted, and a package holds no encrypted entries\n", name);
    } else if (method != kMethodStored && method != kMethodDeflated) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "%s: cannot be read: its method is %u, and a package holds stored (0) and deflated (8) "
                         "entries only\n",
                         name, method);
    } else if (!CZipStreamInflate::CanHold(storedSize, size)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "%s: cannot be read: it declares %u bytes, more than deflate makes of %u\n", name, size,
                         storedSize);
    } else {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "%s: cannot be read: its data is damaged, it does not inflate to its %u bytes\n", name, size);
    }
}

bool CFileCentralRead::LoadStoredBytes() {
    try {
        // The size doubles as the "already fetched" mark. If the fetch throws, mStored stays as it
        // was and the next call tries again.
        if (mStored.GetSize() != mEntry.GetCompressedSize()) mStored = FetchStoredBytes();
        return true;
    } catch (const CFileIOException& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Info, " PFS::CFileIOException: %d\n", failure.GetCode());
        return CEnv::Report(failure.GetCode());
    }
}

CImageData CFileCentralRead::FetchStoredBytes() {
    const uint64_t offset = mEntry.GetDataOffset();
    const unsigned size = mEntry.GetCompressedSize();
    // The cap keeps an accepted offset within 32 bits, so the cast below loses nothing. A range
    // that ends exactly at the package's end passes.
    const uint64_t packageSize = std::min<uint64_t>(mPackage.GetSize(), std::numeric_limits<unsigned>::max());
    if (offset + size > packageSize) throw CFileIOException(kBadPackage);

    if (CImageData piece = mPackage.GetImage(static_cast<unsigned>(offset), size); piece.GetSize() == size)
        return piece;
    if (mHandle.IsValid())
        return CImageData(new CRawImageData(std::make_unique<CPieceFileImage>(mHandle, offset, size)));

    // The whole image may change later, so GetImage must copy from now on, even for a stored
    // entry.
    mStoredMayChange = true;
    CImageData piece = mPackage.GetImage().Slice(offset, size);
    if (piece.GetSize() != size) throw CFileIOException(kBadPackage);
    return piece;
}

// Returns a view into mStored, cut to what is left. With 100 stored bytes and mPosition at 90, a
// request for 64 gives 10; the next gives an empty span, which means the end.
std::span<const uint8_t> CFileCentralRead::TakeStoredBytes(unsigned size) {
    const auto rest = mStored.Bytes().subspan(std::min<size_t>(mPosition, mStored.Bytes().size()));
    const auto taken = rest.first(std::min<size_t>(size, rest.size()));
    mPosition += static_cast<unsigned>(taken.size());
    return taken;
}

// Moves the same mPosition as Read. In a deflated entry, bytes taken here never reach mInflater,
// so call Reset before changing from one to the other.
unsigned CFileCentralRead::ReadOrg(void* buffer, unsigned size) {
    return LoadStoredBytes() ? CopyFrom(TakeStoredBytes(size), 0, buffer, size) : kIoFailed;
}

unsigned CFileCentralRead::ReadOrg(CDataBlock& out, unsigned size) {
    out.Clear();
    if (!LoadStoredBytes()) return kIoFailed;
    const auto bytes = TakeStoredBytes(size);
    out.Append(bytes.data(), static_cast<unsigned>(bytes.size()));
    return out.GetSize();
}

unsigned CFileCentralRead::Read(CDataBlock& out, unsigned storedSize) {
    // InflateNext would take an empty piece for the end of the data and could report damage.
    if (storedSize == 0) return 0;
    if (mEntry.IsRawData()) return ReadOrg(out, storedSize);
    out.Clear();
    // A stream may not take more than a whole read could: both would fill memory as fast.
    if (mPosition == 0 && !AdmitsWholeRead()) throw CZipFileBadFormat();
    if (!LoadStoredBytes()) return kIoFailed;
    try {
        return InflateNext(out, storedSize);
    } catch (const CZipStreamException& failure) {
        LogInflateFailure(failure);
        ReportDamage();
        throw CZipFileBadFormat();
    }
}

unsigned CFileCentralRead::InflateNext(CDataBlock& out, unsigned storedSize) {
    // Some input yields nothing yet, and a result of 0 must mean the end. Data beyond the entry's size is refused
    // before much of it is made.
    for (auto input = TakeStoredBytes(storedSize); !input.empty(); input = TakeStoredBytes(storedSize)) {
        // The limit is what the declared size still allows: with 100,000 bytes declared and 65,000
        // made, 35,000 more.
        mInflated += mInflater.Inflate(input.data(), static_cast<unsigned>(input.size()), out,
                                       mEntry.GetOrginalSize() - mInflated);
        if (out.GetSize() > 0) return out.GetSize();
    }
    // A short entry shows only once the input has run out, so a caller must read until 0 to know
    // that the data was complete.
    if (mInflated != mEntry.GetOrginalSize()) {
        ReportDamage();
        throw CZipFileBadFormat();
    }
    return 0;
}

bool CFileCentralRead::IsReachable() const {
    if (CZipStreamInflate::CanHold(mEntry.GetCompressedSize(), mEntry.GetOrginalSize())) return true;
    ReportDamage();
    return false;
}

bool CFileCentralRead::AdmitsWholeRead() const {
    // Damage first: no limit would let such an entry through.
    return IsReachable() && ReadLimits::AdmitSize(mEntry.GetOrginalSize());
}

// The three go back together, or the inflater would continue in mid-stream. mStored is kept, so
// nothing is fetched again.
void CFileCentralRead::Reset() {
    mPosition = 0;
    mInflated = 0;
    mInflater.Reset(true);
}

bool CFileCentralRead::ReadAll(void* buffer, uint64_t size) {
    const unsigned entrySize = mEntry.GetOrginalSize();
    if (size == 0 && entrySize == 0) return true;
    if (size < entrySize) return CEnv::Report(kBufferTooSmall);
    if (!LoadStoredBytes()) return false;
    if (mEntry.IsRawData()) return CopyFrom(mStored.Bytes(), 0, buffer, entrySize) == size;
    // ReadLimits is not asked here, because the caller has already provided the memory.
    if (!IsReachable()) return false;

    try {
        const unsigned count =
            CZipStreamInflate::InflateAll(mStored.GetData(), mEntry.GetCompressedSize(), buffer, entrySize);
        if (count != entrySize) ReportDamage();
        return count == entrySize;
    } catch (const CZipStreamException& failure) {
        LogInflateFailure(failure);
        ReportDamage();
        return false;
    }
}

CImageData CFileCentralRead::GetImage() {
    const unsigned size = mEntry.GetOrginalSize();
    if (size == 0 || !LoadStoredBytes()) return {};
    // Must follow LoadStoredBytes, which may set mStoredMayChange. ReadLimits is not asked, as no
    // new memory is filled.
    if (mEntry.IsRawData() && !mStoredMayChange) return mStored;
    if (!AdmitsWholeRead()) return {};
    // Under a limit of 4 GiB or more: the one size that a block cannot have.
    if (size == kIoFailed) {
        CEnv::SetLastError(kFileTooLarge);
        return {};
    }

    CDataBlock data;
    data.Resize(size);
    return ReadAll(data.GetData(), size) ? DataBlockToImageData(data) : CImageData();
}

CImageData CFileCentralRead::GetImage(unsigned offset, unsigned size) {
    if (size == 0 || !mHandle.IsValid()) return {};
    // Deflated data cannot be entered in the middle, so each call inflates the whole entry.
    const CImageData piece = GetImage().Slice(offset, size);
    if (mEntry.IsRawData()) return piece;
    // Copied, so that a small piece does not keep the whole inflated entry alive.
    return DataBlockToImageData(CDataBlock(piece.GetData(), static_cast<unsigned>(piece.GetSize())));
}

unsigned CZipSystemReadFile::Read(void* buffer, unsigned size) {
    unsigned done = 0;
    for (;;) {
        // With 30 bytes buffered and 100 wanted, the first round copies 30, the refill is asked
        // for 70, and the next round copies on behind the first 30.
        const unsigned count =
            CopyFrom(mBuffer.Bytes(), mBufferOffset, static_cast<uint8_t*>(buffer) + done, size - done);
        mBufferOffset += count;
        mPosition += count;
        done += count;
        if (done == size) return done;

        const unsigned refilled = Refill(size - done);
        // A failure outranks the bytes copied before it, though mPosition has counted them.
        if (refilled == kIoFailed) return kIoFailed;
        if (refilled == 0) return done;
    }
}

unsigned CZipSystemReadFile::Refill(unsigned wanted) {
    try {
        CDataBlock next;
        // `wanted` counts original bytes but is used as a number of stored ones. If that yields
        // too little, the loop in Read refills again.
        const unsigned count = mRead.Read(next, std::max(wanted, kMinRefill));
        if (count != 0 && count != kIoFailed) {
            // Swapped in only on success: at the end or on failure the old buffer stays, and with
            // it the chance to seek back.
            mBuffer.Swap(next);
            mBufferOffset = 0;
        }
        return count;
    } catch (const CZipFileBadFormat&) {
        return kIoFailed;
    }
}

uint64_t CZipSystemReadFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    // The two positions are equal only while the first buffer is in use. After 10 bytes both are
    // 10; 10 bytes into a second buffer, mPosition also counts the first one, and the beginning is
    // gone. mRead is not rewound, as it continues behind the buffer.
    if (offset != 0 || method != FSM_BEGIN || mPosition != mBufferOffset) throw CZipReadError();
    mPosition = mBufferOffset = 0;
    return 0;
}

}  // namespace ZIPFILE
