#pragma once

#include <cstdint>

namespace PFS {

/// How much one whole-file read may ask for: a file whose header promises more is refused before anything is
/// allocated for it. Any thread may read them; set them at start-up.
struct ReadLimits {
    static constexpr uint64_t kDefaultMaxFileSize = uint64_t{256} << 20;

    uint64_t maxFileSize = kDefaultMaxFileSize;

    static ReadLimits Get();
    static void Set(const ReadLimits& limits);

    /// False, with the last error kFileTooLarge, above maxFileSize.
    static bool AdmitSize(uint64_t size);
};

}  // namespace PFS
