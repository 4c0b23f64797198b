/*
 * Computes an MD5 digest over data that arrives in pieces of any length. MD5Init sets the starting
 * state, MD5Update folds each full 64-byte block into it through Absorb and keeps the remainder in
 * the context's buffer, and MD5Final pads by way of MD5Update before it copies the state out. The
 * bit count alone tells how full the buffer is. MD5Final clears the context, so another message
 * has to start with MD5Init again.
 */
#include "base/digest/Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "words are copied as they lie in memory");

constexpr unsigned kBlockSize = sizeof(MD5_CTX::buffer);
constexpr unsigned kStepsPerRound = 16;

/// floor(2^32 * |sin(step + 1)|)
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
/// A round's steps take the block's words from `first` on, `stride` apart.
constexpr struct { unsigned first, stride; } kWordOrder[4] = {{0, 1}, {1, 5}, {5, 3}, {0, 7}};

// Rounds 0 and 1 are bitwise choices: in round 0 a set bit of b takes the bit of c and a clear one
// that of d; in round 1 d chooses between b and c in the same way.
uint32_t Mix(unsigned round, uint32_t b, uint32_t c, uint32_t d) {
    switch (round) {
        case 0: return d ^ (b & (c ^ d));
        case 1: return c ^ (d & (b ^ c));
        case 2: return b ^ c ^ d;
        default: return c ^ (b | ~d);
    }
}

void Absorb(uint32_t (&state)[4], const unsigned char* block) {
    uint32_t words[kStepsPerRound];
    std::memcpy(words, block, sizeof words);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
#pragma GCC unroll 64
    for (unsigned step = 0; step < 4 * kStepsPerRound; ++step) {
        const unsigned round = step / kStepsPerRound;
        // The step need not be reduced to its round, since 16 times a stride is a multiple of 16.
        // Step 17 takes word (1 + 17 * 5) % 16 = 6.
        const uint32_t word = words[(kWordOrder[round].first + step * kWordOrder[round].stride) % kStepsPerRound];
        // Taken before the four variables move on, because it needs the old value of each.
        const uint32_t sum = a + Mix(round, b, c, d) + kSines[step] + word;
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kRotations[round][step % 4]);
    }
    // Added to the state the block started from, so that each block's result depends on all blocks
    // before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

unsigned BufferedBytes(const MD5_CTX& context) {
    return context.bitCount / 8 % kBlockSize;
}

}  // namespace

void MD5Init(MD5_CTX* context) {
    *context = {{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, 0, {}};
}

void MD5Update(MD5_CTX* context, const void* data, unsigned length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const unsigned held = BufferedBytes(*context);
        const unsigned count = std::min(length, kBlockSize - held);
        // A full count means that nothing is held, so the block can be absorbed from the caller's
        // memory without a copy.
        if (count == kBlockSize) {
            Absorb(context->state, bytes);
        } else {
            std::memcpy(context->buffer + held, bytes, count);
            if (held + count == kBlockSize) Absorb(context->state, context->buffer);
        }
        // Moves on only after the copy, because the write position is derived from it. 70 bytes
        // into a fresh context go as 64 and then 6.
        context->bitCount += count * 8;
        bytes += count;
        length -= count;
    }
}

void MD5Final(unsigned char digest[16], MD5_CTX* context) {
    // At least one byte of padding, and so much that the bit count ends a block.
    static constexpr unsigned char kPadding[kBlockSize] = {0x80};
    // Saved first, because the padding also passes through MD5Update and raises the count.
    const uint64_t bitCount = context->bitCount;
    // With 55 bytes held, 64 - 63 = 1 byte of padding is enough; with 56 held it takes 64, and the
    // count ends the block after.
    MD5Update(context, kPadding, kBlockSize - (BufferedBytes(*context) + sizeof bitCount) % kBlockSize);
    MD5Update(context, &bitCount, sizeof bitCount);
    std::memcpy(digest, context->state, sizeof context->state);
    *context = {};
}
