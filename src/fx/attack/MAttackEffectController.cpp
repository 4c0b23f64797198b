/*
 * Plays attack effects through numbered stages: a flight from an emit point to a target, the hit
 * that follows it, and a separate effect that accompanies a host. Each controller walks a table of
 * judges, switches and updaters indexed by its stage, and a stage is left when an elapsed time
 * reaches its limit. The controller of a whole attack updates its flight and hit parts first, then
 * judges its own stage by theirs, so a flight that arrives starts the hit within the same update.
 * Positions set from outside are read at the parts' next Update. Start puts a node into the scene,
 * and the dead stage or Stop takes it out again.
 */
#include "fx/attack/MAttackEffectController.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "fx/attack/MAttackEffectUtility.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

namespace {

/// Beyond this a node's box overflows the float range when it is worked out.
constexpr float kFarthestFlight = 1e30f;

/// False also for NaN.
bool IsWithinTheWorld(const MVector3& p) {
    return std::abs(p.x) < kFarthestFlight && std::abs(p.y) < kFarthestFlight && std::abs(p.z) < kFarthestFlight;
}

/// A file's speeds or offsets may send a flight beyond where any box can hold it, or turn it by a rotation of no
/// numbers: such a flight is put, unturned, where it was going. Answers whether it had to be.
bool KeepInTheWorld(MAssetNode& node, const MVector3& target) {
    // Becomes false as soon as one element of the local rotation is infinite or NaN.
    bool turned = true;
    for (const auto& row : node.GetLocalRotation().m) {
        for (const float v : row) turned = turned && std::isfinite(v);
    }
    // Both tests must pass for the node to be left alone: a finite rotation at x = 2e30 is still
    // put back, and so is a good position with a NaN in its rotation.
    if (turned && IsWithinTheWorld(node.GetLocalTrans())) return false;
    node.SetLocalRotation(MMatrix::Identity);
    node.SetLocalTrans(target);
    return true;
}

constexpr float kRowTolerance = 1e-8f;

// lrand48 gives 0 to 2^31 - 1, and the factor is 2^-31, so a draw of 2^30 becomes 0.5. The
// narrowing to float rounds the very largest draws up to 1, so callers must accept 1 as well as 0.
float Uniform() {
    return static_cast<float>(static_cast<double>(lrand48()) * 0x1p-31);
}

// The id keeps the names of different controllers' nodes apart: prefix "__HitEffect__" and id 7
// give "__HitEffect__7".
MString NodeName(const char* prefix, int id) {
    return MString(prefix) + std::to_string(id);
}

/// Moves on while the judge of the stage says the controller has left it, entering each new stage. The dead stage's
/// judge always holds. `running` is asked again after every switch: a switch may reach a handler that stops it all.
template <class Controller, int kCount>
void StepStages(Controller& controller, int& stage, const MAttackStageTable<Controller, kCount>& table,
                const bool& running) {
    // Nothing here checks `stage` against kCount: only the last judge, which must always answer
    // true, keeps the index within the table.
    while (running && !(controller.*table.mJudgers[stage])()) {
        // The stage moves before its switch runs, so a handler called from the switch already sees
        // the new stage; IsHitTarget, for one, is true inside OnHitTarget.
        ++stage;
        (controller.*table.mSwitchers[stage])();
    }
}

/// Runs the stage's updater over the step and the time carried over, then moves through the stages.
template <class Controller, int kCount>
void AdvanceStages(Controller& controller, int& stage, const MAttackStageTable<Controller, kCount>& table, float dt,
                   float& carried, const bool& running) {
    (controller.*table.mUpdaters[stage])(dt + carried);
    // Cleared between the updater, which has just used it, and the switches, which add the new
    // overshoot to it. Clearing it later would lose that overshoot; not clearing it would count
    // the old one twice.
    carried = 0;
    StepStages(controller, stage, table, running);
}

// The angles are stored as x pitch, y yaw, z roll, but the call takes yaw first, hence the order
// y, x, z.
MMatrix RotationOf(const MVector3& angles) {
    MMatrix rotation;
    MatrixRotationYawPitchRoll(rotation, angles.y, angles.x, angles.z);
    return rotation;
}

MVector3 Row(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

/// The upper 3 x 3 with each row made a unit vector, in an otherwise identity matrix.
MMatrix UnitRotation(const MMatrix& m) {
    MMatrix rotation;
    for (int row = 0; row < 3; ++row) {
        MVector3 axis = Row(m, row);
        // Takes the scale out of the row: (0, 3, 0) becomes (0, 1, 0).
        axis.Normalize(kRowTolerance);
        rotation.m[row][0] = axis.x;
        rotation.m[row][1] = axis.y;
        rotation.m[row][2] = axis.z;
    }
    return rotation;
}

}  // namespace

void EnterSceneStopped(const MFlightEffectNodePtr& node) {
    if (!node) return;
    // A node may still be in the scene when its part is started again, and this test keeps it from
    // being added twice. Without a scene manager the node is just stopped.
    if (IMSceneManager* manager = IMSceneManager::spSceneManager; manager && !node->IsInScene())
        manager->AddSceneNode(node, 0);
    node->Stop();
}

// Does not touch the animation; StopAndLeaveScene is the one that stops it too. Without a scene
// manager nothing happens, so destructors may end up here after the manager is gone.
void LeaveScene(const MFlightEffectNodePtr& node) {
    if (!node) return;
    if (IMSceneManager* manager = IMSceneManager::spSceneManager; manager && node->IsInScene())
        manager->RmvSceneNode(node);
}

void StopAndLeaveScene(const MFlightEffectNodePtr& node) {
    if (!node) return;
    node->Stop();
    LeaveScene(node);
}

// The caller gets an empty pointer rather than an exception for the two kinds caught here; other
// exceptions pass through. Init answers an empty pointer by not making that part at all.
MFlightEffectNodePtr CreateAttackEffectNode(const MString& file, const MString& nodeName) {
    MModelNodePtr node;
    try {
        node = IMAssetData::SCreateModelNode(file, nodeName);
    } catch (const MAssertException&) {
        return {};  // reported where it failed
    } catch (const MIOException&) {
        // Unlike the assertion above, a stream error has not been reported yet, so it is reported
        // here with the file's name.
        ReportAssertion(__FILE__, __LINE__, file.c_str());
        return {};
    }
    if (node && node->GetNodeType() != SNT_Asset) {
        const MString message = file + " holds no effect";
        ReportAssertion(__FILE__, __LINE__, message.c_str());
        return {};
    }
    // The cast is unchecked and relies on the node type test above.
    return StaticPointerCast<MAssetNode>(node);
}

// One flight with its hit.

int MAttackEffectController::mNextId = 1;

// The rows are judges, switches and updaters, each indexed by EStage. The updaters are left null
// because this controller moves with StepStages, which never calls them; AdvanceStages must not be
// used with this table. Its time is kept by Update instead.
const MAttackStageTable<MAttackEffectController, MAttackEffectController::kStageCount> MAttackEffectController::kStages{
    {&MAttackEffectController::InDelay, &MAttackEffectController::IsInFlightStage, &MAttackEffectController::InHit,
     &MAttackEffectController::Always},
    {&MAttackEffectController::Nothing, &MAttackEffectController::StartFlight, &MAttackEffectController::EnterHit,
     &MAttackEffectController::StopBoth},
    {},
};

// The id is taken before Init runs because Init builds the node names from it. The counter is a
// plain int, so controllers must be made on one thread.
MAttackEffectController::MAttackEffectController(const MAttackEffectFlightHitData& record) : mId(mNextId++) {
    Init(record);
}

// Fini releases nothing; the parts take their nodes out of the scene in their own destructors,
// once the last reference to them goes.
MAttackEffectController::~MAttackEffectController() {
    Fini();
}

void MAttackEffectController::Init(const MAttackEffectFlightHitData& record) {
    mHitAction = record.GetHitAction();
    const MAttackEffectFlightStrategyPtr strategy =
        MAttackEffectFlightStrategy::CreateFlightStrategy(record.GetFlightStrategy());
    // A flight without a path cannot fly: the record counts as one without a flight effect.
    if (!record.GetFlightEffectFile().empty() && strategy) {
        // If the node cannot be made, mFlightController stays empty. The flight stage then ends as
        // soon as it is entered, and the attack goes straight on to its hit.
        if (MFlightEffectNodePtr node =
                CreateAttackEffectNode(record.GetFlightEffectFile(), NodeName("__FlightEffect__", mId))) {
            mFlightController = MakeRefCounted<MAttackFlightEffectController>();
            MAttackFlightEffectController& flight = *mFlightController;
            flight.SetFlightEffect(std::move(node));
            flight.SetFromTargetToEmitPoint(record.IsFlightEffectFromTargetToEmitPoint());
            // This draws the random offset, so it is fixed here for the life of the controller;
            // Restart flies from the same offset again.
            flight.SetEmitPointRandomRadius(record.GetEmitPointRandomRadius());
            flight.SetDelayTime(record.GetFlightEffectDelayTime());
            flight.SetPrepareTime(record.GetFlightEffectPrepareTime());
            flight.SetMaxFlightTime(record.GetFlightEffectMaxLifeTime());
            flight.SetLastTime(record.GetFlightEffectLastTime());
            flight.SetFadeOutTime(record.GetFlightEffectFadeOutTime());
            flight.SetFlightStrategy(strategy);
            // A plain pointer, since this object holds a counted reference to the flight: a
            // counted one back would keep both alive for ever.
            flight.SetUpperController(this);
        }
    }
    if (!record.GetHitEffectFile().empty()) {
        if (MFlightEffectNodePtr node =
                CreateAttackEffectNode(record.GetHitEffectFile(), NodeName("__HitEffect__", mId))) {
            mHitController = MakeRefCounted<MAttackHitEffectController>();
            MAttackHitEffectController& hit = *mHitController;
            hit.SetHitEffect(std::move(node));
            hit.SetHitEffectDelayTime(record.GetHitEffectDelayTime());
            hit.SetMaxHitTime(record.GetHitEffectMaxLifeTime());
            hit.SetHitEffectOnEmitPoint(record.IsHitEffectOnEmitPoint());
            hit.SetHitEffectFaceFlyDir(record.IsHitEffectFaceFlyDir());
        }
    }
}

// The parts are not started here directly but by the switches. With a start delay of 0 or less,
// InDelay is false at once (0 < 0) and the flight starts within this call; without a flight the
// hit starts here too, and OnHitTarget is called before Restart returns.
void MAttackEffectController::Restart(float startDelay) {
    mElapsed = 0;
    mStage = kDelay;
    mStartDelay = startDelay;
    // Must be set before StepStages, which does nothing while it is false.
    mStarted = true;
    (this->*kStages.mSwitchers[kDelay])();
    StepStages(*this, mStage, kStages, mStarted);
}

// The parts come before the stage step, so an arrival is noticed in the same frame. A part started
// by that step gets its first Update in the next frame. Time past the start delay is not handed
// on: with a delay of 0.1 and a step of 0.25, the flight still begins from 0.
void MAttackEffectController::Update(float dt) {
    if (!mStarted) return;
    mElapsed += dt;
    if (mFlightController) mFlightController->Update(dt);
    if (mHitController) mHitController->Update(dt);
    StepStages(*this, mStage, kStages, mStarted);
}

// Clearing mStarted also ends a StepStages loop in progress, as when OnHitTarget calls this.
// mStage is left as it was, so stopping alone does not make IsAlive false.
void MAttackEffectController::Stop() {
    mStarted = false;
    StopBoth();
}

bool MAttackEffectController::InDelay() const {
    return mElapsed < mStartDelay;
}

// Judged by the flight part's own stage, not by mStage; without a flight part the answer is false.
bool MAttackEffectController::IsInFlightStage() const {
    return mFlightController && !mFlightController->IsHit();
}

// Holds until both parts have ended, because the flight's lasting and fade-out run while the hit
// effect plays. With 1 second of fade-out and a 2 second hit started together, the hit decides.
bool MAttackEffectController::InHit() const {
    return (mFlightController && !mFlightController->IsEnd()) || (mHitController && !mHitController->IsEnd());
}

bool MAttackEffectController::IsInHitStage() const {
    return InHit();
}

void MAttackEffectController::StartFlight() {
    if (mFlightController) mFlightController->Start();
}

// By now the flight's Update has run its own hit switch, so the orientation read here is the final
// one.
void MAttackEffectController::EnterHit() {
    if (mHitController) {
        if (mFlightController) mHitController->SetHitOrientation(mFlightController->GetOrientation());
        mHitController->Start();
    }
    // Told last, after the hit has started: a handler that calls Stop then stops the hit as well,
    // whereas an earlier call would let the hit start after the stop.
    if (mUpperController) mUpperController->OnHitTarget(mHitAction);
}

void MAttackEffectController::StopBoth() {
    if (mFlightController) mFlightController->Stop();
    if (mHitController) mHitController->Stop();
}

void MAttackEffectController::SetEmitPosition(const MVector3& position) {
    if (mFlightController) mFlightController->SetEmitPosition(position);
    if (mHitController) mHitController->SetEmitPosition(position);
}

void MAttackEffectController::SetTargetPosition(const MVector3& position) {
    if (mFlightController) mFlightController->SetTargetPosition(position);
    if (mHitController) mHitController->SetTargetPosition(position);
}

// Given to both parts so that the end of the flight and the place of the hit shift together.
void MAttackEffectController::SetHitTrans(const MVector3& trans) {
    if (mFlightController) mFlightController->SetHitTrans(trans);
    if (mHitController) mHitController->SetHitTrans(trans);
}

// Goes to the flight alone; a hit placed on the emit point uses the emit position without this
// shift.
void MAttackEffectController::SetEmitTrans(const MVector3& trans) {
    if (mFlightController) mFlightController->SetEmitTrans(trans);
}

void MAttackEffectController::SetEmitScale(const MVector3& scale) {
    if (mFlightController) mFlightController->SetEmitScale(scale);
}

void MAttackEffectController::SetHitZoom(float zoom) {
    if (mHitController) mHitController->SetHitZoom(zoom);
}

void MAttackEffectController::SetHitRotate(const MVector3& angles) {
    if (mHitController) mHitController->SetHitRotate(angles);
}

void MAttackEffectController::SetHitScale(const MVector3& scale) {
    if (mHitController) mHitController->SetHitScale(scale);
}

void MAttackEffectController::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    if (mFlightController) mFlightController->SetFlyVelocityAcceleration(velocity, acceleration);
}

