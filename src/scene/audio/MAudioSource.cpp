#include "scene/audio/MAudioSource.h"

#include <string>

#include "audio/MSoundManager.h"

namespace Fennibar {

MAudioSource::MAudioSource(const MString& file, bool, bool loop) {
    MSoundManager& sound = *MSoundManager::GetInstance();
    const std::string name(file.c_str());
    // Making the sound starts it, which would use up the one start that a name has per frame: a Play in this frame
    // would then be silent. That start is not counted, unless the name had started already.
    auto& started = MSoundManager::AudiosOneFrame();
    const bool startedBefore = started.contains(name);
    mAudio = loop && MSoundManager::IsFileName(name) ? sound.PlayEffectFile(name, 1, true) : sound.PlayEffect(name, 1);
    mAudio->Stop();
    if (!startedBefore) started.erase(name);
}

MAudioSource::~MAudioSource() {
    mAudio->Stop();
}

void MAudioSource::Play(bool) {
    if (!mAudio->IsPlaying()) mAudio->Start();
}

void MAudioSource::Stop() {
    mAudio->Stop();
}

bool MAudioSource::IsPlaying() const {
    return mAudio->IsPlaying();
}

float MAudioSource::GetTotalTime() const {
    return static_cast<float>(mAudio->GetTotalTime());
}

void MAudioSource::SetVolume(float volume) {
    mVolume = volume;
    const MSoundManager& sound = *MSoundManager::GetInstance();
    mAudio->SetVolume(sound.GetEffectVolume() * volume * (sound.GetEffectMute() ? 0.0f : 1.0f));
}

void MAudioSource::Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& forward) {
    mAudio->Set3DMovement(position, velocity, forward);
}

}  // namespace Fennibar
