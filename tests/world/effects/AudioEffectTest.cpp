/*
 * Plays sounds as effects and checks them by the loudness of the mixed output and by when the
 * effects end. An effect is made, gets its resource ready and starts its sound on the first
 * Update; later updates notice the end of the sound. Peak takes frames out of the mix and thereby
 * also moves the sounds forward, so the order of Peak and Update calls is part of each test.
 */
#include <cstdlib>
#include <set>

#include "EffectTesting.h"
#include "audio/MSoundManager.h"
#include "support/audio/FreshSound.h"
#include "support/platform/sound/SoundFiles.h"
#include "world/effects/AudioEffect.h"

using namespace Zandrel;
using Fennibar::MSoundManager;

namespace {

/// Whole periods of the 441 Hz tones.
constexpr int kInPhase = 4400;

class AudioEffects : public EffectTest {
protected:
    AudioEffects() {
        // The sound manager is a single instance shared by the tests, so volume or mute left by
        // one must not reach the next.
        ResetSound();
        Generate(R"(
from formats.sound import *
put("/sound/tone.wav", wav(tone(0.1, 441, peak=0.5)))
)");
    }

    /// The loudest left sample of the next frames of the mix.
    static double Peak(int frames) { return LeftPeak(Sink(frames)); }

    // Fails the test when the name leads to another kind of effect, and gives the ownership of the
    // raw pointer to the caller.
    std::unique_ptr<AudioEffect> Make(const std::string& name) {
        auto* effect = dynamic_cast<AudioEffect*>(effects.CreateEffect(name, false));
        EXPECT_NE(effect, nullptr) << name;
        return std::unique_ptr<AudioEffect>(effect);
    }

