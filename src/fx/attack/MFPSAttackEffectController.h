#pragma once

#include "fx/attack/MAttackEffectController.h"

namespace Fennibar {

/// Supplies the position of a host-driven flight, update by update. Implemented by the host.
class MFPSAttackEffectHandler {
public:
    virtual ~MFPSAttackEffectHandler() = default;
    /// Where the flight is after a step of `dt` seconds (0 when asked for the start).
    virtual MVector3 GetFlyPosition(float dt) = 0;
};

/// One flight with its hit whose path the host may drive: every update takes the flight's position from the handler,
/// or without one from the strategy's closed form (which only straight and link flights have). The host decides the
/// hit (SetHit, SetHitPoisition); a flight that is never hit ends at its longest life without a hit effect. Stages:
/// 0 delay, 1 prepare, 2 flight, 3 hit, 4 dead. Offered to the host; nothing in the engine drives it. Main thread only.
class MFPSAttackEffectController {
public:
    enum EStage : int { kDelay = 0, kPrepare = 1, kFlight = 2, kHit = 3, kDead = 4 };

    /// Copies the record's values, builds its strategy and makes the nodes (Init).
    explicit MFPSAttackEffectController(const MAttackEffectFlightHitData& record);
    MFPSAttackEffectController(const MFPSAttackEffectController&) = delete;
    MFPSAttackEffectController& operator=(const MFPSAttackEffectController&) = delete;
    /// Stops.
    ~MFPSAttackEffectController();

    /// Makes the flight node "__FPSFlightEffect__<id>" and the hit node "__FPSHitEffect__<id>" of the files named.
    void Init(const MAttackEffectFlightHitData& record);
    /// Adds the nodes to the scene, stopped, and begins the delay.
    void Start();
    /// Takes the nodes out of the scene.
    void Stop();
    /// Nothing unless alive.
    void Update(float dt);
    void Fini() {}

    /// The hit stage, unless dead.
    void SetHit();
    void SetDead() { mStage = kDead; }
    bool IsFly() const { return mStage < kHit; }
    bool IsAlive() const { return mAlive; }
    int GetStage() const { return mStage; }
    int GetId() const { return mId; }

    void SetEmitPosition(const MVector3& position) { mEmitPosition = position; }
    void SetTargetPosition(const MVector3& position) { mTargetPosition = position; }
    void SetHitPoisition(const MVector3& position) { mHitPosition = position; }
    const MVector3& GetEmitPosition() const { return mEmitPosition; }
    const MVector3& GetTargetPosition() const { return mTargetPosition; }
    const MVector3& GetLastPosition() const { return mLastPosition; }
    const MVector3& GetCurrentPosition() const { return mCurrentPosition; }
    float GetElapsedTime() const { return mElapsed; }
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration);
    /// Not owned; null for none. A handler also gives the emit position, its position at the start.
    void SetHandler(MFPSAttackEffectHandler* handler);

    const MFlightEffectNodePtr& GetFlightEffect() const { return mFlightEffect; }
    const MFlightEffectNodePtr& GetHitEffect() const { return mHitEffect; }

    static int mNextId;

private:
    /// The position of this update, from the handler or the closed form at `time`.
    void FlyTo(float handlerStep, float time);
    /// False when the update stops in the hit stage.
    bool UpdateHit(float dt);

    int mId;
    bool mAlive = false;
    int mStage = kDead;
    float mElapsed = 0;
    float mDelayElapsed = 0;
    float mPrepareElapsed = 0;
    float mFlightElapsed = 0;
    float mHitElapsed = 0;
    MVector3 mEmitPosition;
    MVector3 mTargetPosition;
    MVector3 mHitPosition;
    MVector3 mCurrentPosition;
    MMatrix mRotation;
    MVector3 mLastPosition;
    MFlightEffectNodePtr mFlightEffect;
    bool mFromTargetToEmitPoint;
    float mRandomRadius;
    float mDelayTime;
    float mPrepareTime;
    float mMaxLifeTime;
    float mLastTime;
    float mFadeOutTime;
    MAttackEffectFlightStrategyPtr mFlightStrategy;
    MFlightEffectNodePtr mHitEffect;
    bool mHitEffectOnEmitPoint;
    float mHitDelayTime;
    float mHitMaxLifeTime;
    MCString mHitAction;
    MFPSAttackEffectHandler* mHandler = nullptr;
};

}  // namespace Fennibar
