/*
 * Moves single particles and recycles their records. GrowUp advances position, heading and angle
 * by one step, in emitter or world space, and GetLerpRandomScale blends between two noise sizes.
 * The pool moves records between its free list and the callers' lists, and resets them on return
 * so that the next particle starts from the defaults.
 */
#include "fx/particles/MParticleAttribute.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Fennibar {

namespace {

constexpr float kDirectionTolerance = 1e-8f;

}  // namespace

void MParticleAttribute::GrowUp(float dt, bool emitterSpace, const MMatrix& emitterWorld, float emitterScale) {
    // Worked out again on each step, because the outward direction changes as the particle moves.
    if (mAccelerationDirection == MVector3()) {
        const MVector3 outward = emitterSpace ? mPosition : mWorldPosition - mEmissionOrigin;
        mAcceleration = outward.SafeNormal(kDirectionTolerance) * mAccelerationValue;
    }
    mEmitterScale = emitterScale;
    // The integral of t from the previous age to the new one.
    const float k = dt * 0.5f * (2 * mAge - dt);
    // At age 0.3 after a step of 0.1, k is (0.09 - 0.04) / 2 = 0.025. The velocity itself is not
    // changed by the acceleration.
    const MVector3 step = mAcceleration * k + mVelocity * dt;
    const MVector3 heading = step.SafeNormal(kDirectionTolerance);
    if (emitterSpace) {
        mDirection = heading;
        mPosition += step;
        // The world heading is taken from the change in world position, so it includes the
        // emitter's own movement.
        const MVector3 previous = mWorldPosition;
        mWorldPosition = emitterWorld.TransformPoint3(mPosition).XYZ();
        mWorldDirection = (mWorldPosition - previous).SafeNormal(kDirectionTolerance);
    } else {
        mWorldDirection = heading;
        mWorldPosition += step;
    }
    mAngle += mAngularAcceleration * k + mAngularSpeed * dt;
}

float MParticleAttribute::GetLerpRandomScale(float interval) {
    if (mNoiseTimer > interval) mNoiseTimer = std::fmod(mNoiseTimer, interval);
    return mNoiseStart + (mNoiseTimer / interval) * (mNoiseTarget - mNoiseStart);
}

MParticleAttributePool& MParticleAttributePool::GetInstance() {
    static MParticleAttributePool pool;
    return pool;
}

MParticleAttributePool::MParticleAttributePool() {
    Create(kInitialParticles);
}

void MParticleAttributePool::Create(uint32_t upTo) {
    while (mCreated < upTo) mFree.push_back(MakeRefCounted<MParticleAttribute>(mCreated++));
}

void MParticleAttributePool::Allocate(uint32_t count, MParticleList& out) {
    const size_t available = mFree.size();
    if (available < count) {
        // With 500 made, 30 free and 100 asked for, this comes to 570, so 70 are made. The sum is
        // 64-bit so that a huge count cannot wrap round below the cap.
        const uint64_t wanted = uint64_t{count} + mCreated - available;
        Create(static_cast<uint32_t>(std::min<uint64_t>(wanted, kMostParticles)));
        count = static_cast<uint32_t>(std::min<size_t>(count, mFree.size()));
    }
    out.splice(out.end(), mFree, mFree.begin(), std::next(mFree.begin(), count));
}

void MParticleAttributePool::Release(MParticleList& particles) {
    for (auto& particle : particles) particle->Reset();
    mFree.splice(mFree.end(), particles);
}

void MParticleAttributePool::Release(const MRefCountPtr<MParticleAttribute>& particle) {
    particle->Reset();
    mFree.push_back(particle);
}

}  // namespace Fennibar
