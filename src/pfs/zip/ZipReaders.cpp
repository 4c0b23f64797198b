/*
 * Finds a package's central directory and indexes its records. SetFileIO searches the file's image
 * backwards for the end record, goes to the directory it points to and hands each record to
 * OnReadFileCentral, where the derived class stores it. CFileReader maps names to full records,
 * CFileEditableReader marks changes on them, and CRunFileReader fills a vector that has to be
 * sorted by hashes before any lookup. Stream failures on the way become CZipFileBadFormat.
 */
#include "pfs/zip/ZipReaders.h"

#include <algorithm>
#include <utility>

#include "pfs/MemoryFiles.h"

namespace ZIPFILE {
namespace {

using PFS::CFileStream;

constexpr uint64_t kShortestPackage = 22;  // an end record without a comment

// Used by the backward search and by the record walk. Both sets of signatures are accepted at each
// step, so one package may mix them.
bool EndsDirectory(uint32_t signature) {
    return signature == kZipSignatures.endOfDirectory || signature == kPfsSignatures.endOfDirectory;
}

/// Leaves the stream behind the end record's signature. A comment and zero padding may follow that record, and
/// take up to half of the file.
void FindEndRecord(const CFileStream& in, uint64_t size) {
    if (size < kShortestPackage) throw CZipFileBadFormat();
    const uint64_t start = size - kShortestPackage;
    // Bounding by `start` keeps the subtraction from wrapping. In a file of 1,000 bytes the search
    // runs from 978 down to 478; in one of 30, from 8 down to 0.
    for (uint64_t scanned = 0; scanned <= std::min(start, size / 2);) {
        in.Seek(static_cast<int64_t>(start - scanned), PFS::FSM_BEGIN);
        const uint32_t word = in.pop_byte_32();
        if (EndsDirectory(word)) return;
        // After a zero word the next try ends where that word begins, since a signature
        // overlapping it would need a zero byte.
        scanned += word == 0 ? kSignatureSize : 1;  // no signature has a zero byte
    }
    throw CZipFileBadFormat();
}

}  // namespace

void CFileReaderBase::SetFileIO(PFS::CBaseFile& file) {
    OnBeforeSetFileIO();
    CFileBase::SetFileIO(file);
    try {
        // An empty file is left out here because FindEndRecord would refuse it as too short. The
        // file stays attached if parsing throws.
        if (file.GetSize() != 0) ParseFileCentral();
    } catch (const PFS::CFileStreamException&) {
        throw CZipFileBadFormat();
    }
}

CDirCentral CFileReaderBase::OnReadDirCentral(const CFileStream& in) {
    CDirCentral end;
    in >> end;
    return end;
}

void CFileReaderBase::ParseFileCentral() {
    PFS::CImageFile package(GetFileIO()->GetImage());
    const CFileStream in(package);
    FindEndRecord(in, package.GetSize());

    const CDirCentral end = OnReadDirCentral(in);
    const bool claimsContent = end.entriesOnDisk || end.totalEntries || end.directorySize || end.directoryOffset;
    // A file of just an end record has no room for a directory. If it claims none, the walk below
    // starts at offset 0, meets the end record's own signature and stops with no records.
    if (package.GetSize() == kShortestPackage && claimsContent) throw CZipFileBadFormat();
    if (in.Seek(end.directoryOffset, PFS::FSM_BEGIN) == PFS::kSeekFailed) throw CZipFileBadFormat();

    OnBeforeParseCentral(end.totalEntries);
    // Only an end signature stops the walk; directorySize is not used for it.
    while (ParseFileCentral(in)) {
    }
}

bool CFileReaderBase::ParseFileCentral(const CFileStream& in) {
    const uint32_t signature = in.pop_byte_32();
    if (EndsDirectory(signature)) return false;
    if (signature != kZipSignatures.centralHeader && signature != kPfsSignatures.centralHeader)
        throw CZipFileBadFormat();
    // Must consume exactly one record, as the next signature is read from where it leaves the
    // stream.
    OnReadFileCentral(in);
    return true;
}

const CFileCentral* CFileReader::GetFileCentral(std::string_view name) const {
    const auto found = mRecords.find(name);
    return found != mRecords.end() ? &found->second : nullptr;
}

CFileCentral* CFileReader::GetFileCentral(std::string_view name) {
    // The cast is sound because this overload runs on a non-const object.
    return const_cast<CFileCentral*>(std::as_const(*this).GetFileCentral(name));
}

bool CFileReader::IsDirectoryEmpty(std::string_view directory) const {
    auto record = mRecords.find(directory);
    if (record == mRecords.end()) return true;
    // In name order, everything under a directory follows its record directly. For "a/" in "a/",
    // "a/b", "b", the increment skips "a/" itself, "a/b" is checked, and "b" ends the loop.
    while (++record != mRecords.end() && record->first.starts_with(directory)) {
        if (!record->second.IsFileDeleted()) return false;
    }
    return true;
}

void CFileReader::OnReadFileCentral(const CFileStream& in) {
    CFileCentral record;
    in >> record;
    // The key is a separate copy, finished before the record is moved from. For a duplicate name
    // try_emplace moves nothing.
    mRecords.try_emplace(std::string(record.name), std::move(record));
}

CFileCentral* CFileEditableReader::AddFile(const std::string& name) {
    const auto [found, isNew] = mRecords.try_emplace(name);
    CFileCentral& record = found->second;
    record.name = name;
    // A live record comes back unmarked, so IsZipFileModified misses a change to it unless the
    // caller marks it.
    if (isNew || record.IsFileDeleted()) record.SetFileModified();
    return &record;
}

bool CFileEditableReader::DeleteFileA(std::string_view name) {
    CFileCentral* record = GetFileCentral(name);
    if (record) record->SetFileDeleted();
    return record != nullptr;
}

bool CFileEditableReader::RemoveDirectory(std::string_view directory) {
    // Starts at the first name under the directory if the directory has no record of its own.
    const auto first = mRecords.lower_bound(directory);
    for (auto record = first; record != mRecords.end() && record->first.starts_with(directory); ++record)
        record->second.SetFileDeleted();
    return first != mRecords.end();
}

bool CFileEditableReader::IsZipFileModified() const {
    return std::ranges::any_of(mRecords, [](const auto& entry) {
        const CFileCentral& record = entry.second;
        return !record.IsDirectory() && (record.IsFileDeleted() || record.IsFileModified());
    });
}

void CFileEditableReader::ClearDeletedFileCentrals() {
    // Ask IsZipFileModified before this: the erased records took their markers along. Pointers to
    // them become invalid.
    std::erase_if(mRecords, [](const auto& entry) { return entry.second.IsFileDeleted(); });
}

unsigned CFileEditableReader::CountModifiedFileCentrals() const {
    return static_cast<unsigned>(
        std::ranges::count_if(mRecords, [](const auto& entry) { return entry.second.IsFileModified(); }));
}

void CRunFileReader::SetFileIO(PFS::CBaseFile& file) {
    CFileReaderBase::SetFileIO(file);
    // GetFileCentral searches by halves and needs this order, so it must not be used if the call
    // above has thrown.
    std::ranges::sort(mRecords, {}, [](const CRunFileCentral& record) { return record.GetHashes(); });
}

const CRunFileCentral* CRunFileReader::GetFileCentral(std::string_view name) const {
    const HashPair hashes = HashPair::Of(name);
    const auto found = std::ranges::partition_point(
        mRecords, [hashes](const CRunFileCentral& record) { return record.GetHashes() < hashes; });
    return found != mRecords.end() && found->GetHashes() == hashes ? &*found : nullptr;
}

void CRunFileReader::OnReadFileCentral(const CFileStream& in) {
    CRunFileCentral record;
    in >> record;
    mRecords.push_back(record);
}

}  // namespace ZIPFILE
