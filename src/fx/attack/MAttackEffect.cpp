/*
 * Sends attack effects from emit points to targets in levels. A virtual-target attack sends groups
 * over time, a group sends one MAttackEffect per target, and an MAttackEffect sends its flights as
 * controllers; Update runs down the same chain. Hits and links travel back up through the
 * mUpperController pointers, and whoever receives them may stop the effect that is being updated.
 * The update loops therefore hold a reference to the current element and test mStarted again after
 * steps that can call out. Effects that accompany a host stand apart, with one controller and no
 * targets.
 */
#include "fx/attack/MAttackEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/log/MAssert.h"
#include "fx/attack/MAttackEffectUtility.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/manager/SSceneSockets.h"

namespace Fennibar {

namespace {

constexpr float kRowTolerance = 1e-8f;

// lrand48 gives 0 to 2^31 - 1, scaled here to 0 up to just under 1; the rounding to float can
// still yield exactly 1. The sequence is shared by the whole process, so each draw shifts what
// later callers get.
float Uniform() {
    return static_cast<float>(static_cast<double>(lrand48()) * 0x1p-31);
}

// Empty without a scene manager or for an empty name, so callers need just one test for a missing
// unit.
MModelNodePtr FindUnit(const MString& unit) {
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    return manager && !unit.empty() ? manager->GetModelNodeByName(unit) : MModelNodePtr();
}

MVector3 Center(const MBox& box) {
    return (box.mMin + box.mMax) * 0.5f;
}

/// The world matrix of a character's socket on a bone of its skeleton; false for another node, a socket it lacks or
/// one on a bone its skeleton lacks.
bool SocketWorldMatrix(MModelNode& node, const MCString& socketName, MMatrix& world) {
    // The type test has to come before the cast to MSpriteNode further down. Each failing path
    // returns before world is written, so the caller's matrix stays as it was.
    if (socketName.empty() || node.GetNodeType() != SNT_Sprite) return false;
    SHostSocket socket;
    if (!node.GetHostSocket(socketName, socket)) return false;
    const MSkeletonPtr& skeleton = static_cast<MSpriteNode&>(node).GetSkeleton();
    const MBonePtr bone = skeleton ? skeleton->GetBoneByName(socket.mBoneName) : MBonePtr();
    if (!bone) return false;
    MMatrix onBone;
    // Vectors are rows here, so the product reads from the inside out: socket on bone, bone in
    // node, node in parent. Swapping the factors would turn the socket about the wrong origin.
    MatrixMultiply(onBone, socket.mMatrix, bone->GetWorldMatrix());
    MMatrix inNode;
    MatrixMultiply(inNode, onBone, node.GetLocalTransMatrix());
    MatrixMultiply(world, inNode, node.GetParentMatrix());
    return true;
}

// The translation sits in the fourth row, as fits matrices that multiply row vectors from the
// right.
MVector3 Translation(const MMatrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Scales the three axis rows to length 1, so that a scaled bone or node passes on its direction
// but not its size: a row (0, 3, 0) becomes (0, 1, 0). The translation is not copied.
MMatrix UnitRotation(const MMatrix& m) {
    MMatrix rotation;
    for (int row = 0; row < 3; ++row) {
        MVector3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
        axis.Normalize(kRowTolerance);
        rotation.m[row][0] = axis.x;
        rotation.m[row][1] = axis.y;
        rotation.m[row][2] = axis.z;
    }
    return rotation;
}

/// Updates each element while `running` holds, keeping it alive through its own update: what it reports may reach a
/// handler that stops the owner and so empties the list. Elements appended meanwhile are not updated this time.
template <class Ptr, class F>
void WalkSafely(MVector<Ptr>& list, const bool& running, F&& update) {
    // The count is taken once, to leave out elements appended during the walk, and the live size
    // is tested too, because a handler may empty the list. `running` is a reference, so a stop
    // inside update ends the loop at the next test.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size() && running; ++i) {
        const Ptr keep = list[i];
        update(*keep);
    }
}

template <class Ptr>
void DropDead(MVector<Ptr>& list) {
    // Run after a walk and not inside it, since erasing shifts the elements that the walk reaches
    // by index.
    std::erase_if(list, [](const Ptr& element) { return !element->IsAlive(); });
}

}  // namespace

bool GetUnitAttackPosition(const MString& unit, const MCString& socket, bool useOrigin, MVector3& position) {
    const MModelNodePtr node = FindUnit(unit);
    if (!node) return false;
    // The origin or the box centre is a fallback: a socket that can be resolved replaces it, even
    // with useOrigin set. When the unit is not found, position is left alone, and callers use that
    // to keep the last known point.
    position = useOrigin ? node->GetWorldPosition() : Center(node->GetWorldBoundingBox());
    MMatrix world;
    if (SocketWorldMatrix(*node, socket, world)) position = Translation(world);
    return true;
}

// One attack-effect file from one point to another.

int MAttackEffect::mNextId = 1;

// The initialisers read mData because data is empty after the move, so mData has to stay declared
// before the members that use it. Without data the emit count is 0, and Emit then has nothing to
// send. The count is capped at kMostAttackParts before it becomes an int.
MAttackEffect::MAttackEffect(MAttackEffectDataPtr data)
    : mId(mNextId++),
      mData(std::move(data)),
      mEmitCount(mData ? static_cast<int>(std::min<unsigned>(mData->GetEmitEffectCount(), kMostAttackParts)) : 0),
      mEmitInterval(mData ? mData->GetEmitEffectInterval() : 0),
      mFirstEmitTime(mData ? mData->GetEmitDelayTime() : 0) {}

MAttackEffect::~MAttackEffect() {
    // Flights still in the air are stopped with their owner, whose raw pointer they were given in
    // Emit.
    Stop();
}

template <class F>
void MAttackEffect::ForEachController(F&& f) {
    // Lets the setters below reach flights already in the air; the value they store serves the
    // flights that Emit makes later. f must not add or remove controllers, as that would break the
    // iteration.
    for (const MAttackEffectControllerPtr& controller : mControllers) f(*controller);
}

void MAttackEffect::SetEmitPosition(const MVector3& position) {
    mEmitPosition = position;
    ForEachController([&](MAttackEffectController& c) { c.SetEmitPosition(position); });
}

void MAttackEffect::SetTargetPosition(const MVector3& position) {
    mTargetPosition = position;
    ForEachController([&](MAttackEffectController& c) { c.SetTargetPosition(position); });
}

void MAttackEffect::SetEmitTrans(const MVector3& trans) {
    mEmitTrans = trans;
    ForEachController([&](MAttackEffectController& c) { c.SetEmitTrans(trans); });
}

void MAttackEffect::SetEmitScale(const MVector3& scale) {
    mEmitScale = scale;
    ForEachController([&](MAttackEffectController& c) { c.SetEmitScale(scale); });
}

void MAttackEffect::SetHitTrans(const MVector3& trans) {
    mHitTrans = trans;
    ForEachController([&](MAttackEffectController& c) { c.SetHitTrans(trans); });
}

void MAttackEffect::SetHitRotate(const MVector3& angles) {
    mHitRotate = angles;
    ForEachController([&](MAttackEffectController& c) { c.SetHitRotate(angles); });
}

void MAttackEffect::SetHitScale(const MVector3& scale) {
    mHitScale = scale;
    ForEachController([&](MAttackEffectController& c) { c.SetHitScale(scale); });
}

void MAttackEffect::SetHitZoom(float zoom) {
    mHitZoom = zoom;
    ForEachController([&](MAttackEffectController& c) { c.SetHitZoom(zoom); });
}

void MAttackEffect::SetEmitUnit(const MString& unit, const MCString& socket, bool update) {
    mEmitUnit = unit;
    mEmitSocket = socket;
    mUpdateEmitPosition = update;
    // The position starts as the current one, and a failed lookup changes nothing. The unit's name
    // is stored either way, so with update set a unit that appears later is picked up by Update.
    if (MVector3 position = mEmitPosition; GetUnitAttackPosition(unit, socket, false, position))
        SetEmitPosition(position);
}

void MAttackEffect::SetTargetUnit(const MString& unit, const MCString& socket, bool atOrigin, bool update) {
    mTargetUnit = unit;
    mTargetSocket = socket;
    mTargetAtModelOrigin = atOrigin;
    mUpdateTargetPosition = update;
    // Works like SetEmitUnit, except that atOrigin can choose the model's origin over the centre
    // of its box when no socket is found.
    if (MVector3 position = mTargetPosition; GetUnitAttackPosition(unit, socket, atOrigin, position))
        SetTargetPosition(position);
}

void MAttackEffect::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    // Taken up by flights that Emit makes from now on; those already in the air keep their speed.
    mCustomVelocity = true;
    mVelocity = velocity;
    mAcceleration = acceleration;
}

