#pragma once

#include <unordered_map>

#include "fx/particles/MParticleNode.h"
#include "scene/nodes/IMNodeRender.h"

namespace Fennibar {

/// Particles that are whole models: each live particle owns a model node (its puppet) made from the shape's asset
/// file when it is born and released when it dies, so each runs its own animation from its own start. Puppets are
/// neither children of the node nor in a scene manager: the node places and draws them. Meant for small counts.
/// The particle element makes this kind for every shape that is not a plane. Main thread only.
class MPuppetParticleNode final : public MParticleNode {
public:
    MPuppetParticleNode(const MString& name, MAssetParticleData* element);
    ~MPuppetParticleNode() override;

    void Play() override;
    /// Also releases every puppet.
    void Stop() override;
    /// A puppet render for targets of usage 0, 8 and 10; always true.
    bool CreateNodeRender(IMRenderTarget* target) override;
    void EnableWireMode() override;
    void DisableWireMode() override;
    void ApplyDelayedAnimation() override;
    /// The particle node's part, then the path that puppets are made from.
    void InitNode() override;
    void UpdateSlaveByElapseTime(float dt, bool force) override;
    void OnAddParticles(MParticleList& particles) override;
    void OnReleaseParticle(const MRefCountPtr<MParticleAttribute>& particle) override;

    /// A new puppet, or empty when there is no path; asserts when the file makes no model.
    MModelNodePtr CreateNode() const;
    /// Places, tints and advances one puppet by dt seconds.
    void UpdateNode(const MParticleAttribute& particle, const MModelNodePtr& puppet, float dt);
    /// Calls the operation on every puppet.
    void ForEachPuppet(void (MModelNode::*operation)());

    /// The puppet of a particle id, or null.
    MModelNode* GetPuppet(uint32_t id) const;
    size_t GetPuppetCount() const { return mPuppets.size(); }
    const MString& GetShapePath() const { return mShapePath; }

private:
    /// UpdateNode for every live particle that has a puppet, counted in the frame's statistics.
    void UpdatePuppets(float dt);

    std::unordered_map<uint32_t, MModelNodePtr> mPuppets;
    MString mShapePath;
};

/// Particles that all show one shared model, animated in an endless loop and drawn once per particle, moved to it and
/// seeked to its age. Made only directly, never by the particle element. Main thread only.
class MComplexParticleNode final : public MParticleNode {
public:
    MComplexParticleNode(const MString& name, MAssetParticleData* element);

    void Play() override;
    void Stop() override;
    /// False without a shared model; else the model's own render for the target and, for usage 0 and 8, this node's.
    bool CreateNodeRender(IMRenderTarget* target) override;
    void EnableWireMode() override;
    void DisableWireMode() override;
    /// The particle node's part, then the shared model, made once.
    void InitNode() override;

    const MModelNodePtr& GetModel() const { return mModel; }

private:
    MModelNodePtr mModel;
};

/// Draws the puppets of a puppet particle node into one target.
class MPuppetParticleNodeRenderForwardLightening final : public IMNodeRender {
public:
    MPuppetParticleNodeRenderForwardLightening(MPuppetParticleNode* node, IMRenderTarget* target)
        : mNode(node), mTarget(target) {}
    void Render() override;

private:
    MPuppetParticleNode* mNode;
    IMRenderTarget* mTarget;
};

/// Draws the shared model of a complex particle node once per particle into one target.
class MComplexParticleNodeRenderForwardLightening final : public IMNodeRender {
public:
    MComplexParticleNodeRenderForwardLightening(MComplexParticleNode* node, IMRenderTarget* target)
        : mNode(node), mTarget(target) {}
    /// Asserts that the node has its shared model.
    void Render() override;

private:
    MComplexParticleNode* mNode;
    IMRenderTarget* mTarget;
};

}  // namespace Fennibar
