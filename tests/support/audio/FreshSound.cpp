/*
 * Tests share one sound manager and one file cache, so ResetSound clears both, and Sink pulls the
 * mix by hand.
 */
#include "support/audio/FreshSound.h"

#include <gtest/gtest.h>

#include "audio/MSoundManager.h"
#include "platform/sound/Sound.h"
#include "render/textures/MFileCaches.h"

namespace {

constexpr int kSecond = 44100;

}  // namespace

void ResetSound() {
    Fennibar::MAudioFileManager::GetInstance()->RemoveAll();
    Fennibar::MSoundManager& sound = *Fennibar::MSoundManager::GetInstance();
    sound.StopAllEffect();
    sound.PlayBgm("");
    sound.UnloadAllBanks();
    sound.SetBgmVolume(1);
    sound.SetEffectVolume(1);
    sound.SetBgmMute(false);
    sound.SetEffectMute(false);
    sound.ResumeSystem();
    sound.Update();
    // The second mixed here is dropped, and the manager updates again after it.
    Sink(kSecond);
    sound.Update();
}

Frames Sink(int frames) {
    // Two samples a frame: Sink(44100) returns 88200 values.
    Frames out(2 * frames);
    EXPECT_TRUE(Platform::Sound::MixOutput(out.data(), frames));
    return out;
}
