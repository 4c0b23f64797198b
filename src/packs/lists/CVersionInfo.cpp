/*
 * Reads and writes the XML description of a version, and converts version numbers to and from
 * text. The reading functions differ in the file class they open and in how much they log, but
 * meet in LoadFrom, which parses the document and lets ReadNode and ReadChild fill the fields.
 * Writing runs from WriteNode through WriteTo to SaveTo, which puts a byte order mark in front.
 * The update log and the relocate addresses are read but not written.
 */
#include "packs/lists/CVersionInfo.h"

#include <stdexcept>

#include "base/text/StringUtil.h"
#include "packs/lists/ListFiles.h"
#include "packs/translate/TranslatedFiles.h"
#include "pfs/CEnv.h"
#include "pfs/CStringHelper.h"
#include "pfs/Log.h"
#include "pfs/native/CNativeFile.h"
#include "xml/text/CTextXml.h"

namespace PFSX {

using namespace PFS;
using XMLIO::CINode;
using XMLIO::TEXT_XML::CTextXmlNode;
using XMLIO::TEXT_XML::CTextXmlWriter;

namespace {

constexpr uint8_t kByteOrderMark[] = {0xFF, 0xFE};

bool Fail(const char* what) {
    MLogManager::Log(nullptr, ELogLevel::Error, "download %s", what);
    return false;
}

bool RequireName(const std::string& name) {
    return !name.empty() || CEnv::Report(kEmptyName);
}

// The caller opens the file within the argument list, so `isOpen` is already the outcome when this
// runs, and `file` is the same object.
bool LoadLogged(bool isOpen, CBaseFile& file, CVersionInfo& info) {
    if (!isOpen) return Fail("file open failed");
    return info.LoadFrom(file) || Fail("file LoadFrom failed");
}

}  // namespace

bool CVersionInfo::ReadNode(const CINode& root) {
    // Emptied before the version is checked, so even a refused document clears them.
    // mUpdateServers is not emptied: servers read now join those already there.
    mRelocateUrls.clear();
    version = root.GetAttributeUnsignedInteger("version");
    if (version == 0) return false;

    lastVersion = root.GetAttributeUnsignedInteger("lastversion");
    hash = root.GetAttribute("hash");
    releaseDate = root.GetAttributeInteger("release-date");
    size = root.GetAttributeFloat("size");
    updateSize = root.GetAttributeFloat("updatesize");
    luv = root.GetAttributeUnsignedInteger("luv");
    const std::string validity = root.GetAttribute("valid");
    // Only the exact texts "false" and "0" make it invalid.
    valid = validity != "false" && validity != "0";
    for (const CINode& child : ChildElements(root)) ReadChild(child);
    return true;
}

void CVersionInfo::ReadChild(const CINode& child) {
    const std::string name = child.GetName();
    if (name == "server")
        AddUpdateInfo({child.GetAttributeInteger("type"), child.GetAttribute("url"), child.GetAttribute("network")});
    else if (name == "serverversion")
        mUpdateServers.push_back(child.GetAttribute("url"));
    else if (name == "updatelog")
        updateLog = child.GetSubText();
    else if (name == "relocate")
        mRelocateUrls.push_back(child.GetAttribute("url"));
}

bool CVersionInfo::LoadFrom(CBaseFile& file) {
    XMLIO::CFileReader reader;
    if (const int result = OpenXmlFile(reader, file); result != XMLIO::kOk) {
        // The XML reader has codes of its own, which must be translated before they can serve as
        // the last PFS error.
        CEnv::SetLastError(ErrorCodeXML2PFS(result));
        return Fail("file LoadFrom EC_SUCCESS failed");
    }
    return ReadNode(reader.GetRootNode()) || Fail("file LoadFrom ReadNode failed");
}

bool CVersionInfo::WriteNode(CTextXmlWriter& writer, int type) const {
    std::string versionText;
    Version2String(version, versionText);

    CTextXmlNode root;
    writer.ConstructRootNode("data", root);
    root.SetAttribute("version", std::to_string(version));
    root.SetAttribute("versionstring", versionText);
    root.SetAttribute("lastversion", std::to_string(lastVersion));
    root.SetAttribute("hash", hash);
    root.SetAttribute("release-date", std::to_string(releaseDate));
    root.SetAttribute("size", CStringHelper::Double2String(size));
    root.SetAttribute("updatesize", CStringHelper::Double2String(updateSize));
    if (luv != 0) root.SetAttribute("luv", std::to_string(luv));
    if (!valid) root.SetAttribute("valid", "false");

    CTextXmlNode node;
    for (const auto& [ownType, info] : mUpdateInfos) {
        if (type != kAllTypes && type != ownType) continue;
        root.CreateSubElement("server", node);
        // With kAllTypes each server keeps its own type. For a single type, say 2, only the server
        // under 2 is written, and as type 0.
        node.SetAttribute("type", std::to_string(type == kAllTypes ? ownType : 0));
        node.SetAttribute("url", info.url);
        if (!info.network.empty()) node.SetAttribute("network", info.network);
    }
    for (const std::string& url : mUpdateServers) {
        root.CreateSubElement("serverversion", node);
        node.SetAttribute("url", url);
    }
    return true;
}

bool CVersionInfo::WriteTo(CDataBlock& block, int type) const {
    CTextXmlWriter writer;
    WriteNode(writer, type);
    const int result = writer.SaveTo(block);
    return result == XMLIO::kOk || CEnv::Report(ErrorCodeXML2PFS(result));
}

bool CVersionInfo::SaveTo(CBaseFile& file, int type) const {
    CDataBlock block;
    // The document is complete in memory before the mark goes out, so a failing conversion leaves
    // the file unwritten.
    return WriteTo(block, type) && Zandrel::FWrite(&file, kByteOrderMark, sizeof kByteOrderMark) &&
           Zandrel::FWrite(&file, block.GetData(), block.GetSize());
}

void CVersionInfo::Close() {
    CVersionInfo closed;
    closed.valid = false;
    // The two address lists survive closing, and must be moved out before the assignment below
    // replaces the whole object. The servers in mUpdateInfos are dropped.
    closed.mUpdateServers = std::move(mUpdateServers);
    closed.mRelocateUrls = std::move(mRelocateUrls);
    *this = std::move(closed);
}

const VersionUpdateInfo* CVersionInfo::GetUpdateInfoByType(int type) const {
    if (mUpdateInfos.empty()) return nullptr;
    // The number of entries wraps the type: with types 0, 1 and 2, type 4 gives 4 % 3 = 1. A
    // result without an entry falls back to the first one. The empty case must be caught above, or
    // this would divide by zero. The pointer leads into the map, so it must not be kept past
    // Close.
    const auto found = mUpdateInfos.find(type % static_cast<int>(mUpdateInfos.size()));
    return &(found != mUpdateInfos.end() ? found : mUpdateInfos.begin())->second;
}

std::string CVersionInfo::GetVerUpdateServer(int index) const {
    if (mUpdateServers.empty()) return {};
    if (index < 0) throw std::out_of_range("negative index of an update server");
    // Wraps around, so a caller's counter may simply rise: of three servers, index 5 gives the
    // third.
    return mUpdateServers[static_cast<size_t>(index) % mUpdateServers.size()];
}

bool CVersionInfo::CompareVersion(const CVersionInfo& a, const CVersionInfo& b) {
    // Tests for equality, not order; sizes and servers do not count.
    return a.version == b.version && a.releaseDate == b.releaseDate && a.hash == b.hash;
}

bool Version2String(unsigned version, std::string& text) {
    // One byte, one byte and two bytes: 0x01020003 becomes "1.2.3".
    text = std::to_string(version >> 24) + '.' + std::to_string(version >> 16 & 0xFF) + '.' +
           std::to_string(version & 0xFFFF);
    return true;
}

bool String2Version(const std::string& text, unsigned& version) {
    const std::vector<std::string> pieces = SplitAt(text, '.');
    const auto number = [&](size_t index) {
        return index < pieces.size() ? static_cast<unsigned>(Fennibar::_ctoi(pieces[index].c_str())) : 0;
    };
    // Missing pieces count as 0 and the number is set in any case, so "1.2" stores 0x01020000 and
    // still answers false.
    version = (number(0) << 24) + ((number(1) & 0xFF) << 16) + number(2);
    return pieces.size() == 3;
}

bool GetLocalVersion(const std::string& directory, CVersionInfo& info) {
    // The file name is appended as it is, with no separator added.
    return RequireName(directory) && ReadVersionMetaFile(directory + kVersionMetaFileName, info);
}

bool ReadVersionMetaFile(const std::string& path, CVersionInfo& info) {
    CFile file;
    return RequireName(path) && file.Open(path, FM_OPEN, FA_READ) && info.LoadFrom(file);
}

bool GetFileVersion(const std::string& directory, CVersionInfo& info) {
    if (!RequireName(directory)) return Fail("GetFileVersion dir empty");
    return GetFileVersionPath(directory + kVersionMetaFileName, info);
}

bool GetFileVersionPath(const std::string& path, CVersionInfo& info) {
    CSyncFile file;
    return LoadLogged(file.Open(path), file, info);
}

bool GetNativeFileVersion(const std::string& directory, CVersionInfo& info) {
    if (!RequireName(directory)) return Fail("GetNativeFileVersion dir empty");
    return GetNativeFileVersionPath(directory + kVersionMetaFileName, info);
}

bool GetNativeFileVersionPath(const std::string& path, CVersionInfo& info) {
    CNativeFile file;
    return LoadLogged(file.Open(path, FM_OPEN, FA_READ), file, info);
}

bool WriteVersionMetaFile(const std::string& path, const CVersionInfo& info, int type) {
    // The old file is emptied only once there is something to put in its place.
    CMemFile saved;
    // Native, as in GetNativeFileVersionPath, which reads such a file back.
    CNativeFile file;
    return info.SaveTo(saved, type) && file.Open(path, FM_REPLACE, FA_WRITE) &&
           Zandrel::FWrite(&file, saved.GetDataBlock().GetData(), saved.GetDataBlock().GetSize());
}

}  // namespace PFSX
