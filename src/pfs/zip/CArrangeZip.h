#pragma once

#include <set>
#include <string>
#include <vector>

#include "pfs/native/CNativeFile.h"
#include "pfs/zip/CZipFS.h"
#include "pfs/zip/ZipWriter.h"

/// The two ways of writing a CZipFS's changes into its package. Failures throw CZipWriteError or CFileIOException.
/// The file system's records and windows change only once everything is written, so a failed commit can be repeated.
namespace PFS::helper {

/// What both ways share. An object serves one commit.
class CArrangeZip : public CUncopyableObject {
public:
    virtual void Arrange() = 0;

    /// Small packages and those with much dead space are compacted, if they are native files.
    static bool PrefersCompaction(const CZipFS& fs);

protected:
    using CFileCentral = ZIPFILE::CFileCentral;

    /// An entry about to be written from its window.
    struct Change {
        CFileCentral record;
        std::unique_ptr<CZipTempFile> data;
        bool precompressed = false;  ///< the data is a deflate stream already, which the record describes
    };

    explicit CArrangeZip(CZipFS& fs);

    CBaseFile& GetPackage() const { return *mFileSystem.mPackage; }
    Change Prepare(const CFileCentral& modified) const;
    /// Writes and finishes the entry that the writer has started.
    bool WriteFileData(const Change& change);
    /// Ends the package and waits until the device has it.
    void WriteEnd();
    /// Makes the file system use the file that now has the package's name.
    void ReOpenPackage();
    /// Gives the file system the records that were written.
    void PublishRecords();

    CZipFS& mFileSystem;
    CPFSWriter mWriter;
    CDataBlock mBuffer;
    // In name order. Directories that were merely created are in neither.
    std::vector<const CFileCentral*> mUnchanged;
    std::vector<const CFileCentral*> mModified;

private:
    void SetFileCentral(Change& change) const;
};

/// Writes a new package beside the old one, which it replaces in one step.
class CArrangeZipCompact final : public CArrangeZip {
public:
    explicit CArrangeZipCompact(CZipFS& fs) : CArrangeZip(fs) {}
    /// Deletes the new file, unless it has become the package.
    ~CArrangeZipCompact() override;

    void Arrange() override;

private:
    void Create();
    void WriteNoModify(const CFileCentral& record);
    void WriteModify(std::span<const CFileCentral* const> records);
    void End();

    std::string mNewPath;
    PFSX::CNativeFile mNewFile;
};

/// Leaves the unchanged entries where they are, unread. Each changed one goes into the smallest hole that is sure to
/// hold it, or else behind the last entry, where the new directory follows.
class CArrangeZipUnCompact final : public CArrangeZip {
public:
    explicit CArrangeZipUnCompact(CZipFS& fs) : CArrangeZip(fs) {}

    void Arrange() override;

private:
    struct CEmptyBlock {
        auto operator<=>(const CEmptyBlock&) const = default;

        uint64_t size;
        uint64_t offset;
    };

    void Init();
    void RequireRoomInDirectory() const;
    void AddEmptyBlock(uint64_t begin, uint64_t end);
    void WriteOneModify(const Change& change);
    uint64_t GetDeflateBound(const Change& change);

    std::set<CEmptyBlock> mEmptyBlocks;
    uint64_t mAppendOffset = 0;
};

/// Constructing it chooses a way and makes the whole commit.
struct CArrangeZipManager {
    explicit CArrangeZipManager(CZipFS& fs);
};

}  // namespace PFS::helper
