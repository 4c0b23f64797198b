/*
 * Decides how many particles an emitter gives birth to in each step, and ages and moves lists of
 * live ones. CreateParticle adds the step to the emission clock, compares clock times rate with
 * the births counted so far, takes the difference from the pool and sets the new particles up in
 * emitter and world space. MoveParticles then works on any list it is given and holds no state.
 * The count and the clock describe the same play, so they are only zeroed together.
 */
#include "fx/particles/MParticleEmitterNode.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "base/log/MAssert.h"

namespace Fennibar {

namespace {

/// Truncated and saturated to the range of u32; NaN and negatives give 0.
uint32_t CountOf(double x) {
    // Negated so that NaN, which fails every ordered comparison, leaves here too; converting it to
    // an integer would be undefined.
    if (!(x > 0)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(x);
}

uint32_t SaturatedSum(uint32_t a, uint32_t b) {
    // Compares with the room left, as a + b itself could wrap: with a 5 below the maximum and b =
    // 10, the result is the maximum.
    return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
}

constexpr uint8_t kEmitterNodeClearedAttribute = 1u << 0;

}  // namespace

MParticleEmitterNode::MParticleEmitterNode(const MString& name, MSafeRefCountPtr<IMParticleEmitter> emitter,
                                           MParticleNode* owner)
    : MSceneNode(name, SNT_ParticleEmitter, SNMT_ParticleEmitter), mOwner(owner), mEmitter(std::move(emitter)) {
    // Tests the member, because the parameter has already been moved from. The lines below read
    // through it.
    MAssert(mEmitter, "a particle emitter node needs an emitter");
    SetRepeatTime(static_cast<int>(mEmitter->mRepeatValue));
    mMaxAnimTime = mEmitter->mDuration;
    SetAttributes(GetAttributes() & ~kEmitterNodeClearedAttribute);
}

void MParticleEmitterNode::Play() {
    // A node already emitting keeps its count and clock, which is why MParticleNode::Reset calls
    // ResetEmission itself.
    if (IsPlaying()) return;
    ResetEmission();
    mState = kPlaying;
}

void MParticleEmitterNode::ResetEmission() {
    // Zeroing the clock alone would hold back births until it caught up with the old count;
    // zeroing the count alone would release all past births again.
    mEmittedCount = 0;
    mEmissionClock = 0;
}

void MParticleEmitterNode::UpdateNodeByElapseTime(float, bool force) {
    if (force) UpdateTransformMatrix();
}

// Works from running totals, so fractions of a particle carry over: at 10 per second and steps of
// 0.25 s, the totals due are 2, 5, 7 and 10, giving births of 2, 3, 2 and 3.
void MParticleEmitterNode::CreateParticle(float dt, uint32_t globalLimit, MParticleList& born) {
    if (!IsPlaying()) return;
    IMParticleEmitter& emitter = *mEmitter;
    mEmissionClock += dt;

    // Whole lifetimes within this step give particles that would be dead already: count them, make none. A life of 0
    // or less has no such lifetimes.
    const float life = emitter.mMaxLife;
    // For dt = 2.5, life = 1 and a rate of 10 from a fresh start, two lifetimes are skipped and 20
    // births counted. The clock then gives 25 due, so 5 are made.
    if (life > 0 && dt > life) {
        double lifetimes = std::floor(static_cast<double>(dt) / life);
        // With dt = 3 and life = 1 the floor is 3 and nothing is left, so 2 lifetimes are skipped
        // and the last one is made.
        if (dt - lifetimes * life <= 0) lifetimes -= 1;  // what is left must still be above 0
        const double skipped = lifetimes * life;
        mEmittedCount = SaturatedSum(mEmittedCount, CountOf(static_cast<float>(skipped) * emitter.mEmissionRate));
    }

    const bool limited = emitter.mMaxParticleCount != IMParticleEmitter::kNoLimit;
    const uint32_t limit = emitter.mMaxParticleCount < globalLimit ? emitter.mMaxParticleCount : globalLimit;
    // Skipped births use up the limit too and may pass it. Returning here keeps the subtraction
    // from the limit below from wrapping.
    if (limited && mEmittedCount >= limit) {
        Stop();
        return;
    }
    const uint32_t due = CountOf(mEmissionClock * emitter.mEmissionRate);
    uint32_t count = due > mEmittedCount ? due - mEmittedCount : 0;
    if (limited) count = std::min(count, limit - mEmittedCount);
    mEmittedCount += count;
    if (count == 0) return;

    // A list of its own, since `born` may already hold particles that must not be initialised
    // again.
    MParticleList fresh;
    MParticleAttributePool::GetInstance().Allocate(count, fresh);
    const MMatrix& world = GetWorldMatrix();
    const MVector3 origin = GetWorldPosition();
    const bool worldSpace = !emitter.KeepsParticlesInEmitterSpace();
    for (auto& particle : fresh) {
        emitter.InitParticle(*particle);
        particle->mWorldPosition = world.TransformPoint3(particle->mPosition).XYZ();
        particle->mEmissionOrigin = origin;
        // mPosition stays in emitter space in both cases; only the motion vectors depend on the
        // choice.
        if (worldSpace) {
            particle->mVelocity = world.TransformNormal(particle->mVelocity).XYZ();
            particle->mAcceleration = world.TransformNormal(particle->mAcceleration).XYZ();
        }
    }
    born.splice(born.end(), fresh);
}

void MoveParticles(MParticleList& particles, float dt, const MVector<MSafeRefCountPtr<IMParticleAffector>>& affectors,
                   const MParticleSpace& space, const MMatrix& emitterWorld, MParticleList& dead) {
    // One scale for all axes, the length of the first row: (0, 2, 0) gives 2.
    const float emitterScale = MVector3(emitterWorld.m[0][0], emitterWorld.m[0][1], emitterWorld.m[0][2]).Size();
    for (auto it = particles.begin(); it != particles.end();) {
        MParticleAttribute& particle = **it;
        particle.mAge += dt;
        if (particle.mAge >= particle.mLife) {
            particle.mAlive = false;
            // The iterator steps on before the splice; afterwards it would walk through `dead`.
            dead.splice(dead.end(), particles, it++);
            continue;
        }
        for (const auto& affector : affectors) affector->Adjust(particle, dt, space);
        particle.GrowUp(dt, space.emitterSpace, emitterWorld, emitterScale);
        ++it;
    }
}

}  // namespace Fennibar
