/*
 * Packs a byte stream into MPPC blocks and unpacks it again. The sender gathers input in its
 * history until that is full or Final is called, then writes the pending part as literals and back
 * references and closes the block at a byte boundary. The receiver keeps input that ends inside a
 * token and resumes there with the next call. Both histories must stay in step: each half returns
 * to position 0 when a block ends at kHistorySize, so no block may be lost or reordered.
 */
#include "net/wire/Compression.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Wire {

namespace {

static_assert(std::endian::native == std::endian::little, "PeekBits swaps the bytes it loads");

constexpr size_t kShortestCopy = 3;
constexpr int kMostLengthOnes = 11;

/// A token is taken only while this much input follows it. The end of a block provides that for the block's data.
constexpr size_t kLookAheadBits = 8;

/// A prefix, then `valueBits` bits that are added to `first`.
struct Code {
    uint32_t prefix;
    unsigned prefixBits;
    unsigned valueBits;
    uint32_t first;

    constexpr unsigned Bits() const { return prefixBits + valueBits; }
};

/// The start of every token, by the number of ones that it begins with.
constexpr Code kTokenCodes[] = {
    {0b0, 1, 7, 0}, {0b10, 2, 7, 0x80}, {0b110, 3, 13, 320}, {0b1110, 4, 8, 64}, {0b1111, 4, 6, 0},
};
enum TokenKind { kLowLiteral, kHighLiteral, kFarOffset, kMiddleOffset, kNearOffset };
// No copy has offset 0, so the near form's value 0 is free to close a block, as 1111 000000.
constexpr uint32_t kEndOfBlockOffset = 0;

// Each further one doubles the range: none means length 3 in a single bit, one covers 4 to 7, two
// cover 8 to 15. Length 6 becomes the prefix 10 and 6 - 4 = 2 in two bits, so 1010.
constexpr Code LengthCode(unsigned ones) {
    if (ones == 0) return {0, 1, 0, kShortestCopy};
    return {(2u << ones) - 2, ones + 1, ones + 1, 2u << ones};
}

/// The value of the code at the top of `window`.
uint32_t Decode(const Code& code, uint64_t window) {
    return code.first + (static_cast<uint32_t>(window >> (64 - code.Bits())) & ((1u << code.valueBits) - 1));
}

/// The bits from `bit` on, at the top of a word: at least 57, more than the longest token.
uint64_t PeekBits(const uint8_t* input, size_t bit) {
    uint64_t word;
    // Eight bytes are loaded however short the token is, so that many must be readable from here.
    // The swap brings the first input byte to the top.
    std::memcpy(&word, input + bit / 8, sizeof word);
    return __builtin_bswap64(word) << bit % 8;
}

class TokenWriter {
public:
    explicit TokenWriter(uint8_t* out) : mOut(out) {}

    static size_t MostBytesFor(size_t count) {
        // Literals of 9 bits are the worst case, as even a far copy of 3 bytes takes 16 + 1 bits
        // against 27. For 100 bytes this gives (900 + 10 + 7) / 8 = 114.
        return (count * kTokenCodes[kHighLiteral].Bits() + kTokenCodes[kNearOffset].Bits() + 7) / 8;
    }

    void Literal(uint8_t byte) { Put(kTokenCodes[byte >> 7], byte); }

    void Copy(uint32_t offset, uint32_t length) {
        const TokenKind kind = offset >= kTokenCodes[kFarOffset].first      ? kFarOffset
                               : offset >= kTokenCodes[kMiddleOffset].first ? kMiddleOffset
                                                                            : kNearOffset;
        Put(kTokenCodes[kind], offset);
        Put(LengthCode(std::bit_width(length) - 2), length);
    }

    /// Answers the end of the output.
    uint8_t* EndBlock() {
        Put(kTokenCodes[kNearOffset], kEndOfBlockOffset);
        if (mHeldCount > 0) *mOut++ = static_cast<uint8_t>(mHeld << (8 - mHeldCount));
        return mOut;
    }

private:
    void Put(const Code& code, uint32_t value) {
        // Bits already written stay in mHeld above the lowest mHeldCount, and the cast to a byte
        // cuts them off.
        mHeld = mHeld << code.Bits() | code.prefix << code.valueBits | (value - code.first);
        for (mHeldCount += code.Bits(); mHeldCount >= 8; mHeldCount -= 8) {
            *mOut++ = static_cast<uint8_t>(mHeld >> (mHeldCount - 8));
        }
    }

    uint8_t* mOut;
    uint64_t mHeld = 0;
    unsigned mHeldCount = 0;
};

}  // namespace

// ---- Compress

Octets& Compress::Update(Octets& data) {
    Octets out;
    for (std::string_view rest = data.view(); !rest.empty();) {
        // This stays below kHistorySize between calls, so there is room for at least one byte.
        const size_t filled = mPosition + mPendingCount;
        const size_t count = std::min(rest.size(), kHistorySize - filled);
        std::memcpy(&mHistory[filled], rest.data(), count);
        rest.remove_prefix(count);
        mPendingCount += count;
        if (filled + count == kHistorySize) {
            CompressPending(out);
            mPosition = 0;
        }
    }
    data.swap(out);
    return data;
}

