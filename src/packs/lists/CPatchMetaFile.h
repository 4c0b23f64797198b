#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "base/containers/CVector.h"
#include "pfs/CBaseFile.h"

namespace XMLIO {
class CINode;
}

namespace PFSX {

/// A package that leads from one version to another. Only the versions count in comparisons.
struct PatchInfo {
    bool operator==(const PatchInfo& other) const { return from == other.from && to == other.to; }
    bool operator<(const PatchInfo& other) const { return std::tie(to, from) < std::tie(other.to, other.from); }

    std::string name;
    uint64_t size = 0;
    uint64_t hash = 0;
    std::string md5;
    unsigned from = 0;
    unsigned to = 0;
};

/// The patches for any version in [from, to). The update that reaches furthest sorts first.
struct UpdateInfo {
    bool operator<(const UpdateInfo& other) const { return std::tie(to, from) > std::tie(other.to, other.from); }

    unsigned from = 0;
    unsigned to = 0;
    Fennibar::CVector<int> use;
};

/// The list of patches, and of the ways through them (docs/formats/update-lists.md).
class CPatchMetaFile {
public:
    /// By virtual path.
    static bool DoRead(const std::string& path, CPatchMetaFile& list);
    /// Forgets what was loaded before. Fails for bad XML, and for a patch or a group that occurs twice.
    bool LoadFrom(PFS::CBaseFile& file);
    void Close() { *this = {}; }
    unsigned GetVersion() const { return mVersion; }

    /// Appends the patches that lead from `from` to `to` or beyond, and answers whether `out` then holds any.
    /// When there is no way, `out` is emptied.
    bool GetPatchInfosFromVersion(Fennibar::CVector<PatchInfo>& out, unsigned from, unsigned to) const;
    /// Appends those of `ids` that lead beyond `from`, and answers whether `out` then holds any. Stops with false at
    /// an unknown id.
    bool FillPatches(Fennibar::CVector<PatchInfo>& out, const Fennibar::CVector<int>& ids, unsigned from) const;

    /// Appends the number of each piece, or 0 where it has none. Answers true.
    static bool GetIntVectorFromStr(Fennibar::CVector<int>& out, const std::string& text, char separator);

private:
    bool LoadPatches(const XMLIO::CINode& node);
    bool LoadUpdates(const XMLIO::CINode& node);
    /// Null when no group has an update for that version.
    const UpdateInfo* FindUpdate(unsigned version) const;

    unsigned mVersion = 0;
    std::map<int, PatchInfo> mPatches;
    std::map<unsigned, Fennibar::CVector<UpdateInfo>> mGroups;
};

}  // namespace PFSX
