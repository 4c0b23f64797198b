#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/XHardRef.h"
#include "world/particles/CParticle.h"
#include "world/particles/CRecyclingArray.h"
#include "world/particles/PSL.h"
#include "world/particles/ParticleTypes.h"

namespace Zandrel {

class IBaseRenderer;

/// What all particle systems share: a definition, the caller's parameters, a pool of particles and a life. The
/// particle manager owns and drives them, on the main thread. Within a system, positions are relative to the viewport.
class CParticleSystem {
public:
    /// The most that one draw of the renderer takes.
    static constexpr int kMaxParticles = 6000;

    CParticleSystem(std::string name, XHardRef<PSL> definition, const PSParameter& parameter, const CRECT& viewport,
                    IBaseRenderer& renderer);
    virtual ~CParticleSystem() = default;

    /// Advances by `step` seconds. False when it cannot run, and when it finds its life over and its particles gone.
    virtual bool Update(float step) = 0;
    /// Unless its caller updates it, the system first advances by the time since it was last drawn.
    virtual bool Render(bool updatedByCaller) = 0;
    virtual void ResetVerticesVector() {}
    /// Starts the life again, without particles and with newly drawn forces.
    virtual void Reset();
    virtual bool IsTextureEtc() const { return false; }

    /// Both take positions as the caller knows them: in the world, unless the system has screen coordinates.
    void Modify(const PSModifyParam& change, const CRECT& viewport);
    void Modify(const PSParameter& change, const CRECT& viewport);

    void SetViewport(const CRECT& viewport) { mViewport = viewport; }
    /// While it is set, updates count as no time.
    void SetStopFlag(bool stopped) { mStopped = stopped; }

    void InsertNotify(IParticleNotify* listener);
    void RemoveNotify(IParticleNotify* listener) { std::erase(mListeners, listener); }
    void ClearNotify() { mListeners.clear(); }

    const std::string& GetName() const { return mName; }
    const PSL& GetDefinition() const { return mPsl; }
    PSParameter& GetParameter() { return mParameter; }
    PSINFO GetInfo() const;
    float GetSysLife() const { return mParameter.time == PSParameter::kOwnLife ? mPsl.fSysLife : mParameter.time; }
    const CRecyclingArray<CParticle>& GetParticles() const { return mParticles; }
    int GetNumActiveParticles() const { return mParticles.GetNumUsedElements(); }

protected:
    /// What one update does to every particle.
    struct Frame {
        float ageStep = 0;
        float moveStep = 0;
        float travel = 0;  ///< From a velocity to a distance.
        FPOINT drift;      ///< By the emitter's or the viewport's movement.
        std::optional<Turn> turn;
        FPOINT turnCentre;
        FPOINT screenSize;      ///< Of the viewport at the update before.
        bool recycles = false;  ///< Whether the dead are born again at once.

        void Move(CParticle& particle) const {
            particle.position = particle.position + particle.velocity * travel + drift;
            if (!turn) return;
            particle.position = turn->About(turnCentre, particle.position);
            particle.startVelocity = (*turn)(particle.startVelocity);
        }
    };

    /// Ages the system, and uses up the movement of the emitter and the viewport.
    Frame BeginFrame(float step);
    /// False as Update.
    bool UpdateByClock();
    bool IsStopped() const { return mStopped; }
    bool IsLifeOver() const { return mAge > GetSysLife(); }
    /// For a system whose life is over: tells the listeners, and answers false, when no particle is left either.
    bool Linger();

    /// Told before the system takes a new line length or rectangle size.
    virtual void OnEmitterResized(const PSModifyParam& /*change*/) {}
    void ResizePool(int capacity) { mParticles.Resize(NormalizeParam(capacity, 0, kMaxParticles)); }

    const PSModifyParam& Current() const { return mParameter.m_psModifyParam; }
    bool IsLinked() const { return mParameter.m_bModifyLineEmitter; }
    /// The factor on the emitter's lengths. A linked system is stretched as it is drawn instead.
    float EmitterZoom() const { return mPsl.fPSLzoom * (IsLinked() ? 1 : Current().m_fEmissionScale); }
    float RotationDegrees() const { return Current().m_fEmitterSpinAngle * kDegreesPerRadian; }
    /// The world's scale, where the system's scale type asks for it.
    float PositionScale() const { return Current().m_scaleType ? Current().m_fParticlePosCoef : 1; }
    FPOINT SpinCentre() const;
    static FPOINT SizeOf(const CRECT& rect) { return {rect.ToFloat().Width(), rect.ToFloat().Height()}; }

    // The steps of a particle's birth.
    void ChooseSizeAndLife(CParticle& particle) const;
    void ChooseColor(CParticle& particle) const;
    void ChooseSpin(CParticle& particle) const;
    void ChooseAngle(CParticle& particle) const;
    float RandomDirection() const;
    /// Sets the direction in which the radial and tangential forces act.
    void Aim(CParticle& particle, float direction) const;
    /// Aims the particle and starts it off at `speed`.
    void Launch(CParticle& particle, float direction, float speed) const;
    /// Keeps the time by which a dead particle overshot its life.
    static void RestartAge(CParticle& particle);

    const XHardRef<PSL> mDefinition;
    PSL& mPsl;
    IBaseRenderer& mRenderer;
    const ParticleCurves mCurves;
    PSParameter mParameter;
    CRecyclingArray<CParticle> mParticles;
    CRECT mViewport{0, 0, 512, 768};
    float mAge = 0;

private:
    void SetEmitterProperty();
    /// From the caller's coordinates to the system's.
    FPOINT ToViewport(FPOINT point, const CRECT& viewport) const;
    FPOINT PositionOf(const PSModifyParam& parameter, const CRECT& viewport) const;
    void StretchLink(const PSModifyParam& change, const CRECT& viewport);
    void Notify(void (IParticleNotify::*event)());

    std::string mName;
    FPOINT mCreationPosition;
    CRECT mPreviousViewport = mViewport;
    std::vector<IParticleNotify*> mListeners;
    bool mStopped = false;
    unsigned mLastRenderTime;

    float mGravity = 0;
    float mRadialAcceleration = 0;
    float mTangentialAcceleration = 0;

    // What the emitter has done since the last update, for particles that follow it.
    FPOINT mEmitterMovement;
    float mEmitterTurn = 0;  ///< In radians.
};

}  // namespace Zandrel
