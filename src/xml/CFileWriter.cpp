/*
 * Supplies the longer bodies of the XML writer: CONode edits elements of the document that
 * CFileWriter holds, and the two saves by path share one template that differs only in the file
 * class.
 */
#include "xml/CFileWriter.h"

#include "pfs/CDataBlock.h"
#include "pfs/CFile.h"
#include "pfs/native/CNativeFile.h"

namespace XMLIO {
namespace {

/// The file is emptied only once the document is known to be writable.
template <class File>
int SaveToPath(const TEXT_XML::CTextXmlWriter& writer, const std::string& path) {
    PFS::CDataBlock bytes;
    File file;
    // The order of the tests matters: when SaveTo fails the file is not even opened, while a
    // failing FWrite comes after it was replaced.
    const bool saved = writer.SaveTo(bytes) == kOk && file.Open(path, PFS::FM_REPLACE, PFS::FA_WRITE) &&
                       Zandrel::FWrite(&file, bytes.GetData(), bytes.GetSize());
    return saved ? kOk : kFailed;
}

}  // namespace

CONode CONode::CreateSubElement(const std::string& name) {
    CONode child;
    CreateSubElement(name.c_str(), child);
    return child;
}

bool CONode::SetAttribute(const std::string& name, const char* value) {
    // Building a std::string from null is undefined, so null is written as an empty value.
    return mNode.SetAttribute(name, value ? value : "");
}

CONode CFileWriter::GetRootNode() {
    CONode root;
    GetRootNode(root);
    return root;
}

int CFileWriter::Save(const std::string& path) const {
    return SaveToPath<PFS::CFile>(mWriter, path);
}

int CFileWriter::SaveNative(const std::string& path) const {
    return SaveToPath<PFSX::CNativeFile>(mWriter, path);
}

}  // namespace XMLIO
