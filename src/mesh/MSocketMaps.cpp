#include "mesh/MSocketMaps.h"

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
    const unsigned count = stream.SerializeCount(sockets.size(), kLeastRecord);
    if (!stream.IsReading()) {
        for (auto& [name, socket] : sockets) {
            MCString key = name;
            stream << key;
            SerializeRecord(stream, socket);
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        MCString key;
        Socket socket;
        stream << key;
        SerializeRecord(stream, socket);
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
