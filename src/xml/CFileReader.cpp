/*
 * Opens one XML document through the back end that fits its form and hands later queries to it.
 * OpenFile and OpenData look for the octet magic at the start of the bytes, while OpenNativeFile
 * and OpenString go straight to the text reader. The chosen reader is held in mReader; without one
 * there is no root node and both saves answer 0.
 */
#include "xml/CFileReader.h"

#include "pfs/FileSystemManager.h"
#include "xml/octets/COctetsReader.h"
#include "xml/text/CTextXml.h"

namespace XMLIO {

int CFileReader::OpenFile(const std::string& path) {
    Zandrel::XBuffer bytes;
    Zandrel::FileSystemManager::GetInstance().GetFileImage(path, bytes);
    return OpenBuffer(bytes);
}

int CFileReader::OpenNativeFile(const std::string& path) {
    mReader = std::make_unique<TEXT_XML::CTextXmlReader>();
    if (mReader->OpenNativeFile(path) == kOk) return kOk;
    CloseFile();
    return kBadNativeFile;
}

int CFileReader::OpenData(const void* data, unsigned size) {
    CloseFile();
    // The old document is already closed here, so even a refused call leaves none open.
    if (!data || size < OCTETSIO::kMagic.size()) return kTooShort;
    const std::string_view bytes(static_cast<const char*>(data), size);
    // An octet document keeps its bytes and needs a copy of its own; text is copied once, by its parser.
    if (bytes.starts_with(OCTETSIO::kMagic)) return OpenBuffer(Zandrel::XBuffer(data, size));
    auto reader = std::make_unique<TEXT_XML::CTextXmlReader>();
    // OpenBytes is no part of CAbstractReader, so a typed reference is taken before the pointer
    // moves; moving it does not move the reader.
    TEXT_XML::CTextXmlReader& text = *reader;
    mReader = std::move(reader);
    return text.OpenBytes(bytes);
}

int CFileReader::OpenString(const std::string& text) {
    CloseFile();
    auto reader = std::make_unique<TEXT_XML::CTextXmlReader>();
    const int result = reader->OpenString(text);
    // Copied out because a reader that failed is not kept, and its own text goes with it.
    mFailure = reader->Failure();
    if (result == kOk) mReader = std::move(reader);
    return result;
}

int CFileReader::OpenBuffer(const Zandrel::XBuffer& bytes) {
    if (bytes.view().starts_with(OCTETSIO::kMagic)) {
        mReader = std::make_unique<OCTETSIO::COctetsReader>();
    } else {
        mReader = std::make_unique<TEXT_XML::CTextXmlReader>();
    }
    return mReader->OpenData(bytes);
}

bool CFileReader::GetRootNode(CINode& out) const {
    return mReader && mReader->GetRootNode(out);
}

CINode CFileReader::GetRootNode() const {
    CINode root;
    GetRootNode(root);
    return root;
}

int CFileReader::SaveAsOctets(Zandrel::XBuffer& out) const {
    return mReader ? mReader->EncodeToBinary(out) : 0;
}

int CFileReader::SaveAsString(std::string& out) const {
    return mReader ? mReader->EncodeToXML(out) : 0;
}

}  // namespace XMLIO
