/*
 * Turns WAV and Ogg Vorbis data into interleaved stereo floats, pulling bytes through one source
 * interface over user callbacks, a native file or a block of memory. OpenDecoder picks the format
 * from the first four bytes, goes back to byte 0 and hands the source to the matching decoder,
 * which owns it from then on. Sources report the end of a file as kOk with a short count, so code
 * that needs an exact amount checks both. PcmDecoder drains another decoder into memory and then
 * serves reads by position.
 */
#include "platform/sound/Decoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Platform::Sound {
namespace {

class CallbackSource final : public Source {
public:
    CallbackSource(const FileCallbacks& callbacks, void* fileUserData, void* handle, unsigned size)
        : mCallbacks(callbacks), mUserData(fileUserData), mHandle(handle) {
        mSize = size;
    }
    ~CallbackSource() override {
        if (mCallbacks.close) mCallbacks.close(mHandle, mUserData);
    }

    Result Read(void* buffer, unsigned size, unsigned* got) override {
        *got = 0;
        if (!mCallbacks.read) return kFileBad;
        // kFileEof becomes kOk, since a Source signals the end by a short count. The count is then
        // clamped to the request, so a callback that reports more than it was asked for cannot
        // push the position or the caller past the buffer.
        const Result result = mCallbacks.read(mHandle, buffer, size, got, mUserData);
        *got = std::min(*got, size);
        mPosition += *got;
        return result == kFileEof ? kOk : result;
    }

    Result Seek(unsigned position) override {
        if (!mCallbacks.seek) return kFileBad;
        const Result result = mCallbacks.seek(mHandle, position, mUserData);
        if (result == kOk) mPosition = position;
        return result;
    }

private:
    FileCallbacks mCallbacks;
    void* mUserData;
    void* mHandle;
};

class NativeSource final : public Source {
public:
    NativeSource(std::FILE* file, unsigned size) : mFile(file) { mSize = size; }
    ~NativeSource() override { std::fclose(mFile); }

    Result Read(void* buffer, unsigned size, unsigned* got) override {
        *got = static_cast<unsigned>(std::fread(buffer, 1, size, mFile));
        mPosition += *got;
        return *got == size || std::feof(mFile) ? kOk : kFileBad;
    }

    Result Seek(unsigned position) override {
        if (std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) return kFileBad;
        mPosition = position;
        return kOk;
    }

private:
    std::FILE* mFile;
};

// Borrows the bytes without copying or freeing them. Read and Seek both keep mPosition at or below
// mSize, so the subtraction in Read cannot wrap: with 10 bytes and the position at 8, a request
// for 4 gives 2.
class BytesSource final : public Source {
public:
    BytesSource(const unsigned char* bytes, unsigned size) : mBytes(bytes) { mSize = size; }

    Result Read(void* buffer, unsigned size, unsigned* got) override {
        *got = std::min(size, mSize - mPosition);
        if (*got) std::memcpy(buffer, mBytes + mPosition, *got);
        mPosition += *got;
        return kOk;
    }

    Result Seek(unsigned position) override {
        mPosition = std::min(position, mSize);
        return kOk;
    }

private:
    const unsigned char* mBytes;
};

bool ReadExactly(Source& source, void* buffer, unsigned size) {
    unsigned got = 0;
    return source.Read(buffer, size, &got) == kOk && got == size;
}

uint16_t Little16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Little32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr int kLargestSampleRate = 384000;

/// PCM in a RIFF file: a "fmt " chunk, then a "data" chunk, with any other chunks skipped.
class WavDecoder final : public Decoder {
public:
    static Result Open(std::unique_ptr<Source> source, unsigned blockBytes, std::unique_ptr<Decoder>& out) {
        auto decoder = std::unique_ptr<WavDecoder>(new WavDecoder(std::move(source)));
        if (!decoder->ReadHeader()) return kBadFormat;
        // Reads go through a buffer of whole frames, at least one. With 4-byte frames, 4098 gives
        // 4096 and 2 gives 4. This has to follow ReadHeader, which sets mFrameBytes.
        decoder->mBytes.resize(std::max(blockBytes - blockBytes % decoder->mFrameBytes, decoder->mFrameBytes));
        out = std::move(decoder);
        return kOk;
    }

