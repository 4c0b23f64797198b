#pragma once

#include <exception>
#include <string>
#include <vector>

#include "pfs/zip/ZipReaders.h"
#include "pfs/zip/ZipStreams.h"

namespace ZIPFILE {

/// A package could not be written; the reason is the last error.
class CZipWriteError : public std::exception {
public:
    const char* what() const noexcept override { return "ZIPFILE::CZipWriteError"; }
};

/// Writes a package from a write offset that the caller may move between entries. For each entry call
/// WriteNextCentral, then WriteFileData or WriteDeflateData; CloseFile ends the package, the destructor does not.
///
/// An entry's local header is written after its data, so there are no data descriptors. Operations that do not
/// say otherwise throw CZipWriteError. A package cannot reach 4 GiB or exceed kMaxEntries: kFileTooLarge.
class CFileWriter : public CFileBase {
public:
    static constexpr size_t kMaxEntries = 0xFFFF;

    /// `isZip` chooses between the standard signatures and the PFS ones.
    explicit CFileWriter(bool isZip = true) : mIsZip(isZip) {}

    /// Answers the previous choice.
    bool SetIsZip(bool isZip) { return std::exchange(mIsZip, isZip); }
    /// Between entries only.
    void SetZipLevel(int level);
    /// The most that one WriteFileData makes of `length` bytes, its flush and the stream's end included.
    unsigned DeflateBound(unsigned length);
    /// False when the file cannot seek there.
    bool SetOffset(unsigned offset);
    unsigned GetOffset() const { return mOffset; }

    /// The file whose data is being written, or null.
    const CFileCentral* GetCurCentral() const { return mCurrent; }
    /// Null when absent.
    const CFileCentral* GetFileCentral(std::string_view name) const;
    const CFileReader::FileCentralMap& GetFileCentralMap() const { return mRecords; }
    /// The directories above `name`, outermost first, from below the innermost that has a record.
    std::vector<std::string> GetMissingParents(std::string_view name) const;
    /// Lists an entry in the directory as it is, in place of one with the same name.
    CFileCentral* AddFileCentral(const CFileCentral& central);

    /// Finishes the current entry and starts another, after its missing parents. False when a header fails.
    bool WriteNextCentral(const CFileCentral& central);
    /// Writes the local header where the record says, or else skips its room. Answers its size.
    unsigned WriteFileHeader(const CFileCentral& central, bool now);

    /// Adds to the current entry, keeping its CRC and sizes up to date. `last` ends its deflate stream.
    bool WriteFileData(const void* data, unsigned length, bool last);
    bool WriteFileData(const PFS::CDataBlock& data, bool last) {
        return WriteFileData(data.GetData(), data.GetSize(), last);
    }
    /// Adds bytes in their stored form, which the record describes already. Answers `length`.
    unsigned WriteDeflateData(const void* data, unsigned length, bool seekFirst);
    unsigned WriteDeflateData(const PFS::CDataBlock& data, bool seekFirst) {
        return WriteDeflateData(data.GetData(), data.GetSize(), seekFirst);
    }

    /// Writes the current entry's header. False on failure.
    bool CloseCentral();
    /// Writes the directory at the write offset and ends the file behind it. False on failure.
    bool WriteEnd();
    /// WriteEnd, unless that has been called, and back to the idle state.
    void CloseFile() override;

private:
    const Signatures& GetSignatures() const { return mIsZip ? kZipSignatures : kPfsSignatures; }
    void StartEntry(const CFileCentral& central);
    void FinishEntry();
    void WriteDirectory();
    void SeekTo(uint64_t offset);
    void Put(const void* data, unsigned length);
    void Advance(uint64_t length);

    unsigned mOffset = 0;
    CFileCentral* mCurrent = nullptr;
    helper::CZipStreamDeflate mDeflater;
    helper::CCRC32 mCrc;
    PFS::CDataBlock mDeflated;
    bool mIsZip;
    bool mEndWasTried = false;
    CFileReader::FileCentralMap mRecords;
};

}  // namespace ZIPFILE

namespace PFS {

using CPFSWriter = ZIPFILE::CFileWriter;

}  // namespace PFS
