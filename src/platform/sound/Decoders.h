#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/Sound.h"

// What the systems of the sound layer share inside it: byte sources and the decoders that read sound files from them.

namespace Platform::Sound {

/// Where a sound file's bytes come from. Reads are sequential from the position; Seek is absolute.
class Source {
public:
    virtual ~Source() = default;
    /// Delivers up to `size` bytes; fewer only at the end of the file or on a failure (then not kOk).
    virtual Result Read(void* buffer, unsigned size, unsigned* got) = 0;
    virtual Result Seek(unsigned position) = 0;
    unsigned Size() const { return mSize; }
    unsigned Tell() const { return mPosition; }

protected:
    unsigned mSize = 0;
    unsigned mPosition = 0;
};

/// Opens a file through the callbacks, or from the native file system when they have no open callback.
Result OpenFileSource(const char* name, const FileCallbacks& callbacks, void* fileUserData,
                      std::unique_ptr<Source>& out);
/// Bytes that the caller keeps alive for as long as the source lives.
std::unique_ptr<Source> MemorySource(const unsigned char* bytes, unsigned size);

/// Gives a sound's samples as interleaved stereo floats at its own rate.
class Decoder {
public:
    virtual ~Decoder() = default;
    /// Up to `frames` frames; 0 at the end (or on a damaged stream, which ends it).
    virtual int Read(float* stereo, int frames) = 0;
    /// Back to the first frame; false when the source cannot go back.
    virtual bool Rewind() = 0;

    int SampleRate() const { return mSampleRate; }
    uint64_t LengthFrames() const { return mLengthFrames; }

protected:
    int mSampleRate = 0;
    uint64_t mLengthFrames = 0;
};

/// Reads a WAV or Ogg Vorbis header from the source, which the decoder takes over. `blockBytes` is the size of the
/// blocks in which it reads. kBadFormat for anything else, or for a header cut short.
Result OpenDecoder(std::unique_ptr<Source> source, unsigned blockBytes, std::unique_ptr<Decoder>& out);

/// A whole sound decoded into memory, which any number of voices may play at once.
class PcmDecoder final : public Decoder {
public:
    /// Decodes all that `from` gives.
    explicit PcmDecoder(Decoder& from);

    int Read(float* stereo, int frames) override;
    bool Rewind() override;

    /// Copies frames from `position` on; fewer at the end.
    int ReadAt(uint64_t position, float* stereo, int frames) const;

private:
    std::vector<float> mSamples;
    uint64_t mPosition = 0;
};

}  // namespace Platform::Sound