Octets& Compress::Final(Octets& data) {
    // Update leaves the finished blocks in `data`, and the last block is appended to them. If the
    // input has just filled the history, that block is the end token alone, F0 00.
    if (!data.empty() || mPendingCount > 0) CompressPending(Update(data));
    return data;
}

void Compress::CompressPending(Octets& out) {
    const size_t written = out.size();
    out.resize(written + TokenWriter::MostBytesFor(mPendingCount));
    TokenWriter tokens(out.begin() + written);

    const uint8_t* const history = mHistory.data();
    const size_t end = mPosition + std::exchange(mPendingCount, 0);
    size_t at = std::exchange(mPosition, end);
    while (end - at >= kShortestCopy) {
        // The table is not cleared when the history wraps. An old entry at or beyond `at` is
        // refused; a lower one names a place that has been refilled since, and the comparison
        // reads its present bytes. On a new stream, "abcabcabc" gives three literals, then a copy
        // of offset 3 and length 6 that overlaps itself.
        const size_t candidate = std::exchange(mLastTokenAt[history[at]], static_cast<uint16_t>(at));
        const size_t length =
            candidate < at ? std::mismatch(history + at, history + end, history + candidate).first - (history + at) : 0;
        if (length >= kShortestCopy) {
            tokens.Copy(static_cast<uint32_t>(at - candidate), static_cast<uint32_t>(length));
            at += length;
        } else {
            tokens.Literal(history[at++]);
        }
    }
    while (at < end) tokens.Literal(history[at++]);
    out.resize(tokens.EndBlock() - out.begin());
}

// ---- Decompress

Octets& Decompress::Update(Octets& data) {
    if (mIsBroken) {
        data.clear();
        return data;
    }
    mPending.append(data);
    data.clear();

    // Zeros behind the input, for PeekBits to load.
    constexpr uint8_t kPadding[sizeof(uint64_t)] = {};
    const size_t inputSize = mPending.size();
    mPending.append(kPadding, sizeof kPadding);

    size_t bit = mUsedBits;
    for (bool isBlockClosed = true; isBlockClosed;) {
        const size_t start = mPosition;
        isBlockClosed = DecodeBlock(mPending.begin(), 8 * inputSize, bit);
        data.append(mHistory.data() + start, mPosition - start);
        if (isBlockClosed && mPosition == kHistorySize) mPosition = 0;
    }

    mPending.resize(inputSize);
    // A byte that is used only in part stays, and mUsedBits tells where its next token begins.
    mPending.erase(size_t{0}, bit / 8);
    mUsedBits = bit % 8;
    return data;
}

// Advances `nextBit` and mPosition by whole tokens, so a token that is cut off is decoded again
// from its first bit in the next call.
bool Decompress::DecodeBlock(const uint8_t* input, size_t bitCount, size_t& nextBit) {
    const auto hasArrived = [&](size_t endBit) { return endBit + kLookAheadBits <= bitCount; };
    uint8_t* const history = mHistory.data();
    size_t position = mPosition;
    size_t bit = nextBit;
    bool isClosed = false;

    while (!isClosed) {
        const uint64_t window = PeekBits(input, bit);

        if (window >> 62 != 0b11) {
            // Both literal codes at once: which one comes is too random to branch on.
            const auto high = static_cast<unsigned>(window >> 63);
            const size_t end = bit + kTokenCodes[kLowLiteral].Bits() + high;
            if (!hasArrived(end)) break;
            if (position == kHistorySize) {
                mIsBroken = true;
                break;
            }
            // 0xC1 arrives as 10 1000001: shifting one bit out leaves 0x41 in the top byte, and
            // `high` adds 0x80.
            history[position++] = static_cast<uint8_t>(window << high >> 56 | high << 7);
            bit = end;
            continue;
        }

        // The value bits of a near offset may start with ones too, hence the limit of 4.
        const Code& offsetCode = kTokenCodes[std::min<int>(std::countl_one(window), kNearOffset)];
        const size_t offset = Decode(offsetCode, window);
        if (offset == kEndOfBlockOffset) {
            // Rounds up over the zero bits that EndBlock added. Because of the look-ahead, a block
            // closes only once the byte after it has come.
            const size_t end = (bit + offsetCode.Bits() + 7) / 8 * 8;
            if (!hasArrived(end)) break;
            bit = end;
            isClosed = true;
            continue;
        }

        const uint64_t lengthWindow = window << offsetCode.Bits();
        const int ones = std::countl_one(lengthWindow);
        // This can be told before the token is complete, since the zeros behind the input cannot
        // lengthen the run.
        if (ones > kMostLengthOnes) {
            mIsBroken = true;
            break;
        }
        const Code lengthCode = LengthCode(ones);
        const size_t end = bit + offsetCode.Bits() + lengthCode.Bits();
        if (!hasArrived(end)) break;
        const size_t length = Decode(lengthCode, lengthWindow);
        if (offset > position || length > kHistorySize - position) {
            mIsBroken = true;
            break;
        }
        // Byte by byte: a copy that overlaps itself repeats its pattern.
        for (const size_t stop = position + length; position < stop; ++position) {
            history[position] = history[position - offset];
        }
        bit = end;
    }

    mPosition = position;
    nextBit = bit;
    return isClosed;
}

}  // namespace Wire
