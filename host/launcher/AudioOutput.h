#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

/// The library's mixed sound. Played through SDL's audio device (its dummy driver when headless), or, given a file,
/// taken once a frame, a sixtieth of a second at a time, and written there as a WAV file at the end.
class AudioOutput {
public:
    /// `file` empty: the audio device.
    AudioOutput(std::string file, bool headless);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// After each frame: finds the library once it is loaded, and takes the frame's sound for the file.
    void AfterFrame();
    /// Writes the file, if there is one.
    void Finish() const;

private:
    using Mix = int (*)(int16_t* out, int frames);
    void OpenDevice();
    static void Fill(void* self, uint8_t* stream, int bytes);

    std::string mFile;
    bool mHeadless;
    Mix mMix = nullptr;
    unsigned mDevice = 0;
    std::vector<int16_t> mSamples;
};

}  // namespace Host
