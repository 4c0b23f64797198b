#pragma once

#include <cstdint>

namespace PFS {

/// How much one whole-file read may ask for: a file whose header promises more is refused before anything is
/// allocated for it. Any thread may read them; set them at start-up.
struct ReadLimits {
    static constexpr uint64_t kDefaultMaxFileSize = uint64_t{256} << 20;
    /// Far above what text and pictures reach, far below the thousandfold of a stream made to fill memory.
    static constexpr uint32_t kDefaultMaxInflateRatio = 256;
    /// Smaller entries may inflate as they like: a run of one byte, a blank mask, costs little memory.
    static constexpr uint64_t kSmallestCheckedInflation = uint64_t{1} << 20;

    uint64_t maxFileSize = kDefaultMaxFileSize;
    /// Of a deflated entry's size to its stored size, above kSmallestCheckedInflation; 0 for any.
    uint32_t maxInflateRatio = kDefaultMaxInflateRatio;

    static ReadLimits Get();
    static void Set(const ReadLimits& limits);

    /// Both answer false and set the last error, kFileTooLarge or kInflateFailed (the entry is damaged).
    static bool AdmitSize(uint64_t size);
    static bool AdmitInflation(uint64_t storedSize, uint64_t size);
};

}  // namespace PFS
