/*
 * Makes the node that carries a blur factor through an effect's life, and the controller that
 * animates it. The element gives the starting factor, and a controller then writes new values into
 * the node.
 */
#include "fx/kinds/MMotionBlurEffect.h"

#include "base/log/MAssert.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

MAssetMotionBlurData::MAssetMotionBlurData() : MAssetEffectData(kAssetMotionBlur) {}

void MAssetMotionBlurData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mFactor << mAffectRange;
}

MAssetEffectDataPtr MAssetMotionBlurData::Clone() const {
    return MakeSafeRefCounted<MAssetMotionBlurData>(*this);
}

MModelNodePtr MAssetMotionBlurData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MEffectMotionBlurNode>(name, this);
}

MEffectMotionBlurNode::MEffectMotionBlurNode(const MString& name, MAssetMotionBlurData* element)
    : MEffectNode(name, SNT_MotionBlur, element), mElement(element) {
    MAssert(element, "motion blur without an element");
    // The node keeps its own factor, so animating it leaves the element, and other nodes made from
    // it, unchanged.
    mFactor = element->mFactor;
    InitNode();
}

void MEffectMotionBlurNode::InitNode() {
    InitTiming();
}

bool MEffectMotionBlurNode::CreateNodeRender(IMRenderTarget* target) {
    // Other usages get no render but still report success.
    if (target->GetUsage() == 0) AddNodeRender(target, MakeRefCounted<MEffectMotionBlurRender>(this, target));
    return true;
}

MAnimationDataPtr MMotionBlurAnimationData::Clone() const {
    return MakeSafeRefCounted<MMotionBlurAnimationData>(*this);
}

MAnimationCtrlPtr MMotionBlurAnimationData::CreateAnimCtrl(MSceneNode* node) {
    // The controller keeps a raw pointer to this track, which must outlive it.
    return MakeRefCounted<MMotionBlurAnimationController>(this, node);
}

}  // namespace Fennibar