    MSoundManager& sound = *MSoundManager::GetInstance();
};

TEST_F(AudioEffects, SoundFilesAndEventsAreAudioEffects) {
    for (const char* name : {"/sound/tone.wav", "event:/ui/click"}) {
        const std::unique_ptr<IEffect> effect(effects.CreateEffect(name, false));
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_EQ(effect->GetType(), QVET_AUDIO);
        EXPECT_EQ(effect->GetName(), name);
    }
}

TEST_F(AudioEffects, TheFirstUpdateStartsTheSoundInTheFrameThatMadeIt) {
    const auto effect = Make("/sound/tone.wav");
    EXPECT_EQ(effect->AssureResource(false), QVEARR_RESREADY);
    EXPECT_EQ(effect->GetPlayState(), QVES_PLAYING);
    EXPECT_EQ(Peak(100), 0) << "made, not yet started";
    EXPECT_EQ(effect->GetPlayOnceTime(), 100);
    // A step of 0 ms is enough to start the sound, so it is heard in the very frame that made it.
    EXPECT_TRUE(effect->Update(0));
    // The tolerance is one step of a 16-bit sample.
    EXPECT_NEAR(Peak(kInPhase), 0.5, 1.0 / 32768);

    // One loop: the effect stops itself once its sound has ended.
    EXPECT_TRUE(effect->Update(10));
    Peak(kInPhase);
    EXPECT_FALSE(effect->Update(10));
    EXPECT_EQ(effect->GetPlayState(), QVES_STOP);
}

TEST_F(AudioEffects, LoopsStartAgainAndTimeMeansOnePlay) {
    const auto looped = Make("/sound/tone.wav");
    looped->SetLoopNum(-1);
    looped->AssureResource(false);
    looped->Update(0);
    // Takes the mix beyond the end of the first play, so the sound heard below must come from a
    // second start.
    Peak(2 * kInPhase);
    sound.Update();
    EXPECT_TRUE(looped->Update(10));
    EXPECT_GT(Peak(kInPhase), 0.49) << "started again";
    looped->Stop();

    const auto timed = Make("/sound/tone.wav");
    // A minute is far more than the 100 ms of the tone, so a stop after one play cannot come from
    // the time.
    timed->SetPlayTime(60'000);
    timed->AssureResource(false);
    sound.Update();
    timed->Update(0);
    Peak(2 * kInPhase);
    EXPECT_FALSE(timed->Update(10)) << "stops after one play of the sound, whatever the time";
}

TEST_F(AudioEffects, VolumesArePickedBetweenTheBoundsAsBytes) {
    const auto effect = Make("/sound/tone.wav");
    EXPECT_EQ(effect->PickVolume(), 1.0f) << "255 and 255";

    // A minimum of 100 over a maximum of 50 spans (50 - 100 + 1) mod 256 = 207 levels, wrapping past 255.
    effect->SetSoundProp(SOUND_PROP_MIN_VOL, 100);
    effect->SetSoundProp(SOUND_PROP_MAX_VOL, 50);
    EXPECT_EQ(effect->GetSoundProp(SOUND_PROP_MIN_VOL), 100);
    EXPECT_EQ(effect->GetSoundProp(static_cast<SOUND_PROP>(7)), 0);
    // The manager's volume is multiplied into the picked one; the factor 2 below takes it out
    // again to recover the level.
    sound.SetEffectVolume(0.5f);
    std::set<int> levels;
    // A fixed seed makes the draws repeatable. 5000 draws over 207 levels are about 24 for each,
    // enough for the whole set to turn up.
    srand48(21);
    for (int i = 0; i < 5000; ++i) levels.insert(static_cast<int>(std::lround(effect->PickVolume() * 2 * 255)));
    // The wrapped range has two parts, 100 to 255 with 156 levels and 0 to 50 with 51, together
    // 207. Levels 51 to 99 must not occur.
    std::set<int> expected;
    for (int level = 100; level <= 255; ++level) expected.insert(level);
    for (int level = 0; level <= 50; ++level) expected.insert(level);
    EXPECT_EQ(levels, expected);

    sound.SetEffectMute(true);
    EXPECT_EQ(effect->PickVolume(), 0.0f);
}

TEST_F(AudioEffects, AMutedEffectIsStartedAndCountedInSilence) {
    // Muted before the sound starts. The silent play still takes its normal length: the effect
    // goes on after the first stretch of frames and ends after the second.
    sound.SetEffectMute(true);
    const auto effect = Make("/sound/tone.wav");
    effect->AssureResource(false);
    effect->Update(0);
    EXPECT_EQ(Peak(kInPhase), 0);
    EXPECT_TRUE(effect->Update(10)) << "still playing, silently";
    Peak(kInPhase);
    EXPECT_FALSE(effect->Update(10));
}

TEST_F(AudioEffects, ACompositesAudioCompanionPlaysItsSoundsAtTheirVolume) {
    // The companion shares the composite's name apart from its ending. Equal bounds of 51 leave
    // one possible volume, 51 / 255 = 0.2, so the tone's peak of 0.5 is heard at 0.1.
    Generate(R"(
put("/effect/geffect/boom.efct.xml", composite([clip("ani/red")], total_frames=4))
put("/effect/geffect/boom.audio.xml", composite([clip("/sound/tone.wav", min_vol=51, max_vol=51)], total_frames=4))
)");
    const auto boom = Play("geffect/boom");
    for (int i = 0; i < 3; ++i) boom->Update(10);
    EXPECT_NEAR(Peak(kInPhase), 0.5 * 51 / 255, 1.0 / 32768);
}

TEST_F(AudioEffects, WithoutASoundNothingSounds) {
    const auto removed = Make("/sound/tone.wav");
    // An effect without audio is ready but empty, and its Update goes on returning true, unlike
    // that of the missing file below.
    removed->RemoveAudio();
    EXPECT_EQ(removed->AssureResource(false), QVEARR_RESREADY);
    EXPECT_EQ(removed->GetPlayState(), QVES_EMPTY);
    EXPECT_TRUE(removed->Update(10));
    EXPECT_EQ(removed->GetPlayOnceTime(), 0);

    // A sound that cannot be played ends the effect on its first update.
    const auto missing = Make("/sound/missing.wav");
    missing->AssureResource(false);
    EXPECT_FALSE(missing->Update(0));
    EXPECT_EQ(Peak(100), 0);
}

}  // namespace
