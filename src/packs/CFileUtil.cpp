/*
 * Passes questions about the application's native paths on to the platform layer without keeping
 * the answers, joins paths, and searches an XML list for a usable system font.
 */
#include "packs/CFileUtil.h"

#include <string_view>

#include "pfs/native/CFileIO.h"
#include "platform/AppDirectories.h"
#include "xml/CFileReader.h"

using Platform::AppDirectory;

std::string CFileUtil::GetRootDir() {
    return Platform::GetAppDirectory(AppDirectory::AssetsOut);
}

std::string CFileUtil::GetTempDir() {
    return Platform::GetAppTempDirectory();
}

std::string CFileUtil::GetApkDir() {
    return Platform::GetAppDirectory(AppDirectory::Apk);
}

std::string CFileUtil::GetExpansionFilePath() {
    return Platform::GetAppDirectory(AppDirectory::ExpansionFile);
}

std::string CFileUtil::MakePath(const char* directory, const char* name) {
    std::string path = directory ? directory : "";
    // Without a directory the name is dropped too. With one, a null name still gets the separator:
    // "/data" gives "/data/".
    if (path.empty()) return path;
    if (!path.ends_with('/')) path += '/';

    const std::string_view rest = name ? name : "";
    return path.append(rest.starts_with('/') ? rest.substr(1) : rest);
}

std::pair<std::string, int> CFileUtil::GetSystemFontPath() {
    XMLIO::CFileReader reader;
    if (reader.OpenFile("/cfg/system_font_android.cfg") == XMLIO::kOk) {
        for (const XMLIO::CINode& font : reader.GetRootNode().GetChildren()) {
            if (font.GetType() != XMLIO::kElementNode || font.GetName() != "font") continue;
            const std::string path = font.GetAttribute("path");
            // File order is the order of preference, since the first path that exists ends the
            // search.
            if (PFS::CFileIO::IsFileExisting(path)) return {path, font.GetAttributeInteger("index")};
        }
    }
    return {"", -1};
}
