#include "pfs/zip/CArrangeZip.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/zip/DeflateFiles.h"
#include "pfs/zip/ZipEntry.h"

namespace PFS::helper {

using ZIPFILE::CZipWriteError;
using ZIPFILE::kMethodDeflated;
using ZIPFILE::kMethodStored;

namespace {

constexpr uint64_t kSmallPackageSize = 10 << 20;
constexpr uint64_t kMaxDeadSpace = 3 << 20;
constexpr unsigned kPieceSize = 65536;
constexpr int kFastestLevel = 1;
/// A hole of this size or less is not worth keeping.
constexpr uint64_t kUselessHoleSize = 32;
constexpr unsigned kMaxDataDescriptorSize = 16;

std::string MakeNameBeside(const std::string& path) {
    static std::atomic<unsigned> sCounter{static_cast<unsigned>(std::time(nullptr))};
    char suffix[sizeof ".ffffffff"];
    std::snprintf(suffix, sizeof suffix, ".%x", sCounter++);
    return path + suffix;
}

/// The CRC of what `deflated` holds; nothing unless that is a whole stream of exactly `size` bytes.
std::optional<uint32_t> CrcOfInflated(CBaseFile& deflated, uint64_t size) {
    PFSX::CZipReadFile inflated(deflated, size, true);
    ZIPFILE::helper::CCRC32 crc;
    uint8_t piece[4096];
    while (const unsigned count = inflated.Read(piece, sizeof piece)) {
        if (count == kIoFailed || inflated.GetPos() > size) return std::nullopt;
        crc.Update(piece, count);
    }
    if (inflated.GetPos() != size || size >= kIoFailed) return std::nullopt;
    return crc.GetValue();
}

void LogModifiedCount(size_t count) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: %u modified files is committing.\n",
                     static_cast<unsigned>(count));
}

}  // namespace

CArrangeZipManager::CArrangeZipManager(CZipFS& fs) {
    const char* path = fs.GetNativeDevicePath().c_str();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: Committing pfs - %s BEGIN.\n", path);
    if (CArrangeZip::PrefersCompaction(fs))
        CArrangeZipCompact(fs).Arrange();
    else
        CArrangeZipUnCompact(fs).Arrange();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: Committing pfs - %s END.\n", path);
}

bool CArrangeZip::PrefersCompaction(const CZipFS& fs) {
    if (!CFileIO::IsFileExisting(fs.GetNativeDevicePath())) return false;
    uint64_t live = 0;
    for (const auto& [name, record] : fs.mReader.GetFileCentralMap()) {
        if (!record.IsFileDeleted() && !record.IsFileModified()) live += record.compressedSize;
    }
    const uint64_t size = fs.mPackage->GetSize();
    return live < size / 2 || size < kSmallPackageSize || size - live > kMaxDeadSpace;
}

CArrangeZip::CArrangeZip(CZipFS& fs) : mFileSystem(fs), mWriter(!fs.HasFlags(MF_PFSFORMAT)) {
    mWriter.SetZipLevel(kFastestLevel);
    for (const auto& [name, record] : fs.mReader.GetFileCentralMap()) {
        if (record.IsFileDeleted() || (record.IsFileModified() && record.IsDirectory())) continue;
        // A marker without a window was stored in the package itself, which still has the data.
        (record.IsFileModified() && fs.mTempFiles.GetTempFile(name) ? mModified : mUnchanged).push_back(&record);
    }
}

CArrangeZip::Change CArrangeZip::Prepare(const CFileCentral& modified) const {
    Change change;
    change.record.name = modified.name;
    change.record.method = modified.method == kMethodStored ? kMethodStored : kMethodDeflated;
    change.data = mFileSystem.mTempFiles.GetTempFile(modified.name)->MakeReader();
    if (mFileSystem.HasFlags(MF_PFSFORMAT) && '/' + modified.name != kMetaFileName) SetFileCentral(change);
    return change;
}

