#pragma once

#include <map>
#include <string>
#include <vector>

#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"

namespace XMLIO {
class CINode;
namespace TEXT_XML {
class CTextXmlWriter;
}
}  // namespace XMLIO

namespace PFSX {

/// A place to download updates from.
struct VersionUpdateInfo {
    VersionUpdateInfo() = default;
    VersionUpdateInfo(int kind, std::string address, std::string networkName = {})
        : type(kind), url(std::move(address)), network(std::move(networkName)) {}

    int type = 0;
    std::string url;
    std::string network;
};

/// The version of an installation and its servers (docs/formats/update-lists.md). A version number has its major
/// part in the top byte, the minor part in the next, and the revision in the low half.
class CVersionInfo {
public:
    /// For writing: every server under its own type. Any other type writes that one server alone, as type 0.
    static constexpr int kAllTypes = -1;

    CVersionInfo() = default;
    CVersionInfo(unsigned number, std::string digest) : version(number), hash(std::move(digest)) {}

    /// Both fail without a version. Servers are added to those held already.
    bool ReadNode(const XMLIO::CINode& root);
    bool LoadFrom(PFS::CBaseFile& file);

    /// The update log and the relocation URLs are not written.
    bool WriteNode(XMLIO::TEXT_XML::CTextXmlWriter& writer, int type) const;
    bool WriteTo(PFS::CDataBlock& block, int type) const;
    /// WriteTo's bytes behind a second byte-order mark.
    bool SaveTo(PFS::CBaseFile& file, int type) const;

    /// Back to version 1, not valid. The update servers and relocation URLs stay.
    void Close();

    /// False when there is one of that type.
    bool AddUpdateInfo(const VersionUpdateInfo& info) { return mUpdateInfos.emplace(info.type, info).second; }
    /// The one whose type is `type` modulo their number, else the first; null when there are none.
    const VersionUpdateInfo* GetUpdateInfoByType(int type) const;
    const VersionUpdateInfo* GetFristUpdateInfo() const { return GetUpdateInfoByType(0); }
    /// The index wraps around; empty without servers. A negative index throws std::out_of_range.
    std::string GetVerUpdateServer(int index) const;

    const std::map<int, VersionUpdateInfo>& GetUpdateInfoMap() const { return mUpdateInfos; }
    const std::vector<std::string>& GetVerUpdateServerList() const { return mUpdateServers; }
    const std::vector<std::string>& GetRelocateUrlList() const { return mRelocateUrls; }
    bool IsValid() const { return valid; }

    /// True for the same version, release date and hash.
    static bool CompareVersion(const CVersionInfo& a, const CVersionInfo& b);
    bool operator==(const CVersionInfo& other) const { return CompareVersion(*this, other); }

    static int ErrorCodeXML2PFS(int result) { return result != 0 ? PFS::kBadXml : PFS::kOk; }

    unsigned version = 1;
    unsigned lastVersion = 0;
    unsigned luv = 0;
    int releaseDate = 0;
    std::string hash;
    std::string updateLog;
    double size = 0;
    double updateSize = 0;
    bool valid = true;

private:
    void ReadChild(const XMLIO::CINode& child);

    std::map<int, VersionUpdateInfo> mUpdateInfos;
    std::vector<std::string> mUpdateServers;
    std::vector<std::string> mRelocateUrls;
};

/// "1.2.3" for 0x01020003. Answers true.
bool Version2String(unsigned version, std::string& text);
/// False unless the text has three pieces; `version` has what could be read.
bool String2Version(const std::string& text, unsigned& version);

// A directory stands for the "version.meta" in it. An empty one fails with kEmptyName.

/// By virtual path.
bool GetLocalVersion(const std::string& directory, CVersionInfo& info);
bool ReadVersionMetaFile(const std::string& path, CVersionInfo& info);
/// The same, logging what fails.
bool GetFileVersion(const std::string& directory, CVersionInfo& info);
bool GetFileVersionPath(const std::string& path, CVersionInfo& info);
/// By native path.
bool GetNativeFileVersion(const std::string& directory, CVersionInfo& info);
bool GetNativeFileVersionPath(const std::string& path, CVersionInfo& info);
bool WriteVersionMetaFile(const std::string& path, const CVersionInfo& info, int type);

}  // namespace PFSX