bool MAttackEffectController::IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

void MAttackEffectController::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

// The flight part.

const MAttackStageTable<MAttackFlightEffectController, MAttackFlightEffectController::kStageCount>
    MAttackFlightEffectController::kStages{
        {&MAttackFlightEffectController::InDelay, &MAttackFlightEffectController::InPrepare,
         &MAttackFlightEffectController::InFlight, &MAttackFlightEffectController::InHit,
         &MAttackFlightEffectController::Always},
        {&MAttackFlightEffectController::Nothing, &MAttackFlightEffectController::EnterPrepareStage,
         &MAttackFlightEffectController::EnterFlightStage, &MAttackFlightEffectController::EnterHitStage,
         &MAttackFlightEffectController::EnterDeadStage},
        {&MAttackFlightEffectController::UpdateDelayStage, &MAttackFlightEffectController::UpdatePrepareStage,
         &MAttackFlightEffectController::UpdateFlightStage, &MAttackFlightEffectController::UpdateHitStage,
         &MAttackFlightEffectController::UpdateDeadStage},
    };

// Takes the node out of the scene, which Start put it into; nothing else does so if the flight is
// dropped before its dead stage.
MAttackFlightEffectController::~MAttackFlightEffectController() {
    Stop();
}

// An empty strategy is accepted: the node then gets no movement and the flight stage lasts its
// full maximum time.
void MAttackFlightEffectController::SetFlightStrategy(MAttackEffectFlightStrategyPtr strategy) {
    mFlightStrategy = std::move(strategy);
    if (mFlightStrategy) mFlightStrategy->SetUpperController(this);
}

