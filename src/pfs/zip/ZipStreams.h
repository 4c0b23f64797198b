#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "base/digest/Crc32.h"
#include "pfs/CDataBlock.h"
#include "pfs/Types.h"

struct z_stream_s;

/// zlib behind blocks and exceptions.
namespace ZIPFILE::helper {

class CZipStreamException : public std::exception {
public:
    explicit CZipStreamException(int code) : mCode(code) {}

    /// zlib's result.
    int GetCode() const { return mCode; }
    const char* what() const noexcept override { return "ZIPFILE::helper::CZipStreamException"; }

private:
    int mCode;
};

/// Owns a zlib stream, which is set up at its first use: an object that is never used costs nothing.
class CZipStream : public PFS::CUncopyableObject {
protected:
    struct Closer {
        int (*end)(z_stream_s*);
        void operator()(z_stream_s* stream) const;
    };
    using StreamPtr = std::unique_ptr<z_stream_s, Closer>;

    StreamPtr mStream{nullptr, Closer{nullptr}};
};

class CZipStreamInflate : public CZipStream {
public:
    /// `raw` is deflate data alone, as in zip; otherwise it has zlib's header and checksum.
    explicit CZipStreamInflate(bool raw) : mRaw(raw) {}

    /// Starts a new stream.
    void Reset(bool raw);

    /// Continues the stream with more input. `out` becomes the bytes produced, whose number is the result.
    /// Input behind the stream's end is ignored. Throws, having made little more, when more than `most` would come.
    unsigned Inflate(const void* data, unsigned length, PFS::CDataBlock& out, uint64_t most = UINT64_MAX);
    unsigned Inflate(const PFS::CDataBlock& in, PFS::CDataBlock& out) {
        return Inflate(in.GetData(), in.GetSize(), out);
    }
    /// True when the stream has begun and has not come to its end.
    bool IsUnfinished() const { return mStream && !mEnded; }

    /// Inflates a whole raw stream and answers `size`, or 0 for no input. Throws unless the stream is complete
    /// and holds exactly `size` bytes.
    static unsigned InflateAll(const void* data, unsigned length, void* buffer, unsigned size);

    /// False when `length` bytes of deflate data cannot possibly hold `size` bytes: more than 1,032 times `length`.
    static bool CanHold(uint64_t length, uint64_t size);

private:
    static StreamPtr Start(bool raw);

    bool mRaw;
    bool mEnded = false;
};

/// Writes raw deflate data.
class CZipStreamDeflate : public CZipStream {
public:
    static constexpr int kDefaultLevel = -1;

    explicit CZipStreamDeflate(int level = kDefaultLevel) : mLevel(level) {}

    /// Starts a new stream.
    void SetLevel(int level);

    /// Compresses and flushes. `out` becomes the bytes produced, whose number is the result.
    unsigned Deflate(const void* data, unsigned length, PFS::CDataBlock& out);
    /// Produces the closing bytes and starts a new stream. An object that never deflated produces nothing.
    unsigned End(PFS::CDataBlock& out);
    /// The most that `length` bytes become when they are deflated in one go; every flush adds some bytes.
    unsigned Bound(unsigned length);

private:
    z_stream_s& Stream();

    int mLevel;
    bool mHasDeflated = false;
};

/// A running CRC-32.
class CCRC32 {
public:
    void Reset() { mValue = 0; }
    void Update(const void* data, unsigned length) { mValue = crc32_nn(mValue, data, length); }
    void Update(const PFS::CDataBlock& block) { Update(block.GetData(), block.GetSize()); }
    uint32_t GetValue() const { return mValue; }

private:
    uint32_t mValue = 0;
};

}  // namespace ZIPFILE::helper
