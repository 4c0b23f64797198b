#pragma once

#include "audio/IMAudio.h"
#include "world/effects/IEffect.h"

namespace Zandrel {

/// Selects a volume bound of an AudioEffect.
enum SOUND_PROP : int { SOUND_PROP_MAX_VOL, SOUND_PROP_MIN_VOL };

/// An effect that only sounds: a sound file ("/sound...") or an event ("event:...") played through the sound manager
/// at a random volume between two bounds (0 to 255, of the effect volume), placed at the effect's translation. A name
/// that cannot be played still gives a sound, one that never plays: the effect then counts a finished loop on every
/// update. Made by the EffectManager; main thread only.
class AudioEffect : public IEffect {
public:
    AudioEffect(EngineBase* engine, const std::string& name);
    ~AudioEffect() override;

    int GetType() const override { return QVET_AUDIO; }

    /// Makes the sound, unless it was removed, and leaves the effect playing: the next update starts it.
    int AssureResource(bool async) override;
    /// Keeps the sound.
    void Release() override { mState = QVES_EMPTY; }
    /// "max_vol" and "min_vol", 255 when missing.
    int LoadAttribute(const XMLIO::CINode& clip) override;
    int SaveAttribute(XMLIO::CONode& clip) override;

    bool Play() override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool OnUpdate(unsigned milliseconds) override;
    int GetPlayOnceTime() const override;

    /// No sound is made from now on.
    void RemoveAudio() override { mAudioRemoved = true; }
    void SetSoundType(uint8_t type) override { mSoundType = type; }
    uint8_t GetSoundType() const override { return mSoundType; }
    void SetSoundPriority(short priority) override { mSoundPriority = priority; }
    short GetSoundPriority() const override { return mSoundPriority; }
    /// 0 for a selector that is no SOUND_PROP.
    unsigned char GetSoundProp(SOUND_PROP which) const;
    void SetSoundProp(SOUND_PROP which, unsigned char value);

    /// The volume that the next start gets: a random one between the bounds, times the effect volume.
    float PickVolume() const;

    bool Render(Canvas*) override { return true; }
    void SetScreenCrood(bool) override {}
    bool IsScreenCrood() const override { return false; }
    void SetScaleType(QVEFFECT_SCALE_TYPE) override {}
    QVEFFECT_SCALE_TYPE GetScaleType() const override { return QVEST_NOSCALE; }
    bool GetBase(QVBase&) override { return true; }
    void SetEffectBindType(QVEFFECT_BIND_TYPE) override {}
    QVEFFECT_BIND_TYPE GetEffectBindType() const override { return QVEBT_NULL; }
    void SetVertexColor(QVCOLOR) override {}
    QVCOLOR GetVertexColor() const override { return QVCOLOR(0); }
    void SetTransparent(float) override {}
    float GetTransparent() const override { return 0; }
    void Colorate(const QVVECTOR4&) override {}
    QVVECTOR4 GetColorate() const override { return {0, 0, 0, 0}; }

private:
    void UpdatePosition();
    void StartAtRandomVolume();

    unsigned char mMaxVolume = 255;
    unsigned char mMinVolume = 255;
    short mSoundPriority = 0;
    uint8_t mSoundType = 2;
    bool mAudioRemoved = false;
    Fennibar::IMAudioPtr mAudio;
    bool mFirstStartPending = true;
};

}  // namespace Zandrel
