/*
 * Loads a tree from a string, a memory block, a stream or a native file, and saves it as marked
 * UTF-16. Before parsing, a load clears the tree; the bytes are then brought to UTF-8 where
 * needed, and XmlParser adds its nodes to this document. Saving goes the other way, from writeNode
 * through a conversion into a block.
 */
#include "xml/text/XmlDocument.h"

#include <fstream>

#include "base/log/MLogManager.h"
#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"
#include "xml/text/XmlParser.h"

namespace textxml {

void XmlDocument::clear() {
    clearChild();
    clearAttribute();
    setName(nullptr);
    setString(nullptr);
    // Last, once the lists and texts no longer point into the arena, because this frees its
    // blocks.
    mStorage = {};
}

bool XmlDocument::loadFromMemory(const unsigned char* data, size_t size) {
    return reallyLoadFromMemory({reinterpret_cast<const char*>(data), size});
}

bool XmlDocument::OpenString(const std::string& text) {
    clear();
    mFailure.clear();
    return XmlParser::Parse(WellFormedPrefix(text), *this, &mFailure);
}

bool XmlDocument::loadFromFile(const char* path) {
    // A file that cannot be opened fails before anything is cleared, so the earlier tree stays.
    std::ifstream file(path, std::ios::binary);
    return file && loadFromStream(file);
}

bool XmlDocument::loadFromStream(std::istream& stream) {
    // In pieces, because the size that a stream reports (a directory's, say) cannot be trusted.
    std::string bytes;
    char piece[4096];
    // The last, short read fails but still delivers bytes, so gcount decides: 5000 bytes come as
    // 4096 and 904, and the next read gives 0.
    for (stream.seekg(0); stream.read(piece, sizeof piece) || stream.gcount() > 0;)
        bytes.append(piece, stream.gcount());

    if (reallyLoadFromMemory(bytes)) return true;
    clear();
    return false;
}

bool XmlDocument::reallyLoadFromMemory(std::string_view bytes) {
    constexpr size_t kShortestDocument = 3;
    clear();
    if (bytes.size() < kShortestDocument) {
        Fennibar::MLogManager::Log(nullptr, Fennibar::ELogLevel::Error, "reallyLoad from memory enter size <3");
        return false;
    }
    // Text without a mark must be UTF-8 throughout; after one, it ends at its first malformed sequence.
    switch (TakeByteOrderMark(bytes).value_or(UTF_8_NO_MARK)) {
        case UTF_8: return XmlParser::ParseWellFormedPrefix(bytes, false, *this);
        case UTF_16: return parse(Utf16ToUtf8(bytes, false));
        case UTF_16_BIG_ENDIAN: return parse(Utf16ToUtf8(bytes, true));
        default: return XmlParser::ParseWellFormedPrefix(bytes, true, *this);
    }
}

bool XmlDocument::parse(std::string_view utf8) {
    return XmlParser::Parse(utf8, *this);
}

bool XmlDocument::save(PFS::CBaseFile& file, Encode encoding) const {
    PFS::CDataBlock block;
    return encoding != UTF_16 || (save(block) && Zandrel::FWrite(&file, block.GetData(), block.GetSize()));
}

bool XmlDocument::save(PFS::CDataBlock& block, Encode encoding) const {
    if (encoding != UTF_16) return true;
    std::string text;
    // Depth -1 puts the top-level nodes at depth 0, without tabs.
    writeNode(text, -1);
    const auto bytes = Utf8ToMarkedUtf16(text);
    // Text that does not convert leaves the block as it was.
    if (bytes) block.Assign(bytes->data(), unsigned(bytes->size()));
    return bytes.has_value();
}

}  // namespace textxml