void MAttackEffect::Start(float extraDelay) {
    mStarted = true;
    mFirstAttackHitTarget = false;
    // The extra delay is added to the delay in the data: 0.2 there and 0.3 here put the first
    // flight at 0.5. Update(0) then sends at once whatever is due at time 0.
    mFirstEmitTime = (mData ? mData->GetEmitDelayTime() : 0) + extraDelay;
    Update(0);
}

void MAttackEffect::Update(float dt) {
    if (!mStarted) return;
    mElapsed += dt;
    MVector3 position;
    // Both end points are refreshed before the flights move, so old and new flights aim at this
    // frame's positions.
    if (mUpdateEmitPosition && GetUnitAttackPosition(mEmitUnit, mEmitSocket, false, position))
        SetEmitPosition(position);
    // The callback goes before following a unit: with the flag set, the unit is not looked up even
    // when the callback declines. It is handed the current target, so it can adjust that point
    // instead of working out a new one.
    if (mUseCallbackUpdateTarget) {
        position = mTargetPosition;
        if (mUpperController && mUpperController->UpdateVirtualTargetPosition(position)) SetTargetPosition(position);
    } else if (mUpdateTargetPosition &&
               GetUnitAttackPosition(mTargetUnit, mTargetSocket, mTargetAtModelOrigin, position)) {
        SetTargetPosition(position);
    }
    // Existing flights move before Emit adds new ones, so a flight sent in this frame is not also
    // advanced by this frame's dt.
    WalkSafely(mControllers, mStarted, [dt](MAttackEffectController& c) { c.Update(dt); });
    Emit();
    if (!mStarted) return;
    // Read before DropDead, which may remove the front flight in this same frame. Once true it
    // stays so until the next Start, and a sequential group waits for it before sending its next
    // effect.
    if (!mFirstAttackHitTarget && !mControllers.empty()) mFirstAttackHitTarget = mControllers.front()->IsHitTarget();
    DropDead(mControllers);
}

