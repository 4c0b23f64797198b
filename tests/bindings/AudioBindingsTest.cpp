/*
 * Plays a wave file and loads a sound bank from a Lua script, then mixes the output in C++ to see
 * that the volume set by the script reaches the samples.
 */
#include <gtest/gtest.h>

#include "audio/MSoundManager.h"
#include "bindings/Bindings.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/script/TestScripts.h"

namespace {

class AudioScripts : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    MountedRoot mRoot;
    TestScripts mScripts;
};

TEST_F(AudioScripts, ScriptsPlaySoundsAndSetTheirVolumes) {
    mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    mRoot.Write("/sound/ui.bank", SoundFile(R"(bank([("event:/ui/click", 120, False, wav([0.5]))]))"));
    EXPECT_EQ(mScripts.Run(R"(
        local sound = Fennibar.MSoundManager:GetInstance()
        sound:Update()
        sound:SetEffectVolume(0.5)
        local audio = sound:PlayEffect("/sound/tone.wav", 1):GetPtr()
        assert(sound:LoadBank("/sound/ui.bank", false))
        return audio:GetTotalTime(), audio:IsPlaying(), sound:GetEventTotalTime("event:/ui/click"),
               sound:GetEffectVolume(), sound:IsBgmPlaying()
    )"),
              "1000 true 120 0.5 false");
    // Two channels of 4400 frames. The tone's peak of 0.8 at volume 0.5 must come out as 0.4,
    // within one step of a 16-bit sample.
    Frames out(2 * 4400);
    Platform::Sound::MixOutput(out.data(), 4400);
    EXPECT_NEAR(LeftPeak(out), 0.4, 1.0 / 32768);

    // The manager is a singleton and outlives the test, so sounds, banks and volume are reset
    // here; otherwise later tests would start at half volume.
    auto& sound = *Fennibar::MSoundManager::GetInstance();
    sound.StopAllEffect();
    sound.UnloadAllBanks();
    sound.SetEffectVolume(1);
    sound.Update();
}

}  // namespace
