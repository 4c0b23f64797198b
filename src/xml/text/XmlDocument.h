#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "xml/text/Encoding.h"
#include "xml/text/XmlNode.h"

namespace PFS {
class CBaseFile;
class CDataBlock;
}  // namespace PFS

namespace textxml {

/// The root of a tree and the owner of all that is in it. One thread uses a document at a time.
/// docs/formats/xml.md says what the parser accepts.
class XmlDocument : public XmlNode {
public:
    XmlDocument() : XmlNode(&mStorage, DOCUMENT, nullptr) {}

    /// UTF-8, or UTF-16 with a byte-order mark. A failure keeps the nodes read before it.
    bool loadFromMemory(const unsigned char* data, size_t size);
    /// UTF-8. A failure keeps the nodes read before it, and failure() says where and why it stopped.
    bool OpenString(const std::string& text);
    /// Why the last OpenString failed; empty after a success. Text from the first malformed UTF-8 sequence on is not
    /// read, which may leave an element open.
    const std::string& failure() const { return mFailure; }
    /// By native path. A failure to parse leaves the document empty, here and in loadFromStream.
    bool loadFromFile(const char* path);
    bool loadFromStream(std::istream& stream);

    /// Only UTF_16 is written; any other encoding writes nothing, and succeeds. False when some text is not UTF-8 or
    /// the file does not take the bytes.
    bool save(PFS::CBaseFile& file, Encode encoding = UTF_16) const;
    bool save(PFS::CDataBlock& block, Encode encoding = UTF_16) const;

    /// Drops the whole tree and frees its memory.
    void clear();

private:
    bool reallyLoadFromMemory(std::string_view bytes);
    bool parse(std::string_view utf8);

    Arena mStorage;
    std::string mFailure;
};

}  // namespace textxml
