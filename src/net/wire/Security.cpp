/*
 * Creates stream transformations by number and implements random filling, RC4, MD5, HMAC-MD5 and
 * SHA-1 behind one interface. Update works on the buffer it is given: Random and RC4 overwrite it,
 * the hashes only read it. Final of a hash replaces its argument by the digest. RC4 and HMAC take
 * their key through SetParameter, which must come before the data, and the state then runs on from
 * call to call, so the way a message is cut does not matter.
 */
#include "net/wire/Security.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <system_error>

#include "net/wire/Marshal.h"

namespace Wire {

namespace {

constexpr size_t kMD5Size = 16;
constexpr size_t kMD5BlockSize = 64;
constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

/// An MD5 that has taken in the key, filled up to a block and masked with `pad`.
MD5Hash StartKeyedHash(const Octets& key, uint8_t pad) {
    // The key may have at most 64 bytes, or the transform would write past the block. Bytes behind
    // a shorter key count as zero, and zero masked with `pad` is `pad`: a key of 20 bytes leaves
    // 44 of them.
    Octets block;
    block.resize(kMD5BlockSize);
    std::fill(block.begin(), block.end(), pad);
    std::transform(key.begin(), key.end(), block.begin(), [&](uint8_t byte) { return byte ^ pad; });
    MD5Hash hash;
    hash.Update(block);
    return hash;
}

}  // namespace

std::unique_ptr<Security> Security::Create(uint32_t type) {
    switch (type) {
        case kRandom: return std::make_unique<Random>();
        case kNull: return std::make_unique<NullSecurity>();
        case kARCFour: return std::make_unique<ARCFourSecurity>();
        case kMD5: return std::make_unique<MD5Hash>();
        case kHMAC_MD5: return std::make_unique<HMAC_MD5Hash>();
        case kCompressARCFour: return std::make_unique<CompressARCFourSecurity>();
        case kDecompressARCFour: return std::make_unique<DecompressARCFourSecurity>();
        case kSHA1: return std::make_unique<SHA1Hash>();
        // The caller has to expect null for an unknown number.
        default: return nullptr;
    }
}

Octets& Random::Update(Octets& data) {
    constexpr const char* kDevice = "/dev/urandom";
    const std::unique_ptr<FILE, int (*)(FILE*)> device(std::fopen(kDevice, "rbe"), std::fclose);
    if (!device || std::fread(data.begin(), 1, data.size(), device.get()) != data.size()) {
        throw std::system_error(errno, std::generic_category(), kDevice);
    }
    return data;
}

// ---- RC4

void ARCFourSecurity::SetParameter(const Octets& key) {
    // The key's size is a divisor below.
    if (key.empty()) throw std::invalid_argument("RC4 needs a key");
    std::iota(mPermutation.begin(), mPermutation.end(), 0);
    uint8_t j = 0;
    for (size_t i = 0; i < mPermutation.size(); ++i) {
        j += mPermutation[i] + key.begin()[i % key.size()];
        std::swap(mPermutation[i], mPermutation[j]);
    }
    // A new key starts its key stream from the beginning.
    mI = mJ = 0;
}

Octets& ARCFourSecurity::Update(Octets& data) {
    constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    uint32_t* const s = mPermutation.data();
    uint8_t i = mI;
    uint8_t j = mJ;
    // Both indices are bytes and wrap from 255 to 0. The result is looked up after the swap, which
    // matters when the sum is one of the two swapped places.
    const auto nextKeyByte = [s, &i, &j] {
        const uint32_t atI = s[++i];
        j += atI;
        const uint32_t atJ = s[j];
        s[i] = atJ;
        s[j] = atI;
        return s[static_cast<uint8_t>(atI + atJ)];
    };
    // Ends the sharing, so other copies of `data` keep their bytes.
    uint8_t* byte = data.begin();
    uint8_t* const end = data.end();
    // Eight key bytes to a word: fewer stores to the data, and the swaps of one word overlap.
    for (; end - byte >= 8; byte += 8) {
        uint64_t key = 0;
#pragma GCC unroll 8
        // Puts key byte n over data byte n in memory: on a little-endian machine byte 2 is shifted
        // by 16, on a big-endian one by 40.
        for (int n = 0; n < 8; ++n) key |= uint64_t{nextKeyByte()} << (kLittleEndian ? 8 * n : 56 - 8 * n);
        uint64_t word;
        std::memcpy(&word, byte, sizeof word);
        word ^= key;
        std::memcpy(byte, &word, sizeof word);
    }
    for (; byte != end; ++byte) *byte ^= nextKeyByte();
    mI = i;
    mJ = j;
    return data;
}

// ---- MD5 and its HMAC

Octets& MD5Hash::Update(Octets& data) {
    MD5Update(&mContext, data.view().data(), static_cast<unsigned>(data.size()));
    return data;
}

Octets& MD5Hash::Final(Octets& digest) {
    uint8_t bytes[kMD5Size];
    MD5Final(bytes, &mContext);
    return digest = Octets(bytes, sizeof bytes);
}

void HMAC_MD5Hash::SetParameter(const Octets& key) {
    // Meets the limit of StartKeyedHash: 64 bytes are used as they are, 65 are replaced by their
    // digest of 16.
    const Octets shortKey = key.size() > kMD5BlockSize ? MD5Hash::Digest(key) : key;
    mInner = StartKeyedHash(shortKey, kInnerPad);
    mOuter = StartKeyedHash(shortKey, kOuterPad);
}

Octets& HMAC_MD5Hash::Final(Octets& digest) {
    // Runs from the inside out: `digest` receives the inner hash, the outer one takes that in, and
    // its result overwrites it. Both hashes are then finished, so another message needs
    // SetParameter first.
    return mOuter.Final(mOuter.Update(mInner.Final(digest)));
}

// ---- SHA-1

Octets& SHA1Hash::Update(Octets& data) {
    // Iterating over a const buffer avoids the copy that the writing begin() makes of shared
    // bytes.
    for (const uint8_t byte : std::as_const(data)) Add(byte);
    return data;
}

Octets& SHA1Hash::Final(Octets& digest) {
    // Taken before the padding, because Add counts those bytes too. For 3 bytes it is 24: 0x80 and
    // 52 zeros lead to byte 56, and the 8 bytes of the length complete the block. A message of 60
    // bytes runs into a second block.
    const uint64_t bitCount = 8 * mByteCount;
    Add(0x80);
    while ((mByteCount + sizeof bitCount) % mBlock.size() != 0) Add(0);
    for (int shift = 56; shift >= 0; shift -= 8) Add(static_cast<uint8_t>(bitCount >> shift));

    OctetsStream words;
    // The stream writes each word big-endian, as the digest requires.
    for (const uint32_t word : mState) words << word;
    return digest = words.getdata();
}

void SHA1Hash::Add(uint8_t byte) {
    mBlock[mByteCount++ % mBlock.size()] = byte;
    // A full block is absorbed at once, so mBlock always has room for the next byte.
    if (mByteCount % mBlock.size() == 0) AbsorbBlock();
}

void SHA1Hash::AbsorbBlock() {
    constexpr size_t kStepsPerRound = 20;
    constexpr uint32_t kRoundConstants[] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

    std::array<uint32_t, 4 * kStepsPerRound> w{};
    for (size_t i = 0; i < mBlock.size(); ++i) w[i / 4] = w[i / 4] << 8 | mBlock[i];
    for (size_t i = mBlock.size() / 4; i < w.size(); ++i)
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    auto working = mState;
    for (size_t step = 0; step < w.size(); ++step) {
        // A copy, so that the assignment below can read the old values while it replaces them.
        const auto [a, b, c, d, e] = working;
        const size_t round = step / kStepsPerRound;
        // The first round lets b choose between c and d, the third takes the majority, and the
        // other two the parity. Step 45 belongs to round 45 / 20 = 2.
        const uint32_t mixed = round == 0 ? (b & c) | (~b & d) : round == 2 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
        working = {std::rotl(a, 5) + mixed + e + kRoundConstants[round] + w[step], a, std::rotl(b, 30), c, d};
    }
    for (size_t i = 0; i < mState.size(); ++i) mState[i] += working[i];
}

}  // namespace Wire
