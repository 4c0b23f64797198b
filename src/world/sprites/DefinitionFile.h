#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pfs/FileSystemManager.h"
#include "xml/CFileReader.h"

namespace Zandrel {

/// One XML file of the sprite definitions, read whole. True when it has a root element.
class DefinitionFile {
public:
    explicit DefinitionFile(const std::string& path) {
        XBuffer bytes;
        mMissing = !FileSystemManager::GetInstance().GetFileImage(path, bytes);
        mParsed = !mMissing && mReader.OpenData(bytes.constbegin(), bytes.size()) == XMLIO::kOk;
        mHasRoot = mParsed && mReader.GetRootNode(mRoot);
    }

    explicit operator bool() const { return mHasRoot; }
    bool IsMissing() const { return mMissing; }
    bool IsParsed() const { return mParsed; }
    /// Empty, and so without children, when there is none.
    const XMLIO::CINode& GetRoot() const { return mRoot; }

private:
    XMLIO::CFileReader mReader;
    XMLIO::CINode mRoot;
    bool mMissing;
    bool mParsed;
    bool mHasRoot;
};

inline std::vector<XMLIO::CINode> GetElements(const XMLIO::CINode& parent) {
    std::vector<XMLIO::CINode> children = parent.GetChildren();
    std::erase_if(children, [](const XMLIO::CINode& child) { return child.GetType() != XMLIO::kElementNode; });
    return children;
}

inline std::vector<XMLIO::CINode> GetElements(const XMLIO::CINode& parent, std::string_view name) {
    std::vector<XMLIO::CINode> children = GetElements(parent);
    std::erase_if(children, [name](const XMLIO::CINode& child) { return child.GetName() != name; });
    return children;
}

/// With its closing slash.
inline std::string GetModelDirectory(const std::string& model) {
    return "/sprite/" + model + "/";
}

}  // namespace Zandrel
