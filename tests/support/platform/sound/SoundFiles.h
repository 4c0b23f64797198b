#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The bytes of a Python expression over tools/formats/sound.py, computed by Python:
///
///     SoundFile("wav(tone(1.0, 440, peak=0.8))")
std::string SoundFile(const std::string& expression);

/// The same samples as an Ogg Vorbis file, made by the reference encoder. `samples` are interleaved in [-1, 1].
std::string EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality);

/// Interleaved samples of a sine, as tools/formats/sound.py's tone makes them.
std::vector<float> Tone(double seconds, double frequency, double peak, int rate, int channels);

/// Stereo frames of 16-bit samples.
using Frames = std::vector<int16_t>;

/// The largest magnitude of the left samples, in [0, 1].
double LeftPeak(const Frames& frames);
