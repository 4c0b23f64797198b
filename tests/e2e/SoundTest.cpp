/*
 * Records the sound of a whole game run to a WAV file, reduces it to one peak per video frame and
 * checks when sound is heard and how loud it is. A peak's index is thus a video frame number,
 * which lets the tests compare it with the frames of input events and with ticks counted by the
 * script. One test covers pause and resume, the other the timing and volume of a sound tied to a
 * sprite's action.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/world/Generate.h"
#include "support/world/SceneFiles.h"

namespace {

// 735 sound frames, each one left and one right sample.
constexpr int kFramesPerVideoFrame = 44100 / 60;
constexpr size_t kWavHeaderBytes = 44;

/// The left peak of each video frame's share of the sound that the host wrote.
std::vector<double> PeaksPerFrame(const std::string& wav) {
    // Works in steps of 735 * 4 = 2940 bytes, four bytes being one 16-bit sample for each side. An
    // incomplete last step is left out, and a file with no full step after the header gives an
    // empty list.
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
    // While the first sound plays, a second start of the same name in the same tick is expected
    // not to play. One tick later it may, and it is stopped at once so that only the first sound
    // remains for the peaks.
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
    // 90 video frames are 1.5 seconds, with the pause lasting from frame 40 to frame 60.
    const HostRun run = game.Run(90, "40 pause\n60 resume\n", "1280x720", "--audio " + audio);
    EXPECT_THAT(run.Lines(), testing::ElementsAre("1000", "false", "true")) << run.output;

    const std::vector<double> peaks = PeaksPerFrame(ReadNativeFile(audio));
    // The last window below reads peaks up to frame 84, so at least 85 must exist.
    ASSERT_GE(peaks.size(), 85u);
    // Both helpers leave out the frame "to". The windows keep a little away from frames 40 and 60,
    // where a peak may still belong to the state before.
    const auto loudest = [&](int from, int to) { return *std::max_element(&peaks[from], &peaks[to]); };
    const auto quietest = [&](int from, int to) { return *std::min_element(&peaks[from], &peaks[to]); };
    EXPECT_GT(quietest(25, 36), 0.49) << "playing";
    EXPECT_EQ(loudest(41, 58), 0) << "paused";
    EXPECT_GT(quietest(62, 85), 0.49) << "resumed";
}

TEST(Sound, ASpritesActionSoundPlaysFromItsFrameAtTheVolumeOfItsModel) {
    // The hero's plain body sounds "/test/swing.wav" (half a second at 0.8) at 128 of 255 on frame 2 of "attack",
    // 400 ms in 4 frames: 200 ms in. A short mark sounds in the video frame where the action starts, and the script
    // tells how many video frames later those 200 ms have passed.
    TestGame game(R"(
        local hero, since, ticks
        on("Tick", function(now, delta)
            if not hero then
                local world = engine:GetWorld()
                world:SyncLoadMapAll("glade", "glade/maze.dat", 0, 0)
                hero = world:NewSprite("hero")
                hero:SetLocationXY(100, 100)
                hero:SetDefaultAction("stand")
                say(hero:SetComponent(1, "plain"), hero:PlayAction("attack"))
                Fennibar.MSoundManager:GetInstance():PlayEffectFile("/test/mark.wav", 1, false)
                since, ticks = 0, 0
            elseif since then
                since, ticks = since + delta, ticks + 1
                if since >= 200 then
                    say(ticks)
                    since = nil
                end
            end
        end)
    )");
    // The mark lasts 0.01 s, less than the 1/60 s of a video frame. It is over quickly enough for
    // the search for the next sound to begin one frame later.
    game.Add("/test/mark.wav", SoundFile("wav(tone(0.01, 441, peak=0.25))"));
    game.Add("/test/swing.wav", SoundFile("wav(tone(0.5, 441, peak=0.8))"));
    // The sound entry names the file, the volume 128 and frame 2, and the checks below depend on
    // these numbers. The packages are deleted so that the generated folders are used in their
    // place.
    Generate(game.Directory().Path("artres"), std::string(kHeroFiles) + kGladeFiles + R"(
hero.sounds = {"plain": {"attack": [("/test/swing.wav", 128, 2)]}}
write_models(root, [hero], {1: ["stand"], 3: ["attack"]})
for folder in "sprite", "map":
    Path(root, folder + ".pfs").unlink(missing_ok=True)
)");
    const std::string audio = game.Directory().Path("sound.wav");
    const HostRun run = game.Run(150, "", "1280x720", "--audio " + audio);
    const std::vector<std::string> lines = run.Lines();
    // One line comes from the setup and one from the moment the 200 ms have passed. The second is
    // missing if the run ends too early, and the code below parses it.
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], "true true");
    const int later = std::stoi(lines[1]);

    const std::vector<double> peaks = PeaksPerFrame(ReadNativeFile(audio));
    const auto mark = std::find_if(peaks.begin(), peaks.end(), [](double peak) { return peak > 0; });
    ASSERT_NE(mark, peaks.end());
    // The tolerance is one step of a 16-bit sample. A louder peak would mean that the action's
    // sound had already begun together with the mark.
    EXPECT_NEAR(*mark, 0.25, 1.0 / 32768) << "the mark";
    const int marked = static_cast<int>(mark - peaks.begin());
    // For example, a mark in frame 12 and 12 ticks counted by the script put the action's frame 2
    // in video frame 24.
    const int frame2 = marked + later;
    ASSERT_GE(peaks.size(), static_cast<size_t>(frame2 + 40));
    const auto onset = std::find_if(peaks.begin() + marked + 1, peaks.end(), [](double peak) { return peak > 0; });
    ASSERT_NE(onset, peaks.end()) << "the action's sound plays";
    const int started = static_cast<int>(onset - peaks.begin());
    // However long the video frames last, the sound starts in the one where the action passes 200 ms, or in the next
    // when the script's 200 ms were exactly the start of frame 2.
    EXPECT_GE(started, frame2) << "not before the action's frame 2";
    EXPECT_LE(started, frame2 + 1) << "nor later";
    ASSERT_GE(peaks.size(), static_cast<size_t>(started + 40));
    // About 0.4016.
    const double volume = 0.8 * 128 / 255;
    // Half a second is 30 video frames. The sound may begin and end inside a frame, so the checks
    // skip the first two and stop at the 28th, where the tone still fills every frame.
    for (int frame = started + 2; frame < started + 28; ++frame) {
        EXPECT_NEAR(peaks[frame], volume, 2.0 / 32768) << "at the model's volume, at " << frame;
    }
    // Holds for the whole recording, so a second copy of the sound on top of the first would be
    // noticed.
    EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), volume + 2.0 / 32768);
    EXPECT_EQ(peaks[started + 40], 0) << "the half second is over";
}

}  // namespace
