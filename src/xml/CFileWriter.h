#pragma once

#include <string>

#include "xml/text/CTextXml.h"

namespace XMLIO {

/// A handle on an element being written; the writer must outlive it. On an empty handle everything answers false.
class CONode {
public:
    CONode() = default;
    CONode(const CONode&) = default;
    CONode& operator=(const CONode&) = default;
    virtual ~CONode() = default;

    /// Appends a child element.
    bool CreateSubElement(const char* name, CONode& child) { return mNode.CreateSubElement(name, child.mNode); }
    CONode CreateSubElement(const std::string& name);

    /// Replaces the attribute's value, or appends the attribute.
    bool SetAttribute(const std::string& name, const std::string& value) { return mNode.SetAttribute(name, value); }
    bool SetAttribute(const std::string& name, const char* value);
    bool SetAttribute(const std::string& name, int value) { return SetAttribute(name, std::to_string(value)); }
    bool SetAttribute(const std::string& name, long value) { return SetAttribute(name, std::to_string(value)); }
    bool SetAttribute(const std::string& name, long long value) { return SetAttribute(name, std::to_string(value)); }
    bool SetAttribute(const std::string& name, unsigned value) { return SetAttribute(name, std::to_string(value)); }
    /// With six digits after the point.
    bool SetAttribute(const std::string& name, double value) { return SetAttribute(name, std::to_string(value)); }

    /// A written document carries no character data: these do nothing.
    int InsertText(const std::string&) { return 0; }
    int InsertCData(const std::string&) { return 0; }

private:
    friend class CFileWriter;

    TEXT_XML::CTextXmlNode mNode;
};

/// Builds a document of elements and attributes and saves it as UTF-16 little-endian text. Names and values are UTF-8.
class CFileWriter {
public:
    virtual ~CFileWriter() = default;

    /// Appends a top-level element named "data": call it once.
    bool GetRootNode(CONode& out) { return mWriter.ConstructRootNode("data", out.mNode); }
    CONode GetRootNode();

    bool CreateElement(CONode& parent, const char* name, CONode& child) { return parent.CreateSubElement(name, child); }
    bool CreateElement(CONode& parent, const std::string& name, CONode& child) {
        return parent.CreateSubElement(name.c_str(), child);
    }
    CONode CreateElement(CONode& parent, const std::string& name) { return parent.CreateSubElement(name); }

    // Saving answers kOk, or kFailed when the file cannot be written or some text is not UTF-8.

    /// By virtual path; missing directories are made.
    int Save(const std::string& path) const;
    int SaveNative(const std::string& path) const;
    int Save(PFS::CBaseFile& file) const { return mWriter.Save(file); }

    // These do nothing.
    int InsertText(CONode& node, const std::string& text) { return node.InsertText(text); }
    int InsertCData(CONode& node, const std::string& text) { return node.InsertCData(text); }
    int SaveData(PFS::CDataBlock&) const { return 0; }
    int SaveDataWithBOM(PFS::CDataBlock&) const { return 0; }
    int SaveAsOctets(PFS::CDataBlock&) const { return 0; }
    int SaveAsString(std::string&) const { return 0; }
    int TranslateErrorCode(int) const { return 0; }
    int GetAsReader(CFileReader&) const { return 0; }

private:
    TEXT_XML::CTextXmlWriter mWriter;
};

}  // namespace XMLIO