void MAttackEffect::Emit() {
    // A loop, so that a long frame catches up. With a first time of 0.5, an interval of 0.2 and
    // three flights, they are due at 0.5, 0.7 and 0.9; a frame that lands on 0.8 sends two.
    while (mStarted && mEmitted < mEmitCount && mFirstEmitTime + mEmitInterval * mEmitted <= mElapsed) {
        const auto controller = MakeRefCounted<MAttackEffectController>(mData->GetFlightHitData());
        controller->SetUppderController(this);
        controller->SetEmitPosition(mEmitPosition);
        controller->SetTargetPosition(mTargetPosition);
        controller->SetHitZoom(mHitZoom);
        controller->SetEmitTrans(mEmitTrans);
        controller->SetEmitScale(mEmitScale);
        controller->SetHitTrans(mHitTrans);
        controller->SetHitRotate(mHitRotate);
        controller->SetHitScale(mHitScale);
        if (mCustomVelocity) controller->SetFlightEffectVelocityAcceleration(mVelocity, mAcceleration);
        // Counted before Restart, which can call out to a handler: one that asks IsAlive then gets
        // an answer that includes this flight. The settings above also have to be in place by
        // then.
        ++mEmitted;
        controller->Restart(0);
        // The restart may have reached a handler that stopped this effect; a stopped effect keeps no flight.
        if (mStarted) mControllers.push_back(controller);
    }
}

bool MAttackEffect::IsAlive() const {
    // Flights still to come count as life; otherwise an effect waiting out its delay would be
    // dropped by the group before it had sent anything.
    return mEmitted < mEmitCount ||
           std::any_of(mControllers.begin(), mControllers.end(), [](const auto& c) { return c->IsAlive(); });
}

void MAttackEffect::Stop() {
    for (const MAttackEffectControllerPtr& controller : mControllers) controller->Stop();
    mControllers.clear();
    // Clearing the flag also ends a WalkSafely or Emit loop that is still running further up the
    // call stack.
    mStarted = false;
}

void MAttackEffect::OnHitTarget(const MCString& hitAction) {
    // The flight reports just the action; the name of the target unit is added here. It is empty
    // when the target was set as a plain position.
    if (mUpperController) mUpperController->OnHitTarget(mTargetUnit, hitAction);
}

bool MAttackEffect::IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

void MAttackEffect::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

// A group of attack effects.

int MGroupAttackEffect::mNextId = 1;

MGroupAttackEffect::MGroupAttackEffect() : mId(mNextId++) {}

