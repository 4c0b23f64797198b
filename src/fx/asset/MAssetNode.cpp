/*
 * Plays an asset group as one effect on a single clock. InitNode puts each element's node in the
 * scene node's child list and also in either the effect list or the plain list, so these lists
 * have to change together. In a frame the clock advances first, then the transform is refreshed,
 * then effect nodes get the time span, and the other children come last. Handlers and node updates
 * can stop the node or take elements out on the way, so the state is tested again after such
 * calls. Drawing looks up, per target, the renders that CreateNodeRender made.
 */
#include "fx/asset/MAssetNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/log/MAssert.h"
#include "fx/effect/MEffectNode.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "render/AppSettings.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

// The scene manager does the removal when node and parent agree on being in the scene; otherwise,
// or without a manager, the node leaves the parent's child list directly. Callers clear their own
// entry in mEffectNodes or mPlainNodes.
void Unlink(const MSceneNodePtr& node, MSceneNode& parent) {
    if (IMSceneManager::spSceneManager && node->IsInScene() == parent.IsInScene()) {
        IMSceneManager::spSceneManager->UnlinkSceneNode(node);
    } else {
        parent._RmvChild(node);
    }
}

}  // namespace

MAssetNode::MAssetNode(const MString& name, MAssetGroupData* group) : MModelNode(name, SNT_Asset) {
    InitNode(group);
}

MAssetNode::~MAssetNode() = default;

void MAssetNode::InitNode(MAssetGroupData* group) {
    MAssert(group, "asset node %s without a group", mName.c_str());
    // Old controllers and element nodes go first, so that a second call, as from
    // UpdateFromAssetData, does not double them.
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    RmvAllChildNodes();
    mGroup = group;

    const MVector<MAssetEffectDataPtr>& elements = group->GetChildren();
    for (size_t i = 0; i < elements.size(); ++i) {
        const MString name = MString::Printf("%s_%s_%d", mName.c_str(), kElementName, static_cast<int>(i));
        MModelNodePtr node = IMAssetData::SCreateModelNode(elements[i], name);
        MAssert(node, "element %d of asset node %s made no node", static_cast<int>(i), mName.c_str());
        node->_SetParent(this, false, nullptr, MMatrix::Identity);
        _AddChild(node);
        // Effect nodes run through time windows in UpdateEffectNodes, while plain nodes are
        // played, stopped and updated like ordinary children. The cast is unchecked and rests on
        // this test.
        if (node->IsEffectNode()) {
            mEffectNodes.push_back(StaticPointerCast<MEffectNode>(node));
        } else {
            mPlainNodes.push_back(node);
        }
        mLocalBoundingBox = MBox::CreateBoundingBox(mLocalBoundingBox, node->GetLocalBoundingBox());
    }
    // The sort is stable, so elements of equal layer keep their order in the group: layers 2, 0, 2
    // give element 1, then 0, then 2.
    std::stable_sort(mEffectNodes.begin(), mEffectNodes.end(), [](const MEffectNodePtr& a, const MEffectNodePtr& b) {
        return a->GetRenderLayer() < b->GetRenderLayer();
    });

    for (const MAnimationDataPtr& data : group->GetMeshAnimationData()) {
        if (MAnimationCtrlPtr controller = data->CreateAnimCtrl(this)) mMeshAnimCtrls.push_back(controller);
    }
    for (const MAnimationDataPtr& data : group->GetMatlAnimationData()) {
        if (MAnimationCtrlPtr controller = data->CreateAnimCtrl(this)) mMatlAnimCtrls.push_back(controller);
    }
    UpdateMaxAnimTime();
    StopAllNodes();
}

void MAssetNode::Play() {
    IMAnimationController::Play();
    // The base call may leave the node not playing, and then nothing below it starts. Effect nodes
    // are left out here because UpdateEffectNodes reaches them once the clock runs.
    if (!IsPlaying()) return;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->Play();
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->Play();
    for (const MModelNodePtr& node : mPlainNodes) node->Play();
}

void MAssetNode::Reset(float t, bool restoreRepeats) {
    // OnEnd may call Stop, which has already put the clock back to 0; going on would move the
    // clock of a stopped node to t.
    if (t != mCurrentTime && mEndHandler) {
        mEndHandler->OnEnd();
        if (GetState() == kStopped) return;
    }
    MSceneNode::Reset(t, restoreRepeats);
    StopAllNodes();
}

