#pragma once

#include "fx/effect/MEffectNode.h"
#include "fx/particles/MAssetParticleData.h"
#include "fx/particles/MParticleEmitterNode.h"

namespace Fennibar {

/// The effect node that runs one particle system: a child emitter node that gives birth, the live particles (oldest
/// first) and the affector pass over them on every step. Off screen it gathers elapsed time and simulates it in one
/// step when a scene manager finds it visible. It draws nothing itself; the kinds build quads or models from the
/// particles. Main thread only; the element outlives its nodes.
class MParticleNode : public MEffectCommonNode {
public:
    /// Asserts that there is an element. The kinds run InitNode in their constructors.
    MParticleNode(const MString& name, MAssetParticleData* element);
    /// Returns every live particle to the pool.
    ~MParticleNode() override;

    /// The effect node's play, then a fresh emission.
    void Play() override;
    void Reset(float t, bool restoreRepeats) override;
    /// Also returns every live particle to the pool.
    void Stop() override;
    /// One simulation step: clock, controllers, births, motion, repeats.
    void AdvanceTime(float dt) override;
    /// Gathers the time; simulates it now only when forced or already due.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// The scene node's transform, then the boxes.
    void UpdateTransformMatrix() override;
    /// The scene node's behaviours only.
    void ApplyBehaviors() override { MSceneNode::ApplyBehaviors(); }
    /// Every child but the emitter node.
    void AddChildrenToSceneManager(IMSceneManager* manager) override;
    void RmvChildrenFromSceneManager(IMSceneManager* manager) override;
    void SetAsShadowCaster(bool on) override { MModelNode::SetAsShadowCaster(on); }
    void SetAsShadowReceiver(bool on) override { MModelNode::SetAsShadowReceiver(on); }
    /// For emitter-space particles: the local box carried into world space.
    void CalcBoundingBox() override;
    void UpdateFromAssetData() override;
    /// Simulates the gathered time.
    void ApplyDelayedAnimation() override;
    void InitNode() override;
    void UpdateSlaveByElapseTime(float dt, bool force) override;
    /// The emitter node takes no part in the effect's timing.
    bool FollowParentFilter(const MSceneNodePtr& child) const override;
    /// A particle system's own blend: the alpha blend, unless a kind draws with its shape's.
    uint32_t GetBlendMode() const override { return 0; }

    /// Recomputes the boxes from the particles (world-space particles only).
    virtual void UpdateBoundingBox();
    /// Called with particles about to join the list.
    virtual void OnAddParticles(MParticleList& particles);
    virtual void OnReleaseParticles(MParticleList& particles);
    /// Called for a particle that died, before it returns to the pool.
    virtual void OnReleaseParticle(const MRefCountPtr<MParticleAttribute>& particle);

    /// Hands `particles` to OnAddParticles, then moves them all to the end of the list.
    void AddParticles(MParticleList& particles);
    /// Returns every live particle to the pool.
    void HideAllParticles();
    /// Ages, affects and moves every particle by dt seconds; the dead return to the pool.
    void BasicMove(float dt);
    bool FaceMove() const { return GetParticleElement()->mFaceMove != 0; }

    MAssetParticleData* GetParticleElement() const { return static_cast<MAssetParticleData*>(mElement); }
    const MParticleList& GetParticles() const { return mParticles; }
    const MRefCountPtr<MParticleEmitterNode>& GetEmitterNode() const { return mEmitterNode; }
    float GetPendingTime() const { return mPendingTime; }
    bool KeepsParticlesInEmitterSpace() const;

protected:
    /// Births for dt seconds, under the game's particle limit.
    void CreateParticles(float dt);

    float mPendingTime = 0;
    /// Set by a forced update: the gathered time is simulated at once until the next delayed update has run.
    bool mUpdateDue = false;
    MRefCountPtr<MParticleEmitterNode> mEmitterNode;
    MVector<MSafeRefCountPtr<IMParticleAffector>> mAffectors;
    MParticleList mParticles;
    /// Reused for every step's births and deaths.
    MParticleList mBorn, mDead;
};

}  // namespace Fennibar
