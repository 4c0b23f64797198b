#pragma once

#include <cstdint>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "support/scene/FormatFiles.h"

/// One fuzz input read as a file: bytes that fail to read, or that the writer refuses with the engine assertion, are
/// let go; what was written must read again, and `matches(first, second)` must hold for the first writing and the
/// writing of what read again, or the run aborts.
template <class Read, class Write, class Matches>
int FuzzRoundTrip(const uint8_t* data, size_t size, Read read, Write write, Matches matches) {
    decltype(read(Bytes())) value;
    try {
        value = read(Bytes(data, data + size));
    } catch (const Fennibar::MAssertException&) {
        return 0;
    } catch (const Fennibar::MIOException&) {
        return 0;
    }
    Bytes first;
    try {
        first = write(value);
    } catch (const Fennibar::MAssertException&) {
        return 0;
    }
    decltype(value) again;
    try {
        again = read(first);
    } catch (...) {
        std::abort();
    }
    if (!matches(first, write(again))) std::abort();
    return 0;
}