void MAssetNode::Stop() {
    // The scene node's stop, without the end notification that a reset to 0 would give.
    mState = kStopped;
    MSceneNode::Reset(0, true);
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->Stop();
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->Stop();
    StopAllNodes();
    for (const MModelNodePtr& node : mPlainNodes) node->Stop();
    // Told last, when the clock, the controllers and the element nodes have been stopped, so a
    // handler that starts the node again is not undone by the rest of the stop.
    if (mStopHandler) mStopHandler->OnStop();
}

void MAssetNode::SeekToTime(float t) {
    if (GetState() == kStopped) return;
    const bool paused = GetState() == kPaused;
    // Going back means playing again from 0. On this path the reset can reach the end handler, and
    // Stop tells the stop handler.
    if (t < mCurrentTime) {
        for (const MEffectNodePtr& node : mEffectNodes) node->ResetPos();
        Reset(0, true);
        Stop();
    }
    Play();
    // Counted in double, so that the steps add up to t instead of overshooting it by one.
    double step = mCurrentTime;
    // From 0 to 0.1 this takes four steps of 0.025. The cap of 65536 steps covers 1638.4 units of
    // time, and the single step below takes what is left. IsPlaying ends the walk when the last
    // repeat runs out on the way.
    for (int i = 0; step < t && i < kMostSeekSteps && IsPlaying(); ++i) {
        UpdateNodeByElapseTime(kSeekStep, true);
        step += kSeekStep;
    }
    if (IsPlaying() && mCurrentTime < t) UpdateNodeByElapseTime(t - mCurrentTime, true);
    // The walk needs a playing node, so one that came in paused is paused again here.
    if (paused) Pause();
}

bool MAssetNode::AdvanceSelfTime(float dt) {
    if (!IsPlaying()) return false;
    mCurrentTime += dt * mPlaySpeed;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->AdvanceTime(dt);
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->AdvanceTime(dt);
    const float total = mMaxAnimTime;
    // The negated comparison makes a NaN clock count as not finished. A total of 0, as without
    // effect nodes, does not wrap either.
    if (!(mCurrentTime >= total) || total <= 0) return false;

    // PassPeriods changes x and left in place: x becomes the time to restart at, and left decides
    // between another period and the stop. The count is held in 64 bits and limited to INT_MIN
    // before it goes back into an int.
    double x = mCurrentTime;
    int64_t left = mRepeatsLeft;
    MEffectNode::PassPeriods(x, total, left);
    mRepeatsLeft = static_cast<int>(std::max<int64_t>(left, INT_MIN));
    if (left > 0) {
        Reset(static_cast<float>(x), false);
    } else {
        Stop();
    }
    return true;
}

void MAssetNode::UpdateNodeByElapseTime(float dt, bool force) {
    float t = mCurrentTime;
    float elapsed = dt * mPlaySpeed;
    // True means the period ended, by restart or by stop, so the old start of the span no longer
    // fits. With a total of 2, a clock at 1.9 and a scaled step of 0.3, the effect nodes get the
    // span from 0 to 0.2.
    if (AdvanceSelfTime(dt)) {
        t = 0;
        elapsed = mCurrentTime;
    }
    ApplyBehaviors();
    // A moved node rebuilds its matrix and clears its dirty flags before the change is announced.
    // Setting force then makes the children follow, since their placement builds on this matrix.
    if (force || mLocalDirty || mModelDirty) {
        const MovePending pending(IMSceneManager::spSceneManager ? this : nullptr);
        UpdateTransformMatrix();
        mLocalDirty = mModelDirty = false;
        OnTransformChange();
        if (IMSceneManager::spSceneManager) IMSceneManager::spSceneManager->OnModelNodePosUpdated(this);
        force = true;
    }
    OnBeforeUpdateChildren();
    UpdateEffectNodes(t, elapsed, force);
    ForEachChild([&](MSceneNode& child) {
        // Effect nodes are in the child list too, but UpdateEffectNodes has already advanced them;
        // without this test they would be updated twice in a frame.
        if (child.IsEffectNode()) return;
        child.Set2DPosition(Get2DPosX(), Get2DPosY());
        child.UpdateNodeByElapseTime(elapsed, force);
    });
}

