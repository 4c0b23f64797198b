/*
 * Loads an XML list of patches and update routes, and finds the chain of patches that leads from
 * one version to another. Loading fills mPatches, keyed by id, and mGroups, keyed by version,
 * whose updates name patches by id. GetPatchInfosFromVersion then repeats two steps, FindUpdate
 * for the route and FillPatches for its packages, until the target is reached. The ids are
 * resolved only at that point, so a list that names an unknown patch still loads.
 */
#include "packs/lists/CPatchMetaFile.h"

#include <algorithm>
#include <cstdlib>

#include "packs/lists/ListFiles.h"
#include "pfs/CFile.h"
#include "pfs/CStringHelper.h"

namespace PFSX {

using Fennibar::CVector;
using XMLIO::CINode;

bool CPatchMetaFile::DoRead(const std::string& path, CPatchMetaFile& list) {
    PFS::CFile file;
    return file.Open(path, PFS::FM_OPEN, PFS::FA_READ) && list.LoadFrom(file);
}

bool CPatchMetaFile::LoadFrom(PFS::CBaseFile& file) {
    Close();
    XMLIO::CFileReader reader;
    if (OpenXmlFile(reader, file) != XMLIO::kOk) return false;
    const CINode root = reader.GetRootNode();
    mVersion = root.GetAttributeUnsignedInteger("version");
    // The first child that fails ends the load, and what was read before it stays in the list.
    // Other element names are passed over.
    return std::ranges::all_of(ChildElements(root), [this](const CINode& child) {
        const std::string name = child.GetName();
        return name == "patches" ? LoadPatches(child) : name != "updates" || LoadUpdates(child);
    });
}

bool CPatchMetaFile::LoadPatches(const CINode& node) {
    return std::ranges::all_of(ChildElements(node), [this](const CINode& child) {
        // strtoull wraps a negative number, so a hash of "-1" is stored as 18446744073709551615.
        PatchInfo patch{
            .name = child.GetAttribute("name"),
            .size = child.GetAttributeUnsignedInteger("size"),
            .hash = std::strtoull(child.GetAttribute("hash").c_str(), nullptr, 10),  // with or without a sign
            .md5 = child.GetAttribute("md5"),
            .from = child.GetAttributeUnsignedInteger("from"),
            .to = child.GetAttributeUnsignedInteger("to"),
        };
        return mPatches.emplace(child.GetAttributeInteger("id"), std::move(patch)).second;
    });
}

bool CPatchMetaFile::LoadUpdates(const CINode& node) {
    CVector<UpdateInfo> updates;
    for (const CINode& child : ChildElements(node)) {
        UpdateInfo& update = updates.emplace_back();
        update.from = child.GetAttributeUnsignedInteger("from");
        update.to = child.GetAttributeUnsignedInteger("to");
        GetIntVectorFromStr(update.use, child.GetAttribute("use"), ',');
    }
    // FindUpdate takes the first match, so this order makes the longest jump win: of 1 to 3 and 1
    // to 5, the second comes to the front.
    std::stable_sort(updates.begin(), updates.end());
    return mGroups.emplace(node.GetAttributeUnsignedInteger("version"), std::move(updates)).second;
}

const UpdateInfo* CPatchMetaFile::FindUpdate(unsigned version) const {
    // Highest group first; a lower one counts only when no update above it covers the version.
    for (auto group = mGroups.rbegin(); group != mGroups.rend(); ++group) {
        for (const UpdateInfo& update : group->second) {
            if (update.from <= version && version < update.to) return &update;
        }
    }
    return nullptr;
}

bool CPatchMetaFile::GetPatchInfosFromVersion(CVector<PatchInfo>& out, unsigned from, unsigned to) const {
    while (from < to) {
        // Each step starts empty, so that one which adds nothing fails and the version always rises.
        CVector<PatchInfo> step;
        const UpdateInfo* update = FindUpdate(from);
        if (!update || !FillPatches(step, update->use, from)) {
            out.clear();
            return false;
        }
        out.insert(out.end(), step.begin(), step.end());
        // The last patch kept decides where the next step starts, so the order of the ids in an
        // update matters.
        from = step.back().to;
    }
    return !out.empty();
}

bool CPatchMetaFile::FillPatches(CVector<PatchInfo>& out, const CVector<int>& ids, unsigned from) const {
    for (const int id : ids) {
        const auto patch = mPatches.find(id);
        if (patch == mPatches.end()) return false;
        if (patch->second.to > from) out.push_back(patch->second);
    }
    return !out.empty();
}

bool CPatchMetaFile::GetIntVectorFromStr(CVector<int>& out, const std::string& text, char separator) {
    for (const std::string& piece : SplitAt(text, separator)) out.push_back(CStringHelper::String2Int(piece));
    return true;
}

}  // namespace PFSX