    // Gives at most one buffer of frames per call, so a short count does not mean the end: with a
    // 4096-byte buffer and 4-byte frames, a request for 4096 frames gives 1024. Only 0 ends the
    // sound.
    int Read(float* stereo, int frames) override {
        const uint64_t left = mLengthFrames - mFramesRead;
        const auto wanted = static_cast<unsigned>(
            std::min<uint64_t>({left, static_cast<uint64_t>(frames), mBytes.size() / mFrameBytes}));
        if (wanted == 0) return 0;
        unsigned got = 0;
        if (mSource->Read(mBytes.data(), wanted * mFrameBytes, &got) != kOk) return End();
        const unsigned count = got / mFrameBytes;
        if (count == 0) return End();
        Convert(count, stereo);
        mFramesRead += count;
        return static_cast<int>(count);
    }

    bool Rewind() override {
        if (mSource->Seek(mDataStart) != kOk) return false;
        mFramesRead = 0;
        return true;
    }

private:
    explicit WavDecoder(std::unique_ptr<Source> source) : mSource(std::move(source)) {}

    // Walks the chunks from the start of the file and leaves the source at the first data byte, so
    // Read can begin without a seek.
    bool ReadHeader() {
        unsigned char riff[12];
        if (!ReadExactly(*mSource, riff, sizeof riff)) return false;
        if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
        bool haveFormat = false;
        for (;;) {
            unsigned char chunk[8];
            if (!ReadExactly(*mSource, chunk, sizeof chunk)) return false;
            const uint32_t size = Little32(chunk + 4);
            const uint64_t start = mSource->Tell();
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                // The lower bound covers the fields that ReadFormat takes, up to byte 15; the
                // upper one is the size of the stack buffer.
                if (size < 16 || size > 64) return false;
                unsigned char format[64];
                if (!ReadExactly(*mSource, format, size) || !ReadFormat(format)) return false;
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!haveFormat) return false;
                mDataStart = static_cast<unsigned>(start);
                // A data size larger than the file is cut to the bytes present, and an incomplete
                // last frame is dropped: 10 bytes of 4-byte frames make 2 frames.
                const uint64_t present = std::min<uint64_t>(size, mSource->Size() - start);
                mLengthFrames = present / mFrameBytes;
                return true;
            }
            // Chunks are padded to an even size: one of 5 bytes starting at 20 is followed by one
            // at 26. The sum is 64-bit so that a huge size cannot wrap back into the file, and the
            // check against Size makes the result fit the narrower Seek argument.
            const uint64_t next = start + size + (size & 1);
            if (next > mSource->Size() || (mSource->Tell() != next && mSource->Seek(next) != kOk)) return false;
        }
    }

    bool ReadFormat(const unsigned char* format) {
        constexpr int kPcm = 1;
        mChannels = Little16(format + 2);
        // The rate is capped one above the limit, so a value too big for int stays positive and
        // still fails the test below.
        mSampleRate = static_cast<int>(std::min<uint32_t>(Little32(format + 4), kLargestSampleRate + 1));
        mBits = Little16(format + 14);
        mFrameBytes = mChannels * mBits / 8;
        // Once this holds, mFrameBytes is 1, 2 or 4, so the later divisions by it are never by
        // zero. The fields are already stored when it fails, but Open then drops the decoder.
        return Little16(format) == kPcm && (mChannels == 1 || mChannels == 2) && (mBits == 8 || mBits == 16) &&
               mSampleRate > 0 && mSampleRate <= kLargestSampleRate && Little16(format + 12) == mFrameBytes;
    }

    void Convert(unsigned frames, float* stereo) const {
        const unsigned samples = frames * mChannels;
        const unsigned char* p = mBytes.data();
        for (unsigned i = 0; i < samples; ++i) {
            float value;
            // 8-bit WAV samples are unsigned around 128 and 16-bit ones are signed: 0 and -32768
            // both become -1.0, while an 8-bit 255 gives about 0.992.
            if (mBits == 8) {
                value = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
            } else {
                value = static_cast<float>(static_cast<int16_t>(Little16(p + 2 * i))) / 32768.0f;
            }
            if (mChannels == 2) {
                stereo[i] = value;
            } else {
                stereo[2 * i] = stereo[2 * i + 1] = value;
            }
        }
    }

    int End() {
        mFramesRead = mLengthFrames;
        return 0;
    }

    std::unique_ptr<Source> mSource;
    std::vector<unsigned char> mBytes;
    unsigned mDataStart = 0;
    unsigned mChannels = 0;
    unsigned mBits = 0;
    unsigned mFrameBytes = 1;
    uint64_t mFramesRead = 0;
};

