/*
 * Gives new particles their random starting state and streams emitters by kind. The stream
 * operator handles the kind code and has the factory make the matching object, whose Serialize
 * then reads the fields. At birth, InitParticle fills the values shared by all kinds and leaves
 * position and velocity to the kind's OnInitParticle.
 */
#include "fx/particles/IMParticleEmitter.h"

#include "base/log/MAssert.h"
#include "fx/particles/MParticleEmitters.h"
#include "fx/particles/MParticleRandom.h"

namespace Fennibar {

MStream& IMParticleEmitter::Serialize(MStream& stream) {
    stream << mRepeatValue << mDuration << mMaxSpeed << mMinSpeed << mAccelerationDirection << mMaxAcceleration
           << mMinAcceleration << mMinAngularAcceleration << mMaxAngularAcceleration << mColorA << mColorB
           << mMaxAngularSpeed << mMinAngularSpeed << mMaxParticleCount << mEmissionRate << mMaxLife << mMinLife;
    SerializeCarried(stream, mSpareFloat);
    stream << mSpareWord << mBoundingSize << mEmitterSpace << mMaxInitialAngle << mMinInitialAngle << mMaxScale
           << mMinScale;
    return stream;
}

MColor IMParticleEmitter::GenColor() {
    // A single draw for all four channels keeps the result on the line between the two colours.
    // With red 1 in A and 0 in B, a draw of 0.25 gives red 0.25 before the conversion to a byte.
    const float t = MFrand();
    const auto channel = [t](float a, float b) { return UnitToByte(b + (a - b) * t); };
    MColor color;
    color.r = channel(mColorA.r, mColorB.r);
    color.g = channel(mColorA.g, mColorB.g);
    color.b = channel(mColorA.b, mColorB.b);
    color.a = channel(mColorA.a, mColorB.a);
    return color;
}

void IMParticleEmitter::InitParticle(MParticleAttribute& particle) {
    particle.mLife = GenLifeTime();
    particle.mAge = 0;
    // A particle drawn with a life of 0 is born dead, because affectors divide the age by the
    // life.
    particle.mAlive = particle.mLife > 0;
    particle.mAngularSpeed = GenAngleSpeed();
    particle.mAccelerationDirection = mAccelerationDirection;
    particle.mAccelerationValue = GenAccelerationValue();
    particle.mAngularAcceleration = GenAngleAcceleration();
    // With the direction (0, 0, 0) this is the zero vector whatever value is drawn.
    particle.mAcceleration = GenAcceleration();
    particle.mColor = GenColor();
    particle.mAngle = GenInitAngle();
    particle.mScale = GenScale();
    // The kind's hook comes last, so it can read or replace what was set above.
    OnInitParticle(particle);
}

MSafeRefCountPtr<IMParticleEmitter> MParticleEmitterFactory::Create(uint32_t type) {
    switch (type) {
        case IMParticleEmitter::Point: return MakeSafeRefCounted<MParticlePointEmitter>();
        case IMParticleEmitter::Plane: return MakeSafeRefCounted<MParticlePlaneEmitter>();
        case IMParticleEmitter::Ellipsoid: return MakeSafeRefCounted<MParticleEllipsoidEmitter>();
        case IMParticleEmitter::Box: return MakeSafeRefCounted<MParticleBoxEmitter>();
        case IMParticleEmitter::Curve: return MakeSafeRefCounted<MParticleCurveEmitter>();
        case IMParticleEmitter::Cylinder: return MakeSafeRefCounted<MParticleCylinderEmitter>();
    }
    MAssertFail("unknown particle emitter type %u", type);
}

MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMParticleEmitter>& emitter) {
    // When reading, the pointer may still be null and is not asked for its type; when writing it
    // must hold an emitter.
    uint32_t type = stream.IsReading() ? 0u : uint32_t{emitter->GetType()};
    stream << type;
    if (stream.IsReading()) emitter = MParticleEmitterFactory::Create(type);
    return emitter->Serialize(stream);
}

}  // namespace Fennibar