// Draws three numbers even for a radius of 0, so the shared random sequence moves on regardless.
// For a positive radius each component lies between 0 and the radius. With radius 2 and three
// draws of 0.5: r = 1, a = pi/4, b = 1 (radians), giving about (0.5, 0.71, 0.60).
void MAttackFlightEffectController::SetEmitPointRandomRadius(float radius) {
    mRandomRadius = radius;
    // The draws and their odd mix of angles are what authored attacks look like.
    const float r = radius * Uniform();
    const float a = std::numbers::pi_v<float> / 2 * Uniform();
    const float b = 2 * Uniform();
    mRandomOffset = MVector3(r * std::cos(a) * std::cos(a), r * std::sin(a), r * std::cos(a) * std::sin(b));
}

void MAttackFlightEffectController::SetFlyVelocityAcceleration(float velocity, float acceleration) {
    if (mFlightStrategy) mFlightStrategy->SetFlyVelocityAcceleration(velocity, acceleration);
}

MMatrix MAttackFlightEffectController::GetOrientation() const {
    return mFlightEffect ? mFlightEffect->GetLocalRotation() : MMatrix::Identity;
}

// All times go back to 0 because the judges compare them with their limits: values left from an
// earlier run would let stages pass at once. The carried time may also hold the overshoot of a run
// that was stopped midway.
void MAttackFlightEffectController::Start() {
    mCarriedTime = 0;
    mDelayElapsed = mPrepareElapsed = mFlightElapsed = mHitElapsed = 0;
    EnterSceneStopped(mFlightEffect);
    mStage = kDelay;
    mPlaying = true;
}

