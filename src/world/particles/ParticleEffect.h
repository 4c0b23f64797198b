#pragma once

#include <memory>

#include "world/effects/TintedEffect.h"
#include "world/particles/IParticleEffect.h"
#include "world/particles/ParticleTypes.h"

namespace Zandrel {

class IParticleManager;

/// One particle system as an effect. One loop lasts for the system's life and then for that of its last particle. The
/// effect owns its system, and must not outlive the renderer.
class ParticleEffect final : public TintedEffect, public IParticleEffect, public ParticleLoadingNotify {
public:
    /// For a name such as "particle/psl/fire". Null when there is no such system.
    static std::unique_ptr<ParticleEffect> Create(EngineBase* engine, const std::string& name,
                                                  PSParameter parameter = {});
    /// An endless effect stretched between two points. It pulses for a negative life, and else emits without a break.
    static std::unique_ptr<ParticleEffect> CreateLinked(EngineBase* engine, const std::string& name, const CPOINT& from,
                                                        const CPOINT& to, float life);
    ~ParticleEffect() override;

    /// The effect's own block, which each update hands to the system.
    PSParameter* GetParticleSystemParameter() { return &mParameter; }
    PSINFO GetParticleSystemInfo() const;
    /// Lines, relative to the effect, at which particles stop and from which they bounce.
    void SetBlockLines(const Fennibar::CVector<LINE>& lines) { Block().m_blockLines = lines; }
    void SetReflectLines(const Fennibar::CVector<LINE>& lines) { Block().m_reflectLines = lines; }

    // ---- IEffect

    int GetType() const override { return QVET_PARTICLE; }
    int AssureResource(bool async) override;
    void OnReady(bool success) override;
    void Release() override;
    int LoadAttribute(const XMLIO::CINode& clip) override;
    int SaveAttribute(XMLIO::CONode& clip) override;

    bool Play() override;
    bool OnUpdate(unsigned milliseconds) override;
    bool Render(Canvas* canvas) override;
    bool SetLoopNum(int count) override;
    bool SetPlayTime(unsigned milliseconds) override;
    int GetPlayOnceTime() const override { return mPlayOnceTime; }

    void SetLocation(const CPOINT& location) override;
    void SetScreenCrood(bool on) override;
    bool IsScreenCrood() const override { return mParameter.m_bScreenCoord; }
    void SetScaleType(QVEFFECT_SCALE_TYPE type) override;
    QVEFFECT_SCALE_TYPE GetScaleType() const override;
    bool GetBase(QVBase& base) override;
    void SetEffectBindType(QVEFFECT_BIND_TYPE) override {}
    QVEFFECT_BIND_TYPE GetEffectBindType() const override;
    void Colorate(const QVVECTOR4& factors) override { mTint = factors; }
    QVVECTOR4 GetColorate() const override { return mTint; }

    IParticleEffect* TryConvertToParticle() override { return this; }
    const IParticleEffect* TryConvertToParticle() const override { return this; }
    ParticleEffect* TryConvertToParticleEffect() override { return this; }
    const ParticleEffect* TryConvertToParticleEffect() const override { return this; }

    // ---- IParticleEffect

    void ModifyObjectPoint(const FPOINT& point) override { Block().m_pointObject = point; }
    void ModifyLineLength(float length) override { Block().m_fLineLength = length; }
    void ModifyRectWH(float width, float height) override;
    void SetRctBlindAreas(const Fennibar::CVector<CRECT>& areas) override { Block().m_blindAreas = areas; }
    bool SetCycleMode(QVParticleEffectCycleMode mode) override;
    QVParticleEffectCycleMode GetCycleMode() const override;
    bool SetSysLife(float seconds) override;
    float GetSysLife() const override;
    bool SetEmitterLinkPoint(const FPOINT& point, int index) override;
    bool GetEmitterLinkPoint(FPOINT& point, int index) const override;
    int GetNumActiveParticles() const override;
    float GetParticleMaxLife() const override;
    bool SetSpecialPsTexture(int picture, float u, float v) override;
    int GetSpecialPSTextureHandle() const override;
    bool SetSpecialPsScale(float x, float y) override;
    bool SetSilentTime(float seconds) override;
    IEffect* ConvertToIEffect() override { return this; }
    const IEffect* ConvertToIEffect() const override { return this; }

private:
    ParticleEffect(EngineBase* engine, const std::string& name, IParticleManager& manager, PSParameter parameter);

    PSModifyParam& Block() { return mParameter.m_psModifyParam; }
    bool HasLinkPoint(int index) const { return mParameter.m_bModifyLineEmitter && (index == 0 || index == 1); }
    void Modify();
    /// Gives the system a life, and measures a loop by it.
    void SetLife(float seconds, bool cycle);
    void EndLoad(bool success);
    void UpdateSystem(unsigned milliseconds);

    IParticleManager& mManager;
    int mHandle = 0;  ///< 0 once the system has failed to load.
    PSParameter mParameter;
    int mPlayOnceTime = 0;
    QVVECTOR4 mTint = kNoTint;
};

}  // namespace Zandrel
