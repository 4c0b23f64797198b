#pragma once

#include <array>
#include <memory>

#include "base/digest/Md5.h"
#include "net/wire/Compression.h"
#include "net/wire/Octets.h"

namespace Wire {

/// A filter that encrypts, decrypts, compresses or hashes a stream of bytes, a buffer at a time.
class Security {
public:
    enum Type : uint32_t {
        kRandom,
        kNull,
        kARCFour,
        kMD5,
        kHMAC_MD5,
        kCompressARCFour,
        kDecompressARCFour,
        kSHA1,
    };

    /// Null for an unknown number.
    static std::unique_ptr<Security> Create(uint32_t type);

    virtual ~Security() = default;
    virtual Type GetType() const = 0;

    /// Sets the key.
    virtual void SetParameter(const Octets&) {}
    virtual void GetParameter(Octets&) {}

    /// Transforms `data` in place, or adds it to the digest.
    virtual Octets& Update(Octets& data) = 0;
    /// A hash replaces `data` by its digest; it yields only one.
    virtual Octets& Final(Octets& data) { return data; }

    /// The input made no sense, and nothing more will come out.
    virtual bool IsBroken() const { return false; }

    /// Continues from the same state.
    virtual std::unique_ptr<Security> Clone() const = 0;
};

template <class Self, Security::Type kType>
class SecurityOfType : public Security {
public:
    Type GetType() const override { return kType; }
    std::unique_ptr<Security> Clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
};

template <class Self, Security::Type kType>
class HashOfType : public SecurityOfType<Self, kType> {
public:
    static Octets Digest(Octets data) {
        Self hash;
        return hash.Final(hash.Update(data));
    }
};

/// Overwrites the buffer with the system's random bytes; throws std::system_error when there are none.
class Random final : public SecurityOfType<Random, Security::kRandom> {
public:
    Octets& Update(Octets& data) override;
};

class NullSecurity final : public SecurityOfType<NullSecurity, Security::kNull> {
public:
    Octets& Update(Octets& data) override { return data; }
};

/// RC4.
class ARCFourSecurity final : public SecurityOfType<ARCFourSecurity, Security::kARCFour> {
public:
    /// Throws std::invalid_argument for an empty key.
    void SetParameter(const Octets& key) override;
    Octets& Update(Octets& data) override;

private:
    std::array<uint32_t, 256> mPermutation{};  ///< Bytes; as words they are swapped faster.
    uint8_t mI = 0;
    uint8_t mJ = 0;
};

class MD5Hash final : public HashOfType<MD5Hash, Security::kMD5> {
public:
    MD5Hash() { MD5Init(&mContext); }
    Octets& Update(Octets& data) override;
    Octets& Final(Octets& digest) override;

private:
    MD5_CTX mContext;
};

class HMAC_MD5Hash final : public SecurityOfType<HMAC_MD5Hash, Security::kHMAC_MD5> {
public:
    void SetParameter(const Octets& key) override;
    Octets& Update(Octets& data) override { return mInner.Update(data); }
    Octets& Final(Octets& digest) override;

private:
    MD5Hash mInner;
    MD5Hash mOuter;
};

class SHA1Hash final : public HashOfType<SHA1Hash, Security::kSHA1> {
public:
    Octets& Update(Octets& data) override;
    Octets& Final(Octets& digest) override;

private:
    void Add(uint8_t byte);
    void AbsorbBlock();

    std::array<uint32_t, 5> mState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<uint8_t, 64> mBlock{};
    uint64_t mByteCount = 0;
};

class CompressARCFourSecurity final : public SecurityOfType<CompressARCFourSecurity, Security::kCompressARCFour> {
public:
    void SetParameter(const Octets& key) override { mCipher.SetParameter(key); }
    Octets& Update(Octets& data) override { return mCipher.Update(mCompress.Final(data)); }

private:
    ARCFourSecurity mCipher;
    Compress mCompress;
};

class DecompressARCFourSecurity final : public SecurityOfType<DecompressARCFourSecurity, Security::kDecompressARCFour> {
public:
    void SetParameter(const Octets& key) override { mCipher.SetParameter(key); }
    Octets& Update(Octets& data) override { return mDecompress.Update(mCipher.Update(data)); }
    bool IsBroken() const override { return mDecompress.IsBroken(); }

private:
    ARCFourSecurity mCipher;
    Decompress mDecompress;
};

}  // namespace Wire
