#pragma once

#include "fx/attack/MAttackEffectData.h"
#include "fx/attack/MAttackEffectFlightStrategy.h"

namespace Fennibar {

class MAttackEffectController;
class MAttackFlightEffectController;
class MAttackHitEffectController;
class MAttackAccompaniedEffectController;
using MAttackEffectControllerPtr = MRefCountPtr<MAttackEffectController>;
using MAttackFlightEffectControllerPtr = MRefCountPtr<MAttackFlightEffectController>;
using MAttackHitEffectControllerPtr = MRefCountPtr<MAttackHitEffectController>;
using MAttackAccompaniedEffectControllerPtr = MRefCountPtr<MAttackAccompaniedEffectController>;

/// The effect node of an asset file for an attack effect, named `nodeName`; empty, with the engine assertion
/// reported, when the file cannot be loaded or does not hold an effect (an asset node).
MFlightEffectNodePtr CreateAttackEffectNode(const MString& file, const MString& nodeName);
/// Adds an attack-effect node to the current scene, not animating; nothing for an empty one.
void EnterSceneStopped(const MFlightEffectNodePtr& node);
/// Takes it out of the scene; nothing for an empty one or one not in the scene.
void LeaveScene(const MFlightEffectNodePtr& node);
/// Stops its animation and takes it out of the scene.
void StopAndLeaveScene(const MFlightEffectNodePtr& node);

/// Whom a flight's controller tells of its hit and asks about obstacles: the attack effect that sent the flight.
class IMAttackEffectControllerListener : public IMFlightStrategyListener {
public:
    /// A flight reached its target (or its end), reporting the record's hit action.
    virtual void OnHitTarget(const MCString& hitAction) = 0;
};

/// The stages shared by the controllers of one flight: each has a judge (is it still in this stage?), a switch run
/// when the stage begins and an updater that advances it by a time step; the last stage is the dead one. After each
/// update the machine moves on while the judge of its stage answers false, so several stages can pass at once.
template <class Controller, int kStageCount>
struct MAttackStageTable {
    bool (Controller::*mJudgers[kStageCount])() const;
    void (Controller::*mSwitchers[kStageCount])();
    void (Controller::*mUpdaters[kStageCount])(float);
};

/// One flight of an attack effect: the flight effect moving from the emit point to the target along its strategy's
/// path, then the hit effect at the target. Made from a flight-and-hit record, restarted by its attack effect, updated
/// every frame, and dropped once it is no longer alive; its nodes leave the scene with it. Stages: 0 delay, 1 flight,
/// 2 hit, 3 dead. Main thread only.
class MAttackEffectController {
public:
    enum EStage : int { kDelay = 0, kFlight = 1, kHit = 2, kDead = 3, kStageCount = 4 };

    /// Calls Init.
    explicit MAttackEffectController(const MAttackEffectFlightHitData& record);
    MAttackEffectController(const MAttackEffectController&) = delete;
    MAttackEffectController& operator=(const MAttackEffectController&) = delete;
    ~MAttackEffectController();

    /// Makes the flight node "__FlightEffect__<id>" and its controller when the record names a flight effect and holds
    /// a strategy, and the hit node "__HitEffect__<id>" and its controller when it names a hit effect.
    void Init(const MAttackEffectFlightHitData& record);
    /// Plays the flight from the start after `startDelay` seconds. A record without either effect reports its hit and
    /// dies in here.
    void Restart(float startDelay);
    /// Nothing unless started.
    void Update(float dt);
    /// Stops both parts and takes their nodes out of the scene.
    void Stop();
    /// Nothing to release beyond what the parts release themselves.
    void Fini() {}

    bool IsAlive() const { return mStage != kDead; }
    /// In the hit stage or past it.
    bool IsHitTarget() const { return mStage >= kHit; }
    bool IsStartPlaying() const { return mStarted; }
    bool IsInFlightStage() const;
    bool IsInHitStage() const;
    int GetStage() const { return mStage; }
    int GetId() const { return mId; }

    /// Not owned.
    void SetUppderController(IMAttackEffectControllerListener* upper) { mUpperController = upper; }
    IMAttackEffectControllerListener* GetUpperController() const { return mUpperController; }