void MGroupAttackEffect::SetAttackEffectDescData(const MAttackEffectDescData& descriptor) {
    mDescriptor = descriptor;
    // Resolved once here and shared by the effects of the group. Without data, Start sets the
    // total to 0 and the group sends nothing.
    mData = MAttackEffectDescData::GetAttackEffectData(descriptor);
}

void MGroupAttackEffect::SetEmitPosition(const MVector3& position) {
    // A group takes one emit source and one set of targets, either positions or units.
    // CreateNextAttackEffect chooses between them by which one is filled, so the asserts in these
    // setters keep that choice clear.
    MAssert(!HasEmitSource(), "the group has its emit source");
    mEmitPositions.push_back(position);
}

void MGroupAttackEffect::SetTargetsDes(const MVector<SAttackTargetDesc>& targets) {
    MAssert(!HasTargets(), "the group has its targets");
    mTargetsDes = targets;
}

void MGroupAttackEffect::SetEmitUnit(const MString& unit) {
    MAssert(!HasEmitSource(), "the group has its emit source");
    mEmitUnit = unit;
}

void MGroupAttackEffect::SetTargetsUnit(const MVector<MString>& units) {
    MAssert(!HasTargets(), "the group has its targets");
    mTargetUnits = units;
}

void MGroupAttackEffect::AddEmitTargetPair(const MVector3& emit, const SAttackTargetDesc& target) {
    // Emit points and targets are matched by index, so the two lists have to be of equal length
    // before each addition.
    MAssert(mEmitPositions.size() == mTargetsDes.size() && mTargetUnits.empty(), "the group's targets do not pair");
    mEmitPositions.push_back(emit);
    mTargetsDes.push_back(target);
}

void MGroupAttackEffect::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    mCustomVelocity = true;
    mVelocity = velocity;
    mAcceleration = acceleration;
}

void MGroupAttackEffect::Start() {
    mElapsed = 0;
    mEmitted = 0;
    // Described targets go before units, in the same order of choice as in CreateNextAttackEffect,
    // so that an index below mTotal fits the list used there.
    const size_t targets = !mTargetsDes.empty() ? mTargetsDes.size() : mTargetUnits.size();
    mTotal = mData ? static_cast<int>(std::min<size_t>(targets, kMostAttackParts)) : 0;
    mStarted = true;
    Update(0);
}

bool MGroupAttackEffect::IsAlive() const {
    // Targets not yet served keep the group alive, even in a moment when no effect is in the air.
    return mEmitted < mTotal ||
           std::any_of(mAttackEffects.begin(), mAttackEffects.end(), [](const auto& e) { return e->IsAlive(); });
}

void MGroupAttackEffect::Send(float extraDelay) {
    // The effect is made before mEmitted goes up, because the count is the index of its target. It
    // joins the list before it starts, so a handler reached by the start finds it there, and the
    // local pointer keeps it alive if the list is emptied meanwhile.
    const MAttackEffectPtr effect = CreateNextAttackEffect();
    ++mEmitted;
    mAttackEffects.push_back(effect);
    effect->Start(extraDelay);
}

void MGroupAttackEffect::Update(float dt) {
    if (!mStarted) return;
    mElapsed += dt;
    WalkSafely(mAttackEffects, mStarted, [dt](MAttackEffect& e) { e.Update(dt); });
    const MGroupTargetsAttackDescData& spread = mDescriptor.GetGroupTargetsAttackDesc();
    // Without sequence, target k is due at k times the interval: 0, 0.3 and 0.6 for an interval of
    // 0.3. In sequence, the next effect waits until the first flight of the last one has hit, or
    // until no effect is left, and the interval becomes its extra delay. At most one is sent per
    // update in that case.
    if (!spread.IsSequenceEmit()) {
        while (mStarted && mEmitted < mTotal && mElapsed >= mEmitted * spread.GetEmitInterval()) Send(0);
    } else if (mStarted && mEmitted < mTotal &&
               (mAttackEffects.empty() || mAttackEffects.back()->IsFirstAttackHitTarget())) {
        Send(spread.GetEmitInterval());
    }
    // Comes after the sequence test, which has to see the last effect's hit before that effect can
    // be dropped.
    if (mStarted) DropDead(mAttackEffects);
}

