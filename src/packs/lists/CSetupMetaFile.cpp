/*
 * Converts lists of installed files between XML and SetupMetaVector, and computes differences and
 * unions of such lists. Reading goes through OpenList and ReadList, whichever way the file was
 * given; writing builds the whole document in a CDataBlock before the file receives anything. The
 * list operations match entries by name alone. DiffSetupMeta and PurgeSetupMeta use a binary
 * search and so need a sorted second list, while SubtractSetupMeta sorts copies and MergeSetupMeta
 * uses a hash map.
 */
#include "packs/lists/CSetupMetaFile.h"

#include <algorithm>
#include <unordered_map>

#include "packs/lists/ListFiles.h"
#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/CStringHelper.h"
#include "pfs/Log.h"
#include "xml/text/CTextXml.h"

namespace PFSX {

using namespace PFS;
using XMLIO::CINode;
using XMLIO::TEXT_XML::CTextXmlNode;

namespace {

constexpr char kFormatVersion[] = "1.0";

bool ReadList(const CINode& root, SetupMetaVector& list) {
    // A missing version is accepted, any other than "1.0" is not. This check comes before the
    // first append, so a refused document leaves `list` as it was.
    if (std::string version; root.GetAttribute("v", version) && version != kFormatVersion) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "Error: .setup.meta/.master.meta - invalid version value(%s).\n",
                         version.c_str());
        return CEnv::Report(kBadMetaFile);
    }
    // Without the attribute the flag keeps the value that the caller's list already had.
    if (std::string original; root.GetAttribute("o", original)) list.SetOriginal(original == "1" || original == "true");

    for (const CINode& child : ChildElements(root)) {
        SetupMetaInfo info;
        // One nameless entry does not spoil the list; it is dropped and reading goes on.
        if (!child.GetAttribute("n", info.name)) {
            MLogManager::Log(kEngineLog, ELogLevel::Warn,
                             "Warning: .setup.meta/.master.meta - missing attribute - n.\n");
            continue;
        }
        info.hash = CStringHelper::String2Hash(child.GetAttribute("h"));
        info.hash2 = CStringHelper::String2Hash(child.GetAttribute("h2"));
        info.flags = child.GetAttributeUnsignedInteger("l");
        list.push_back(std::move(info));
    }
    return true;
}

bool OpenList(XMLIO::CFileReader& reader, CBaseFile& file, const char* kind) {
    if (OpenXmlFile(reader, file) == XMLIO::kOk) return true;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "Error: %s - open failed.\n", kind);
    return false;
}

template <class List>
bool LoadPath(const std::string& path, List& list) {
    CFile file;
    return file.Open(path, FM_OPEN, FA_READ) && CSetupMetaFile::Load(file, list);
}

/// Null when absent.
const SetupMetaInfo* FindIn(const SetupMetaVector& sorted, const SetupMetaInfo& info) {
    // lower_bound gives the first entry that is not less than the name, which may be a different
    // one, hence the second test.
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), info);
    return found != sorted.end() && *found == info ? &*found : nullptr;
}

SetupMetaVector Sorted(SetupMetaVector list) {
    // Stable, so that among equal names the first stays first and is the one FindIn meets.
    std::stable_sort(list.begin(), list.end());
    return list;
}

/// `out` may be one of the inputs, and keeps its own flag.
template <class Predicate>
void Select(const SetupMetaVector& from, SetupMetaVector& out, Predicate keeps) {
    // The result is gathered apart and swapped in last, since `out` may be the list being read or
    // searched. The swap exchanges only the vector's elements, so mIsOriginal is untouched.
    std::vector<SetupMetaInfo> kept;
    std::ranges::copy_if(from, std::back_inserter(kept), keeps);
    out.swap(kept);
}

}  // namespace

bool SetupMetaInfo::IsChanged(const SetupMetaInfo& other) const {
    // Zero means that there is no second hash: 5 against 0 is no difference, 5 against 7 is.
    const bool secondDiffers = hash2 != 0 && other.hash2 != 0 && hash2 != other.hash2;
    return name != other.name || hash != other.hash || secondDiffers || flags != other.flags;
}

