#pragma once

#include "base/containers/CVector.h"
#include "engine/geometry/Geometry.h"

namespace Zandrel {

class IEffect;

enum QVParticleEffectCycleMode : int {
    QVPCM_PULSE_EMISSION = -2,  ///< The system runs for its life, dies down, and starts again.
    QVPCM_ALWAY_EMISSION = -1,  ///< It emits without a break.
    QVPCM_NO_CYCLE = 0,
};

/// What only a particle effect can do. Lengths are in pixels and times in seconds.
class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;

    // These reach the system with the next update.
    /// The point that tracking particles head for.
    virtual void ModifyObjectPoint(const FPOINT& point) = 0;
    virtual void ModifyLineLength(float length) = 0;
    virtual void ModifyRectWH(float width, float height) = 0;
    /// Where no particle is drawn, relative to the effect.
    virtual void SetRctBlindAreas(const Fennibar::CVector<CRECT>& areas) = 0;

    /// Makes the effect endless. False, without a change, for QVPCM_NO_CYCLE.
    virtual bool SetCycleMode(QVParticleEffectCycleMode mode) = 0;
    virtual QVParticleEffectCycleMode GetCycleMode() const = 0;
    /// False, without a change, unless the effect pulses.
    virtual bool SetSysLife(float seconds) = 0;
    virtual float GetSysLife() const = 0;

    /// The ends, 0 and 1, of a linked effect. False for another index, or another effect.
    virtual bool SetEmitterLinkPoint(const FPOINT& point, int index) = 0;
    virtual bool GetEmitterLinkPoint(FPOINT& point, int index) const = 0;

    virtual int GetNumActiveParticles() const = 0;
    virtual float GetParticleMaxLife() const = 0;

    // For shape systems; see CSpecialParticleSystem.
    virtual bool SetSpecialPsTexture(int picture, float u, float v) = 0;
    virtual int GetSpecialPSTextureHandle() const = 0;
    virtual bool SetSpecialPsScale(float x, float y) = 0;
    virtual bool SetSilentTime(float seconds) = 0;

    virtual IEffect* ConvertToIEffect() = 0;
    virtual const IEffect* ConvertToIEffect() const = 0;
};

}  // namespace Zandrel
