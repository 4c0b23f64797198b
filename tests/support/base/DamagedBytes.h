#pragma once

#include <cstddef>
#include <vector>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"

/// Sets each byte of the file in turn to each of `values` and tries `attempt` on what that makes. A damaged file may
/// read, or fail with the engine's assertion or a stream error; any other exception fails the test, and the
/// sanitizers watch for the rest.
template <class Attempt>
void TryEveryDamagedByte(const std::vector<unsigned char>& file, const std::vector<unsigned char>& values,
                         Attempt attempt) {
    for (size_t at = 0; at < file.size(); ++at) {
        for (const unsigned char value : values) {
            std::vector<unsigned char> damaged = file;
            damaged[at] = value;
            try {
                attempt(damaged);
            } catch (const Fennibar::MAssertException&) {
            } catch (const Fennibar::MIOException&) {
            }
        }
    }
}
