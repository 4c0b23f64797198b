#pragma once

#include "base/math/MMatrix.h"
#include "fx/asset/MAssetNode.h"
#include "fx/attack/MFlightStrategyData.h"

namespace Fennibar {

class MAttackEffectFlightStrategy;
using MAttackEffectFlightStrategyPtr = MRefCountPtr<MAttackEffectFlightStrategy>;
/// The node that a flight moves: the asset node of the flight effect.
using MFlightEffectNodePtr = MRefCountPtr<MAssetNode>;

/// Whom a strategy asks whether something stops its flight, and tells of a link shown between two points: the flight
/// controller, which passes both up to the attack event's handler.
class IMFlightStrategyListener {
public:
    virtual ~IMFlightStrategyListener() = default;
    /// True, with the point where it stops, when something stops a flight that moves from `from` to `to`.
    virtual bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint) = 0;
    virtual void OnLinkEffect(const MVector3& start, const MVector3& end) = 0;
};

/// Moves one flight effect node from a real emit point to a real target point, update by update, along the path of
/// its kind, and turns the node so that its local +y points along its motion. One strategy serves one flight; its
/// flight controller calls it when the flight is prepared, on every flight update and on every update of the hit
/// stage. Points are in the node's parent space, times in seconds. Main thread only.
///
/// An update of dt seconds moves the node by s = A dt^2 / 2 + (V + A t) dt, t being the flight's time so far; a kind
/// that would pass its aim point stops exactly there.
class MAttackEffectFlightStrategy {
public:
    virtual ~MAttackEffectFlightStrategy() = default;

    /// The run-time strategy of the record's kind, or empty without a record.
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MFlightStrategyDataPtr& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MStraightFlightStrategyData& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MLinkStrategyData& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MMeteorStrategyData& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MProjectileFlightStrategyData& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MHelixFlightStrategyData& record);
    static MAttackEffectFlightStrategyPtr CreateFlightStrategy(const MMissileFlightStrategyData& record);

    /// Places and turns the node at the start, and begins a new path.
    virtual void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target,
                                       const MFlightEffectNodePtr& node) = 0;
    /// Advances the flight by dt; true when it reached its target or something stopped it.
    virtual bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                                  const MFlightEffectNodePtr& node) = 0;
    /// Applied when the flight has ended, and on every update of the hit stage.
    virtual void HitApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) = 0;
    /// Replaces the initial velocity and the acceleration.
    virtual void SetFlyVelocityAcceleration(float velocity, float acceleration) = 0;
    /// The pose at `time` of a path in closed form, for a host-driven flight. Only straight and link flights have one;
    /// the others leave both outputs alone.
    virtual void GetFlyEffectTransform(float time, const MVector3& emit, const MVector3& target, MVector3& position,
                                       MMatrix& rotation);
    /// Puts the node in that pose; nothing for the kinds without a closed form.
    virtual void ApplyFlyEffectTransform(const MVector3& emit, const MVector3& target, const MVector3& position,
                                         const MMatrix& rotation, const MFlightEffectNodePtr& node);

    /// Not owned; null for none.
    void SetUpperController(IMFlightStrategyListener* listener) { mUpperController = listener; }

protected:
    /// False without a listener.
    bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hitPoint);
    void OnLinkEffect(const MVector3& start, const MVector3& end);

private:
    IMFlightStrategyListener* mUpperController = nullptr;
};

/// The state that every moving kind keeps: its velocity and acceleration, the flight's time and where the node is.
class MAttackEffectMovingFlightStrategy : public MAttackEffectFlightStrategy {
public:
    void SetFlyVelocityAcceleration(float velocity, float acceleration) override {
        mVelocity = velocity;
        mAcceleration = acceleration;
    }
    /// Places the node at the target.
    void HitApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;

    float GetVelocity() const { return mVelocity; }
    float GetAcceleration() const { return mAcceleration; }

protected:
    MAttackEffectMovingFlightStrategy(float velocity, float acceleration)
        : mVelocity(velocity), mAcceleration(acceleration) {}

    /// The length of the next step of dt seconds.
    float StepLength(float dt) const;
    /// Turns the node to the motion, places it at `next` and moves the flight on by dt.
    void MoveTo(const MVector3& next, float dt, const MFlightEffectNodePtr& node);

