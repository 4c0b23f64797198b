#pragma once

#include <cstdint>

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/math/MColor.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "fx/particles/MParticleAttribute.h"
#include "fx/particles/MParticleRandom.h"

namespace Fennibar {

/// Decides how many particles a particle system gives birth to per second, where in its own space they appear, and
/// their random initial life, speed, acceleration, rotation, scale and colour. One belongs to each particle element
/// and is shared by the emitter nodes made from it. Main thread only. The kinds are in MParticleEmitters.h.
class IMParticleEmitter {
public:
    enum EEmitterType : uint32_t { Point = 0, Plane = 1, Ellipsoid = 2, Box = 3, Curve = 4, Cylinder = 5 };

    /// A maximum particle count with every bit set: no limit at all, not even the global one.
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

    virtual ~IMParticleEmitter() = default;

    virtual EEmitterType GetType() const = 0;
    /// The shared fields, then the kind's.
    virtual MStream& Serialize(MStream& stream);
    /// A new emitter of the same kind with every field copied, the local box included.
    virtual MSafeRefCountPtr<IMParticleEmitter> Clone() const = 0;
    /// Sets the emitter-space position and the velocity of a particle being born.
    virtual void OnInitParticle(MParticleAttribute& particle) = 0;
    /// Recomputes mLocalBoundingBox from the kind's shape.
    virtual void CalcLocalBoundingBox() = 0;

    /// Fills a particle being born: life, rotation, acceleration, colour, scale, then the kind's position and
    /// velocity, all in emitter space.
    void InitParticle(MParticleAttribute& particle);

    float GenVelocity() { return RandomBetween(mMinSpeed, mMaxSpeed); }
    float GenAccelerationValue() { return RandomBetween(mMinAcceleration, mMaxAcceleration); }
    MVector3 GenAcceleration() { return mAccelerationDirection * GenAccelerationValue(); }
    float GenLifeTime() { return RandomBetween(mMinLife, mMaxLife); }
    float GenAngleSpeed() { return RandomBetween(mMinAngularSpeed, mMaxAngularSpeed); }
    float GenAngleAcceleration() { return RandomBetween(mMinAngularAcceleration, mMaxAngularAcceleration); }
    float GenInitAngle() { return RandomBetween(mMinInitialAngle, mMaxInitialAngle); }
    float GenScale() { return RandomBetween(mMinScale, mMaxScale); }
    /// A colour between colour B and colour A, one draw for all channels.
    MColor GenColor();

    bool KeepsParticlesInEmitterSpace() const { return mEmitterSpace != 0; }
    const MBox& GetLocalBoundingBox() const { return mLocalBoundingBox; }

    /// Non-zero: particles keep their positions in the emitter's space and follow it.
    uint32_t mEmitterSpace = 0;
    uint32_t mSpareWord = 1;
    /// The extent of the point and plane kinds' local boxes.
    float mBoundingSize = 10;
    float mMaxSpeed = 1, mMinSpeed = 1;
    /// (0, 0, 0) selects acceleration away from the emitter.
    MVector3 mAccelerationDirection{0, 1, 0};
    float mMaxAcceleration = 0, mMinAcceleration = 0;
    /// Births allowed per play, or kNoLimit.
    uint32_t mMaxParticleCount = 1000;
    /// Particles per second.
    float mEmissionRate = 10;
    /// The emitter node's repeat count.
    uint32_t mRepeatValue = 1;
    /// Seconds.
    float mMaxLife = 10, mMinLife = 10;
    float mSpareFloat = 50;
    /// Radians per second, per second squared, and radians.
    float mMinAngularSpeed = 0, mMaxAngularSpeed = 0;
    float mMinAngularAcceleration = 0, mMaxAngularAcceleration = 0;
    float mMinInitialAngle = 0, mMaxInitialAngle = 0;
    /// The emitter node's total time, seconds.
    float mDuration = 0;
    float mMaxScale = 1, mMinScale = 1;
    MLinearColor mColorA = MLinearColor::White, mColorB = MLinearColor::White;
    MBox mLocalBoundingBox;

protected:
    IMParticleEmitter() = default;
    IMParticleEmitter(const IMParticleEmitter&) = default;
    IMParticleEmitter& operator=(const IMParticleEmitter&) = default;
};

/// Makes default emitters by kind code.
class MParticleEmitterFactory {
public:
    /// Asserts that `type` is one of EEmitterType.
    static MSafeRefCountPtr<IMParticleEmitter> Create(uint32_t type);
};

/// The kind code, then the emitter; reading makes the emitter through the factory and replaces the pointer.
MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMParticleEmitter>& emitter);

}  // namespace Fennibar
