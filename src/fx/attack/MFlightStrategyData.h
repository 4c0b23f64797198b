#pragma once

#include <initializer_list>

#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"

namespace Fennibar {

class MAttackEffectFlightStrategy;
class MFlightStrategyData;
using MFlightStrategyDataPtr = MSafeRefCountPtr<MFlightStrategyData>;

/// The path kinds of a flight, as attack-effect files store them.
enum EAttackEffectFlightType : int {
    AEFT_Straight = 1,
    AEFT_Link = 2,
    AEFT_Meteor = 3,
    AEFT_Projectile = 4,
    AEFT_Helix = 5,
    AEFT_Missile = 6,
};

/// The parameters of one flight path, kept inside a flight-and-hit record and shared read-only once loaded: a type
/// and the fields of its kind. Velocities are in units per second, accelerations in units per second squared.
class MFlightStrategyData {
public:
    virtual ~MFlightStrategyData() = default;

    /// A new record of the kind with its defaults; empty for a type outside 1 to 6.
    static MFlightStrategyDataPtr CreateFlightStrategyData(int type);

    /// A new run-time strategy of the kind, set up from the record (built with the strategies).
    virtual MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const = 0;
    /// Transfers the kind's fields, each kind ending with its own reserved word.
    virtual void Serialize(MStream& stream) = 0;

    EAttackEffectFlightType GetType() const { return mType; }
    int GetReserved() const { return mReserved; }
    void SetReserved(int value) { mReserved = value; }

protected:
    explicit MFlightStrategyData(EAttackEffectFlightType type) : mType(type) {}

private:
    EAttackEffectFlightType mType;
    int mReserved = 0;
};

/// Flights whose step grows with time: an initial velocity and an acceleration.
class MAcceleratedFlightStrategyData : public MFlightStrategyData {
public:
    float GetInitVelocity() const { return mInitVelocity; }
    void SetInitVelocity(float velocity) { mInitVelocity = velocity; }
    float GetAcceleration() const { return mAcceleration; }
    void SetAcceleration(float acceleration) { mAcceleration = acceleration; }
    int GetKindReserved() const { return mKindReserved; }
    void SetKindReserved(int value) { mKindReserved = value; }

protected:
    MAcceleratedFlightStrategyData(EAttackEffectFlightType type, float velocity, float acceleration)
        : MFlightStrategyData(type), mInitVelocity(velocity), mAcceleration(acceleration) {}

    float mInitVelocity;
    float mAcceleration;
    int mKindReserved = 0;
};

/// Straight at the target.
class MStraightFlightStrategyData final : public MAcceleratedFlightStrategyData {
public:
    MStraightFlightStrategyData() : MAcceleratedFlightStrategyData(AEFT_Straight, 1.0f, 1.0f) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;
};

/// A beam between the two points, arriving at once.
class MLinkStrategyData final : public MFlightStrategyData {
public:
    MLinkStrategyData() : MFlightStrategyData(AEFT_Link) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;

    int GetKindReserved() const { return mKindReserved; }
    void SetKindReserved(int value) { mKindReserved = value; }

private:
    int mKindReserved = 0;
};

/// A fall onto the target from a height above it.
class MMeteorStrategyData final : public MAcceleratedFlightStrategyData {
public:
    MMeteorStrategyData() : MAcceleratedFlightStrategyData(AEFT_Meteor, 100.0f, 10.0f) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;

    float GetEmitHeight() const { return mEmitHeight; }
    void SetEmitHeight(float height) { mEmitHeight = height; }

private:
    float mEmitHeight = 40.0f;
};

/// An arc over the straight line, tilted sideways by an angle in radians.
class MProjectileFlightStrategyData final : public MAcceleratedFlightStrategyData {
public:
    MProjectileFlightStrategyData() : MAcceleratedFlightStrategyData(AEFT_Projectile, 1.0f, 1.0f) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;

    float GetProjectileHeight() const { return mProjectileHeight; }
    void SetProjectileHeight(float height) { mProjectileHeight = height; }
    float GetProjectileOffsetAngle() const { return mProjectileOffsetAngle; }
    void SetProjectileOffsetAngle(float radians) { mProjectileOffsetAngle = radians; }

private:
    float mProjectileHeight = 5.0f;
    float mProjectileOffsetAngle = 0.0f;
};

/// A spiral around the straight line, whose radius grows to its maximum, holds and shrinks again; the two
/// percentages are fractions 0 to 1 of the way.
class MHelixFlightStrategyData final : public MAcceleratedFlightStrategyData {
public:
    MHelixFlightStrategyData() : MAcceleratedFlightStrategyData(AEFT_Helix, 1.0f, 1.0f) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;

    /// Radians per second.
    float GetHelixSpeed() const { return mHelixSpeed; }
    void SetHelixSpeed(float speed) { mHelixSpeed = speed; }
    float GetHelixMaxRadius() const { return mHelixMaxRadius; }
    void SetHelixMaxRadius(float radius) { mHelixMaxRadius = radius; }
    float GetHelixMaxRadiusStartTimePrecentage() const { return mStartFraction; }
    void SetHelixMaxRadiusStartTimePrecentage(float fraction) { mStartFraction = fraction; }
    float GetHelixMaxRadiusEndTimePrecentage() const { return mEndFraction; }
    void SetHelixMaxRadiusEndTimePrecentage(float fraction) { mEndFraction = fraction; }

private:
    float mHelixSpeed = 3.1415927f;
    float mHelixMaxRadius = 3.0f;
    float mStartFraction = 0.4f;
    float mEndFraction = 0.6f;
};

/// A detour through a random waypoint at a distance from the emit point, then homing on the target.
class MMissileFlightStrategyData final : public MAcceleratedFlightStrategyData {
public:
    MMissileFlightStrategyData() : MAcceleratedFlightStrategyData(AEFT_Missile, 1.0f, 1.0f) {}
    MRefCountPtr<MAttackEffectFlightStrategy> BuildFlightStrategy() const override;
    void Serialize(MStream& stream) override;

    float GetRandomFlightDistance() const { return mRandomFlightDistance; }
    void SetRandomFlightDistance(float distance) { mRandomFlightDistance = distance; }

private:
    float mRandomFlightDistance = 10.0f;
};

/// The type (u32), the kind's fields, then the base's reserved word. Reading makes the record of the type and
/// replaces the pointer; a type outside 1 to 6 throws MIOException, as a damaged file does. Writing asserts without a
/// record.
MStream& operator<<(MStream& stream, MFlightStrategyDataPtr& strategy);

}  // namespace Fennibar