void CArrangeZip::SetFileCentral(Change& change) const {
    // In the PFS format nothing is compressed here; the writer measures what is stored.
    CFileCentral& record = change.record;
    record.method = kMethodStored;
    CMetaInfo info;
    if (mFileSystem.GetFileMetaInfo('/' + record.name, info) != kOk) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - exception case occurred for setting file info (%s).\n",
                         record.name.c_str());
        return;
    }
    if (info.GetTSID() != kZpdTranslator) return;

    // The meta information may be older than the data, so its word alone is not taken.
    if (const auto crc = CrcOfInflated(*change.data->MakeReader(), info.GetFileSize())) {
        change.precompressed = true;
        record.method = kMethodDeflated;
        record.crc32 = *crc;
        record.originalSize = static_cast<uint32_t>(info.GetFileSize());
        record.compressedSize = static_cast<uint32_t>(change.data->GetSize());
    }
}

bool CArrangeZip::WriteFileData(const Change& change) {
    mBuffer.Resize(kPieceSize);
    while (change.data && change.data->GetPos() < change.data->GetSize()) {
        const unsigned count = change.data->Read(mBuffer.GetData(), kPieceSize);
        if (count == kIoFailed) return false;
        if (change.precompressed)
            mWriter.WriteDeflateData(mBuffer.GetData(), count, false);
        else
            mWriter.WriteFileData(mBuffer.GetData(), count, change.data->GetPos() == change.data->GetSize());
    }
    return mWriter.CloseCentral();
}

void CArrangeZip::WriteEnd() {
    if (!mWriter.WriteEnd()) throw CZipWriteError();
    if (const auto* native = dynamic_cast<PFSX::IGetFileIO*>(mWriter.GetFileIO())) native->GetRawFileIO()->Sync();
}

void CArrangeZip::ReOpenPackage() {
    if (const int code = mFileSystem.OpenPackage(FM_OPEN, FA_READWRITE)) throw CFileIOException(code);
    mFileSystem.mReader.CFileBase::SetFileIO(GetPackage());
}

void CArrangeZip::PublishRecords() {
    auto& records = mFileSystem.mReader.GetFileCentralMap();
    for (const auto& [name, written] : mWriter.GetFileCentralMap()) {
        CFileCentral& record = records.insert_or_assign(name, written).first->second;
        if (record.IsFileModified()) record.ClearModifiedFlag();
    }
}

CArrangeZipCompact::~CArrangeZipCompact() {
    if (mNewFile.GetRawFileIO()) CFileIO::DeleteFileA(mNewPath);
}

void CArrangeZipCompact::Arrange() {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: Compact BEGIN\n");
    Create();
    for (const CFileCentral* record : mUnchanged) WriteNoModify(*record);
    // Lists such as ".setup.meta" come last.
    const auto dotted = std::stable_partition(
        mModified.begin(), mModified.end(), [](const CFileCentral* record) { return !record->name.starts_with('.'); });
    WriteModify({mModified.begin(), dotted});
    WriteModify({dotted, mModified.end()});
    End();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: Compact END\n");
}

void CArrangeZipCompact::Create() {
    const std::string& path = mFileSystem.GetNativeDevicePath();
    mNewPath = MakeNameBeside(path);
    if (const int code = mNewFile.OpenWithCode(mNewPath, FM_REPLACE, FA_WRITE)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - create tempfile %s failed(%d).\n", mNewPath.c_str(),
                         code);
        throw CFileIOException(code);
    }
    MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - create tempfile %s for %s done.\n", mNewPath.c_str(),
                     path.c_str());
    mWriter.SetFileIO(mNewFile);
}

void CArrangeZipCompact::WriteNoModify(const CFileCentral& record) {
    if (!mWriter.WriteNextCentral(record)) throw CZipWriteError();
    ZIPFILE::CFileCentralRead stored(GetPackage(), record);
    while (const unsigned count = stored.ReadOrg(mBuffer, kPieceSize)) {
        if (count == kIoFailed) throw CFileIOException(CEnv::GetLastErrorOr(kBadPackage));
        mWriter.WriteDeflateData(mBuffer, false);
    }
}

void CArrangeZipCompact::WriteModify(std::span<const CFileCentral* const> records) {
    LogModifiedCount(records.size());
    for (const CFileCentral* record : records) {
        const Change change = Prepare(*record);
        const char* name = record->name.c_str();
        if (!mWriter.WriteNextCentral(change.record)) {
            MLogManager::Log(kEngineLog, ELogLevel::Warn, "WARN: - write file info failed for %s.\n", name);
            throw CZipWriteError();
        }
        if (!WriteFileData(change)) {
            MLogManager::Log(kEngineLog, ELogLevel::Warn, "WARN: - write file data failed for %s. zipupdate: %d\n",
                             name, change.precompressed);
            throw CZipWriteError();
        }
    }
}

