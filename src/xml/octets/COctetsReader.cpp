/*
 * Opens octet documents, hands out their nodes and writes them back as bytes or as indented text.
 * Opening checks the magic, then lets CMemoryObject fill the dictionary and the tree, which refers
 * to its strings by index. Node handles and the text dump resolve those indices as they go. The
 * handles only refer to the reader's tree and dictionary, so they must not be used after the
 * reader is closed, reopened or destroyed.
 */
#include "xml/octets/COctetsReader.h"

#include "pfs/FileSystemManager.h"
#include "xml/StringHelper.h"

namespace XMLIO::OCTETSIO {
namespace {

/// Writes a tree as text.
class TextDump {
public:
    explicit TextDump(const CStringDictionary& dictionary) : mDictionary(dictionary) {}

    /// False for a node of an unknown kind; an element answers as its last child does.
    bool Write(const CMemoryNode& node, int depth) {
        // Tested on entry, so that once the limit is passed the remaining nodes return at once
        // instead of adding more text.
        if (IsTooLong()) return false;
        const std::string_view name = mDictionary.GetString(node.GetName());
        const std::string_view text = mDictionary.GetString(node.GetText());
        mOut.append(depth, '\t');
        bool written = true;
        if (node.GetNodeType() == kElementNode) {
            written = WriteElement(node, name, text, depth);
        } else if (node.GetNodeType() == kTextNode) {
            StringHelper::AppendEscaped(mOut, text);
        } else if (node.GetNodeType() == kCDataNode) {
            mOut.append("<![CDATA[").append(text).append("]]>");
        } else if (node.GetNodeType() == kOtherNode && name == "#comment") {
            mOut.append("<!--").append(text).append("-->");
        } else {
            return false;
        }
        mOut += "\r\n";
        return written && !IsTooLong();
    }

    std::string Take() { return std::move(mOut); }

private:
    /// A small document can name one long string from very many nodes.
    static constexpr size_t kLongestDump = 128 * 1024 * 1024;

    // The limit is tested between appends, not within them, so the text can exceed it by the
    // string that was added last.
    bool IsTooLong() const { return mOut.size() > kLongestDump; }

    bool WriteElement(const CMemoryNode& node, std::string_view name, std::string_view text, int depth) {
        mOut.append("<").append(name);
        for (const auto& [attribute, value] : node.GetAttributesMap()) {
            if (IsTooLong()) return false;
            // append returns mOut itself, so the escaped value lands right behind the opening
            // quote. An index outside the dictionary gives an empty value.
            StringHelper::AppendEscaped(mOut.append(" ").append(attribute).append("=\""), mDictionary.GetString(value));
            mOut += '"';
        }

        bool written = true;
        if (node.GetChildren().GetCount() > 0) {
            mOut += ">\r\n";
            for (const CMemoryNode& child : node.GetChildren()) written = Write(child, depth + 1);
            if (IsTooLong()) return false;
            // An element with both children and text gets its own text after the children, on a
            // separate line at the element's depth.
            if (!text.empty()) {
                StringHelper::AppendEscaped(mOut.append(depth, '\t'), text);
                mOut += "\r\n";
            }
            mOut.append(depth, '\t');
        } else if (!text.empty()) {
            StringHelper::AppendEscaped(mOut += '>', text);
        } else {
            // Neither children nor text: the tag closes itself, so the closing tag below must be
            // skipped.
            mOut += "/>";
            return true;
        }
        mOut.append("</").append(name).append(">");
        return written;
    }

    const CStringDictionary& mDictionary;
    std::string mOut;
};

}  // namespace

// GetAt answers null past the last child, and `out` is then constructed from null.
bool COctetsINode::GetChildAt(unsigned index, CINode& out) const {
    const CMemoryNode* child = mNode.GetChildren().GetAt(index);
    return out.Construct(child ? new COctetsINode(*child, mDictionary) : nullptr);
}

void COctetsINode::GetAttributeNames(Fennibar::CVector<std::string>& out) const {
    out.clear();
    for (const auto& [name, value] : mNode.GetAttributesMap()) out.emplace_back(name);
}

bool COctetsINode::GetAttribute(const std::string& name, std::string& out) const {
    // An absent name gives kNoString, which lies outside the dictionary: `out` becomes empty and
    // the answer is false. An attribute that is present but whose index has no string answers the
    // same.
    const uint32_t value = mNode.GetAttributesMap().GetAttribute(name);
    out = mDictionary.GetString(value);
    return mDictionary.TryGetString(value) != nullptr;
}

// Only the first text child counts. The element's own text, which GetText answers, is not looked
// at.
void COctetsINode::GetSubText(std::string& out) const {
    for (const CMemoryNode& child : mNode.GetChildren()) {
        if (child.GetNodeType() == kTextNode) return COctetsINode(child, mDictionary).GetText(out);
    }
    out.clear();
}

int COctetsReader::OpenData(const Zandrel::XBuffer& bytes) {
    // MakeRootNode needs empty objects. Strings left from an earlier document would shift each
    // index of the new one.
    Close();
    mBytes = bytes;
    return MakeRoot();
}

int COctetsReader::OpenNativeFile(const std::string& path) {
    Zandrel::XBuffer bytes;
    Zandrel::FileSystemManager::GetInstance().GetFileImage(path, bytes);
    return OpenData(bytes);
}

int COctetsReader::MakeRoot() {
    // Bytes shorter than the magic fail here too, so the subspan below stays within the buffer.
    if (!mBytes.view().starts_with(kMagic)) return kBadOctets;
    CMemoryObject body(mBytes.bytes().subspan(kMagic.size()));
    return body.MakeRootNode(mRoot, mDictionary) == kOk ? kOk : kBadOctets;
}

void COctetsReader::Close() {
    // Attribute names in the tree are views into the dictionary, so the two are dropped together.
    mRoot = {};
    mDictionary = {};
}

bool COctetsReader::GetRootNode(CINode& out) const {
    // Before a document is opened this is a default node: kind -1, no name, no children.
    return out.Construct(new COctetsINode(mRoot, mDictionary));
}

int COctetsReader::EncodeToBinary(Zandrel::XBuffer& out) const {
    if (mBytes.empty()) return 0;
    // A real copy: a file's image would ignore the caller's changes.
    out = Zandrel::XBuffer(mBytes.constbegin(), mBytes.size());
    return 1;
}

int COctetsReader::EncodeToXML(std::string& out) const {
    TextDump dump(mDictionary);
    // `out` is assigned only after the whole dump succeeded, so a failure leaves the caller's
    // string as it was.
    if (!dump.Write(mRoot, 0)) return 0;
    out = dump.Take();
    return 1;
}

}  // namespace XMLIO::OCTETSIO
