/*
 * Plays another effect file as one element of the current effect. The element data resolves its
 * file name to a group from the asset cache, and the node builds an MAssetNode from that group and
 * holds both. Play, stop, reset and time steps are handed down to the inner node, and its bounding
 * boxes are copied back up. Without a group file there is no inner node, and these steps are
 * skipped.
 */
#include "fx/asset/MAssetSubEffectData.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "scene/asset/MAssetLoadScope.h"
#include "scene/resources/MAssetResManager.h"

namespace Fennibar {

void MAssetSubEffectData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mGroupFile;
}

MAssetEffectDataPtr MAssetSubEffectData::Clone() const {
    // Uses plain new because the copy constructor is private, out of reach for a general helper.
    return MAssetEffectDataPtr(new MAssetSubEffectData(*this));
}

MAssetGroupDataPtr MAssetSubEffectData::ToAssetGroupData() const {
    if (mGroupFile.empty()) return {};
    MAssetDataPtr asset;
    const bool loaded = MAssetResManager::GetInstance()->CreateOrRetrieve(mGroupFile, asset);
    MAssert(loaded && asset, "sub-effect file %s cannot be loaded", mGroupFile.c_str());
    MAssert(asset->GetType() == kAssetGroup, "sub-effect file %s holds an asset of type %u", mGroupFile.c_str(),
            asset->GetType());
    return StaticPointerCast<MAssetGroupData>(asset);
}

MModelNodePtr MAssetSubEffectData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MSubEffectNode>(nodeName, this);
}

MSubEffectNode::MSubEffectNode(const MString& name, MAssetSubEffectData* element)
    : MEffectNode(name, SNT_SubEffect, element), mSubElement(element) {
    // InitNode reads mSubElement, so it runs in the body, after the member has been set.
    InitNode();
}

MSubEffectNode::~MSubEffectNode() = default;

void MSubEffectNode::InitNode() {
    Stop();
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    if (mAssetNode) {
        // The old asset node is let go before mGroup is replaced, since it refers to the old group
        // by raw pointer.
        _RmvChild(MSceneNodePtr(mAssetNode));
        mAssetNode = {};
    }
    mMaxAnimTime = mElement->GetPeriod();
    // The unsigned count is capped at kEndlessRepeat before the cast to int.
    SetRepeatTime(static_cast<int>(std::min<uint32_t>(mElement->mRepeatCount, MAssetEffectData::kEndlessRepeat)));
    SetPlaySpeed(mElement->mPlaySpeed);

    mGroup = mSubElement->ToAssetGroupData();
    if (!mGroup) return;
    mElement->CreateAnimationCtrl(this);
    {
        // The group is on this thread's load path while its nodes are made: a sub-effect inside it that names it, or
        // a file it is nested in, fails here.
        const MAssetLoadScope scope(mSubElement->mGroupFile);
        mAssetNode = MakeRefCounted<MAssetNode>(MSceneNode::NextName(), mGroup.Get());
    }
    mAssetNode->_SetParent(this, false, nullptr, MMatrix::Identity);
    _AddChild(MSceneNodePtr(mAssetNode));
    mLocalDirty = true;
    // The controllers of the element's data may have set other counts.
    SetRepeatTime(static_cast<int>(std::min<uint32_t>(mElement->mRepeatCount, MAssetEffectData::kEndlessRepeat)));
    SetPlaySpeed(mElement->mPlaySpeed);

    MVector<MModelNodePtr> descendants;
    GetAllChildModelNode(descendants);
    for (const MModelNodePtr& node : descendants) {
        if (!node->IsEffectNode()) continue;
        auto& effect = static_cast<MEffectNode&>(*node);
        // Priorities are raised but not lowered: with 3 on this node, an inner effect of 1 becomes
        // 3 and one of 5 stays.
        if (effect.GetPresentPriority() < mPresentPriority) effect.SetPresentPriority(mPresentPriority);
    }
}

bool MSubEffectNode::CreateNodeRender(IMRenderTarget* /*target*/) {
    return true;
}

void MSubEffectNode::UpdateNodeByElapseTime(float dt, bool force) {
    MSceneNode::UpdateNodeByElapseTime(dt, force);
    if (mAssetNode) CopyBoundingBoxes();
}

void MSubEffectNode::Play() {
    MEffectNode::Play();
    if (mAssetNode) mAssetNode->Play();
}

void MSubEffectNode::Reset(float t, bool restoreRepeats) {
    MEffectNode::Reset(t, restoreRepeats);
    if (!mAssetNode) return;
    // At t = 2 and a play speed of 1.5 the inner clock goes to 3. The inner repeats are not
    // restored, and Play makes a stopped or paused asset node run again.
    mAssetNode->Reset(t * mPlaySpeed, false);
    mAssetNode->Play();
}

void MSubEffectNode::Stop() {
    MEffectNode::Stop();
    if (mAssetNode) mAssetNode->Stop();
}

void MSubEffectNode::UpdateSlaveByElapseTime(float dt, bool changed) {
    if (!mAssetNode || !IsPlaying()) return;
    mAssetNode->UpdateNodeByElapseTime(dt * mPlaySpeed, changed);
    CopyBoundingBoxes();
}

bool MSubEffectNode::FollowParentFilter(const MSceneNodePtr& child) const {
    // False for the asset node alone. UpdateSlaveByElapseTime advances it, and following the
    // parent as well would drive it twice.
    return child.Get() != static_cast<MSceneNode*>(mAssetNode.Get());
}

void MSubEffectNode::CopyBoundingBoxes() {
    // Callers test mAssetNode first; there is no null check here.
    mLocalBoundingBox = mAssetNode->GetLocalBoundingBox();
    SetWorldBoundingBox(mAssetNode->GetWorldBoundingBox());
    mWorldBox = mAssetNode->GetWorldBox();
}

}  // namespace Fennibar
