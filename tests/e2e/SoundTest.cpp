#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/platform/sound/SoundFiles.h"

namespace {

constexpr int kFramesPerVideoFrame = 44100 / 60;
constexpr size_t kWavHeaderBytes = 44;

/// The left peak of each video frame's share of the sound that the host wrote.
std::vector<double> PeaksPerFrame(const std::string& wav) {
    std::vector<double> peaks;
    const size_t frameBytes = kFramesPerVideoFrame * 4;
    for (size_t at = kWavHeaderBytes; at + frameBytes <= wav.size(); at += frameBytes) {
        Frames frames(2 * kFramesPerVideoFrame);
        std::memcpy(frames.data(), wav.data() + at, frameBytes);
        peaks.push_back(LeftPeak(frames));
    }
    return peaks;
}

TEST(Sound, APauseFromTheJavaSideSilencesTheSoundAndAResumeBringsItBack) {
    TestGame game(R"(
        local sound, ticks = Fennibar.MSoundManager:GetInstance(), 0
        on("Tick", function()
            ticks = ticks + 1
            if ticks == 1 then
                say(sound:PlayEffectFile("/test/tone.wav", 1, true):GetPtr():GetTotalTime())
                say(sound:PlayEffect("/test/tone.wav", 1):GetPtr():IsPlaying())
            elseif ticks == 2 then
                -- The engine has run the sound manager's Update since: the name may start again.
                local again = sound:PlayEffect("/test/tone.wav", 1):GetPtr()
                say(again:IsPlaying())
                again:Stop()
            end
        end)
    )");
    game.Add("/test/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.5))"));
    const std::string audio = game.Directory().Path("sound.wav");
    const HostRun run = game.Run(90, "40 pause\n60 resume\n", "1280x720", "--audio " + audio);
    EXPECT_THAT(run.Lines(), testing::ElementsAre("1000", "false", "true")) << run.output;

    const std::vector<double> peaks = PeaksPerFrame(ReadNativeFile(audio));
    ASSERT_GE(peaks.size(), 85u);
    const auto loudest = [&](int from, int to) { return *std::max_element(&peaks[from], &peaks[to]); };
    const auto quietest = [&](int from, int to) { return *std::min_element(&peaks[from], &peaks[to]); };
    EXPECT_GT(quietest(25, 36), 0.49) << "playing";
    EXPECT_EQ(loudest(41, 58), 0) << "paused";
    EXPECT_GT(quietest(62, 85), 0.49) << "resumed";
}

}  // namespace