MAttackEffectPtr MGroupAttackEffect::CreateNextAttackEffect() {
    const int k = mEmitted;
    const auto effect = MakeRefCounted<MAttackEffect>(mData);
    if (mCustomVelocity) effect->SetFlightEffectVelocityAcceleration(mVelocity, mAcceleration);
    effect->SetUppderController(this);
    const MAttackEffectFlightHitTransformData& transform = mDescriptor.GetAttackEffectTransform();
    // In a sequence the attack jumps from target to target: effect 0 flies from the emit source to
    // target 0, effect 1 from target 0 to target 1. Effect 0 has no previous target and takes the
    // normal source.
    const bool fromPrevious = mDescriptor.GetGroupTargetsAttackDesc().IsSequenceEmit() && k > 0;
    // A flight from the previous target starts at that target's hit point.
    effect->SetEmitTrans(fromPrevious ? transform.GetHitTrans() : transform.GetEmitTrans());
    effect->SetEmitScale(transform.GetEmitScale());
    effect->SetHitTrans(transform.GetHitTrans());
    effect->SetHitRotate(transform.GetHitRotate());
    effect->SetHitScale(transform.GetHitScale());

    if (fromPrevious) {
        if (!mTargetsDes.empty()) {
            // The previous target is read from the same kind of list as the current one, so
            // described targets and units do not mix within a group.
            effect->SetEmitPosition(mTargetsDes[k - 1].mPosition);
        } else {
            effect->SetEmitUnit(mTargetUnits[k - 1], mDescriptor.GetEmitHostSocketName(),
                                mDescriptor.IsUpdateEmitPosition());
        }
    } else if (!mEmitPositions.empty()) {
        // One emit point serves all targets. With several, target k takes point k, and targets
        // beyond the last point share it: with three points, k = 4 takes index 2.
        effect->SetEmitPosition(
            mEmitPositions[mEmitPositions.size() == 1 ? 0 : std::min<size_t>(k, mEmitPositions.size() - 1)]);
    } else {
        effect->SetEmitUnit(mEmitUnit, mDescriptor.GetEmitHostSocketName(), mDescriptor.IsUpdateEmitPosition());
    }

    if (!mTargetsDes.empty()) {
        // The hit zoom comes with a described target; for a unit the effect keeps the zoom it has.
        effect->SetTargetPosition(mTargetsDes[k].mPosition);
        effect->SetHitZoom(mTargetsDes[k].mHitZoom);
    } else {
        // Authored files rely on it: the update-target flag picks the model origin, and units are always followed.
        effect->SetTargetUnit(mTargetUnits[k], mDescriptor.GetTargetHostSocketName(),
                              mDescriptor.IsUpdateTargetPosition(), true);
    }
    return effect;
}

void MGroupAttackEffect::OnHitTarget(const MString& targetUnit, const MCString& hitAction) {
    // Passes the report on unchanged, the unit's name having been added one level down. Without an
    // upper controller it ends here.
    if (mUpperController) mUpperController->OnHitTarget(targetUnit, hitAction);
}

void MGroupAttackEffect::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

bool MGroupAttackEffect::IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    // Without an upper controller the answer is no hit, and the flight goes on.
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

bool MGroupAttackEffect::UpdateVirtualTargetPosition(MVector3& position) {
    // Reached from MAttackEffect::Update. False leaves the target where it is.
    return mUpperController && mUpperController->UpdateVirtualTargetPosition(position);
}

// The attack effect of an event.

int MComplexAttackEffect::mNextId = 1;

MComplexAttackEffect::MComplexAttackEffect() : mId(mNextId++) {}

void MComplexAttackEffect::OnHitTarget(const MString& targetUnit, const MCString& hitAction) {
    if (mUpperController) mUpperController->OnHitTarget(targetUnit, hitAction);
}

void MComplexAttackEffect::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

bool MComplexAttackEffect::IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

bool MComplexAttackEffect::UpdateVirtualTargetPosition(MVector3& position) {
    return mUpperController && mUpperController->UpdateVirtualTargetPosition(position);
}

MRealTargetsAttackEffectPtr MRealTargetsAttackEffect::CreateRealTargetsAttackEffect(
    const MAttackEffectDescData& descriptor) {
    const auto effect = MakeRefCounted<MRealTargetsAttackEffect>();
    effect->mGroup.SetAttackEffectDescData(descriptor);
    // The group is a member of the effect, so this raw back pointer stays valid for as long as the
    // group exists.
    effect->mGroup.SetUppderController(effect.Get());
    return effect;
}