void CArrangeZipCompact::End() {
    WriteEnd();
    // At every moment the name stands for a whole package. The old one stays open until the new one is.
    if (const int code = CFileIO::Rename(mNewPath, mFileSystem.GetNativeDevicePath())) throw CFileIOException(code);
    mNewFile.Close();
    ReOpenPackage();
    PublishRecords();
}

void CArrangeZipUnCompact::Arrange() {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: UnCompact BEGIN\n");
    mWriter.SetFileIO(GetPackage());
    Init();
    RequireRoomInDirectory();

    LogModifiedCount(mModified.size());
    for (const CFileCentral* record : mModified) {
        // Left to the writer, the parents would take room that was not counted.
        for (std::string& name : mWriter.GetMissingParents(record->name)) {
            Change parent;
            parent.record.name = std::move(name);
            WriteOneModify(parent);
        }
        WriteOneModify(Prepare(*record));
    }

    if (!mWriter.SetOffset(static_cast<unsigned>(mAppendOffset))) throw CZipWriteError();
    WriteEnd();
    PublishRecords();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: UnCompact END\n");
}

void CArrangeZipUnCompact::Init() {
    const uint64_t packageSize = std::min<uint64_t>(GetPackage().GetSize(), kIoFailed - kMaxDataDescriptorSize);
    std::ranges::sort(mUnchanged, {}, &CFileCentral::localHeaderOffset);
    for (const CFileCentral* record : mUnchanged) {
        const uint64_t end = record->GetDataOffset() + record->compressedSize;
        if (end > packageSize) throw CFileIOException(kBadPackage);
        mWriter.AddFileCentral(*record);
        AddEmptyBlock(mAppendOffset, record->localHeaderOffset);
        mAppendOffset = std::max(mAppendOffset, end + (record->IsHasDataDescriptor() ? kMaxDataDescriptorSize : 0));
    }
}

void CArrangeZipUnCompact::RequireRoomInDirectory() const {
    // The writer would notice too, but only after the old directory has been overwritten.
    std::set<std::string> parents;
    for (const CFileCentral* record : mModified) {
        for (std::string& name : mWriter.GetMissingParents(record->name)) parents.insert(std::move(name));
    }
    if (mUnchanged.size() + mModified.size() + parents.size() > CPFSWriter::kMaxEntries)
        throw CFileIOException(kFileTooLarge);
}

void CArrangeZipUnCompact::AddEmptyBlock(uint64_t begin, uint64_t end) {
    if (end > begin + kUselessHoleSize) mEmptyBlocks.insert({.size = end - begin, .offset = begin});
}

void CArrangeZipUnCompact::WriteOneModify(const Change& change) {
    const uint64_t needed = change.record.GetDataOffset() + GetDeflateBound(change);  // its header's offset is 0 yet
    const auto hole = mEmptyBlocks.lower_bound({.size = needed, .offset = 0});
    const uint64_t offset = hole != mEmptyBlocks.end() ? hole->offset : mAppendOffset;

    const char* name = change.record.name.c_str();
    if (!mWriter.SetOffset(static_cast<unsigned>(offset)) || !mWriter.WriteNextCentral(change.record)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - Write file info (%s) failed.\n", name);
        throw CZipWriteError();
    }
    if (!WriteFileData(change)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - write data for file %s failed. zipupdate=%d.\n", name,
                         change.precompressed);
        throw CZipWriteError();
    }

    if (hole != mEmptyBlocks.end())
        AddEmptyBlock(mWriter.GetOffset(), offset + mEmptyBlocks.extract(hole).value().size);
    else
        mAppendOffset = mWriter.GetOffset();
}

uint64_t CArrangeZipUnCompact::GetDeflateBound(const Change& change) {
    const uint64_t size = change.data ? change.data->GetSize() : 0;
    if (size == 0 || change.precompressed || change.record.method == kMethodStored) return size;
    // Every piece is flushed, and may grow on its own.
    return size / kPieceSize * mWriter.DeflateBound(kPieceSize) +
           mWriter.DeflateBound(static_cast<unsigned>(size % kPieceSize));
}

}  // namespace PFS::helper
