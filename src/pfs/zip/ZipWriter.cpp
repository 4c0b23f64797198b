/*
 * Writes a package from front to back: each entry's local header and data, then the central
 * directory built from the records gathered on the way. A file's header depends on sizes and a
 * checksum known only afterwards, so its room is skipped first and filled when the next entry
 * starts or the package ends. mOffset is where the next bytes belong, and the file's position has
 * to agree with it between writes. Inner steps throw CZipWriteError, which most public calls turn
 * into false.
 */
#include "pfs/zip/ZipWriter.h"

#include <algorithm>
#include <ctime>

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/MemoryFiles.h"

namespace ZIPFILE {

using namespace PFS;

namespace {

// The suffix u matters: 0100664 shifted by 16 gives 0x81B40000, which does not fit a signed int.
constexpr uint32_t kFileAttributes = 0100664u << 16;
constexpr uint32_t kDirectoryAttributes = 040775u << 16;
/// A flush and the end of a stream each add an empty block of at most six bytes.
constexpr unsigned kFlushRoom = 12;

// The code is set before the throw, so it is still there for the caller after Succeeds has reduced
// the exception to false.
[[noreturn]] void Fail(int code) {
    CEnv::SetLastError(code);
    throw CZipWriteError();
}

/// Runs `work`, with the failures of zlib and of the record streams as CZipWriteError.
template <class Work>
auto Writing(Work work) {
    // A CZipWriteError from inside passes through with the error code it came with.
    try {
        return work();
    } catch (const ZIPFILE::helper::CZipStreamException&) {
        Fail(kCommitFailed);
    } catch (const CFileStreamException&) {
        Fail(kBadFileName);  // a name or a field beyond 65,535 bytes
    }
}

template <class Work>
bool Succeeds(Work work) {
    try {
        work();
        return true;
    } catch (const CZipWriteError&) {
        return false;
    }
}

uint16_t DosDate(const std::tm& now) {
    constexpr int kDosEpoch = 1980;
    constexpr int kDosEpochSince1900 = 80;
    const int given = static_cast<uint16_t>(now.tm_year);
    // Takes a full year as well as one counted from 1900: 2024 and 124 both give 44. For 15 March
    // 2024 the result is 15 + (3 << 5) + (44 << 9) = 22639.
    const int year = given - (given > kDosEpoch ? kDosEpoch : given > kDosEpochSince1900 ? kDosEpochSince1900 : 0);
    return static_cast<uint16_t>(now.tm_mday + ((now.tm_mon + 1) << 5) + (year << 9));
}

void StampWithNow(CFileHeader& header) {
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    localtime_r(&seconds, &now);
    static const uint16_t firstDate = DosDate(now);
    header.date = firstDate;
    // Seconds have only five bits and are stored halved: 13:45:30 gives 15 + 1440 + 26624 = 28079.
    header.time = static_cast<uint16_t>(now.tm_sec / 2 + (now.tm_min << 5) + (now.tm_hour << 11));
}

/// No bytes at all are not a deflate stream, and other readers say so.
void StoreIfEmpty(CFileHeader& header) {
    if (header.compressedSize == 0 && header.originalSize == 0) header.method = kMethodStored;
}

}  // namespace

void CFileWriter::SetZipLevel(int level) {
    // This also restarts the deflate stream, so it belongs between entries, not within one.
    Writing([&] { mDeflater.SetLevel(level); });
}

unsigned CFileWriter::DeflateBound(unsigned length) {
    // Covers an entry deflated by a single call and then ended; each further call adds a flush of
    // its own.
    return Writing([&] { return mDeflater.Bound(length) + kFlushRoom; });
}

bool CFileWriter::SetOffset(unsigned offset) {
    mOffset = offset;
    return Succeeds([&] { SeekTo(offset); });
}

const CFileCentral* CFileWriter::GetFileCentral(std::string_view name) const {
    const auto found = mRecords.find(name);
    return found != mRecords.end() ? &found->second : nullptr;
}

std::vector<std::string> CFileWriter::GetMissingParents(std::string_view name) const {
    std::vector<std::string> parents;
    while (name.size() > 1) {
        // Searching from the second last character skips a directory's own trailing slash: "a/b/"
        // leads to "a/". The loop's condition keeps size() - 2 from wrapping.
        const size_t slash = name.rfind('/', name.size() - 2);
        if (slash == std::string_view::npos) break;
        name = name.substr(0, slash + 1);
        // A recorded parent ends the search; its own parents are taken to be recorded too.
        if (mRecords.contains(name)) break;
        parents.emplace_back(name);
    }
    // Found from the inside out, but written from the outside in: "a/b/c.txt" gives "a/" and then
    // "a/b/".
    std::ranges::reverse(parents);
    return parents;
}

CFileCentral* CFileWriter::AddFileCentral(const CFileCentral& central) {
    const auto [stored, isNew] = mRecords.insert_or_assign(central.name, central);
    if (!isNew) {
        MLogManager::Log(kEngineLog, ELogLevel::Warn, "WARN: - duplicate file info found for %s. replace old one.\n",
                         central.name.c_str());
    }
    return &stored->second;
}

bool CFileWriter::WriteNextCentral(const CFileCentral& central) {
    return Succeeds([&] {
        // The previous entry's header is still missing, and its record must be complete before
        // another one becomes current.
        FinishEntry();
        for (std::string& name : GetMissingParents(central.name)) {
            CFileCentral parent;
            parent.name = std::move(name);
            StartEntry(parent);
        }
        StartEntry(central);
    });
}

void CFileWriter::StartEntry(const CFileCentral& central) {
    // Replacing a record does not raise the count, so a known name is accepted even at the limit.
    if (mRecords.size() >= kMaxEntries && !mRecords.contains(central.name)) Fail(kFileTooLarge);
    CFileCentral& record = *AddFileCentral(central);
    StampWithNow(record);
    // Sizes and checksum go into the header itself, so no descriptor follows the data. The copied
    // sizes are not cleared, and WriteFileData adds to them, so a record meant for it must come
    // with zero sizes.
    record.ClearDataDescriptorFlag();
    record.localHeaderOffset = mOffset;
    record.externalAttributes = record.IsDirectory() ? kDirectoryAttributes : kFileAttributes;
    if (record.IsDirectory()) StoreIfEmpty(record);

    Advance(WriteFileHeader(record, record.IsDirectory()));
    // A directory is complete already and takes no data.
    if (!record.IsDirectory()) mCurrent = &record;
}

unsigned CFileWriter::WriteFileHeader(const CFileCentral& central, bool now) {
    // The qualified call gives the local header's size; the virtual one would give the central
    // record's. Name and extra field must keep their lengths until the header is written, or it
    // would not fit its room.
    const unsigned size = kSignatureSize + central.CFileHeader::GetDataSize();
    if (!now) {
        // With offset 1000, a name of 5 bytes and no extra field, the header takes 35 bytes and
        // the data starts at 1035.
        SeekTo(uint64_t{central.localHeaderOffset} + size);
        return size;
    }

    CDataFile header;
    CFileStream out(header);
    Writing([&] { central.CFileHeader::marshal(out << GetSignatures().localHeader); });
    SeekTo(central.localHeaderOffset);
    Put(header.GetDataBlock().GetData(), size);
    return size;
}

// Answers true or throws, unlike the calls that answer false. The last piece of a deflated entry
// must come with `last`, or the stream lacks its closing bytes.
bool CFileWriter::WriteFileData(const void* data, unsigned length, bool last) {
    if (!mCurrent) Fail(kNoFile);
    // Written as a subtraction because the sum could overflow 32 bits.
    if (length >= kIoFailed - mCurrent->originalSize) Fail(kFileTooLarge);
    mCrc.Update(data, length);
    mCurrent->crc32 = mCrc.GetValue();
    mCurrent->originalSize += length;

    if (mCurrent->method == kMethodStored) {
        mCurrent->compressedSize += WriteDeflateData(data, length, false);
    } else if (mCurrent->originalSize > 0) {
        Writing([&] { mDeflater.Deflate(data, length, mDeflated); });
        mCurrent->compressedSize += WriteDeflateData(mDeflated, false);
        if (last) {
            Writing([&] { mDeflater.End(mDeflated); });
            mCurrent->compressedSize += WriteDeflateData(mDeflated, false);
        }
    }
    return true;
}

unsigned CFileWriter::WriteDeflateData(const void* data, unsigned length, bool seekFirst) {
    if (seekFirst) SeekTo(mOffset);
    // Advancing first refuses data beyond the offset limit before any of it is written.
    Advance(length);
    Put(data, length);
    return length;
}

bool CFileWriter::CloseCentral() {
    return Succeeds([&] { FinishEntry(); });
}

void CFileWriter::FinishEntry() {
    mCrc.Reset();
    // Cleared before the header is written, so a failure there is not repeated by the next call.
    if (CFileCentral* record = std::exchange(mCurrent, nullptr)) {
        StoreIfEmpty(*record);
        WriteFileHeader(*record, true);
        // The header was written further back; data written without a seek relies on the position
        // being at the end again.
        SeekTo(mOffset);
    }
}

bool CFileWriter::WriteEnd() {
    // Set before the attempt, so CloseFile does not try again after a failure.
    mEndWasTried = GetFileIO() != nullptr;
    // SetEnd cuts off whatever the file held behind the new directory. WriteDirectory fails
    // without a file, so the pointer is not null by then.
    return CloseCentral() && Succeeds([&] { WriteDirectory(); }) && GetFileIO()->SetEnd();
}

void CFileWriter::WriteDirectory() {
    // Records added directly by AddFileCentral have not met this limit yet, and the count below is
    // cut to 16 bits.
    if (mRecords.size() > kMaxEntries) Fail(kFileTooLarge);

    // Put together in memory, to spare the file a write for every field.
    CDataFile directory;
    CFileStream out(directory);
    Writing([&] {
        for (const auto& entry : mRecords) out << GetSignatures().centralHeader << entry.second;
        CDirCentral end;
        end.entriesOnDisk = end.totalEntries = static_cast<uint16_t>(mRecords.size());
        // Taken before the end record is appended, so it covers the central records alone. mOffset
        // still marks the directory's start, as nothing has reached the file yet.
        end.directorySize = directory.GetDataBlock().GetSize();
        end.directoryOffset = mOffset;
        out << GetSignatures().endOfDirectory << end;
    });
    WriteDeflateData(directory.GetDataBlock(), true);
}

void CFileWriter::CloseFile() {
    // The result is dropped here; a caller who needs it calls WriteEnd first.
    if (GetFileIO() && !mEndWasTried) WriteEnd();
    CFileBase::CloseFile();
    mRecords.clear();
    // It pointed into the records just cleared.
    mCurrent = nullptr;
    mOffset = 0;
    mEndWasTried = false;
}

void CFileWriter::SeekTo(uint64_t offset) {
    if (!GetFileIO()) Fail(kNoFile);
    // Throws without Fail, so as not to replace an error code that the file may have set.
    if (GetFileIO()->Seek(static_cast<int64_t>(offset), FSM_BEGIN) != offset) throw CZipWriteError();
}

void CFileWriter::Put(const void* data, unsigned length) {
    if (!GetFileIO()) Fail(kNoFile);
    if (!Zandrel::FWrite(GetFileIO(), data, length)) throw CZipWriteError();
}

void CFileWriter::Advance(uint64_t length) {
    // Added in 64 bits, so the test sees the true sum; on failure mOffset keeps its value.
    if (mOffset + length >= kIoFailed) Fail(kFileTooLarge);
    mOffset += static_cast<unsigned>(length);
}

}  // namespace ZIPFILE
