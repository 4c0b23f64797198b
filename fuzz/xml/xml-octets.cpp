// Any bytes as the body of an octet document: loaded, walked and dumped.
#include <cstdlib>

#include "support/xml/Outline.h"
#include "xml/CFileReader.h"
#include "xml/octets/MemoryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = std::string(XMLIO::OCTETSIO::kMagic) + std::string(data, data + size);
    XMLIO::CFileReader reader;
    const int code = reader.OpenData(bytes.data(), unsigned(bytes.size()));
    if (code != XMLIO::kOk && code != XMLIO::kBadOctets) std::abort();

    // Also after a failure, when the tree holds what was read before it.
    std::string text = Outline(reader.GetRootNode());
    reader.SaveAsString(text);
    return 0;
}
