/*
 * Runs one flight and its hit as a stage machine that the host advances through Update. Start must
 * come first, because a new controller is not alive and its stage is dead. Each update passes the
 * time left over from a finished stage to the next, moves the flight through FlyTo and, once hit,
 * lets UpdateHit fade the flight out and play the hit effect. The dead stage takes the nodes out
 * of the scene through Stop.
 */
#include "fx/attack/MFPSAttackEffectController.h"

#include "base/log/MAssert.h"

namespace Fennibar {

int MFPSAttackEffectController::mNextId = 1;

MFPSAttackEffectController::MFPSAttackEffectController(const MAttackEffectFlightHitData& record)
    : mId(mNextId++),
      mFromTargetToEmitPoint(record.IsFlightEffectFromTargetToEmitPoint()),
      mRandomRadius(record.GetEmitPointRandomRadius()),
      mDelayTime(record.GetFlightEffectDelayTime()),
      mPrepareTime(record.GetFlightEffectPrepareTime()),
      mMaxLifeTime(record.GetFlightEffectMaxLifeTime()),
      mLastTime(record.GetFlightEffectLastTime()),
      mFadeOutTime(record.GetFlightEffectFadeOutTime()),
      mFlightStrategy(MAttackEffectFlightStrategy::CreateFlightStrategy(record.GetFlightStrategy())),
      mHitEffectOnEmitPoint(record.IsHitEffectOnEmitPoint()),
      mHitDelayTime(record.GetHitEffectDelayTime()),
      mHitMaxLifeTime(record.GetHitEffectMaxLifeTime()),
      mHitAction(record.GetHitAction()) {
    Init(record);
}

MFPSAttackEffectController::~MFPSAttackEffectController() {
    Stop();
}

// A node whose file name is empty stays null, and the later stages take that as nothing to fly or
// nothing to show.
void MFPSAttackEffectController::Init(const MAttackEffectFlightHitData& record) {
    if (!record.GetFlightEffectFile().empty())
        mFlightEffect =
            CreateAttackEffectNode(record.GetFlightEffectFile(), "__FPSFlightEffect__" + std::to_string(mId));
    if (!record.GetHitEffectFile().empty())
        mHitEffect = CreateAttackEffectNode(record.GetHitEffectFile(), "__FPSHitEffect__" + std::to_string(mId));
}

// Clearing every timer lets the same controller run again; the positions and the handler are kept.
void MFPSAttackEffectController::Start() {
    EnterSceneStopped(mFlightEffect);
    EnterSceneStopped(mHitEffect);
    mStage = kDelay;
    mElapsed = mDelayElapsed = mPrepareElapsed = mFlightElapsed = mHitElapsed = 0;
    mAlive = true;
}

void MFPSAttackEffectController::Stop() {
    StopAndLeaveScene(mFlightEffect);
    StopAndLeaveScene(mHitEffect);
    mAlive = false;
}

// Takes effect at the next Update, from the delay or prepare stage too. Call it after Start, which
// would set the stage back to the delay.
void MFPSAttackEffectController::SetHit() {
    if (mStage != kDead) mStage = kHit;
}

void MFPSAttackEffectController::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    if (mFlightStrategy) mFlightStrategy->SetFlyVelocityAcceleration(velocity, acceleration);
}

// The handler is asked at once for its start and must outlive its use here. Passing null keeps the
// emit position already stored.
void MFPSAttackEffectController::SetHandler(MFPSAttackEffectHandler* handler) {
    mHandler = handler;
    if (mHandler) mEmitPosition = mHandler->GetFlyPosition(0);
}

// The handler gets the length of this step, while the closed form gets the whole time flown. With
// neither, the current position stays as it was.
void MFPSAttackEffectController::FlyTo(float handlerStep, float time) {
    if (mHandler) {
        mCurrentPosition = mHandler->GetFlyPosition(handlerStep);
    } else if (mFlightStrategy) {
        mFlightStrategy->GetFlyEffectTransform(time, mEmitPosition, mTargetPosition, mCurrentPosition, mRotation);
    }
    if (mFlightStrategy)
        mFlightStrategy->ApplyFlyEffectTransform(mEmitPosition, mTargetPosition, mCurrentPosition, mRotation,
                                                 mFlightEffect);
}

