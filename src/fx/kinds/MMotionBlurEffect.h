#pragma once

#include "fx/effect/MEffectNode.h"
#include "fx/kinds/MKeyedNodeController.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/animation/MKeyFrames.h"
#include "scene/nodes/IMNodeRender.h"

namespace Fennibar {

/// Marks the span of an effect during which a blur of some strength is wanted around it (asset type 70). The factor
/// and the range are offered to a post-processing pass; nothing in the engine reads them itself.
class MAssetMotionBlurData : public MAssetEffectData {
public:
    MAssetMotionBlurData();
    /// The element fields, then factor and affect range.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    float mFactor = 0;
    float mAffectRange = 5;
};

/// The node of a motion-blur element: the current factor, which its animation may vary.
class MEffectMotionBlurNode : public MEffectNode {
public:
    /// Asserts without an element.
    MEffectMotionBlurNode(const MString& name, MAssetMotionBlurData* element);

    void InitNode() override;
    /// A render that draws nothing, for targets of usage 0 only.
    bool CreateNodeRender(IMRenderTarget* target) override;

    float GetFactor() const { return mFactor; }
    void SetFactor(float factor) { mFactor = factor; }
    float GetAffectRange() const { return mElement->mAffectRange; }

private:
    MAssetMotionBlurData* mElement;
    float mFactor;
};

/// Stands for the motion-blur node in a 3D target; draws nothing.
class MEffectMotionBlurRender : public IMNodeRender {
public:
    MEffectMotionBlurRender(MEffectMotionBlurNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}
    void Render() override {}

private:
    MEffectMotionBlurNode* mNode;
    IMRenderTarget* mTarget;
};

/// Varies a motion-blur node's factor over time: a float track, straight between keys and held beyond them.
class MMotionBlurAnimationData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimMotionBlur; }
    void Serialize(MStream& stream) override { SerializeMap(stream, mKeys); }
    float GetMaxAnimTime() const override { return mKeys.GetMaxTime(); }
    /// Asserts unless the node is a motion-blur node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// The factor at the time; 0 without keys.
    float Update(float time) const { return mKeys.empty() ? 0.0f : LinearLerp(time, mKeys); }
    static void Apply(MEffectMotionBlurNode& node, float factor) { node.SetFactor(factor); }

    MKeyFrames<float> mKeys;
};

/// Plays a factor track into its motion-blur node.
using MMotionBlurAnimationController = MKeyedNodeController<MMotionBlurAnimationData, MEffectMotionBlurNode,
                                                            SNT_MotionBlur, IMAnimationController::kCtrlMotionBlur>;

}  // namespace Fennibar
