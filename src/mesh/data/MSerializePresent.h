#pragma once

#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"

namespace Fennibar {

// Streams an optional piece of mesh data as a presence flag (1 or 0) followed, when present, by the data itself;
// reading creates the data that the flag announces.
template <class Data>
void SerializePresent(MStream& stream, MSafeRefCountPtr<Data>& data) {
    int present = data ? 1 : 0;
    stream << present;
    if (present == 0) return;
    if (stream.IsReading()) data = MakeSafeRefCounted<Data>();
    stream << *data;
}

}  // namespace Fennibar
