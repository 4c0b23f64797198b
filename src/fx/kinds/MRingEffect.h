#pragma once

#include "base/containers/MVector.h"
#include "fx/effect/MEffectNode.h"
#include "fx/kinds/MKeyedNodeController.h"
#include "render/vertex/SVertexEffect.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/animation/MKeyFrames.h"

namespace Fennibar {

/// A band between a circle on the node's XZ plane and a concentric one raised by a height (asset type 9): a flat
/// annulus, or the side of a truncated cone, for shock waves, halos and magic circles.
class MAssetRingData : public MAssetEffectCommonData {
public:
    MAssetRingData();
    /// The common fields, then segments, outer radius, inner radius and height.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    unsigned mSegments = 36;  ///< Built with at most effectgeometry::kMaxSegments, and at least 1.
    float mOuterRadius = 2;   ///< Of the raised edge, texture v = 0.
    float mInnerRadius = 1;   ///< Of the edge on the XZ plane, texture v = 1.
    float mHeight = 1;
};

/// The node of a ring: one triangle strip around the band, rebuilt whenever its ring animation moves it.
class MRingNode : public MEffectCommonNode {
public:
    /// Asserts without an element.
    MRingNode(const MString& name, MAssetRingData* element);

    void InitNode() override;
    void DrawMesh() override;
    /// Rebuilds the band and the local box from the current radii and height.
    void ComputeVertex();

    float mOuterRadius;
    float mInnerRadius;
    float mHeight;
    const MVector<SVertexEffect>& GetVertices() const { return mVertices; }

private:
    MAssetRingData* mElement;
    MVector<SVertexEffect> mVertices;
};

/// Animates a ring's inner radius, outer radius and height, as one vector track in that order.
class MRingAnimData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimRing; }
    /// The track: a count, then each time and its three values.
    void Serialize(MStream& stream) override { SerializeMap(stream, mKeys); }
    float GetMaxAnimTime() const override { return mKeys.GetMaxTime(); }
    /// Asserts unless the node is a ring node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// (inner radius, outer radius, height) at the time; zero without keys.
    MVector3 Update(float time) const { return mKeys.empty() ? MVector3() : LinearLerp(time, mKeys); }
    /// Reshapes the ring and rebuilds its band.
    static void Apply(MRingNode& ring, const MVector3& shape);

    MKeyFrames<MVector3> mKeys;
};

/// Plays a ring animation into its ring node.
using MRingController = MKeyedNodeController<MRingAnimData, MRingNode, SNT_Ring, IMAnimationController::kCtrlRing>;

}  // namespace Fennibar