bool CSetupMetaFile::Load(CBaseFile& file, SetupMetaVector& list) {
    XMLIO::CFileReader reader;
    return OpenList(reader, file, ".setup.meta/.master.meta") && ReadList(reader.GetRootNode(), list);
}

bool CSetupMetaFile::Load(CBaseFile& file, Fennibar::CVector<std::string>& names) {
    XMLIO::CFileReader reader;
    CINode root;
    SetupMetaVector list;
    if (!OpenList(reader, file, ".setup.meta") || !reader.GetRootNode(root) || !ReadList(root, list)) return false;
    // Names are handed over only after the whole list was read, so a failure adds none.
    for (SetupMetaInfo& info : list) names.push_back(std::move(info.name));
    return true;
}

bool CSetupMetaFile::Save(CBaseFile& file, const SetupMetaVector& list) {
    CDataBlock block;
    return SaveAsData(block, list) && Zandrel::FWrite(&file, block.GetData(), block.GetSize());
}

bool CSetupMetaFile::SaveAsData(CDataBlock& block, const SetupMetaVector& list) {
    XMLIO::TEXT_XML::CTextXmlWriter writer;
    CTextXmlNode root;
    writer.ConstructRootNode("data", root);
    root.SetAttribute("v", kFormatVersion);
    if (list.IsOriginal()) root.SetAttribute("o", "1");

    for (const SetupMetaInfo& info : list) {
        CTextXmlNode node;
        root.CreateSubElement("f", node);
        node.SetAttribute("n", info.name);
        // Zero values get no attribute.
        if (info.hash != 0) node.SetAttribute("h", CStringHelper::Hash2String(info.hash));
        if (info.hash2 != 0) node.SetAttribute("h2", CStringHelper::Hash2String(info.hash2));
        if (info.flags != 0) node.SetAttribute("l", CStringHelper::UInt2String(info.flags));
    }
    return writer.SaveTo(block) == XMLIO::kOk;
}

bool CSetupMetaFile::DoRead(const std::string& path, SetupMetaVector& list) {
    return LoadPath(path, list);
}

bool CSetupMetaFile::DoRead(const std::string& path, Fennibar::CVector<std::string>& names) {
    return LoadPath(path, names);
}

bool CSetupMetaFile::DoWrite(const std::string& path, const SetupMetaVector& list) {
    // The old file is emptied only once there is something to put in its place.
    CDataBlock block;
    CFile file;
    return SaveAsData(block, list) && file.Open(path, FM_REPLACE, FA_WRITE) &&
           Zandrel::FWrite(&file, block.GetData(), block.GetSize());
}

void DiffSetupMeta(const SetupMetaVector& a, const SetupMetaVector& b, SetupMetaVector& out) {
    Select(a, out, [&](const SetupMetaInfo& info) { return !FindIn(b, info); });
}

void PurgeSetupMeta(SetupMetaVector& a, const SetupMetaVector& b) {
    DiffSetupMeta(a, b, a);
}

void MergeSetupMeta(const SetupMetaVector& from, SetupMetaVector& into) {
    // Maps each name to its index in `into`. With a, b in `into` and b, c in `from`, b is replaced
    // at index 1 and c is appended at index 2; a second c would overwrite that one. New entries go
    // to the end, so the result may need sorting before DiffSetupMeta can search it.
    std::unordered_map<std::string, size_t> places;
    for (size_t i = 0; i < into.size(); ++i) places.emplace(into[i].name, i);
    for (const SetupMetaInfo& info : from) {
        const auto [place, isNew] = places.emplace(info.name, into.size());
        if (isNew)
            into.push_back(info);
        else
            into[place->second] = info;
    }
}

void SubtractSetupMeta(const SetupMetaVector& a, const SetupMetaVector& b, SetupMetaVector& out) {
    const SetupMetaVector others = Sorted(b);
    Select(Sorted(a), out, [&](const SetupMetaInfo& info) {
        const SetupMetaInfo* other = FindIn(others, info);
        return !other || info.IsChanged(*other);
    });
}

}  // namespace PFSX
