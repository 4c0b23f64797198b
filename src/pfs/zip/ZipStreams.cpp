#include "pfs/zip/ZipStreams.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace ZIPFILE::helper {
namespace {

constexpr int kMemoryLevel = 8;
/// The most bytes that one byte of deflate data can stand for. A match makes at most 258 bytes and costs at least two
/// bits, a length code and a distance code of one bit each (no code is shorter; a lone distance code takes one bit
/// too), while a literal costs a bit or more for one byte: no bit of a stream makes more than 129 bytes. The stream's
/// block headers, code tables and end only cost bits, so nothing is added for them, however small the entry.
constexpr uint64_t kMaxDeflateRatio = 258 * 8 / 2;

// First guesses of the room for the output.
constexpr uint64_t kUsualInflation = 5;
constexpr uint64_t kMinOutputRoom = 64;
constexpr uint64_t kMaxOutputStep = 1 << 28;

void Check(int result) {
    if (result != Z_OK) throw CZipStreamException(result);
}

void SetInput(z_stream& stream, const void* data, unsigned length) {
    stream.next_in = static_cast<const Bytef*>(data);
    stream.avail_in = length;
}

/// Runs `step` (inflate or deflate) until it has no more to give, growing `out` on the way. True at the stream's end.
/// Throws Z_DATA_ERROR as soon as the output would pass `most` bytes.
bool Drain(z_stream& stream, int (*step)(z_streamp, int), int flush, uint64_t expected, PFS::CDataBlock& out,
           uint64_t most = UINT64_MAX) {
    out.Clear();
    // One byte of room beyond the most tells whether there is more.
    const uint64_t cap = most == UINT64_MAX ? most : most + 1;
    int result = Z_OK;
    do {
        const unsigned held = out.GetSize();
        const uint64_t room =
            std::min(std::clamp(std::max<uint64_t>(expected, held), kMinOutputRoom, kMaxOutputStep), cap - held);
        if (held + room >= PFS::kIoFailed) throw CZipStreamException(Z_MEM_ERROR);
        out.Resize(static_cast<unsigned>(held + room));
        stream.next_out = out.GetData() + held;
        stream.avail_out = static_cast<unsigned>(room);
        result = step(&stream, flush);
        out.Resize(out.GetSize() - stream.avail_out);
        if (result != Z_STREAM_END && result != Z_BUF_ERROR) Check(result);
        if (out.GetSize() > most) throw CZipStreamException(Z_DATA_ERROR);
    } while (result != Z_STREAM_END && stream.avail_out == 0);
    return result == Z_STREAM_END;
}

}  // namespace

void CZipStream::Closer::operator()(z_stream* stream) const {
    end(stream);
    delete stream;
}

CZipStream::StreamPtr CZipStreamInflate::Start(bool raw) {
    StreamPtr stream(new z_stream{}, Closer{inflateEnd});
    Check(inflateInit2(stream.get(), raw ? -MAX_WBITS : MAX_WBITS));
    return stream;
}

void CZipStreamInflate::Reset(bool raw) {
    mStream.reset();
    mRaw = raw;
    mEnded = false;
}

unsigned CZipStreamInflate::Inflate(const void* data, unsigned length, PFS::CDataBlock& out, uint64_t most) {
    out.Clear();
    if (length == 0 || mEnded) return 0;
    if (!mStream) mStream = Start(mRaw);
    SetInput(*mStream, data, length);
    mEnded = Drain(*mStream, inflate, Z_SYNC_FLUSH, std::min(kUsualInflation * length, most), out, most);
    return out.GetSize();
}

unsigned CZipStreamInflate::InflateAll(const void* data, unsigned length, void* buffer, unsigned size) {
    if (length == 0) return 0;
    const StreamPtr stream = Start(true);
    SetInput(*stream, data, length);
    Bytef nowhere = 0;  // zlib wants an address even for no output
    stream->next_out = size > 0 ? static_cast<Bytef*>(buffer) : &nowhere;
    stream->avail_out = size;

    const int result = inflate(stream.get(), Z_FINISH);
    if (result != Z_STREAM_END) throw CZipStreamException(result);
    if (stream->avail_out != 0) throw CZipStreamException(Z_DATA_ERROR);
    return size;
}

bool CZipStreamInflate::CanHold(uint64_t length, uint64_t size) {
    // size <= kMaxDeflateRatio * length, divided so that nothing overflows.
    return size / kMaxDeflateRatio + (size % kMaxDeflateRatio != 0) <= length;
}

z_stream& CZipStreamDeflate::Stream() {
    if (!mStream) {
        StreamPtr stream(new z_stream{}, Closer{deflateEnd});
        Check(deflateInit2(stream.get(), mLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY));
        mStream = std::move(stream);
    }
    return *mStream;
}

void CZipStreamDeflate::SetLevel(int level) {
    if (std::exchange(mLevel, level) != level) mStream.reset();
    Check(deflateReset(&Stream()));
}

unsigned CZipStreamDeflate::Deflate(const void* data, unsigned length, PFS::CDataBlock& out) {
    mHasDeflated = true;
    SetInput(Stream(), data, length);
    Drain(Stream(), deflate, Z_SYNC_FLUSH, Bound(length) + kMinOutputRoom, out);
    return out.GetSize();
}

unsigned CZipStreamDeflate::End(PFS::CDataBlock& out) {
    out.Clear();
    if (!mHasDeflated) return 0;
    SetInput(Stream(), nullptr, 0);
    Drain(Stream(), deflate, Z_FINISH, 0, out);
    Check(deflateReset(&Stream()));
    return out.GetSize();
}

unsigned CZipStreamDeflate::Bound(unsigned length) {
    return static_cast<unsigned>(deflateBound(&Stream(), length));
}

}  // namespace ZIPFILE::helper
