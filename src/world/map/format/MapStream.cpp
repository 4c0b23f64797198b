/*
 * Checks the leading bytes of a file and reads the text of old versions.
 */
#include "world/map/format/MapStream.h"

#include <algorithm>

#include "base/log/MLogManager.h"

namespace Zandrel::MapStream {

void ExpectMagic(const XIStream& in, std::string_view magic, const char* name) {
    const auto bytes = in.ReadBytes(magic.size());
    if (std::equal(bytes.begin(), bytes.end(), magic.begin())) return;
    Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error, "%s fileHead Error\n", name);
    throw XMarshal::Exception();
}

std::string ReadRawText(const XIStream& in) {
    const auto bytes = in.ReadBytes(in.ReadCount(1));
    // Without a zero the search stops at the end and the text is taken whole. The bytes "ab",
    // zero, "cd" give "ab".
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

}  // namespace Zandrel::MapStream