void MRealTargetsAttackEffect::SetEmitTargets(const MVector3& emit, const MVector<SAttackTargetDesc>& targets) {
    // Each of the four overloads fills both the emit source and the targets, and the group's
    // setters assert when either is set already, so one such call is made per effect, before it
    // starts.
    mGroup.SetEmitPosition(emit);
    mGroup.SetTargetsDes(targets);
}

void MRealTargetsAttackEffect::SetEmitTargets(const MString& emitUnit, const MVector<SAttackTargetDesc>& targets) {
    mGroup.SetEmitUnit(emitUnit);
    mGroup.SetTargetsDes(targets);
}

void MRealTargetsAttackEffect::SetEmitTargets(const MVector3& emit, const MVector<MString>& targetUnits) {
    mGroup.SetEmitPosition(emit);
    mGroup.SetTargetsUnit(targetUnits);
}

void MRealTargetsAttackEffect::SetEmitTargets(const MString& emitUnit, const MVector<MString>& targetUnits) {
    mGroup.SetEmitUnit(emitUnit);
    mGroup.SetTargetsUnit(targetUnits);
}

// An attack at an aimed point.

MVirtualTargetsAttackEffectPtr MVirtualTargetsAttackEffect::CreateVirtualTargetsAttackEffect(
    const MAttackEffectDescData& descriptor, const MVirtualTargesAttackDescData& spread) {
    const auto effect = MakeRefCounted<MVirtualTargetsAttackEffect>();
    // Kept for later: the attack data is resolved when a group is made, not here.
    effect->mDescriptor = descriptor;
    effect->mSpread = spread;
    return effect;
}

MVector3 MVirtualTargetsAttackEffect::GetVirtualTargetDeltaTranslate(int index, float distance,
                                                                     const MVirtualTargesAttackDescData& spread) {
    const int n = spread.GetEmitCountInGroup();
    // Indices alternate around the centre: 0, 1, 2, 3, 4 give 0, -1, 1, -2, 2. The first shot thus
    // goes straight at the aimed point.
    const float fan = static_cast<float>(index % 2 == 0 ? index / 2 : -(index + 1) / 2);
    // Scales the fan so that it spans at most one radius in total. For n = 5 the step is 1/4 and
    // the shots lie at 0, -0.25, 0.25, -0.5 and 0.5; for n = 4 the step is also 1/4 and the last
    // one is missing. A single shot gets step 0. The caller's index runs below n, so n is at least
    // 1 here.
    const float step = n % 2 == 0 ? 1.0f / static_cast<float>(n) : n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    const float even = fan * step;
    if (spread.GetType() == VTAT_Angle) {
        // The radii are angles in radians for this type, turned into a width at the target's
        // distance: pi/4 at distance 10 gives 10.
        const float x = std::tan(spread.GetXRadius()) * distance;
        const float y = std::tan(spread.GetYRadius()) * distance;
        // Random placement needs both flags; with just one set, the even fan below is used. The
        // cosine and sine keep the point within the ellipse of half-axes x and y, and the two
        // lengths are drawn separately, so it does not lie on one ray.
        if (spread.IsXRandom() && spread.IsYRandom()) {
            const float angle = 2 * std::numbers::pi_v<float> * Uniform();
            const float across = x * std::cos(angle) * Uniform();
            const float up = y * std::sin(angle) * Uniform();
            return {across, up, 0};
        }
        // The same factor on each axis puts the shots on one straight line through the aimed
        // point. The z radius is used as a plain length, not as an angle.
        return {x * even, y * even, spread.GetZRadius() * even};
    }
    // Here each axis chooses for itself. A random axis reaches from minus to plus the full radius,
    // while the even fan stays within half of it.
    const float x = spread.IsXRandom() ? spread.GetXRadius() * (2 * Uniform() - 1) : spread.GetXRadius() * even;
    const float y = spread.IsYRandom() ? spread.GetYRadius() * (2 * Uniform() - 1) : spread.GetYRadius() * even;
    const float z = spread.IsZRandom() ? spread.GetZRadius() * (2 * Uniform() - 1) : spread.GetZRadius() * even;
    return {x, y, z};
}

void MVirtualTargetsAttackEffect::SetEmitTarget(const MVector3& emit, const MVector3& aimedPoint) {
    mEmitPosition = emit;
    mTargetPosition = aimedPoint;
}

void MVirtualTargetsAttackEffect::SetEmitTarget(const MString& emitUnit, const MVector3& aimedPoint) {
    // The unit is looked up once, at this moment, and not followed afterwards. If it is not found,
    // mEmitPosition keeps its former value.
    GetUnitAttackPosition(emitUnit, mDescriptor.GetEmitHostSocketName(), false, mEmitPosition);
    mTargetPosition = aimedPoint;
}

