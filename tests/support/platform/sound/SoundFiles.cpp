/*
 * Makes sound data for tests and measures the result. SoundFile has a Python expression build a
 * file, EncodeOgg compresses samples with the Vorbis encoder, Tone makes a sine to feed it, and
 * LeftPeak tells how loud decoded frames are.
 */
#include "support/platform/sound/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

std::string SoundFile(const std::string& expression) {
    const std::string script =
        "import sys\nsys.path.insert(0, sys.argv[1])\nfrom formats.sound import *\n"
        "sys.stdout.write((" +
        expression + ").hex())\n";
    // The quoted marker stops the shell from expanding anything in the script. Standard error
    // shares the output, so the script must print nothing but the hex digits.
    const CommandResult result =
        RunCommand("python3 -BS - '" + SourcePath("tools") + "' <<'END_OF_SCRIPT'\n" + script + "END_OF_SCRIPT\n");
    if (result.status != 0) throw std::runtime_error("the fixture script failed:\n" + result.output);
    std::string bytes;
    // The bound leaves out the closing newline: "0aff" with its newline is 5 characters, and the
    // loop stops at i = 4.
    for (size_t i = 0; i + 1 < result.output.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Samples are interleaved, one per channel for each frame; an incomplete last frame is dropped.
std::string EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) throw std::runtime_error("vorbis_encode_init");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    const auto take = [&](ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), p.header_len);
        out.append(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) take(page);

    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452, followed by a round of 0.
    for (size_t at = 0;; at += kChunk) {
        const size_t count = at < frames ? std::min(kChunk, frames - at) : 0;
        if (count) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
            }
        }
        // A count of 0 tells the encoder that the input has ended, so the last round still has to
        // drain the blocks it releases before the loop breaks.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) take(page);
            }
        }
        if (!count) break;
    }
    while (ogg_stream_flush(&stream, &page)) take(page);
    // The block and the encoder state go before the info, which the state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Every channel gets the same value: 0.01 seconds at a rate of 44100 make 441 frames, or 882
// samples in stereo.
std::vector<float> Tone(double seconds, double frequency, double peak, int rate, int channels) {
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        const double value = peak * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate);
        samples.insert(samples.end(), channels, static_cast<float>(value));
    }
    return samples;
}

double LeftPeak(const Frames& frames) {
    int peak = 0;
    // Frames hold left and right in turn, so a step of 2 stays on the left. A peak of 16384 gives
    // 0.5, and -32768 gives exactly 1.
    for (size_t i = 0; i < frames.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
    return peak / 32768.0;
}
