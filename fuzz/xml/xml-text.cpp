// Any bytes as a text document: loaded, walked, written and analysed.
#include "pfs/CDataBlock.h"
#include "support/xml/Outline.h"
#include "xml/text/XmlSchema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(data, data + size);
    OutlineOfDocument(bytes);

    textxml::XmlDocument document;
    document.OpenString(bytes);
    PFS::CDataBlock saved;
    document.save(saved);

    textxml::XmlSchema schema;
    std::string header, source;
    if (schema.constructFromXml(document)) textxml::XmlSchema::generateCodeForNode(schema, header, source);
    return 0;
}