// Keeps mStage, so IsHit and IsEnd go on answering for the stage the flight was stopped in.
void MAttackFlightEffectController::Stop() {
    mPlaying = false;
    LeaveScene(mFlightEffect);
}

void MAttackFlightEffectController::Update(float dt) {
    if (!mPlaying) return;
    // Worked out anew at each update, so a flight follows an emitter or target that moves while it
    // is under way.
    MVector3 emit = mEmitPosition + mEmitTrans + mRandomOffset;
    MVector3 target = mTargetPosition + mHitTrans;
    // The shifts are added before the swap, so they stay with their points: in a reversed flight
    // the random offset moves the end of the path, not its start.
    if (mFromTargetToEmitPoint) std::swap(emit, target);
    mRealEmitPosition = emit;
    mRealTargetPosition = target;
    // The ends must be ready before this, since both the updaters and the switches read them.
    AdvanceStages(*this, mStage, kStages, dt, mCarriedTime, mPlaying);
}

void MAttackFlightEffectController::EnterPrepareStage() {
    if (mFlightEffect) {
        mFlightEffect->SetLocalScale(mEmitScale);
        if (mFlightStrategy)
            mFlightStrategy->StartFlyApplyToEffect(mRealEmitPosition, mRealTargetPosition, mFlightEffect);
        // Done before Play and the update by 0 seconds, so that these work on a transform of
        // usable numbers. The answer is ignored: the flight still goes through its later stages.
        KeepInTheWorld(*mFlightEffect, mRealTargetPosition);
        mFlightEffect->Play();
        mFlightEffect->UpdateNodeByElapseTime(0, true);
    }
    // Hands the time past the delay to the next stage. With a delay of 0.5 and a first step of
    // 0.6, about 0.1 is carried and added to the next update's step.
    mCarriedTime += mDelayElapsed - mDelayTime;
}