void MAssetNode::UpdateEffectNodes(float t, float dt, bool force) {
    if (!IsPlaying()) return;
    const bool visible = GetRenderPolicy().Has(SRenderPolicy::kVisible);
    for (size_t i = 0; i < mEffectNodes.size(); ++i) {
        const MEffectNodePtr node = mEffectNodes[i];  // a node's update may take it out
        node->Set2DPosition(Get2DPosX(), Get2DPosY());
        node->EffectUpdate(t, dt, 1.0f, visible, force);
    }
}

bool MAssetNode::CreateNodeRender(IMRenderTarget* target) {
    const int usage = target->GetUsage();
    if (usage != 8 && mEveryTarget == 0) return false;
    if (usage == 0 || usage == 8 || usage == 10) {
        AddNodeRender(target, MakeRefCounted<MAssetNodeRenderForwardLightening>(this, target));
    }
    MVector<MModelNodePtr> descendants;
    GetAllChildModelNode(descendants);
    // Render finds a descendant's render by target, so these are made for the same target as the
    // asset node's own.
    for (const MModelNodePtr& node : descendants) node->CreateNodeRender(target);
    return true;
}

void MAssetNode::SetVisible(bool on) {
    // The bit is kept as well as passed on, because UpdateEffectNodes hands it to the effect nodes
    // with each update.
    SetPolicyBit(SRenderPolicy::kVisible, on);
    if (on) {
        UnHideAllNodes();
    } else {
        HideAllNodes();
    }
}

void MAssetNode::EnableSpaceDistort() {
    MModelNode::EnableSpaceDistort();
    for (const MEffectNodePtr& node : mEffectNodes) node->EnableSpaceDistort();
}

void MAssetNode::DisableSpaceDistort() {
    MModelNode::DisableSpaceDistort();
    for (const MEffectNodePtr& node : mEffectNodes) node->DisableSpaceDistort();
}

void MAssetNode::ApplyDelayedAnimation() {
    for (const MEffectNodePtr& node : mEffectNodes) node->ApplyDelayedAnimation();
}

void MAssetNode::UpdateFromAssetData() {
    if (!mAssetData) return;
    MAssert(mAssetData->GetType() == kAssetGroup, "asset node %s over an asset of type %u", mName.c_str(),
            mAssetData->GetType());
    InitNode(static_cast<MAssetGroupData*>(mAssetData.Get()));
    // Renders come after the rebuild because they have to cover the new element nodes, and the old
    // ones go first so that none is doubled.
    RmvAllNodeRender();
    MSceneRender::instance().CreateRendersForModelNode(this);
}

void MAssetNode::GetAllChildModelNode(MVector<MModelNodePtr>& out) {
    const size_t first = out.size();
    MModelNode::GetAllChildModelNode(out);
    // Sorts just the part this call added; what the caller already had in out stays in place.
    // Nodes of equal depth priority group keep the base's order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const MModelNodePtr& a, const MModelNodePtr& b) { return a->GetDPG() < b->GetDPG(); });
}

void MAssetNode::CalcViewPriority() {
    MModelNode::CalcViewPriority();
    const MGlobalFogPtr& fog = MSceneRender::instance().GetFog();
    // With fog set, the priority is capped at the fog's end: 500 with an end of 300 becomes 300.
    if (fog) mViewPriority = std::min(mViewPriority, fog->mData.mEnd);
}

void MAssetNode::UpdateContext(IMEffectContext* context) {
    MAssert(context, "asset node %s without an effect context", mName.c_str());
    for (const MEffectNodePtr& node : mEffectNodes) node->UpdateContext(context);
}

bool MAssetNode::GetChildAt(int index, MEffectNodePtr& out) const {
    if (index < 0 || index >= std::ssize(mEffectNodes)) return false;
    out = mEffectNodes[index];
    return true;
}