MGroupAttackEffectPtr MVirtualTargetsAttackEffect::CreateNextGroupAttackEffect() {
    const auto group = MakeRefCounted<MGroupAttackEffect>();
    group->SetAttackEffectDescData(mDescriptor);
    if (mCustomVelocity) group->SetFlightEffectVelocityAcceleration(mVelocity, mAcceleration);
    group->SetUppderController(this);
    const int n = std::min(mSpread.GetEmitCountInGroup(), kMostAttackParts);
    const MVector3 line = mTargetPosition - mEmitPosition;
    const float distance = line.Size();
    // Offsets are worked out with z along the line of flight, and this matrix turns them into
    // world space, so the spread faces the target from whatever side it is attacked.
    const MMatrix frame = MAttackEffectUtility::ZToVectorRotation(line);
    for (int i = 0; i < n; ++i) {
        MVector3 offset;
        Vec3TransformNormal(offset, GetVirtualTargetDeltaTranslate(i, distance, mSpread), frame);
        // For the angle type the shots leave one point and fan out. For the other types the start
        // is moved by the same offset as the target, so the shots fly in parallel.
        const MVector3 emit = mSpread.GetType() == VTAT_Angle ? mEmitPosition : mEmitPosition + offset;
        group->AddEmitTargetPair(emit, {mTargetPosition + offset, 1.0f});
    }
    return group;
}

void MVirtualTargetsAttackEffect::Start() {
    // The clock and the count start afresh, and Update(0) sends the first group at once.
    mElapsed = 0;
    mGroupsEmitted = 0;
    mStarted = true;
    Update(0);
}

void MVirtualTargetsAttackEffect::Update(float dt) {
    if (!mStarted) return;
    mElapsed += dt;
    WalkSafely(mGroups, mStarted, [dt](MGroupAttackEffect& g) { g.Update(dt); });
    const int groups = std::min(mSpread.GetEmitGroupCount(), kMostAttackParts);
    // Group g is due at g times the interval, so an interval of 0.5 gives 0, 0.5 and 1, and an
    // interval of 0 sends them all in one update.
    while (mStarted && mGroupsEmitted < groups && mElapsed >= mGroupsEmitted * mSpread.GetEmitGroupInterval()) {
        const MGroupAttackEffectPtr group = CreateNextGroupAttackEffect();
        // Raised before the start, because that can already reach a handler. The group joins the
        // list afterwards and only if the attack is still running, so a stopped attack does not
        // pick up a new group.
        ++mGroupsEmitted;
        group->Start();
        if (mStarted) mGroups.push_back(group);
    }
    if (mStarted) DropDead(mGroups);
}

bool MVirtualTargetsAttackEffect::IsAlive() const {
    // Uses the same cap as Update; with the raw count, an attack above the cap would wait for
    // groups that are not sent and would not end.
    return mGroupsEmitted < std::min(mSpread.GetEmitGroupCount(), kMostAttackParts) ||
           std::any_of(mGroups.begin(), mGroups.end(), [](const auto& g) { return g->IsAlive(); });
}

void MVirtualTargetsAttackEffect::Stop() {
    for (const MGroupAttackEffectPtr& group : mGroups) group->Stop();
    mGroups.clear();
    // Clearing the flag also ends the loops in Update when the stop comes from a handler they
    // reached.
    mStarted = false;
}

void MVirtualTargetsAttackEffect::SetFlightEffectVelocityAcceleration(float velocity, float acceleration) {
    // Passed to groups as they are made, so groups already sent keep their speed.
    mCustomVelocity = true;
    mVelocity = velocity;
    mAcceleration = acceleration;
}

// An effect that accompanies a host.

int MAttackAccompaniedEffect::mNextId = 1;

MAttackAccompaniedEffect::MAttackAccompaniedEffect(const MAttackAccompaniedEffectData& data) : mId(mNextId++) {
    if (!data.IsValid()) return;
    // The id in the name keeps the nodes of several accompanying effects apart. With invalid data
    // or no node, mController stays empty, the calls below do nothing, and IsAlive answers false.
    MFlightEffectNodePtr node =
        CreateAttackEffectNode(data.GetAccompaniedEffectFile(), "_AccompaniedEffect__" + std::to_string(mId));
    if (!node) return;
    mController = MakeRefCounted<MAttackAccompaniedEffectController>();
    mController->SetAccompaniedEffect(std::move(node));
    mController->SetAccompaniedEffectDelayTime(data.GetAccompaniedEffectDelayTime());
    mController->SetAccompaniedEffectMaxLifeTime(data.GetAccompaniedEffectMaxLifeTime());
}

