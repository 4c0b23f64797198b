/*
 * Drives the sound manager through music, effects, event banks and file callbacks, and judges it
 * by the mixed output. Files are written to a mounted folder, a sound is started, and Sink then
 * advances the mix by a number of frames whose left peak is measured. Peaks of voices in phase add
 * up, which tells how many are sounding and how loud each is. Update marks the end of a game
 * frame: it lets a name start again and drops sounds that are finished and no longer held
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio/MSoundManager.h"
#include "base/log/MAssert.h"
#include "support/audio/FreshSound.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/sound/SoundFiles.h"

namespace Fennibar {
namespace {

constexpr int kSampleRate = 44100;
/// Whole periods of the 441 Hz test tones: a sound started after this many frames is in phase with the earlier ones.
constexpr int kInPhase = 4400;

/// The manager as a new game finds it, over a mounted folder, with what it logs recorded.
class SoundManager : public testing::Test {
protected:
    // The reference mSound is bound before this body runs, so ResetSound has to leave the same
    // manager object in place.
    SoundManager() { ResetSound(); }

    MountedRoot mRoot;
    LogCapture mLog;
    MSoundManager& mSound = *MSoundManager::GetInstance();
};

TEST_F(SoundManager, AnEffectPlaysAtTheEffectVolumeWhateverVolumeItIsGiven) {
    mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    mSound.SetEffectVolume(0.5f);
    const IMAudioPtr audio = mSound.PlayEffect("/sound/tone.wav", 0.1f);
    EXPECT_EQ(audio->GetTotalTime(), 1000);
    EXPECT_TRUE(audio->IsPlaying());
    // The tone's 0.8 times the effect volume 0.5 gives 0.4; the 0.1 passed to PlayEffect has no
    // part in it. The tolerance is one step of a 16-bit sample, and tests with more voices allow
    // one step for each.
    EXPECT_NEAR(LeftPeak(Sink(4410)), 0.4, 1.0 / 32768);
    EXPECT_NEAR(audio->GetPeakLevel(), 0.4f, 0.01f);
    EXPECT_FALSE(mLog.Contains("rror"));

    // With the 4410 frames before, this runs past the end of the tone, which is 44100 frames long.
    Sink(kSampleRate);
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(audio->GetPeakLevel(), 0);
    mSound.Update();
    // The sound has ended, but the caller's reference makes the manager keep its own through
    // Update.
    EXPECT_EQ(audio.GetRefCount(), 2) << "held by the manager until it ends and the caller lets go";
}

TEST_F(SoundManager, OneNameStartsOncePerFrame) {
    mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.4))"));
    const IMAudioPtr first = mSound.PlayEffect("/sound/tone.wav", 1);
    const IMAudioPtr second = mSound.PlayEffect("/sound/tone.wav", 1);
    // The second call still returns a usable object, only not a started one, so callers need no
    // null check for a repeated name.
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_NEAR(LeftPeak(Sink(kInPhase)), 0.4, 1.0 / 32768) << "one voice, not two";

    // Opens a new frame, in which the same name may start.
    mSound.Update();
    second->Start();
    EXPECT_TRUE(second->IsPlaying());
    // The first tone has run 4400 frames, 44 whole periods of 100, so the peaks coincide: 0.4 +
    // 0.4 = 0.8.
    EXPECT_NEAR(LeftPeak(Sink(kInPhase)), 0.8, 2.0 / 32768);
}

TEST_F(SoundManager, SuspendingSilencesEverythingAndResumingBringsTheSameSoundsBack) {
    mRoot.Write("/sound/music.wav", SoundFile("wav(tone(2.0, 441, peak=0.2))"));
    mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.4))"));
    mSound.PlayBgm("/sound/music.wav");
    const IMAudioPtr effect = mSound.PlayEffectFile("/sound/tone.wav", 0.5f, true);
    // Music at 0.2 plus the effect at 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(LeftPeak(Sink(kInPhase)), 0.4, 2.0 / 32768);

    mSound.SuspendSystem();
    EXPECT_EQ(LeftPeak(Sink(kInPhase)), 0);
    mRoot.Write("/sound/late.wav", SoundFile("wav(tone(1.0, 441, peak=0.4))"));
    mSound.PlayEffect("/sound/late.wav", 1);
    EXPECT_EQ(LeftPeak(Sink(kInPhase)), 0) << "new effects start silent";
    // Suspending takes away the volume, not the state: both sounds still count as playing.
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(mSound.IsBgmPlaying());

    // The effect's own scale is not kept: every effect comes back at the plain effect volume.
    mSound.ResumeSystem();
    // Music 0.2, the first effect at 0.4 instead of its scaled 0.2, and the late one at 0.4. By
    // now the first has played 17610 of its 44100 frames, so neither effect has run out.
    EXPECT_NEAR(LeftPeak(Sink(4410)), 0.2 + 0.4 + 0.4, 3.0 / 32768);
}

TEST_F(SoundManager, MutesAndVolumesFollowTheirRules) {
    mRoot.Write("/sound/music.wav", SoundFile("wav(tone(2.0, 441, peak=0.5))"));
    mSound.PlayBgm("/sound/music.wav");
    mSound.SetBgmMute(true);
    EXPECT_EQ(LeftPeak(Sink(4410)), 0);
    mSound.SetBgmVolume(0.5f);
    EXPECT_EQ(LeftPeak(Sink(4410)), 0) << "a new volume waits for the unmute";
    mSound.SetBgmMute(false);
    // The tone's 0.5 at the volume 0.5 that was set during the mute.
    EXPECT_NEAR(LeftPeak(Sink(4410)), 0.25, 1.0 / 32768);
    EXPECT_EQ(mSound.GetBgmVolume(), 0.5f);

    mSound.SetEffectMute(true);
    mSound.Update();
    const IMAudioPtr muted = mSound.PlayEffect("/sound/music.wav", 1);
    EXPECT_TRUE(muted->IsPlaying()) << "started and counted, silent";
    // The music's 0.25 alone; an audible effect from the same file would raise the peak.
    EXPECT_NEAR(LeftPeak(Sink(4410)), 0.25, 1.0 / 32768);
}

TEST_F(SoundManager, TheSameMusicGoesOnAndAnEmptyNameStopsIt) {
    mRoot.Write("/sound/music.wav", SoundFile("wav(tone(2.0, 441, peak=0.5))"));
    mSound.PlayBgm("/sound/music.wav");
    // A new frame, so the rule of one start per name and frame cannot be what keeps the second
    // PlayBgm from starting the music.
    mSound.Update();
    mSound.PauseBgm();
    mSound.PlayBgm("/sound/music.wav");
    EXPECT_EQ(LeftPeak(Sink(4410)), 0) << "still the paused music, not a new start";
    // Sound returns here, which shows that PlayBgm neither restarted nor dropped the paused music.
    mSound.ResumeBgm();
    EXPECT_GT(LeftPeak(Sink(4410)), 0.49);
    mSound.PlayBgm("");
    EXPECT_FALSE(mSound.IsBgmPlaying());
    EXPECT_EQ(LeftPeak(Sink(4410)), 0);
}

TEST_F(SoundManager, AMissingPackFileLogsTheFileManagersLineAndTheOpenCode) {
    // Unlike LoadBank, which throws for a missing file, PlayEffect hands back an object that never
    // plays and has length and level 0.
    const IMAudioPtr audio = mSound.PlayEffect("/sound/missing.wav", 1);
    // The native directory under the mount reports its own failure to open the file first.
    std::vector<std::string> lines = mLog.Messages();
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("ERROR: CNativeFile::Open("); });
    // What remains must be exactly three lines in this order: the assertion, the line naming the
    // missing file, and the sound error with the code from opening. The assertion stops the test
    // here otherwise, as the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("MAssert File:", 0), 0u);
    EXPECT_EQ(lines[1], "音频文件缺失: /sound/missing.wav");
    EXPECT_EQ(lines[2].rfind("Sound error line: ", 0), 0u);
    EXPECT_TRUE(lines[2].ends_with(" code: 13")) << lines[2];
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(audio->GetTotalTime(), 0);
    EXPECT_EQ(audio->GetPeakLevel(), 0);
}

TEST_F(SoundManager, TheReadCallbackDeliversWhatIsLeftAndReportsTheEnd) {
    mRoot.Write("/sound/a.bin", std::string(4196, 'x'));
    // The callbacks are called directly, in the order a sound library would use them: open, seek,
    // read, close.
    const auto& files = MFileAudio::kFileCallbacks;
    unsigned size = 0;
    void* handle = nullptr;
    ASSERT_EQ(files.open("/sound/a.bin", &size, &handle, nullptr), Platform::Sound::kOk);
    EXPECT_EQ(size, 4196u);
    EXPECT_EQ(files.seek(handle, 4096, nullptr), Platform::Sound::kOk);
    char buffer[4096];
    unsigned read = 0;
    // 4196 - 4096 = 100 bytes are left. A short read still delivers them and reports the end in
    // the same call, so a caller must use `read` even when the result is not kOk.
    EXPECT_EQ(files.read(handle, buffer, sizeof buffer, &read, nullptr), Platform::Sound::kFileEof);
    EXPECT_EQ(read, 100u);
    EXPECT_EQ(files.close(handle, nullptr), Platform::Sound::kOk);

    mRoot.Write("/sound/empty.wav", "");
    // An empty file fails to open, so there is no handle to close.
    EXPECT_EQ(files.open("/sound/empty.wav", &size, &handle, nullptr), Platform::Sound::kFileBad);
}

TEST_F(SoundManager, NamesStartingWithAnEAndEmptyNamesAreEvents) {
    mRoot.Write("/sound/ui.bank", SoundFile(R"(bank([("event:/ui/click", 120, False, wav([0.5] * 441))]))"));
    ASSERT_TRUE(mSound.LoadBank("/sound/ui.bank", false));
    const IMAudioPtr click = mSound.PlayEffect("event:/ui/click", 1);
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_EQ(click->GetTotalTime(), 120);
    // 100 frames stay well inside the 441 samples of constant 0.5.
    EXPECT_NEAR(LeftPeak(Sink(100)), 0.5, 1.0 / 32768);

    IMAudioPtr nothing = mSound.PlayEffect("", 1);
    EXPECT_TRUE(mLog.Contains("MEventAudio event doesn't exist : "));
    // A missing event is not taken to be starting: it ends at once and the manager drops it.
    EXPECT_FALSE(nothing->IsPlaying());
    // A weak reference sees whether the object is gone without holding it.
    const MRefCountWPtr<IMAudio> watch(nothing);
    // The caller has to let go before Update, since the manager keeps a finished sound while
    // someone else holds it.
    nothing = nullptr;
    mSound.Update();
    EXPECT_FALSE(watch.IsAlive());
}

TEST_F(SoundManager, AnEventPlaysAgainFromItsBankLoadedAnew) {
    mRoot.Write("/sound/ui.bank", SoundFile(R"(bank([("event:/ui/click", 120, False, wav([0.5] * 441))]))"));
    ASSERT_TRUE(mSound.LoadBank("/sound/ui.bank", false));
    const IMAudioPtr click = mSound.PlayEffect("event:/ui/click", 1);
    // Plays past the 441 samples of the click, so the 0.5 heard at the end can only come from a
    // fresh start.
    Sink(kInPhase);
    mSound.Update();
    mSound.ReloadAllBanks();
    EXPECT_FALSE(click->IsPlaying());
    click->Start();  // Its instance went with the old bank: it is made again from the new one.
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_NEAR(LeftPeak(Sink(100)), 0.5, 1.0 / 32768);
}

TEST_F(SoundManager, BanksAreRecordedOnlyWhenTheyLoad) {
    mRoot.Write("/sound/a.bank", SoundFile(R"(bank([("event:/a/one", 10, False, wav([0.5])),
                                                    ("event:/a/two", 20, False, wav([0.5]))]))"));
    mRoot.Write("/sound/b.bank", SoundFile(R"(bank([("event:/b/one", 30, True, wav([0.5]))]))"));
    // The slice cuts the last three bytes off the bank. Such a damaged file makes LoadBank answer
    // false, while a missing or empty one throws.
    mRoot.Write("/sound/cut.bank", SoundFile(R"(bank([("event:/c", 1, False, wav([0.5]))])[:-3])"));
    EXPECT_TRUE(mSound.LoadBank("/sound/b.bank", false));
    EXPECT_TRUE(mSound.LoadBank("/sound/a.bank", true));
    EXPECT_TRUE(mSound.LoadBank("/sound/a.bank", false)) << "loaded already: nothing happens";
    EXPECT_FALSE(mSound.LoadBank("/sound/cut.bank", false));
    EXPECT_THROW(mSound.UnloadBank("/sound/cut.bank"), MAssertException) << "a bank that failed is not recorded";
    EXPECT_THROW(mSound.LoadBank("/sound/missing.bank", false), MAssertException);
    mRoot.Write("/sound/empty.bank", "");
    EXPECT_THROW(mSound.LoadBank("/sound/empty.bank", false), MAssertException) << "an empty bank is a missing one";

    MVector<MString> names;
    mSound.GetAllEventName(names);
    // The names of a.bank come first although b.bank was loaded before it. Nothing of cut.bank
    // appears.
    EXPECT_EQ(names, (MVector<MString>{"event:/a/one", "event:/a/two", "event:/b/one"}));
    EXPECT_EQ(mSound.GetEventTotalTime("event:/a/two"), 20);
    EXPECT_EQ(mSound.GetEventTotalTime("event:/nowhere"), 0);

    mSound.ReloadAllBanks();
    // Emptied so that the count below covers just the names reported after the reload.
    names.clear();
    mSound.GetAllEventName(names);
    EXPECT_EQ(names.size(), 3u);
    // The first unload removes the bank's record, so the second finds none and throws.
    mSound.UnloadBank("/sound/a.bank");
    EXPECT_THROW(mSound.UnloadBank("/sound/a.bank"), MAssertException);
}

// Resident memory of this process in pages, the second field of Linux's statm; the first field is
// read just to get past it. The result is 0 if the file cannot be read.
long ResidentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

TEST_F(SoundManager, MusicStreamsForTenThousandFramesInFlatMemory) {
    mRoot.Write("/sound/music.wav", SoundFile("wav(tone(2.0, 441, peak=0.5))"));
    mSound.PlayBgm("/sound/music.wav");
    constexpr int kFrames = 10000;
    constexpr int kSamplesPerFrame = kSampleRate / 60;
    // One buffer for the whole run, 44100 / 60 = 735 frames of two channels, so the loop itself
    // does not allocate.
    Frames out(2 * kSamplesPerFrame);
    long early = 0;
    double quietest = 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        mSound.Update(1.0f / 60);
        Platform::Sound::MixOutput(out.data(), kSamplesPerFrame);
        // A frame covers more than seven periods of the tone and so contains its full peak; the
        // minimum over the run exposes a single silent frame, for instance where the two-second
        // music loops.
        quietest = std::min(quietest, LeftPeak(out));
        // Measured after 1000 frames, about 17 seconds and eight loops, so that memory taken while
        // starting up does not count as growth.
        if (frame == kFrames / 10) early = ResidentPages();
    }
    EXPECT_TRUE(mSound.IsBgmPlaying());
    EXPECT_GT(quietest, 0.45) << "every frame of the looped music sounds";
    EXPECT_LE(ResidentPages() - early, 64) << "pages gained over the last 9000 frames";
}

}  // namespace
}  // namespace Fennibar
