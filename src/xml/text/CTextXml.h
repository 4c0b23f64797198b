#pragma once

#include <string>
#include <string_view>

#include "xml/CFileReader.h"
#include "xml/text/XmlDocument.h"

/// The XML interface over text documents.
namespace XMLIO::TEXT_XML {

/// A node of a text document, for reading and for building. It may be empty.
class CTextXmlNode : public CAbstractINode {
public:
    explicit CTextXmlNode(textxml::XmlNode* node = nullptr) : mNode(node) {}

    CAbstractINode* Clone() const override { return new CTextXmlNode(mNode); }
    int GetType() const override;
    int GetChildrenCount() const override;
    bool GetChildAt(unsigned index, CINode& out) const override;
    void GetAttributeNames(Fennibar::CVector<std::string>& out) const override;
    bool GetAttribute(const std::string& name, std::string& out) const override;
    void GetText(std::string& out) const override { out = mNode ? mNode->getString() : ""; }
    void GetSubText(std::string& out) const override;
    void GetName(std::string& out) const override { out = mNode ? mNode->getName() : ""; }

    /// Replaces the attribute's value, or appends the attribute. False when this node is empty.
    virtual bool SetAttribute(const std::string& name, const std::string& value);
    /// Appends an element and binds `child` to it. False when this node is empty.
    virtual bool CreateSubElement(const char* name, CTextXmlNode& child);

private:
    textxml::XmlNode* mNode;
    // The child asked for last, so that a loop over rising indices takes linear time.
    mutable textxml::XmlNode::Iterator mChild;
    mutable unsigned mChildIndex = 0;
};

class CTextXmlReader : public CAbstractReader {
public:
    int OpenData(const Zandrel::XBuffer& bytes) override;
    /// The same from bytes that are only read; the document copies what it keeps.
    int OpenBytes(std::string_view bytes);
    int OpenNativeFile(const std::string& path) override;
    int OpenString(const std::string& text);
    /// Why the last OpenString failed, with the byte where it stopped; empty after a success.
    const std::string& Failure() const { return mDocument.failure(); }
    /// Does nothing: the document lasts until the next is opened.
    void Close() override {}
    bool GetRootNode(CINode& out) const override;

    int TranslateErrorCode(int) const { return 1; }

private:
    textxml::XmlDocument mDocument;
};

class CTextXmlWriter {
public:
    virtual ~CTextXmlWriter() = default;

    /// Appends a top-level element and binds `out` to it.
    bool ConstructRootNode(const std::string& name, CTextXmlNode& out);

    /// As UTF-16 little-endian text. Both answer kOk, or kFailed when some text is not UTF-8 or writing fails.
    int Save(PFS::CBaseFile& file) const;
    int SaveTo(PFS::CDataBlock& block) const;

private:
    textxml::XmlDocument mDocument;
};

}  // namespace XMLIO::TEXT_XML