// One long step can cross several stages. With a delay of 0.1, a prepare time of 0.2 and a step of
// 0.5, the delay leaves 0.4, the prepare stage leaves 0.2, and the flight moves by 0.2 in the same
// call.
void MFPSAttackEffectController::Update(float dt) {
    if (!mAlive) return;
    mElapsed += dt;
    float x = dt;
    for (;;) {
        switch (mStage) {
            case kDelay:
                mDelayElapsed += x;
                mCurrentPosition = mLastPosition = mEmitPosition;
                if (!(mDelayElapsed > mDelayTime)) return;
                x = mDelayElapsed - mDelayTime;
                mStage = kPrepare;
                break;
            case kPrepare:
                // Without a flight node the hit stage follows in this same update, with `x`
                // untouched and no SetHit needed.
                if (!mFlightEffect) {
                    mStage = kHit;
                    break;
                }
                mPrepareElapsed += x;
                // Each prepare update asks for the start again, so the waiting flight follows a
                // handler whose start moves.
                FlyTo(0, 0);
                mFlightEffect->Play();
                mFlightEffect->UpdateNodeByElapseTime(0, true);
                if (!(mPrepareElapsed > mPrepareTime)) return;
                x = mPrepareElapsed - mPrepareTime;
                mStage = kFlight;
                break;
            case kFlight:
                if (!mFlightEffect) {
                    mStage = kHit;
                    break;
                }
                mFlightElapsed += x;
                // Saved before the move, so that the last and current positions span the path
                // flown in this update.
                mLastPosition = mCurrentPosition;
                FlyTo(x, mFlightElapsed);
                if (!(mFlightElapsed > mMaxLifeTime)) return;
                // Nothing hit it: the flight ends without a hit.
                x = mFlightElapsed - mMaxLifeTime;
                mStage = kDead;
                break;
            case kHit:
                if (!UpdateHit(x)) return;
                mStage = kDead;
                break;
            case kDead: Stop(); return;
            default: MAssertFail("stage %d", mStage);
        }
    }
}

// Returns true once neither effect needs more time. The hit position is copied anew each time, so
// the host may move it while the hit plays.
bool MFPSAttackEffectController::UpdateHit(float dt) {
    mCurrentPosition = mHitPosition;
    const float before = mHitElapsed;
    mHitElapsed += dt;
    bool flightDone = !mFlightEffect;
    if (mFlightEffect) {
        // With a last time of 1 and a fade-out of 0.5, alpha is 0.5 at 1.25 seconds, and the
        // flight stops at 1.5.
        if (before + dt < mLastTime + mFadeOutTime) {
            if (mFlightStrategy)
                mFlightStrategy->ApplyFlyEffectTransform(mEmitPosition, mTargetPosition, mCurrentPosition, mRotation,
                                                         mFlightEffect);
            // Below last + fade-out and at or past last, the fade-out is above 0.
            if (mHitElapsed >= mLastTime)
                mFlightEffect->SetRawAlpha(1 - (mHitElapsed - mLastTime) / mFadeOutTime, true);
        } else {
            mFlightEffect->Stop();
            flightDone = true;
        }
    }
    if (mHitEffect) {
        if (mHitElapsed < mHitDelayTime + mHitMaxLifeTime) {
            if (mHitElapsed < mHitDelayTime) return false;
            // Equality matters for a delay of 0, where `before` is 0 on the first hit update.
            if (before <= mHitDelayTime) mHitEffect->Play();
            mHitEffect->SetLocalTrans(mCurrentPosition);
            mHitEffect->SetLocalRotation(mRotation);
            if (mHitEffect->IsPlaying()) return false;
        } else {
            mHitEffect->Stop();
        }
    }
    // A hit effect that ends early still waits here for the flight to finish fading.
    return flightDone;
}

}  // namespace Fennibar
