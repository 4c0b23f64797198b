/*
 * Turns flight records into strategies and moves an effect node from an emit point to a target,
 * one time step at a time. A record picks its strategy by a virtual call followed by an overload
 * on its own type. StartFlyApplyToEffect must come first, as it resets the time and position that
 * the moving kinds keep between steps; FlyApplyToEffect then advances the node until it answers
 * true, and HitApplyToEffect sets the final pose. The target is passed in anew at each step, so
 * the moving kinds follow one that moves.
 */
#include "fx/attack/MAttackEffectFlightStrategy.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "fx/attack/MAttackEffectUtility.h"
#include "fx/effect/IMEffectContext.h"

namespace Fennibar {

namespace {

constexpr float kNormalTolerance = 1e-8f;

MVector3 Normal(const MVector3& v) {
    return v.SafeNormal(kNormalTolerance);
}

/// Turns the node's +y along the motion, unless there is none to speak of.
void Face(const MVector3& motion, const MFlightEffectNodePtr& node) {
    if (!motion.IsNearlyZero(MAttackEffectUtility::kNearlyZero))
        node->SetLocalRotation(MAttackEffectUtility::YToVectorRotation(motion));
}

/// The part of `up` across the line along `direction`, as a unit vector.
MVector3 Across(const MVector3& direction, const MVector3& up) {
    // The double cross product equals up * |direction|² - direction * (direction · up), so the
    // length of `direction` only scales the result and callers may pass a unit vector or the whole
    // line. With direction (0, 0, 10) and up (0, 1, 1) it gives (0, 100, 0), hence (0, 1, 0).
    return Normal(direction ^ (up ^ direction));
}

float Uniform() {
    // lrand48 gives 0 to 2^31 - 1, so the product lies below 1 as a double, but the largest values
    // round up to 1 as a float. Callers must accept both ends of the range.
    return static_cast<float>(static_cast<double>(lrand48()) * 0x1p-31);
}

/// The two end points of a link, handed to the effects of its node.
class MAttackEffectFlightContext final : public IMEffectContext {
public:
    MAttackEffectFlightContext(const MVector3& start, const MVector3& end) : mStart(start), mEnd(end) {}
    MVector3 GetStartPos() const override { return mStart; }
    MVector3 GetEndPos() const override { return mEnd; }

private:
    MVector3 mStart;
    MVector3 mEnd;
};

void Stretch(const MVector3& start, const MVector3& end, const MFlightEffectNodePtr& node) {
    // The context lives on the stack, so the pointer is valid only during the UpdateContext call.
    MAttackEffectFlightContext context(start, end);
    node->UpdateContext(&context);
}

template <class Strategy, class Record>
MAttackEffectFlightStrategyPtr Make(const Record& record) {
    return MakeRefCounted<Strategy>(record);
}

}  // namespace

// Records and their strategies.

MAttackEffectFlightStrategyPtr MStraightFlightStrategyData::BuildFlightStrategy() const {
    // Here `*this` has the concrete record type, which selects the matching CreateFlightStrategy
    // overload at compile time. A new kind of record needs its own copy of this override and its
    // own overload.
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}
MAttackEffectFlightStrategyPtr MLinkStrategyData::BuildFlightStrategy() const {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}
MAttackEffectFlightStrategyPtr MMeteorStrategyData::BuildFlightStrategy() const {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}
MAttackEffectFlightStrategyPtr MProjectileFlightStrategyData::BuildFlightStrategy() const {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}
MAttackEffectFlightStrategyPtr MHelixFlightStrategyData::BuildFlightStrategy() const {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}
MAttackEffectFlightStrategyPtr MMissileFlightStrategyData::BuildFlightStrategy() const {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(*this);
}

// The entry point for a record whose kind is known only at run time. An empty record gives an
// empty strategy, which the caller has to check for.
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(const MFlightStrategyDataPtr& record) {
    return record ? record->BuildFlightStrategy() : MAttackEffectFlightStrategyPtr();
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(
    const MStraightFlightStrategyData& record) {
    return Make<MAttackEffectStraightFlightStrategy>(record);
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(const MLinkStrategyData& record) {
    return Make<MAttackEffectLinkStrategy>(record);
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(const MMeteorStrategyData& record) {
    return Make<MAttackEffectMeteorStrategy>(record);
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(
    const MProjectileFlightStrategyData& record) {
    return Make<MAttackEffectProjectileFlightStrategy>(record);
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(
    const MHelixFlightStrategyData& record) {
    return Make<MAttackEffectHelixFlightStrategy>(record);
}
MAttackEffectFlightStrategyPtr MAttackEffectFlightStrategy::CreateFlightStrategy(
    const MMissileFlightStrategyData& record) {
    return Make<MAttackEffectMissileFlightStrategy>(record);
}

// The base.

void MAttackEffectFlightStrategy::GetFlyEffectTransform(float, const MVector3&, const MVector3&, MVector3&, MMatrix&) {}

void MAttackEffectFlightStrategy::ApplyFlyEffectTransform(const MVector3&, const MVector3&, const MVector3&,
                                                          const MMatrix&, const MFlightEffectNodePtr&) {}

bool MAttackEffectFlightStrategy::IsFlightEffectHitObject(const MVector3& from, const MVector3& to,
                                                          MVector3& hitPoint) {
    // Without an upper controller nothing is ever hit, and hitPoint stays as it was.
    return mUpperController && mUpperController->IsFlightEffectHitObject(from, to, hitPoint);
}

void MAttackEffectFlightStrategy::OnLinkEffect(const MVector3& start, const MVector3& end) {
    if (mUpperController) mUpperController->OnLinkEffect(start, end);
}

void MAttackEffectMovingFlightStrategy::HitApplyToEffect(const MVector3&, const MVector3& target,
                                                         const MFlightEffectNodePtr& node) {
    // Puts the node exactly on the target and leaves the rotation from its last move.
    node->SetLocalTrans(target);
}

float MAttackEffectMovingFlightStrategy::StepLength(float dt) const {
    // The distance covered between mTime and mTime + dt under constant acceleration, so it must be
    // read before MoveTo advances mTime. With velocity 10, acceleration 4, mTime 1 and dt 0.5 it
    // is 0.5 + 14 * 0.5 = 7.5, which equals the 19.5 covered after 1.5 seconds less the 12 after 1
    // second.
    return 0.5f * mAcceleration * dt * dt + (mVelocity + mAcceleration * mTime) * dt;
}

void MAttackEffectMovingFlightStrategy::MoveTo(const MVector3& next, float dt, const MFlightEffectNodePtr& node) {
    // The facing comes from the step just made, so it has to be worked out before mCurrent takes
    // the new position. A step too small to have a direction keeps the former rotation.
    Face(next - mCurrent, node);
    node->SetLocalTrans(next);
    mTime += dt;
    mCurrent = next;
}

// Straight.

MAttackEffectStraightFlightStrategy::MAttackEffectStraightFlightStrategy(const MStraightFlightStrategyData& record)
    : MAttackEffectMovingFlightStrategy(record.GetInitVelocity(), record.GetAcceleration()) {}

void MAttackEffectStraightFlightStrategy::StartFlyApplyToEffect(const MVector3& emit, const MVector3& target,
                                                                const MFlightEffectNodePtr& node) {
    // Time and position start over here, so one strategy object can fly again.
    mTime = 0;
    mCurrent = emit;
    Face(target - emit, node);
    node->SetLocalTrans(mCurrent);
}

bool MAttackEffectStraightFlightStrategy::FlyApplyToEffect(float dt, const MVector3&, const MVector3& target,
                                                           const MFlightEffectNodePtr& node) {
    const float step = StepLength(dt);
    const MVector3 rest = target - mCurrent;
    MVector3 next = target;
    bool arrived = true;
    // A step that exactly equals the rest is still flown and tested for hits; arrival then comes
    // with the next positive step. A longer step is cut to the target and skips the hit test.
    if (!(step > rest.Size())) {
        next = mCurrent + Normal(rest) * step;
        MVector3 hitPoint;
        // The test covers the stretch flown in this step, not just its end, so a fast flight does
        // not jump over an object. A hit ends the flight at the hit point, short of the target.
        arrived = IsFlightEffectHitObject(mCurrent, next, hitPoint);
        if (arrived) next = hitPoint;
    }
    MoveTo(next, dt, node);
    return arrived;
}

void MAttackEffectStraightFlightStrategy::GetFlyEffectTransform(float time, const MVector3& emit,
                                                                const MVector3& target, MVector3& position,
                                                                MMatrix& rotation) {
    const MVector3 direction = Normal(target - emit);
    // Computes the position directly from the time since the start, without reading or changing
    // mTime or mCurrent, so it can be asked for any time in any order. It does not stop at the
    // target: with velocity 10, acceleration 4 and time 1.5 the position is 19.5 along the line,
    // even if the target is at 15.
    position = emit + direction * (0.5f * mAcceleration * time * time + mVelocity * time);
    if (!direction.IsNearlyZero(MAttackEffectUtility::kNearlyZero))
        rotation = MAttackEffectUtility::YToVectorRotation(direction);
}

void MAttackEffectStraightFlightStrategy::ApplyFlyEffectTransform(const MVector3&, const MVector3&,
                                                                  const MVector3& position, const MMatrix& rotation,
                                                                  const MFlightEffectNodePtr& node) {
    node->SetLocalRotation(rotation);
    node->SetLocalTrans(position);
}

// Link.

MAttackEffectLinkStrategy::MAttackEffectLinkStrategy(const MLinkStrategyData&) {}

void MAttackEffectLinkStrategy::Span(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) {
    // The node sits at the emit point and points at the target, while the context carries both
    // ends for the effects to stretch between.
    Face(target - emit, node);
    node->SetLocalTrans(emit);
    Stretch(emit, target, node);
}

void MAttackEffectLinkStrategy::StartFlyApplyToEffect(const MVector3& emit, const MVector3& target,
                                                      const MFlightEffectNodePtr& node) {
    Span(emit, target, node);
}

bool MAttackEffectLinkStrategy::FlyApplyToEffect(float, const MVector3& emit, const MVector3& target,
                                                 const MFlightEffectNodePtr& node) {
    Span(emit, target, node);
    // A link takes no time to travel, so its first update already counts as arrival.
    return true;
}

void MAttackEffectLinkStrategy::HitApplyToEffect(const MVector3& emit, const MVector3& target,
                                                 const MFlightEffectNodePtr& node) {
    // Unlike the moving kinds, the node is not put on the target: it stays at the emit point where
    // Span placed it, because the link starts there. The upper controller is then told of both
    // ends.
    Face(target - emit, node);
    Stretch(emit, target, node);
    OnLinkEffect(emit, target);
}

void MAttackEffectLinkStrategy::GetFlyEffectTransform(float, const MVector3& emit, const MVector3& target,
                                                      MVector3& position, MMatrix& rotation) {
    // For a link the position is its far end, not the place of the node. ApplyFlyEffectTransform
    // relies on that: it sets the node at the emit point and stretches it to this position.
    position = target;
    const MVector3 span = target - emit;
    if (!span.IsNearlyZero(MAttackEffectUtility::kNearlyZero)) rotation = MAttackEffectUtility::YToVectorRotation(span);
}

void MAttackEffectLinkStrategy::ApplyFlyEffectTransform(const MVector3& emit, const MVector3&, const MVector3& position,
                                                        const MMatrix& rotation, const MFlightEffectNodePtr& node) {
    node->SetLocalRotation(rotation);
    node->SetLocalTrans(emit);
    Stretch(emit, position, node);
}

// Meteor.

MAttackEffectMeteorStrategy::MAttackEffectMeteorStrategy(const MMeteorStrategyData& record)
    : MAttackEffectMovingFlightStrategy(record.GetInitVelocity(), record.GetAcceleration()),
      mEmitHeight(record.GetEmitHeight()) {}

void MAttackEffectMeteorStrategy::StartFlyApplyToEffect(const MVector3&, const MVector3& target,
                                                        const MFlightEffectNodePtr& node) {
    mTime = 0;
    // The flight starts straight above the target and ignores the emit point: a target at (3, 0,
    // 5) with height 20 gives (3, 20, 5).
    mCurrent = target + MVector3::UNIT_Y * mEmitHeight;
    Face(target - mCurrent, node);
    node->SetLocalTrans(mCurrent);
}

bool MAttackEffectMeteorStrategy::FlyApplyToEffect(float dt, const MVector3&, const MVector3& target,
                                                   const MFlightEffectNodePtr& node) {
    const float step = StepLength(dt);
    const MVector3 rest = target - mCurrent;
    const bool arrived = rest.Size() < step;
    // The last step is cut to the target: with 3 left and a step of 4 the node lands on it instead
    // of 1 beyond. No objects on the way are tested.
    MoveTo(arrived ? target : mCurrent + Normal(rest) * step, dt, node);
    return arrived;
}

// Kinds that fly off a base point.

void MAttackEffectOffsetFlightStrategy::Begin(const MVector3& emit) {
    mTime = 0;
    mProgress = 0;
    // mBase runs along the straight path while mCurrent is the point shown, off that path. They
    // start together but must stay apart afterwards, or the offset of one step would add to that
    // of the next.
    mBase = emit;
    mCurrent = emit;
}

bool MAttackEffectOffsetFlightStrategy::AdvanceBase(const MVector3& aim, float step, MVector3& nextBase) {
    const MVector3 rest = aim - mBase;
    const float distance = rest.Size();
    // On arrival mProgress is left alone, and the caller sets it. The new base is only handed back
    // in both cases; the caller stores it in mBase after the move.
    if (step > distance) {
        nextBase = aim;
        return true;
    }
    nextBase = mBase + Normal(rest) * step;
    // A step of nothing over no distance makes no progress (rather than 0 / 0).
    if (distance > 0) mProgress += (1 - mProgress) * (step / distance);
    return false;
}

// Projectile.

MAttackEffectProjectileFlightStrategy::MAttackEffectProjectileFlightStrategy(
    const MProjectileFlightStrategyData& record)
    : MAttackEffectOffsetFlightStrategy(record.GetInitVelocity(), record.GetAcceleration()),
      mHeight(record.GetProjectileHeight()),
      mOffsetAngle(record.GetProjectileOffsetAngle()),
      mUp(std::sin(mOffsetAngle), std::cos(mOffsetAngle), 0) {}

void MAttackEffectProjectileFlightStrategy::StartFlyApplyToEffect(const MVector3& emit, const MVector3& target,
                                                                  const MFlightEffectNodePtr& node) {
    Begin(emit);
    const MVector3 line = target - emit;
    // This is the tangent of the arc at its start: the offset 4 * h * (1 - p) * p grows at the
    // rate 4 * h when p is 0, while the base covers the whole line. With a line of 20 and a height
    // of 5 the node starts at 45 degrees.
    Face(line + Across(line, mUp) * (4 * mHeight), node);
    node->SetLocalTrans(emit);
}

bool MAttackEffectProjectileFlightStrategy::FlyApplyToEffect(float dt, const MVector3&, const MVector3& target,
                                                             const MFlightEffectNodePtr& node) {
    const float step = StepLength(dt);
    const MVector3 rest = target - mBase;
    // The arrival test is strict here: a step that exactly reaches the target still flies it.
    const bool arrived = rest.Size() < step;
    MVector3 nextBase = target;
    MVector3 next = target;
    if (arrived) {
        mProgress = 1;
    } else {
        // Must run before the offset is computed, since it also advances mProgress. Its answer can
        // be ignored because the test above has already ruled out arrival.
        AdvanceBase(target, step, nextBase);
        // A parabola over the progress: 0 at both ends, the full height at 0.5 and three quarters
        // of it at 0.25. The direction comes from the rest before the step, as nothing is left
        // after a step that exactly reaches the target.
        next = nextBase + Across(Normal(rest), mUp) * (4 * mHeight * (1 - mProgress) * mProgress);
    }
    MoveTo(next, dt, node);
    mBase = nextBase;
    return arrived;
}

// Helix.

MAttackEffectHelixFlightStrategy::MAttackEffectHelixFlightStrategy(const MHelixFlightStrategyData& record)
    : MAttackEffectOffsetFlightStrategy(record.GetInitVelocity(), record.GetAcceleration()),
      mSpeed(record.GetHelixSpeed()),
      mMaxRadius(record.GetHelixMaxRadius()),
      mStartFraction(record.GetHelixMaxRadiusStartTimePrecentage()),
      mEndFraction(record.GetHelixMaxRadiusEndTimePrecentage()) {}

void MAttackEffectHelixFlightStrategy::StartFlyApplyToEffect(const MVector3& emit, const MVector3& target,
                                                             const MFlightEffectNodePtr& node) {
    Begin(emit);
    const MVector3 line = target - emit;
    // Aims at the point where the radius first reaches its maximum, leaving the spin out. With a
    // line of 20, a start fraction of 0.25 and a radius of 5 that is 5 forward and 5 up.
    Face(line * mStartFraction + Across(line, MVector3::UNIT_Y) * mMaxRadius, node);
    node->SetLocalTrans(emit);
}

bool MAttackEffectHelixFlightStrategy::FlyApplyToEffect(float dt, const MVector3&, const MVector3& target,
                                                        const MFlightEffectNodePtr& node) {
    const float step = StepLength(dt);
    const MVector3 rest = target - mBase;
    MVector3 nextBase;
    const bool arrived = AdvanceBase(target, step, nextBase);
    MVector3 next = target;
    if (arrived) {
        mProgress = 1;
    } else {
        const float p = mProgress;
        // The radius grows up to the start fraction, holds, and shrinks after the end fraction.
        // With a maximum of 2 and fractions 0.2 and 0.8, progress 0.1 gives 1, 0.5 gives 2 and 0.9
        // gives 1. For progress from 0 to 1 the strict comparisons also avoid a division by zero
        // when the start is 0 or the end is 1.
        const float radius = p < mStartFraction ? p * mMaxRadius / mStartFraction
                             : p > mEndFraction ? (1 - p) * mMaxRadius / (1 - mEndFraction)
                                                : mMaxRadius;
        // MoveTo has not advanced mTime yet, so dt is added to get the angle at the end of this
        // step. A speed of 2 with mTime 1 and dt 0.5 gives 3 radians.
        const float angle = (mTime + dt) * mSpeed;
        const MVector3 spoke(std::sin(angle), std::cos(angle), 0);
        next = nextBase + Across(Normal(rest), spoke) * radius;
    }
    MoveTo(next, dt, node);
    mBase = nextBase;
    return arrived;
}

// Missile.

MAttackEffectMissileFlightStrategy::MAttackEffectMissileFlightStrategy(const MMissileFlightStrategyData& record)
    : MAttackEffectOffsetFlightStrategy(record.GetInitVelocity(), record.GetAcceleration()),
      mDistance(record.GetRandomFlightDistance()) {}

void MAttackEffectMissileFlightStrategy::StartFlyApplyToEffect(const MVector3& emit, const MVector3&,
                                                               const MFlightEffectNodePtr& node) {
    Begin(emit);
    mHoming = false;
    // The waypoint lies at mDistance from the emit point in a random direction, never below it
    // while the distance is not negative, as the elevation runs from 0 to a quarter turn. With
    // distance 10 and an elevation of 30 degrees it is 5 up and about 8.66 to the side.
    const float elevation = std::numbers::pi_v<float> / 2 * Uniform();
    const float bearing = 2 * std::numbers::pi_v<float> * Uniform();
    mWaypoint = emit + MVector3(mDistance * std::cos(elevation) * std::cos(bearing), mDistance * std::sin(elevation),
                                mDistance * std::cos(elevation) * std::sin(bearing));
    mFirstControlPoint = emit;
    Face(mWaypoint - emit, node);
    node->SetLocalTrans(emit);
}

bool MAttackEffectMissileFlightStrategy::FlyApplyToEffect(float dt, const MVector3&, const MVector3& target,
                                                          const MFlightEffectNodePtr& node) {
    const float step = StepLength(dt);
    MVector3 nextBase;
    MVector3 next;
    bool arrived = false;
    if (!mHoming) {
        // The first leg goes to the waypoint. AdvanceBase updates mProgress as part of this test,
        // so the curve below already uses the new value.
        if (AdvanceBase(mWaypoint, step, nextBase)) {
            next = mWaypoint;
            // The second leg counts its own progress from 0. Whatever the step had left beyond the
            // waypoint is dropped: with 1 to go and a step of 3, the node stops at the waypoint
            // for this update.
            mProgress = 0;
            mHoming = true;
        } else {
            // A Catmull-Rom curve runs between its two middle points and takes its bend from the
            // outer ones. The start is given twice because nothing comes before it, and the target
            // shapes the curve near the waypoint so that the second leg continues smoothly.
            next.CatmullRom(mFirstControlPoint, mFirstControlPoint, mWaypoint, target, mProgress);
        }
    } else if (AdvanceBase(target, step, nextBase)) {
        next = target;
        arrived = true;
    } else {
        // The same curve one point further on, from the waypoint to the target, which is now
        // doubled as the end.
        next.CatmullRom(mFirstControlPoint, mWaypoint, target, target, mProgress);
    }
    MoveTo(next, dt, node);
    // The base follows the straight legs and the node the curve, so StepLength sets the pace of
    // the base and the node's own speed varies with the bend.
    mBase = nextBase;
    return arrived;
}

}  // namespace Fennibar