/// Ogg Vorbis through the reference decoder, mono or stereo in every link of the stream.
class OggDecoder final : public Decoder {
public:
    static Result Open(std::unique_ptr<Source> source, std::unique_ptr<Decoder>& out) {
        auto decoder = std::unique_ptr<OggDecoder>(new OggDecoder(std::move(source)));
        if (!decoder->OpenStream()) return kBadFormat;
        out = std::move(decoder);
        return kOk;
    }

    ~OggDecoder() override {
        // Only a stream that opened is cleared. mSource is still alive here, as members are
        // destroyed after this body.
        if (mOpen) ov_clear(&mFile);
    }

    int Read(float* stereo, int frames) override {
        // A hole in the data is skipped; any other failure ends the stream.
        for (int holes = 0; holes < kHolesTolerated; ++holes) {
            float** pcm = nullptr;
            int link = 0;
            const long got = ov_read_float(&mFile, &pcm, frames, &link);
            if (got == OV_HOLE) continue;
            if (got <= 0) return 0;
            // The channel count is looked up per link, because a chained stream may change it
            // midway.
            const vorbis_info* info = ov_info(&mFile, link);
            if (!info || info->channels < 1 || info->channels > 2) return 0;
            const float* left = pcm[0];
            const float* right = pcm[info->channels - 1];
            for (long i = 0; i < got; ++i) {
                stereo[2 * i] = left[i];
                stereo[2 * i + 1] = right[i];
            }
            return static_cast<int>(got);
        }
        return 0;
    }

    bool Rewind() override { return ov_pcm_seek(&mFile, 0) == 0; }

private:
    static constexpr int kHolesTolerated = 8;

    explicit OggDecoder(std::unique_ptr<Source> source) : mSource(std::move(source)) {}

    bool OpenStream() {
        // No close callback is given, because mSource owns the file and closes it. The data
        // pointer passed below is the decoder itself, which stays put on the heap while only its
        // unique_ptr moves.
        const ov_callbacks callbacks{&ReadBytes, &SeekBytes, nullptr, &TellBytes};
        if (ov_open_callbacks(this, &mFile, nullptr, 0, callbacks) != 0) return false;
        mOpen = true;
        const vorbis_info* info = ov_info(&mFile, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > kLargestSampleRate)
            return false;
        mSampleRate = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&mFile, -1);
        // ov_pcm_total gives a negative error code when it cannot tell the length; the length is
        // then 0.
        mLengthFrames = total > 0 ? static_cast<uint64_t>(total) : 0;
        return true;
    }

    static size_t ReadBytes(void* buffer, size_t size, size_t count, void* self) {
        Source& source = *static_cast<OggDecoder*>(self)->mSource;
        const size_t bytes = std::min<size_t>(size * count, source.Size());
        unsigned got = 0;
        if (source.Read(buffer, static_cast<unsigned>(bytes), &got) != kOk) return 0;
        return size ? got / size : 0;
    }

    static int SeekBytes(void* self, ogg_int64_t offset, int whence) {
        Source& source = *static_cast<OggDecoder*>(self)->mSource;
        ogg_int64_t target = offset;
        if (whence == SEEK_CUR) target += source.Tell();
        if (whence == SEEK_END) target += source.Size();
        if (target < 0 || target > source.Size()) return -1;
        return source.Seek(static_cast<unsigned>(target)) == kOk ? 0 : -1;
    }

    static long TellBytes(void* self) { return static_cast<long>(static_cast<OggDecoder*>(self)->mSource->Tell()); }

    std::unique_ptr<Source> mSource;
    OggVorbis_File mFile{};
    bool mOpen = false;
};

}  // namespace

