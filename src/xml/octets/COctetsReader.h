#pragma once

#include "pfs/XBuffer.h"
#include "xml/CFileReader.h"
#include "xml/octets/MemoryModel.h"

// The XML interface over octet documents.
namespace XMLIO::OCTETSIO {

class COctetsINode : public CAbstractINode {
public:
    /// Both belong to the reader.
    COctetsINode(const CMemoryNode& node, const CStringDictionary& dictionary) : mNode(node), mDictionary(dictionary) {}

    CAbstractINode* Clone() const override { return new COctetsINode(mNode, mDictionary); }
    int GetType() const override { return mNode.GetNodeType(); }
    int GetChildrenCount() const override { return int(mNode.GetChildren().GetCount()); }
    bool GetChildAt(unsigned index, CINode& out) const override;
    void GetAttributeNames(Fennibar::CVector<std::string>& out) const override;
    bool GetAttribute(const std::string& name, std::string& out) const override;
    void GetText(std::string& out) const override { out = mDictionary.GetString(mNode.GetText()); }
    void GetSubText(std::string& out) const override;
    void GetName(std::string& out) const override { out = mDictionary.GetString(mNode.GetName()); }

private:
    const CMemoryNode& mNode;
    const CStringDictionary& mDictionary;
};

class COctetsReader : public CAbstractReader {
public:
    int OpenData(const Zandrel::XBuffer& bytes) override;
    /// Despite its name, by virtual path.
    int OpenNativeFile(const std::string& path) override;
    void Close() override;
    bool GetRootNode(CINode& out) const override;

    /// The bytes as they were opened.
    int EncodeToBinary(Zandrel::XBuffer& out) const override;
    /// The document as indented text. Fails when the last node in it is of a kind that text cannot show, or when the
    /// text would be absurdly long.
    int EncodeToXML(std::string& out) const override;

private:
    int MakeRoot();

    Zandrel::XBuffer mBytes;
    CStringDictionary mDictionary;
    CMemoryNode mRoot;
};

}  // namespace XMLIO::OCTETSIO