// Adds to what is already carried, so overshoot survives a stage of no length: with a prepare time
// of 0, the 0.1 left by the delay passes through unchanged to the flight's first update.
void MAttackFlightEffectController::EnterFlightStage() {
    mCarriedTime += mPrepareElapsed - mPrepareTime;
}

// Ends the stage early by setting the elapsed time to its maximum, which makes InFlight false
// right after. This happens when the strategy answers true or when the node had to be put back at
// the target. Once the time is up by itself, the strategy is no longer asked to move the node.
void MAttackFlightEffectController::UpdateFlightStage(float dt) {
    mFlightElapsed += dt;
    if (mFlightElapsed < mMaxFlightTime && mFlightEffect && mFlightStrategy &&
        mFlightStrategy->FlyApplyToEffect(dt, mRealEmitPosition, mRealTargetPosition, mFlightEffect))
        mFlightElapsed = mMaxFlightTime;
    if (mFlightEffect && KeepInTheWorld(*mFlightEffect, mRealTargetPosition)) mFlightElapsed = mMaxFlightTime;
}

void MAttackFlightEffectController::EnterHitStage() {
    // A flight of at most 3 seconds that has reached 3.1 carries about 0.1 into the hit stage. One
    // ended early has its elapsed time set to the maximum exactly, so it carries nothing.
    mCarriedTime += mFlightElapsed - mMaxFlightTime;
    if (!mFlightEffect || !mFlightStrategy) return;
    mFlightStrategy->HitApplyToEffect(mRealEmitPosition, mRealTargetPosition, mFlightEffect);
    mFlightStrategy->HitApplyToEffect(mRealEmitPosition, mRealTargetPosition, mFlightEffect);
}

void MAttackFlightEffectController::UpdateHitStage(float dt) {
    mHitElapsed += dt;
    if (!(mHitElapsed < mLastTime + mFadeOutTime) || !mFlightEffect) return;
    // Repeated at each update with the current ends, so the lingering node is kept up with a
    // moving target.
    if (mFlightStrategy) mFlightStrategy->HitApplyToEffect(mRealEmitPosition, mRealTargetPosition, mFlightEffect);
    // Below last + fade-out and at or past last, the fade-out is above 0.
    if (mHitElapsed >= mLastTime) mFlightEffect->SetRawAlpha(1 - (mHitElapsed - mLastTime) / mFadeOutTime, true);
}