    float mVelocity;
    float mAcceleration;
    float mTime = 0;
    MVector3 mCurrent;
};

/// Straight at the target, asking on the way whether something stops it.
class MAttackEffectStraightFlightStrategy final : public MAttackEffectMovingFlightStrategy {
public:
    explicit MAttackEffectStraightFlightStrategy(const MStraightFlightStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;
    void GetFlyEffectTransform(float time, const MVector3& emit, const MVector3& target, MVector3& position,
                               MMatrix& rotation) override;
    void ApplyFlyEffectTransform(const MVector3& emit, const MVector3& target, const MVector3& position,
                                 const MMatrix& rotation, const MFlightEffectNodePtr& node) override;
};

/// A beam from the emit point to the target: it arrives at once, and while its hit stage lasts it tells of the link
/// every update. The node's effects learn the two end points, so that ribbons and trails stretch between them.
class MAttackEffectLinkStrategy final : public MAttackEffectFlightStrategy {
public:
    explicit MAttackEffectLinkStrategy(const MLinkStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    /// Always true.
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;
    /// Turns the node without moving it, and tells of the link.
    void HitApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    /// A link has no speed.
    void SetFlyVelocityAcceleration(float, float) override {}
    void GetFlyEffectTransform(float time, const MVector3& emit, const MVector3& target, MVector3& position,
                               MMatrix& rotation) override;
    void ApplyFlyEffectTransform(const MVector3& emit, const MVector3& target, const MVector3& position,
                                 const MMatrix& rotation, const MFlightEffectNodePtr& node) override;

private:
    /// Turns the node along the link and places it at the emit point.
    static void Span(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node);
};

/// A fall onto the target from a height straight above it; the emit point is not used.
class MAttackEffectMeteorStrategy final : public MAttackEffectMovingFlightStrategy {
public:
    explicit MAttackEffectMeteorStrategy(const MMeteorStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;

private:
    float mEmitHeight;
};

/// The kinds that move a base point straight at the target and show the node off it: their progress p runs from 0
/// to 1, each step covering its share of the distance left, so that a moving target is still met.
class MAttackEffectOffsetFlightStrategy : public MAttackEffectMovingFlightStrategy {
protected:
    using MAttackEffectMovingFlightStrategy::MAttackEffectMovingFlightStrategy;

    void Begin(const MVector3& emit);
    /// Moves the base point by the step towards `aim`, or onto it when the step reaches; true when it reached.
    bool AdvanceBase(const MVector3& aim, float step, MVector3& nextBase);

    float mProgress = 0;
    MVector3 mBase;
};

/// An arc of a height over the straight line, tilted sideways by an angle: the up vector is (sin a, cos a, 0).
class MAttackEffectProjectileFlightStrategy final : public MAttackEffectOffsetFlightStrategy {
public:
    explicit MAttackEffectProjectileFlightStrategy(const MProjectileFlightStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;

private:
    float mHeight;
    float mOffsetAngle;
    MVector3 mUp;
};

/// A spiral around the straight line whose radius grows to its maximum by the start fraction of the way, holds it to
/// the end fraction and shrinks to nothing at the target.
class MAttackEffectHelixFlightStrategy final : public MAttackEffectOffsetFlightStrategy {
public:
    explicit MAttackEffectHelixFlightStrategy(const MHelixFlightStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;

private:
    float mSpeed;
    float mMaxRadius;
    float mStartFraction;
    float mEndFraction;
};

/// A detour through a random waypoint at a distance from the emit point, never below it, then homing on the target
/// along a Catmull-Rom curve. Every start draws a new waypoint.
class MAttackEffectMissileFlightStrategy final : public MAttackEffectOffsetFlightStrategy {
public:
    explicit MAttackEffectMissileFlightStrategy(const MMissileFlightStrategyData& record);

    void StartFlyApplyToEffect(const MVector3& emit, const MVector3& target, const MFlightEffectNodePtr& node) override;
    bool FlyApplyToEffect(float dt, const MVector3& emit, const MVector3& target,
                          const MFlightEffectNodePtr& node) override;

    const MVector3& GetWaypoint() const { return mWaypoint; }

private:
    float mDistance;
    MVector3 mWaypoint;
    MVector3 mFirstControlPoint;
    bool mHoming = false;
};

}  // namespace Fennibar