    void SetEmitPosition(const MVector3& position);
    void SetTargetPosition(const MVector3& position);
    void SetHitTrans(const MVector3& trans);
    void SetEmitTrans(const MVector3& trans);
    void SetEmitScale(const MVector3& scale);
    void SetHitZoom(float zoom);
    void SetHitRotate(const MVector3& angles);
    void SetHitScale(const MVector3& scale);
    void SetFlightEffectVelocityAcceleration(float velocity, float acceleration);

    /// Kept by the controller pool.
    float GetLifeTime() const { return mLifeTime; }
    void SetLifeTime(float seconds) { mLifeTime = seconds; }
    const MString& GetFlightHitDataFile() const { return mFlightHitDataFile; }
    void SetFlightHitDataFile(const MString& file) { mFlightHitDataFile = file; }

    const MAttackFlightEffectControllerPtr& GetFlightController() const { return mFlightController; }
    const MAttackHitEffectControllerPtr& GetHitController() const { return mHitController; }

    // From the flight, passed up; without an upper controller nothing stops a flight.
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint);
    void OnLinkEffect(const MVector3& start, const MVector3& end);

    static int mNextId;

private:
    bool InDelay() const;
    bool InHit() const;
    bool Always() const { return true; }
    void Nothing() {}
    void StartFlight();
    void EnterHit();
    void StopBoth();
    void Step();

    static const MAttackStageTable<MAttackEffectController, kStageCount> kStages;

    int mId;
    int mStage = kDead;
    bool mStarted = false;
    float mElapsed = 0;
    float mStartDelay = 0;
    MAttackFlightEffectControllerPtr mFlightController;
    MAttackHitEffectControllerPtr mHitController;
    MCString mHitAction;
    IMAttackEffectControllerListener* mUpperController = nullptr;
    float mLifeTime = 0;
    MString mFlightHitDataFile;
};

/// The flight part: the flight effect node and its strategy. Stages: 0 delay, 1 prepare, 2 flight, 3 hit (the node
/// stays, then fades), 4 dead. The node is in the scene from Start to the dead stage or Stop.
class MAttackFlightEffectController : public IMFlightStrategyListener {
public:
    enum EStage : int { kDelay = 0, kPrepare = 1, kFlight = 2, kHit = 3, kDead = 4, kStageCount = 5 };

    MAttackFlightEffectController() = default;
    MAttackFlightEffectController(const MAttackFlightEffectController&) = delete;
    MAttackFlightEffectController& operator=(const MAttackFlightEffectController&) = delete;
    /// Stops.
    ~MAttackFlightEffectController() override;

    /// Adds the node to the scene, stopped, and begins the delay.
    void Start();
    /// Takes the node out of the scene.
    void Stop();
    /// Nothing unless playing.
    void Update(float dt);
    bool IsHit() const { return mStage >= kHit; }
    bool IsEnd() const { return mStage == kDead; }
    bool IsPlaying() const { return mPlaying; }
    int GetStage() const { return mStage; }

    void SetFlightEffect(MFlightEffectNodePtr node) { mFlightEffect = std::move(node); }
    const MFlightEffectNodePtr& GetFlightEffect() const { return mFlightEffect; }
    /// Also makes this controller the strategy's listener.
    void SetFlightStrategy(MAttackEffectFlightStrategyPtr strategy);
    const MAttackEffectFlightStrategyPtr& GetFlightStrategy() const { return mFlightStrategy; }
    void SetFromTargetToEmitPoint(bool on) { mFromTargetToEmitPoint = on; }
    /// Draws the random offset of the emit point now, once for this flight.
    void SetEmitPointRandomRadius(float radius);
    const MVector3& GetRandomOffset() const { return mRandomOffset; }
    void SetDelayTime(float seconds) { mDelayTime = seconds; }
    void SetPrepareTime(float seconds) { mPrepareTime = seconds; }
    void SetMaxFlightTime(float seconds) { mMaxFlightTime = seconds; }
    void SetLastTime(float seconds) { mLastTime = seconds; }
    void SetFadeOutTime(float seconds) { mFadeOutTime = seconds; }
    void SetEmitPosition(const MVector3& position) { mEmitPosition = position; }
    void SetTargetPosition(const MVector3& position) { mTargetPosition = position; }
    void SetEmitTrans(const MVector3& trans) { mEmitTrans = trans; }
    void SetEmitScale(const MVector3& scale) { mEmitScale = scale; }
    void SetHitTrans(const MVector3& trans) { mHitTrans = trans; }
    void SetFlyVelocityAcceleration(float velocity, float acceleration);
    /// The flight node's rotation; the identity without a node.
    MMatrix GetOrientation() const;
    const MVector3& GetRealEmitPosition() const { return mRealEmitPosition; }
    const MVector3& GetRealTargetPosition() const { return mRealTargetPosition; }

