/*
 * Streams the host and client socket maps through one template, which handles the count, the keys
 * and the order, while an overload chosen by socket type handles the record. Both directions share
 * the record code, so they cannot drift apart in layout.
 */
#include "mesh/MSocketMaps.h"

#include <algorithm>
#include <vector>

#include "base/stream/MStream.h"

namespace Fennibar {

namespace {

void SerializeRecord(MStream& stream, SHostSocket& socket) {
    stream << socket.mName << socket.mMatrix << socket.mBoneName;
}

void SerializeRecord(MStream& stream, SClientSocket& socket) {
    stream << socket.mName << socket.mMatrix;
}

template <class Socket>
void SerializeMap(MStream& stream, CHashMap<MCString, Socket>& sockets) {
    // The key and the name are strings of at least their count; the matrix follows.
    constexpr size_t kLeastRecord = 2 * sizeof(unsigned) + 16 * sizeof(float);
    // With 4-byte unsigned and float the least record is 2 * 4 + 16 * 4 = 72 bytes. A host record
    // also has a bone name, so the bound holds for both kinds.
    const unsigned count = stream.SerializeCount(sockets.size(), kLeastRecord);
    if (!stream.IsReading()) {
        // In name order, so that the same sockets always give the same bytes.
        std::vector<typename CHashMap<MCString, Socket>::value_type*> entries;
        // Sorting pointers leaves the map untouched and copies no sockets.
        for (auto& entry : sockets) entries.push_back(&entry);
        std::ranges::sort(entries, {}, [](const auto* entry) { return entry->first; });
        for (auto* entry : entries) {
            // Map keys are const, but the two-way operator needs a string it may change, hence the
            // copy.
            MCString key = entry->first;
            stream << key;
            SerializeRecord(stream, entry->second);
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        MCString key;
        Socket socket;
        stream << key;
        SerializeRecord(stream, socket);
        // When a key occurs twice, the later record wins. Sockets already in the map under other
        // keys stay.
        sockets.insert_or_assign(std::move(key), std::move(socket));
    }
}

}  // namespace

MStream& operator<<(MStream& stream, MHostSocketMap& sockets) {
    SerializeMap(stream, sockets);
    return stream;
}

MStream& operator<<(MStream& stream, MClientSocketMap& sockets) {
    SerializeMap(stream, sockets);
    return stream;
}

}  // namespace Fennibar
