#include "world/effects/AudioEffect.h"

#include <cstdlib>

#include "audio/MSoundManager.h"
#include "xml/XMLIO.h"

using namespace Fennibar;

namespace Zandrel {

namespace {

constexpr int kFullVolume = 255;

}  // namespace

AudioEffect::AudioEffect(EngineBase* engine, const std::string& name) : IEffect(engine, name) {}

AudioEffect::~AudioEffect() = default;

int AudioEffect::AssureResource(bool) {
    if (mAudioRemoved || mState != QVES_EMPTY) return QVEARR_RESREADY;
    // The sound is made by playing it and stopping it at once. That start must not count as the name's one start
    // of this frame, or the real start on the next update would be skipped and the effect would never sound.
    auto& startedThisFrame = MSoundManager::AudiosOneFrame();
    const bool startedAlready = startedThisFrame.contains(mName);
    mAudio = MSoundManager::GetInstance()->PlayEffect(mName, 1.0f);
    mAudio->Stop();
    if (!startedAlready) startedThisFrame.erase(mName);
    mState = QVES_PLAYING;
    return QVEARR_RESREADY;
}

int AudioEffect::LoadAttribute(const XMLIO::CINode& clip) {
    mMaxVolume = static_cast<unsigned char>(clip.GetAttributeInteger("max_vol", kFullVolume));
    mMinVolume = static_cast<unsigned char>(clip.GetAttributeInteger("min_vol", kFullVolume));
    return 0;
}

int AudioEffect::SaveAttribute(XMLIO::CONode& clip) {
    clip.SetAttribute("max_vol", static_cast<int>(mMaxVolume));
    clip.SetAttribute("min_vol", static_cast<int>(mMinVolume));
    return 0;
}

unsigned char AudioEffect::GetSoundProp(SOUND_PROP which) const {
    if (which == SOUND_PROP_MAX_VOL) return mMaxVolume;
    return which == SOUND_PROP_MIN_VOL ? mMinVolume : 0;
}

void AudioEffect::SetSoundProp(SOUND_PROP which, unsigned char value) {
    if (which == SOUND_PROP_MAX_VOL) mMaxVolume = value;
    if (which == SOUND_PROP_MIN_VOL) mMinVolume = value;
}

float AudioEffect::PickVolume() const {
    // The bounds wrap as bytes: a minimum above the maximum spans the wrapped range.
    const auto span = static_cast<unsigned char>(mMaxVolume - mMinVolume + 1);
    const unsigned pick = span > 1 ? static_cast<unsigned>(lrand48()) % span : 0;
    const auto level = static_cast<unsigned char>(mMinVolume + pick);
    const MSoundManager& sound = *MSoundManager::GetInstance();
    return static_cast<float>(level) / kFullVolume * sound.GetEffectVolume() * (sound.GetEffectMute() ? 0.0f : 1.0f);
}

void AudioEffect::StartAtRandomVolume() {
    mAudio->Start();
    mAudio->SetVolume(PickVolume());
}

bool AudioEffect::Play() {
    if (!IEffect::Play()) return false;
    if (mAudio) StartAtRandomVolume();
    return true;
}

bool AudioEffect::Stop() {
    if (!IEffect::Stop()) return false;
    if (mAudio) mAudio->Stop();
    return true;
}

bool AudioEffect::Pause() {
    if (!IEffect::Pause()) return false;
    if (mAudio) mAudio->SetPaused(true);
    return true;
}

bool AudioEffect::Resume() {
    if (!IEffect::Resume()) return false;
    if (mAudio) mAudio->SetPaused(false);
    return true;
}

void AudioEffect::UpdatePosition() {
    if (!mAudio) return;
    const MVector3 position(static_cast<float>(static_cast<int>(mTranslation.x + 0.5f)),
                            static_cast<float>(-static_cast<int>(mTranslation.y + 0.5f)), 0);
    mAudio->Set3DMovement(position, MVector3(), MVector3());
}

bool AudioEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    UpdatePosition();
    Advance(milliseconds);
    if (mFirstStartPending && mAudio && !mAudio->IsPlaying()) {
        // At its bounds' volume too: the sound was made at the full effect volume.
        StartAtRandomVolume();
        mFirstStartPending = false;
    }
    if (!mAudio || mAudio->IsPlaying()) return true;

    mElapsed = -1;
    ++mLoopsDone;
    if (mPlayMode == QVPM_TIME || (mPlayMode == QVPM_LOOPNUM && mLoopsDone >= mPlayValue)) {
        Stop();
        return false;
    }
    StartAtRandomVolume();
    return true;
}

int AudioEffect::GetPlayOnceTime() const {
    return mAudio ? mAudio->GetTotalTime() : 0;
}

}  // namespace Zandrel