MAttackAccompaniedEffect::~MAttackAccompaniedEffect() {
    Stop();
}

MAttackAccompaniedEffectPtr MAttackAccompaniedEffect::CreatettackAccompaniedEffect(
    const MVector3& hostPosition, const MMatrix& hostRotation, const MAttackAccompaniedEffectDescData& desc) {
    // Invalid data gives an empty pointer, so callers have to test the result. A valid description
    // whose node cannot be made still gives an object, one that is not alive.
    if (!desc.GetAttackAccompaniedEffectData().IsValid()) return {};
    const auto effect = MakeRefCounted<MAttackAccompaniedEffect>(desc.GetAttackAccompaniedEffectData());
    effect->SetHostTransform(hostPosition, hostRotation);
    effect->SetEffectTransform(desc.GetAttackAccompaniedEffectTransform());
    return effect;
}

MAttackAccompaniedEffectPtr MAttackAccompaniedEffect::CreatettackAccompaniedEffect(
    const MString& hostUnit, const MCString& socket, const MAttackAccompaniedEffectDescData& desc) {
    if (!desc.GetAttackAccompaniedEffectData().IsValid()) return {};
    const auto effect = MakeRefCounted<MAttackAccompaniedEffect>(desc.GetAttackAccompaniedEffectData());
    // The host's place is read once, here. To follow a moving host, SetHostUnit has to be called
    // again.
    effect->SetHostUnit(hostUnit, socket);
    effect->SetEffectTransform(desc.GetAttackAccompaniedEffectTransform());
    return effect;
}

MAttackAccompaniedEffectPtr MAttackAccompaniedEffect::CreatettackAccompaniedEffect(
    const MString& hostUnit, const MAttackAccompaniedEffectDescData& desc) {
    if (!desc.GetAttackAccompaniedEffectData().IsValid()) return {};
    const auto effect = MakeRefCounted<MAttackAccompaniedEffect>(desc.GetAttackAccompaniedEffectData());
    effect->SetHostUnit(hostUnit);
    effect->SetEffectTransform(desc.GetAttackAccompaniedEffectTransform());
    return effect;
}

void MAttackAccompaniedEffect::SetHostTransform(const MVector3& position, const MMatrix& rotation) {
    if (mController) mController->SetHostTransform(position, rotation);
}

void MAttackAccompaniedEffect::SetHostUnit(const MString& unit, const MCString& socket) {
    const MModelNodePtr node = FindUnit(unit);
    if (!node) return;
    MMatrix world;
    // A socket gives its own point and a rotation freed of scale. Without one, the effect sits at
    // the centre of the unit's box and takes the node's local rotation. A unit that is not found
    // leaves the host transform as it was.
    if (SocketWorldMatrix(*node, socket, world)) {
        SetHostTransform(Translation(world), UnitRotation(world));
    } else {
        SetHostTransform(Center(node->GetWorldBoundingBox()), node->GetLocalRotation());
    }
}

void MAttackAccompaniedEffect::SetHostUnit(const MString& unit) {
    // Unlike the socket overload, this one uses the node's own translation and not the centre of
    // its box.
    if (const MModelNodePtr node = FindUnit(unit)) SetHostTransform(node->GetLocalTrans(), node->GetLocalRotation());
}

void MAttackAccompaniedEffect::SetEffectTransform(const MAttackAccompaniedEffectTransformData& transform) {
    // These values come on top of the host transform and are held apart from it, so moving the
    // host does not disturb them.
    if (!mController) return;
    mController->SetTrans(transform.GetTrans());
    mController->SetRotate(transform.GetRotate());
    mController->SetScale(transform.GetScale());
}

void MAttackAccompaniedEffect::Start() {
    if (mController) mController->Start();
    mStarted = true;
}

void MAttackAccompaniedEffect::Stop() {
    if (mController) mController->Stop();
    mStarted = false;
}

void MAttackAccompaniedEffect::Update(float dt) {
    // Time passes just between Start and Stop.
    if (mStarted && mController) mController->Update(dt);
}

bool MAttackAccompaniedEffect::IsAlive() const {
    return mController && !mController->IsEnd();
}

}  // namespace Fennibar