    /// Not owned.
    void SetUpperController(MAttackEffectController* upper) { mUpperController = upper; }

    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) override;
    void OnLinkEffect(const MVector3& start, const MVector3& end) override;

private:
    bool InDelay() const { return mDelayElapsed < mDelayTime; }
    bool InPrepare() const { return mPrepareElapsed < mPrepareTime; }
    bool InFlight() const { return mFlightElapsed < mMaxFlightTime; }
    bool InHit() const { return mHitElapsed < mLastTime + mFadeOutTime; }
    bool Always() const { return true; }
    void Nothing() {}
    void EnterPrepareStage();
    void EnterFlightStage();
    void EnterHitStage();
    void EnterDeadStage();
    void UpdateDelayStage(float dt) { mDelayElapsed += dt; }
    void UpdatePrepareStage(float dt) { mPrepareElapsed += dt; }
    void UpdateFlightStage(float dt);
    void UpdateHitStage(float dt);
    void UpdateDeadStage(float) {}

    static const MAttackStageTable<MAttackFlightEffectController, kStageCount> kStages;

    bool mPlaying = false;
    int mStage = kDead;
    float mCarriedTime = 0;
    float mDelayElapsed = 0;
    float mPrepareElapsed = 0;
    float mFlightElapsed = 0;
    float mHitElapsed = 0;
    MVector3 mRealEmitPosition;
    MVector3 mRealTargetPosition;
    MFlightEffectNodePtr mFlightEffect;
    bool mFromTargetToEmitPoint = false;
    float mRandomRadius = 0;
    MVector3 mRandomOffset;
    float mDelayTime = 0;
    float mPrepareTime = 0;
    float mMaxFlightTime = 3.0f;
    float mLastTime = 0;
    float mFadeOutTime = 1.0f;
    MAttackEffectFlightStrategyPtr mFlightStrategy;
    MVector3 mEmitPosition;
    MVector3 mTargetPosition;
    MVector3 mEmitTrans;
    MVector3 mEmitScale{1, 1, 1};
    MVector3 mHitTrans;
    MAttackEffectController* mUpperController = nullptr;
};

/// The hit part: the hit effect node at the target (or at the emit point), turned to the flight when asked. Stages:
/// 0 delay, 1 hit, 2 dead; the hit stage ends early when the node's animation stops.
class MAttackHitEffectController {
public:
    enum EStage : int { kDelay = 0, kHit = 1, kDead = 2, kStageCount = 3 };

    MAttackHitEffectController() = default;
    MAttackHitEffectController(const MAttackHitEffectController&) = delete;
    MAttackHitEffectController& operator=(const MAttackHitEffectController&) = delete;
    /// Stops.
    ~MAttackHitEffectController();

    void Start();
    void Stop();
    void Update(float dt);
    bool IsEnd() const { return mStage == kDead; }
    bool IsPlaying() const { return mPlaying; }
    int GetStage() const { return mStage; }

    void SetHitEffect(MFlightEffectNodePtr node) { mHitEffect = std::move(node); }
    const MFlightEffectNodePtr& GetHitEffect() const { return mHitEffect; }
    void SetHitEffectDelayTime(float seconds) { mHitDelayTime = seconds; }
    void SetMaxHitTime(float seconds) { mMaxHitTime = seconds; }
    void SetHitEffectOnEmitPoint(bool on) { mHitEffectOnEmitPoint = on; }
    void SetHitEffectFaceFlyDir(bool on) { mHitEffectFaceFlyDir = on; }
    void SetEmitPosition(const MVector3& position) { mEmitPosition = position; }
    void SetTargetPosition(const MVector3& position) { mTargetPosition = position; }
    /// Taken only when the hit effect faces the direction of flight.
    void SetHitOrientation(const MMatrix& orientation);
    void SetHitZoom(float zoom) { mHitZoom = zoom; }
    void SetHitTrans(const MVector3& trans) { mHitTrans = trans; }
    /// Radians: x pitch, y yaw, z roll.
    void SetHitRotate(const MVector3& angles);
    void SetHitScale(const MVector3& scale) { mHitScale = scale; }