MEffectNodePtr MAssetNode::RmvChildNodeAt(int index) {
    if (index < 0 || index >= std::ssize(mEffectNodes)) return {};
    // This reference keeps the node alive once it has left both the child list and mEffectNodes.
    MEffectNodePtr node = mEffectNodes[index];
    _RmvChild(MSceneNodePtr(node));
    node->_SetParent(nullptr, false, nullptr, MMatrix::Identity);
    mEffectNodes.erase(mEffectNodes.begin() + index);
    UpdateMaxAnimTime();
    return node;
}

MVector<MEffectNodePtr> MAssetNode::RmvChildNodeByName(const MString& name, bool all) {
    MVector<MEffectNodePtr> removed;
    // The index moves on only past a different name, since an erase shifts the next node into
    // place i. With nodes A, B, B and `all` set, i stays at 1 until both B are out.
    for (size_t i = 0; i < mEffectNodes.size();) {
        if (mEffectNodes[i]->GetName() != name) {
            ++i;
            continue;
        }
        removed.push_back(mEffectNodes[i]);
        Unlink(MSceneNodePtr(mEffectNodes[i]), *this);
        mEffectNodes.erase(mEffectNodes.begin() + static_cast<std::ptrdiff_t>(i));
        if (!all) break;
    }
    if (!removed.empty()) UpdateMaxAnimTime();
    return removed;
}

void MAssetNode::RmvAllChildNodes() {
    // Both lists stay whole while their nodes are unlinked and are cleared afterwards; the total
    // time is worked out once they are empty.
    for (const MEffectNodePtr& node : mEffectNodes) Unlink(MSceneNodePtr(node), *this);
    for (const MModelNodePtr& node : mPlainNodes) Unlink(MSceneNodePtr(node), *this);
    mEffectNodes.clear();
    mPlainNodes.clear();
    UpdateMaxAnimTime();
}

void MAssetNode::StopAllNodes() {
    for (const MEffectNodePtr& node : mEffectNodes) node->StopAll();
}

void MAssetNode::HideAllNodes() {
    for (const MEffectNodePtr& node : mEffectNodes) node->SetVisibleAll(false);
}

void MAssetNode::UnHideAllNodes() {
    for (const MEffectNodePtr& node : mEffectNodes) node->SetVisibleAll(true);
}

void MAssetNode::UpdateMaxAnimTime() {
    MSceneNode::UpdateMaxAnimTime();
    double total = 0;
    for (const MEffectNodePtr& node : mEffectNodes) {
        // Starts of 0.5 and 1 with totals of 2 and 1 end at 2.5 and 2, so the effect lasts 2.5.
        // The sum is formed in double and then capped at kEndlessTime. Plain nodes do not count.
        total = std::max(total, static_cast<double>(node->GetLifeSpan().first) + node->GetAnimTotalTime());
    }
    mMaxAnimTime = static_cast<float>(std::min(total, static_cast<double>(MAssetEffectData::kEndlessTime)));
}

MAssetNodeRenderForwardLightening::MAssetNodeRenderForwardLightening(MAssetNode* node, IMRenderTarget* target)
    : mNode(node), mTarget(target) {
    MAssert(node && target);
}

void MAssetNodeRenderForwardLightening::Render() {
    mDescendants.clear();
    mNode->GetAllChildModelNode(mDescendants);
    for (const MModelNodePtr& node : mDescendants) {
        if (!node->IsVisible()) continue;
        if (const MNodeRenderPtr render = node->GetNodeRender(mTarget)) render->Render();
    }
    // Drops the references after the pass, so the list keeps no removed node alive until the next
    // frame.
    mDescendants.clear();
    if (gSAppSettings.mShowBoundingBoxes || mNode->GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox)) {
        MBoundBoxRender::GetInstance()->Render2(mNode->GetWorldBoundingBox(), mTarget);
    }
}

void MAssetNodeRenderForwardLightening::CollectMeshAllocQuest(MVector<SVertexAllocateQuest*>& vertices,
                                                              MVector<SIndexAllocateQuest*>& indices) {
    // Applies the same visibility and render tests as Render, but to this node's own effect nodes
    // and not to the plain ones.
    for (const MEffectNodePtr& node : mNode->GetEffectNodes()) {
        if (!node->IsVisible()) continue;
        if (const MNodeRenderPtr render = node->GetNodeRender(mTarget))
            render->CollectMeshAllocQuest(vertices, indices);
    }
}

}  // namespace Fennibar
