#pragma once

#include <utility>
#include "fx/effect/MEffectNode.h"

#include "base/math/MVector3.h"
#include "scene/animation/MKeyFrames.h"
#include "scene/nodes/IMNodeRender.h"

namespace Fennibar {

class MCameraShakeNode;

/// Makes the camera tremble while its effect plays (asset type 71): an amplitude track over the node's time, along
/// +Y or in a new random direction at each evaluation, weakened with the distance from a 3D camera. The 2D view is
/// shaken by whole pixels.
class MAssetCameraShakeData : public MAssetEffectData {
public:
    MAssetCameraShakeData();
    /// The element fields, then the random-direction flag, the amplitude track and the two ranges.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;
    /// The shake at node time t, when t lies strictly inside the amplitude track; false, leaving `out`, otherwise.
    /// A random direction takes two lrand48 values.
    bool GetShakeVector(float t, MVector3& out) const;

    MKeyFrames<float> mAmplitude;
    int mRandomDirection = 0;
    float mMinAffectRange = 10;  ///< Up to this distance a 3D camera gets the whole amplitude.
    float mMaxAffectRange = 20;  ///< From this distance on none.
};

/// The node of a camera shake: draws nothing, and makes a render per target that shakes its camera.
class MCameraShakeNode : public MEffectNode {
public:
    /// Asserts without an element.
    MCameraShakeNode(const MString& name, MAssetCameraShakeData* element);

    void InitNode() override;
    /// A 3D target (usage 0) gets a render that shakes its camera, the 2D engine's target (usage 10) one that shakes
    /// the 2D view; other targets none.
    bool CreateNodeRender(IMRenderTarget* target) override;

    bool GetShakeVector(float t, MVector3& out) const { return mElement->GetShakeVector(t, out); }
    float GetMinAffectRange() const { return mElement->mMinAffectRange; }
    float GetMaxAffectRange() const { return mElement->mMaxAffectRange; }

private:
    MAssetCameraShakeData* mElement;
};

/// Adds the shake, weakened with the distance, to the camera of a 3D target each time the target draws the node.
class MCameraShakeRender : public IMNodeRender {
public:
    MCameraShakeRender(MCameraShakeNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}
    void Render() override;
    const MVector3& GetLastShake() const { return mLastShake; }

private:
    MCameraShakeNode* mNode;
    IMRenderTarget* mTarget;
    MVector3 mLastShake;
};

class MCameraShakeRender2D;

/// How a 2D shake reaches the 2D world's camera, which lives above the effects: the world fills it in at start-up.
/// Without it the 2D renders shake nothing.
struct SScreenShakeHooks {
    /// Makes the render the camera's shake controller, clearing the camera's remembered offset.
    void (*mInstall)(MCameraShakeRender2D* render) = nullptr;
    /// Takes the render out when it is still the camera's controller.
    void (*mRemove)(MCameraShakeRender2D* render) = nullptr;
};
void SetScreenShakeHooks(const SScreenShakeHooks& hooks);

/// Shakes the 2D view: installs itself as the 2D camera's shake controller each time it is drawn, and answers whole
/// pixel offsets while its node plays.
class MCameraShakeRender2D : public IMNodeRender {
public:
    MCameraShakeRender2D(MCameraShakeNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}
    /// Leaves the camera when it is still its controller.
    ~MCameraShakeRender2D() override;
    void Render() override;
    /// The shake's x and y, truncated toward zero; (0, 0) when there is none. The arguments are not used.
    std::pair<int, int> GetShakeScreenAdjust(int now, int delta);

private:
    MCameraShakeNode* mNode;
    IMRenderTarget* mTarget;
    MVector3 mLastShake;
};

}  // namespace Fennibar
