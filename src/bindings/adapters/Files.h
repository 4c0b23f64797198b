#pragma once

#include <tuple>

#include "packs/CFileUtil.h"
#include "pfs/FileSystemManager.h"
#include "xml/CINode.h"

using Strings = Fennibar::CVector<std::string>;
using XmlNodes = Fennibar::CVector<XMLIO::CINode>;

/// Empty when the file is missing.
inline std::string ReadWholeFile(Zandrel::FileSystemManager* files, const std::string& path) {
    Zandrel::XBuffer bytes;
    files->GetFileImage(path, bytes);
    return std::string(bytes.view());
}

/// Answers the path, and the face index through `faceIndex`.
inline std::string FindSystemFont(int& faceIndex) {
    std::string path;
    std::tie(path, faceIndex) = CFileUtil::GetSystemFontPath();
    return path;
}
