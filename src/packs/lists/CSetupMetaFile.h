#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/CVector.h"
#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"

namespace PFSX {

/// One installed file. Only the name counts in comparisons.
struct SetupMetaInfo {
    bool operator==(const SetupMetaInfo& other) const { return name == other.name; }
    bool operator<(const SetupMetaInfo& other) const { return name < other.name; }
    /// Compares everything, the second hashes only when both have one.
    bool IsChanged(const SetupMetaInfo& other) const;

    std::string name;
    uint64_t hash = 0;
    uint64_t hash2 = 0;
    unsigned flags = 0;
};

class SetupMetaVector : public std::vector<SetupMetaInfo> {
public:
    using vector::vector;

    uint16_t GetVersion() const { return 0x100; }
    bool IsOriginal() const { return mIsOriginal; }
    void SetOriginal(bool isOriginal) { mIsOriginal = isOriginal; }

private:
    bool mIsOriginal = false;
};

/// Reads and writes a list of files, the setup list or the master list (docs/formats/update-lists.md). Reading
/// appends; a list of another version fails with kBadMetaFile. Paths are virtual.
class CSetupMetaFile {
public:
    virtual ~CSetupMetaFile() = default;

    static bool Load(PFS::CBaseFile& file, SetupMetaVector& list);
    /// Also fails for a document without a root element.
    static bool Load(PFS::CBaseFile& file, Fennibar::CVector<std::string>& names);
    static bool Save(PFS::CBaseFile& file, const SetupMetaVector& list);
    static bool SaveAsData(PFS::CDataBlock& block, const SetupMetaVector& list);

    static bool DoRead(const std::string& path, SetupMetaVector& list);
    static bool DoRead(const std::string& path, Fennibar::CVector<std::string>& names);
    static bool DoRead(PFS::CBaseFile& file, SetupMetaVector& list) { return Load(file, list); }
    static bool DoWrite(const std::string& path, const SetupMetaVector& list);
    static bool DoWrite(PFS::CDataBlock& block, const SetupMetaVector& list) { return SaveAsData(block, list); }
    static bool DoWrite(PFS::CBaseFile& file, const SetupMetaVector& list) { return Save(file, list); }
};

/// `out` becomes the entries of `a` whose names are not in `b`. Both are sorted by name.
void DiffSetupMeta(const SetupMetaVector& a, const SetupMetaVector& b, SetupMetaVector& out);
/// The same into `a`.
void PurgeSetupMeta(SetupMetaVector& a, const SetupMetaVector& b);
/// Updates the entries that `into` has, and appends the others.
void MergeSetupMeta(const SetupMetaVector& from, SetupMetaVector& into);
/// `out` becomes the entries of `a` that are missing or changed in `b`, sorted by name.
void SubtractSetupMeta(const SetupMetaVector& a, const SetupMetaVector& b, SetupMetaVector& out);

}  // namespace PFSX
