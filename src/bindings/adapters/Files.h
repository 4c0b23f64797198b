#pragma once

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

/// The path and the face index.
using SystemFont = std::pair<std::string, int>;
