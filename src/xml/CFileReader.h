#pragma once

#include <memory>
#include <string>

#include "xml/CINode.h"

namespace Zandrel {
class XBuffer;
}

namespace XMLIO {

/// A document in one of the two forms, text or octets. Opening answers a Result.
class CAbstractReader {
public:
    virtual ~CAbstractReader() = default;

    virtual int OpenData(const Zandrel::XBuffer& bytes) = 0;
    virtual int OpenNativeFile(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool GetRootNode(CINode& out) const = 0;

    /// Both answer 1 when they have filled `out`, else 0.
    virtual int EncodeToBinary(Zandrel::XBuffer& /*out*/) const { return 0; }
    virtual int EncodeToXML(std::string& /*out*/) const { return 0; }
};

/// Reads one XML document at a time, stored as text (UTF-8, or UTF-16 with a byte-order mark) or as octets; the first
/// four bytes tell which. A reader and its nodes belong to one thread at a time.
///
/// Opening closes the document held before and answers 0 or a negative Result; after a failure the nodes are not
/// to be used.
class CFileReader {
public:
    virtual ~CFileReader() = default;

    /// By virtual path.
    int OpenFile(const std::string& path);
    /// By native path; text only.
    int OpenNativeFile(const std::string& path);
    /// The bytes are not referenced afterwards.
    int OpenData(const void* data, unsigned size);
    /// UTF-8 text only. After a failure, GetFailure() says where the text stopped being well-formed XML, and why.
    int OpenString(const std::string& text);
    const std::string& GetFailure() const { return mFailure; }
    void CloseFile() { mReader.reset(); }

    /// The first top-level element. False, with `out` unchanged, when there is none.
    bool GetRootNode(CINode& out) const;
    CINode GetRootNode() const;

    /// An octet document's bytes as they were opened, and its dump as text: 1 on success. A text document answers 0.
    int SaveAsOctets(Zandrel::XBuffer& out) const;
    int SaveAsString(std::string& out) const;

private:
    int OpenBuffer(const Zandrel::XBuffer& bytes);

    std::unique_ptr<CAbstractReader> mReader;
    std::string mFailure;  ///< Of the last OpenString.
};

}  // namespace XMLIO