// On success the new source owns the handle or FILE; on failure out is left alone.
Result OpenFileSource(const char* name, const FileCallbacks& callbacks, void* fileUserData,
                      std::unique_ptr<Source>& out) {
    if (!name) return kInvalidParam;
    if (callbacks.open) {
        unsigned size = 0;
        void* handle = nullptr;
        const Result result = callbacks.open(name, &size, &handle, fileUserData);
        if (result != kOk) return result;
        out = std::make_unique<CallbackSource>(callbacks, fileUserData, handle, size);
        return kOk;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return kFileNotFound;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // The limit keeps the size within unsigned and every offset in the file within a 32-bit long
    // for fseek.
    if (size < 0 || size > 0x7fffffff || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return kFileBad;
    }
    out = std::make_unique<NativeSource>(file, static_cast<unsigned>(size));
    return kOk;
}

std::unique_ptr<Source> MemorySource(const unsigned char* bytes, unsigned size) {
    return std::make_unique<BytesSource>(bytes, size);
}

Result OpenDecoder(std::unique_ptr<Source> source, unsigned blockBytes, std::unique_ptr<Decoder>& out) {
    unsigned char magic[4];
    // The four bytes are only a peek: both decoders expect to start at byte 0.
    if (!ReadExactly(*source, magic, sizeof magic) || source->Seek(0) != kOk) return kBadFormat;
    if (std::memcmp(magic, "RIFF", 4) == 0) return WavDecoder::Open(std::move(source), blockBytes, out);
    if (std::memcmp(magic, "OggS", 4) == 0) return OggDecoder::Open(std::move(source), out);
    return kBadFormat;
}

PcmDecoder::PcmDecoder(Decoder& from) {
    mSampleRate = from.SampleRate();
    constexpr int kChunkFrames = 4096;
    float chunk[2 * kChunkFrames];
    // A damaged header may claim any length, and a small stream may decode into a long one: both are bounded.
    constexpr uint64_t kLongestFrames = uint64_t{1} << 24;
    // The claimed length only sizes the first allocation, at most 2 * 2^20 floats or 8 MiB; the
    // vector grows if more arrives.
    mSamples.reserve(2 * std::min<uint64_t>(from.LengthFrames(), uint64_t{1} << 20));
    // The limit is tested before each chunk, so the last one may pass 2^24 frames by up to 4095.
    while (mSamples.size() / 2 < kLongestFrames) {
        const int got = from.Read(chunk, kChunkFrames);
        if (got == 0) break;
        mSamples.insert(mSamples.end(), chunk, chunk + 2 * got);
    }
    mLengthFrames = mSamples.size() / 2;
}

int PcmDecoder::Read(float* stereo, int frames) {
    const int got = ReadAt(mPosition, stereo, frames);
    mPosition += got;
    return got;
}

bool PcmDecoder::Rewind() {
    mPosition = 0;
    return true;
}

// Leaves mPosition alone, so callers can each keep their own place in the same samples. With 100
// frames, position 90 and a request for 32, it copies 10.
int PcmDecoder::ReadAt(uint64_t position, float* stereo, int frames) const {
    if (position >= mLengthFrames) return 0;
    const auto count = static_cast<int>(std::min<uint64_t>(frames, mLengthFrames - position));
    std::memcpy(stereo, mSamples.data() + 2 * position, sizeof(float) * 2 * count);
    return count;
}

}  // namespace Platform::Sound
