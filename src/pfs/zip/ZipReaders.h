#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pfs/zip/ZipRecords.h"

/// Indexes over a package's central directory. Names are as stored: without a leading "/", a directory's ending
/// with one, and compared byte for byte.
namespace ZIPFILE {

/// Refers to a package file, which its owner keeps open meanwhile.
class CFileBase : public PFS::CUncopyableObject {
public:
    virtual void SetFileIO(PFS::CBaseFile& file) { mFile = &file; }
    virtual void CloseFile() { mFile = nullptr; }
    /// Null while there is none.
    PFS::CBaseFile* GetFileIO() const { return mFile; }
    explicit operator PFS::CBaseFile&() const { return *mFile; }

private:
    PFS::CBaseFile* mFile = nullptr;
};

/// Finds the central directory and walks it.
class CFileReaderBase : public CFileBase {
public:
    /// Reads the directory from the file's image; an empty file is an empty package. Throws CZipFileBadFormat,
    /// keeping the records read until then.
    void SetFileIO(PFS::CBaseFile& file) override;

protected:
    virtual void OnBeforeSetFileIO() {}
    /// `total` is the end record's claim; the records are not counted against it.
    virtual void OnBeforeParseCentral(uint16_t /*total*/) {}
    /// Reads one record, from behind its signature.
    virtual void OnReadFileCentral(const PFS::CFileStream& in) = 0;

private:
    static CDirCentral OnReadDirCentral(const PFS::CFileStream& in);
    void ParseFileCentral();
    /// False at the directory's end.
    bool ParseFileCentral(const PFS::CFileStream& in);
};

/// Full records in name order. Of two with one name, the first is kept.
class CFileReader : public CFileReaderBase {
public:
    using FileCentralMap = std::map<std::string, CFileCentral, std::less<>>;

    /// Null when absent. Records marked deleted are found too.
    const CFileCentral* GetFileCentral(std::string_view name) const;
    CFileCentral* GetFileCentral(std::string_view name);
    const FileCentralMap& GetFileCentralMap() const { return mRecords; }
    FileCentralMap& GetFileCentralMap() { return mRecords; }

    /// False when the directory has a record and something under it is not deleted.
    bool IsDirectoryEmpty(std::string_view directory) const;

protected:
    void OnBeforeSetFileIO() override { mRecords.clear(); }
    void OnReadFileCentral(const PFS::CFileStream& in) override;

    FileCentralMap mRecords;
};

/// Keeps changes as markers on the records; the package file is not touched.
class CFileEditableReader : public CFileReader {
public:
    /// The record of that name. A new one, or one that was deleted, is marked modified.
    CFileCentral* AddFile(const std::string& name);
    /// False when there is no such record.
    bool DeleteFileA(std::string_view name);
    /// Marks `directory` (ending with "/") and all under it deleted. False when no record sorts at or after it.
    bool RemoveDirectory(std::string_view directory);

    /// True when a record that is not a directory carries a marker.
    bool IsZipFileModified() const;
    void ClearDeletedFileCentrals();
    unsigned CountModifiedFileCentrals() const;
};

/// Compact records, found by the hashes of their names; two names with the same hashes cannot be told apart.
/// Once the directory is read, any thread may look up.
class CRunFileReader : public CFileReaderBase {
public:
    /// For one file only: a second would add to the first one's records.
    void SetFileIO(PFS::CBaseFile& file) override;

    /// Null when absent.
    const CRunFileCentral* GetFileCentral(std::string_view name) const;
    const std::vector<CRunFileCentral>& GetFileCentralVector() const { return mRecords; }

private:
    void OnBeforeParseCentral(uint16_t total) override { mRecords.reserve(total); }
    void OnReadFileCentral(const PFS::CFileStream& in) override;

    std::vector<CRunFileCentral> mRecords;
};

}  // namespace ZIPFILE