    const MVector3& GetRealPosition() const { return mRealPosition; }
    const MMatrix& GetRealRotation() const { return mRealRotation; }
    const MVector3& GetRealScale() const { return mRealScale; }

private:
    bool InDelay() const { return mDelayElapsed < mHitDelayTime; }
    bool InHit() const { return mHitElapsed < mMaxHitTime; }
    bool Always() const { return true; }
    void Nothing() {}
    void EnterHitStage();
    void EnterDeadStage();
    void UpdateDelayStage(float dt) { mDelayElapsed += dt; }
    void UpdateHitStage(float dt);
    void UpdateDeadStage(float) {}
    void ApplyTransform();

    static const MAttackStageTable<MAttackHitEffectController, kStageCount> kStages;

    bool mPlaying = false;
    int mStage = kDead;
    float mCarriedTime = 0;
    bool mHitEffectOnEmitPoint = false;
    bool mHitEffectFaceFlyDir = true;
    float mDelayElapsed = 0;
    float mHitElapsed = 0;
    MVector3 mRealPosition;
    MMatrix mRealRotation;
    MVector3 mRealScale{1, 1, 1};
    MFlightEffectNodePtr mHitEffect;
    float mHitDelayTime = 0;
    float mMaxHitTime = 2.0f;
    MVector3 mEmitPosition;
    MVector3 mTargetPosition;
    MMatrix mOrientation;
    bool mHasOrientation = false;
    float mHitZoom = 1.0f;
    MVector3 mHitTrans;
    MVector3 mHitRotate;
    MMatrix mHitRotateMatrix;
    MVector3 mHitScale{1, 1, 1};
};

/// The node of an effect that accompanies a host (the caster's emit point, or an aimed point) for a while, offset
/// from the host's pose. Stages: 0 delay, 1 play, 2 dead; playing ends early when the node's animation stops.
class MAttackAccompaniedEffectController {
public:
    enum EStage : int { kDelay = 0, kPlay = 1, kDead = 2, kStageCount = 3 };

    MAttackAccompaniedEffectController() = default;
    MAttackAccompaniedEffectController(const MAttackAccompaniedEffectController&) = delete;
    MAttackAccompaniedEffectController& operator=(const MAttackAccompaniedEffectController&) = delete;
    /// Stops.
    ~MAttackAccompaniedEffectController();

    void Start();
    void Stop();
    void Update(float dt);
    bool IsEnd() const { return mStage == kDead; }
    int GetStage() const { return mStage; }

    void SetAccompaniedEffect(MFlightEffectNodePtr node) { mAccompaniedEffect = std::move(node); }
    const MFlightEffectNodePtr& GetAccompaniedEffect() const { return mAccompaniedEffect; }
    void SetAccompaniedEffectDelayTime(float seconds) { mDelayTime = seconds; }
    void SetAccompaniedEffectMaxLifeTime(float seconds) { mMaxLifeTime = seconds; }
    /// The rotation with its fourth row replaced by the position.
    void SetHostTransform(const MVector3& position, const MMatrix& rotation);
    void SetHostTransform(const MMatrix& host) { mHostMatrix = host; }
    void SetTrans(const MVector3& trans) { mTrans = trans; }
    /// Radians: x pitch, y yaw, z roll.
    void SetRotate(const MVector3& angles);
    void SetScale(const MVector3& scale) { mScale = scale; }

private:
    bool InDelay() const { return mDelayElapsed < mDelayTime; }
    bool InPlay() const { return mPlayElapsed < mMaxLifeTime; }
    bool Always() const { return true; }
    void Nothing() {}
    void EnterPlayStage();
    void EnterDeadStage();
    void UpdateDelayStage(float dt) { mDelayElapsed += dt; }
    void UpdatePlayStage(float dt);
    void UpdateDeadStage(float) {}
    void ApplyTransform();

    static const MAttackStageTable<MAttackAccompaniedEffectController, kStageCount> kStages;

    bool mPlaying = false;
    int mStage = kDead;
    float mCarriedTime = 0;
    float mDelayElapsed = 0;
    float mPlayElapsed = 0;
    MFlightEffectNodePtr mAccompaniedEffect;
    float mDelayTime = 0;
    float mMaxLifeTime = 2.0f;
    MMatrix mHostMatrix;
    MVector3 mTrans;
    MVector3 mRotate;
    MMatrix mRotateMatrix;
    MVector3 mScale{1, 1, 1};
};

}  // namespace Fennibar
