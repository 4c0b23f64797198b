#include "packs/lists/ListFiles.h"

namespace PFSX {

int OpenXmlFile(XMLIO::CFileReader& reader, PFS::CBaseFile& file) {
    const PFS::CImageData image = file.GetImage();
    if (image.GetSize() >= PFS::kIoFailed) return XMLIO::kFailed;
    return reader.OpenData(image.GetData(), static_cast<unsigned>(image.GetSize()));
}

std::vector<XMLIO::CINode> ChildElements(const XMLIO::CINode& node) {
    std::vector<XMLIO::CINode> children = node.GetChildren();
    std::erase_if(children, [](const XMLIO::CINode& child) { return child.GetType() != XMLIO::kElementNode; });
    return children;
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces(text.empty() ? 0 : 1);
    for (const char character : text) {
        if (character == separator)
            pieces.emplace_back();
        else
            pieces.back() += character;
    }
    return pieces;
}

}  // namespace PFSX
