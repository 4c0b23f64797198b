/*
 * Puts a sprite-model character inside an effect: the data class stores which file, action and
 * blend mode to use, and makes the node that shows it. The node builds its character once, in the
 * constructor, through InitNode. From then on it forwards play, stop, reset and time to it, each
 * guarded because the character is null when no file is named. The node holds a plain pointer to
 * its data element and reads it again later, so the element must outlive the node.
 */
#include "fx/sprite/MEffectSprite.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "render/EngineSettings.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

MAssetEffectSpriteData::MAssetEffectSpriteData() : MAssetEffectData(kAssetEffectSprite) {}

MAssetEffectSpriteData::MAssetEffectSpriteData(const MAssetEffectSpriteData& other)
    : MAssetEffectData(other), mSpriteFile(other.mSpriteFile), mAction(other.mAction), mBlendMode(other.mBlendMode) {}

void MAssetEffectSpriteData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mSpriteFile << mAction << mBlendMode;
}

MAssetEffectDataPtr MAssetEffectSpriteData::Clone() const {
    return MAssetEffectDataPtr(new MAssetEffectSpriteData(*this));
}

MModelNodePtr MAssetEffectSpriteData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MEffectSpriteNode>(nodeName, this);
}

MEffectSpriteNode::MEffectSpriteNode(const MString& name, MAssetEffectSpriteData* element)
    : MEffectNode(name, SNT_EffectSprite, element), mSpriteElement(element) {
    InitNode();
}

void MEffectSpriteNode::InitNode() {
    // With no file there is no character at all; with a file but no action the character is made
    // but not configured or attached as a child.
    if (mSpriteElement->mSpriteFile.empty()) return;
    const MModelNodePtr node = IMAssetData::SCreateModelNode(mSpriteElement->mSpriteFile, NextName());
    MAssert(node->GetNodeType() == SNT_Sprite, "effect sprite %s: %s is no sprite model", mName.c_str(),
            mSpriteElement->mSpriteFile.c_str());
    mSprite = StaticPointerCast<MSpriteNode>(node);
    if (mSpriteElement->mAction.empty()) return;

    mSprite->SetEffectSpriteNode(true);
    mSprite->SetCustomBlendState(static_cast<MMaterialSchemeFactory::EBlendMode>(mSpriteElement->mBlendMode));
    mSprite->SetLightable(false);
    mSprite->SelectAction(mSpriteElement->mAction);
    mSprite->_SetParent(this, false, nullptr, MMatrix::Identity);
    _AddChild(mSprite);

    Stop();
    mMeshAnimCtrls.clear();
    mDPG = static_cast<EDepthPriorityGroup>(mSpriteElement->GetDPG());
    mSpriteElement->CreateAnimationCtrl(this);
    const auto [start, end] = mSpriteElement->GetLifeSpan();
    // A span from 2 to 5 gives a length of 3; an endless end is replaced by kEndlessTime before
    // the start is taken off.
    mMaxAnimTime = (end == MAssetEffectData::kEndlessEnd ? MAssetEffectData::kEndlessTime : end) - start;
    SetRepeatTime(static_cast<int>(mSpriteElement->mRepeatCount));
    SetPlaySpeed(mSpriteElement->mPlaySpeed);
}

bool MEffectSpriteNode::WithinEffectLevel() const {
    // A setting of 2 shows sprites of priority 0 to 2 and hides those of 3 and above.
    return MEngineSettings::GetInstance()->mEffectPresentPriority.Get() >= mPresentPriority;
}

void MEffectSpriteNode::Play() {
    MEffectNode::Play();
    if (mSprite) mSprite->Play();
}

void MEffectSpriteNode::Stop() {
    MEffectNode::Stop();
    if (mSprite) mSprite->Stop();
}

void MEffectSpriteNode::Reset(float t, bool restoreRepeats) {
    MEffectNode::Reset(t, restoreRepeats);
    if (!mSprite) return;
    mSprite->Reset(t, restoreRepeats);
    mSprite->Play();
}

void MEffectSpriteNode::UpdateNodeByElapseTime(float dt, bool force) {
    if (mSprite) mSprite->SetVisibleInherite(WithinEffectLevel());
    // Calls the scene node's update directly, passing over MEffectNode's; the character's own time
    // is advanced in UpdateSlaveByElapseTime.
    MSceneNode::UpdateNodeByElapseTime(dt, force);
}

void MEffectSpriteNode::UpdateSlaveByElapseTime(float dt, bool changed) {
    if (!mSprite || mState != kPlaying) return;
    mSprite->SetVisibleInherite(WithinEffectLevel());
    mSprite->UpdateNodeByElapseTime(dt * mPlaySpeed, changed);
}

}  // namespace Fennibar
