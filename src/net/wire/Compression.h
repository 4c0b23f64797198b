#pragma once

#include <array>

#include "net/wire/Octets.h"

// The MPPC bit format over a continuous stream (docs/formats/protocol.md). A copy of either half continues its stream.

namespace Wire {

inline constexpr size_t kHistorySize = 8192;

class Compress {
public:
    /// Takes `data` into the stream and replaces it by the blocks that this has completed, if any.
    Octets& Update(Octets& data);
    /// The same, and closes a block with all that is pending, so that the receiver can decode everything.
    Octets& Final(Octets& data);

private:
    void CompressPending(Octets& out);

    std::array<uint8_t, kHistorySize> mHistory{};
    std::array<uint16_t, 256> mLastTokenAt{};  ///< By the token's first byte.
    size_t mPosition = 0;                      ///< Where the pending bytes start.
    size_t mPendingCount = 0;
};

class Decompress {
public:
    /// Takes `data` into the stream and replaces it by every byte that can be decoded so far.
    Octets& Update(Octets& data);

    /// The stream held an impossible token. What came before it was delivered; nothing more ever is.
    bool IsBroken() const { return mIsBroken; }

private:
    /// Decodes from `bit` to the end of a block (true), or as far as the input allows.
    bool DecodeBlock(const uint8_t* input, size_t bitCount, size_t& bit);

    std::array<uint8_t, kHistorySize> mHistory{};
    size_t mPosition = 0;
    Octets mPending;
    size_t mUsedBits = 0;  ///< Of the first pending byte.
    bool mIsBroken = false;
};

}  // namespace Wire
