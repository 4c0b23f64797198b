#pragma once

#include <cstdint>

#include "fx/particles/IMParticleAffector.h"
#include "fx/particles/IMParticleEmitter.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

class MParticleNode;

/// The place of a particle system's emitter in the scene, and the clock that decides how many particles it gives
/// birth to. A child of its particle node, which starts it; it stops by itself when its births reach the limit.
/// Main thread only.
class MParticleEmitterNode : public MSceneNode {
public:
    /// Asserts that there is an emitter. `owner` (not owned) receives the births; it may be null while none is made.
    MParticleEmitterNode(const MString& name, MSafeRefCountPtr<IMParticleEmitter> emitter, MParticleNode* owner);

    /// Starts a fresh emission unless already emitting, whatever the repeat count and duration.
    void Play() override;
    /// Only refreshes the transform, when `force` is set: the particle node drives this node's clock.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    void UpdateTransformMatrix() override { MSceneNode::UpdateTransformMatrix(); }

    /// The particles born in the `dt` seconds just passed, appended to `born` with their world positions (and, for
    /// world-space particles, world velocities and accelerations). Particles that a long step would see born and
    /// dead are only counted. `globalLimit` bounds the births of a play unless the emitter has no limit.
    void CreateParticle(float dt, uint32_t globalLimit, MParticleList& born);

    /// Zeroes the emitted count and the emission clock.
    void ResetEmission();

    uint32_t GetEmittedCount() const { return mEmittedCount; }
    float GetEmissionClock() const { return mEmissionClock; }
    const MSafeRefCountPtr<IMParticleEmitter>& GetEmitter() const { return mEmitter; }
    MParticleNode* GetOwner() const { return mOwner; }

private:
    uint32_t mEmittedCount = 0;
    float mEmissionClock = 0;
    MParticleNode* mOwner;
    MSafeRefCountPtr<IMParticleEmitter> mEmitter;
};

/// One motion step of `dt` seconds for a particle list, oldest first: every particle ages, and each one still alive
/// goes through the affectors in order and then its motion step. The dead are moved, in order, to the end of `dead`.
void MoveParticles(MParticleList& particles, float dt, const MVector<MSafeRefCountPtr<IMParticleAffector>>& affectors,
                   const MParticleSpace& space, const MMatrix& emitterWorld, MParticleList& dead);

}  // namespace Fennibar