// mPlaying stays true; later updates run the empty dead updater, and the judge holds the stage
// here until the next Start.
void MAttackFlightEffectController::EnterDeadStage() {
    StopAndLeaveScene(mFlightEffect);
}

bool MAttackFlightEffectController::IsFlightEffectHitObject(const MVector3& from, const MVector3& to,
                                                            MVector3& hitPoint) {
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

void MAttackFlightEffectController::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

// The hit part.

const MAttackStageTable<MAttackHitEffectController, MAttackHitEffectController::kStageCount>
    MAttackHitEffectController::kStages{
        {&MAttackHitEffectController::InDelay, &MAttackHitEffectController::InHit, &MAttackHitEffectController::Always},
        {&MAttackHitEffectController::Nothing, &MAttackHitEffectController::EnterHitStage,
         &MAttackHitEffectController::EnterDeadStage},
        {&MAttackHitEffectController::UpdateDelayStage, &MAttackHitEffectController::UpdateHitStage,
         &MAttackHitEffectController::UpdateDeadStage},
    };

MAttackHitEffectController::~MAttackHitEffectController() {
    Stop();
}

// Once taken, the orientation replaces the one Update would work out from the two positions, and
// it is kept through later starts.
void MAttackHitEffectController::SetHitOrientation(const MMatrix& orientation) {
    if (!mHitEffectFaceFlyDir) return;
    mOrientation = orientation;
    mHasOrientation = true;
}

void MAttackHitEffectController::SetHitRotate(const MVector3& angles) {
    mHitRotate = angles;
    mHitRotateMatrix = RotationOf(angles);
}

// The stage stays at the delay until the first Update, which works out position, rotation and
// scale before any switch can apply them.
void MAttackHitEffectController::Start() {
    mDelayElapsed = mHitElapsed = 0;
    EnterSceneStopped(mHitEffect);
    mStage = kDelay;
    mPlaying = true;
}

void MAttackHitEffectController::Stop() {
    mPlaying = false;
    LeaveScene(mHitEffect);
}

void MAttackHitEffectController::Update(float dt) {
    if (!mPlaying) return;
    // The hit sits at the anchor and the direction points to it from the other end: emit (0, 0, 0)
    // and target (0, 0, 5) give (0, 0, 5), or (0, 0, -5) when the hit is on the emit point.
    const MVector3& anchor = mHitEffectOnEmitPoint ? mEmitPosition : mTargetPosition;
    const MVector3& other = mHitEffectOnEmitPoint ? mTargetPosition : mEmitPosition;
    mRealPosition = anchor + mHitTrans;
    if (mHitEffectFaceFlyDir && !mHasOrientation) {
        const MVector3 direction = anchor - other;
        // When the two points all but coincide there is no direction to turn to, so the previous
        // orientation is kept.
        if (!direction.IsNearlyZero(MAttackEffectUtility::kNearlyZero))
            mOrientation = MAttackEffectUtility::YToVectorRotation(direction);
    }
    // The set rotation is the first factor, so it turns the effect in its own frame before the
    // turn towards the flight; the order of the factors matters.
    MatrixMultiply(mRealRotation, mHitRotateMatrix, mOrientation);
    mRealScale = MVector3(mHitScale.x * mHitZoom, mHitScale.y * mHitZoom, mHitScale.z * mHitZoom);
    AdvanceStages(*this, mStage, kStages, dt, mCarriedTime, mPlaying);
}

// Needs a node; both callers return before this when there is none.
void MAttackHitEffectController::ApplyTransform() {
    mHitEffect->SetLocalTrans(mRealPosition);
    mHitEffect->SetLocalRotation(mRealRotation);
    mHitEffect->SetLocalScale(mRealScale);
}

// Play has to come before the first UpdateHitStage, which takes a stopped animation, the state
// Start leaves the node in, as the end of the hit. Time past the delay is not carried as it is in
// the flight: the hit's time begins at 0.
void MAttackHitEffectController::EnterHitStage() {
    if (!mHitEffect) return;
    mHitEffect->Play();
    ApplyTransform();
}

// A finished animation ends the stage by setting the elapsed time to its limit. Without a node
// there is no animation to watch, and the stage lasts the full mMaxHitTime. Otherwise the
// transform is applied again, so the effect follows its anchor.
void MAttackHitEffectController::UpdateHitStage(float dt) {
    mHitElapsed += dt;
    if (!(mHitElapsed < mMaxHitTime) || !mHitEffect) return;
    if (mHitEffect->GetState() == IMAnimationController::kStopped) {
        mHitElapsed = mMaxHitTime;
    } else {
        ApplyTransform();
    }
}

void MAttackHitEffectController::EnterDeadStage() {
    StopAndLeaveScene(mHitEffect);
}

// The accompanied effect.

const MAttackStageTable<MAttackAccompaniedEffectController, MAttackAccompaniedEffectController::kStageCount>
    MAttackAccompaniedEffectController::kStages{
        {&MAttackAccompaniedEffectController::InDelay, &MAttackAccompaniedEffectController::InPlay,
         &MAttackAccompaniedEffectController::Always},
        {&MAttackAccompaniedEffectController::Nothing, &MAttackAccompaniedEffectController::EnterPlayStage,
         &MAttackAccompaniedEffectController::EnterDeadStage},
        {&MAttackAccompaniedEffectController::UpdateDelayStage, &MAttackAccompaniedEffectController::UpdatePlayStage,
         &MAttackAccompaniedEffectController::UpdateDeadStage},
    };

MAttackAccompaniedEffectController::~MAttackAccompaniedEffectController() {
    Stop();
}

void MAttackAccompaniedEffectController::SetHostTransform(const MVector3& position, const MMatrix& rotation) {
    mHostMatrix = rotation;
    mHostMatrix.m[3][0] = position.x;
    mHostMatrix.m[3][1] = position.y;
    mHostMatrix.m[3][2] = position.z;
}

void MAttackAccompaniedEffectController::SetRotate(const MVector3& angles) {
    mRotate = angles;
    mRotateMatrix = RotationOf(angles);
}

// The host's transform is not reset here; the one last set is used when playing begins.
void MAttackAccompaniedEffectController::Start() {
    mDelayElapsed = mPlayElapsed = 0;
    EnterSceneStopped(mAccompaniedEffect);
    mStage = kDelay;
    mPlaying = true;
}

void MAttackAccompaniedEffectController::Stop() {
    mPlaying = false;
    LeaveScene(mAccompaniedEffect);
}

void MAttackAccompaniedEffectController::Update(float dt) {
    if (mPlaying) AdvanceStages(*this, mStage, kStages, dt, mCarriedTime, mPlaying);
}

// Needs a node, which both callers check. The offset is the first factor, so the host turns and
// scales the shift before adding its own position: a shift of (0, 2, 0) on an unturned host at
// (10, 0, 0) gives (10, 2, 0), and (10, 4, 0) if the host's matrix scales by 2.
void MAttackAccompaniedEffectController::ApplyTransform() {
    MMatrix offset = mRotateMatrix;
    offset.m[3][0] = mTrans.x;
    offset.m[3][1] = mTrans.y;
    offset.m[3][2] = mTrans.z;
    MMatrix world;
    MatrixMultiply(world, offset, mHostMatrix);
    mAccompaniedEffect->SetLocalTrans({world.m[3][0], world.m[3][1], world.m[3][2]});
    // The product still holds any scale of the host in its rows, so they are made unit vectors
    // before serving as a rotation.
    mAccompaniedEffect->SetLocalRotation(UnitRotation(world));
    // The host's scale is not passed on.
    mAccompaniedEffect->SetLocalScale(mScale);
}

void MAttackAccompaniedEffectController::EnterPlayStage() {
    if (!mAccompaniedEffect) return;
    mAccompaniedEffect->Play();
    ApplyTransform();
}

// Follows the host by applying the transform at each update, until the time is up or the animation
// stops. A stopped animation sets the time to its limit so that InPlay fails in the same update.
void MAttackAccompaniedEffectController::UpdatePlayStage(float dt) {
    mPlayElapsed += dt;
    if (!(mPlayElapsed < mMaxLifeTime) || !mAccompaniedEffect) return;
    if (mAccompaniedEffect->GetState() == IMAnimationController::kStopped) {
        mPlayElapsed = mMaxLifeTime;
    } else {
        ApplyTransform();
    }
}

void MAttackAccompaniedEffectController::EnterDeadStage() {
    StopAndLeaveScene(mAccompaniedEffect);
}

}  // namespace Fennibar
