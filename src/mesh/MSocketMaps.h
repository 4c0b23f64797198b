#pragma once

#include "base/containers/MHashMap.h"
#include "scene/manager/SSceneSockets.h"

namespace Fennibar {

class MStream;

using MHostSocketMap = CHashMap<MCString, SHostSocket>;
using MClientSocketMap = CHashMap<MCString, SClientSocket>;

/// A u32 count, then per socket its key and the record: name, matrix and bone name for a host socket, name and matrix
/// for a client one. Reading inserts or overwrites by key. Writing goes in name order.
MStream& operator<<(MStream& stream, MHostSocketMap& sockets);
MStream& operator<<(MStream& stream, MClientSocketMap& sockets);

}  // namespace Fennibar
