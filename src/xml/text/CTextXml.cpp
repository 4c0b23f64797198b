/*
 * Fits the textxml document to the common XML interface, for reading and for building. A
 * CTextXmlNode is a bare pointer into the document, so it must not outlive the document or the
 * content it was taken from; a null pointer makes an empty node, which the methods answer for
 * without failing. The reader and the writer each own a document and turn its success or failure
 * into kOk or kFailed.
 */
#include "xml/text/CTextXml.h"

#include <iterator>

#include "pfs/XBuffer.h"

namespace XMLIO::TEXT_XML {
namespace {

int ToResult(bool succeeded) {
    return succeeded ? kOk : kFailed;
}

textxml::XmlNode* FirstChildOfType(const textxml::XmlNode& parent, textxml::NodeType type) {
    for (textxml::XmlNode& child : parent.getChildren()) {
        if (child.getType() == type) return &child;
    }
    return nullptr;
}

}  // namespace

int CTextXmlNode::GetType() const {
    if (!mNode) return kOtherNode;
    switch (mNode->getType()) {
        case textxml::ELEMENT: return kElementNode;
        case textxml::TEXT: return kTextNode;
        default: return kOtherNode;
    }
}

int CTextXmlNode::GetChildrenCount() const {
    return mNode ? int(mNode->getChildCount()) : 0;
}

bool CTextXmlNode::GetChildAt(unsigned index, CINode& out) const {
    // An empty node has a count of 0, so this also keeps the null pointer from being used below.
    if (index >= unsigned(GetChildrenCount())) return out.Construct(nullptr);
    // The iterator is only moved forward. Asking for child 5 and then 7 takes two steps, but
    // asking for 2 after that starts again at the first child. The position changes even in a
    // const call, so threads must not share one node object here.
    if (!mChild.item || index < mChildIndex) {
        mChild = mNode->getChildren().begin();
        mChildIndex = 0;
    }
    for (; mChildIndex < index; ++mChildIndex) ++mChild;
    return out.Construct(new CTextXmlNode(mChild.item));
}

void CTextXmlNode::GetAttributeNames(Fennibar::CVector<std::string>& out) const {
    if (!mNode) return;
    const auto& attributes = mNode->getAttributes();
    size_t count = 0;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) ++count;
    out.reserve(out.size() + count);
    for (const textxml::XmlAttribute& attribute : attributes) out.emplace_back(attribute.getName());
}

bool CTextXmlNode::GetAttribute(const std::string& name, std::string& out) const {
    // The null default tells a missing attribute from an empty one. When it is missing, `out`
    // keeps its value.
    const char* value = mNode ? mNode->readAttributeAsString(name.c_str(), nullptr) : nullptr;
    if (value) out = value;
    return value != nullptr;
}

void CTextXmlNode::GetSubText(std::string& out) const {
    // Without a text child this wraps null, and GetText then makes `out` empty.
    CTextXmlNode(mNode ? FirstChildOfType(*mNode, textxml::TEXT) : nullptr).GetText(out);
}

bool CTextXmlNode::SetAttribute(const std::string& name, const std::string& value) {
    if (!mNode) return false;
    if (textxml::XmlAttribute* attribute = mNode->findAttribute(name.c_str())) {
        attribute->setString(value.c_str());
    } else {
        mNode->addAttribute(name.c_str(), value.c_str());
    }
    return true;
}

bool CTextXmlNode::CreateSubElement(const char* name, CTextXmlNode& child) {
    if (!mNode) return false;
    // Assigning a fresh node also drops the child position that `child` remembered for its former
    // element.
    child = CTextXmlNode(mNode->addChild(name));
    return true;
}

int CTextXmlReader::OpenData(const Zandrel::XBuffer& bytes) {
    return OpenBytes(bytes.view());
}

int CTextXmlReader::OpenBytes(std::string_view bytes) {
    return ToResult(mDocument.loadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

int CTextXmlReader::OpenNativeFile(const std::string& path) {
    return ToResult(mDocument.loadFromFile(path.c_str()));
}

int CTextXmlReader::OpenString(const std::string& text) {
    return ToResult(mDocument.OpenString(text));
}

bool CTextXmlReader::GetRootNode(CINode& out) const {
    // Other top-level nodes, such as text before the root, are passed over. Without an element the
    // answer is false and `out` is not touched.
    textxml::XmlNode* root = FirstChildOfType(mDocument, textxml::ELEMENT);
    return root && out.Construct(new CTextXmlNode(root));
}

bool CTextXmlWriter::ConstructRootNode(const std::string& name, CTextXmlNode& out) {
    // The document is itself a node, so a top-level element is simply its child. A second call
    // appends another one, while GetRootNode answers the first.
    return CTextXmlNode(&mDocument).CreateSubElement(name.c_str(), out);
}

int CTextXmlWriter::Save(PFS::CBaseFile& file) const {
    return ToResult(mDocument.save(file));
}

int CTextXmlWriter::SaveTo(PFS::CDataBlock& block) const {
    return ToResult(mDocument.save(block));
}

}  // namespace XMLIO::TEXT_XML
