/*
 * Draws fading after-images of a skinned model from stored bone poses. Each attached skin gets a
 * shadow copy that shares the source's model and skeleton. For every snapshot the render moves the
 * real bones into the stored pose, draws all copies with the snapshot's alpha, and puts the bones
 * back. Snapshots age in the node's update and are dropped there.
 */
#include "fx/kinds/MEnergyShadowNode.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "mesh/skeleton/MSkeleton.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {

namespace {

/// A snapshot fades out during the last fifth of its life.
constexpr float kFadingShare = 5;

}  // namespace

void MEnergyShadowNode::SSkeletonSnapshot::Apply() {
    for (SBonePose& entry : mBones) {
        // The live matrix is kept in the snapshot itself, so each Apply must be followed by
        // Restore before the same snapshot is applied again; a second Apply would overwrite the
        // saved matrix with the stored pose.
        entry.mSaved = entry.mBone->GetWorldMatrix();
        entry.mBone->SetToWorldTransformMatrix(entry.mPose, false);
    }
}

void MEnergyShadowNode::SSkeletonSnapshot::Restore() {
    for (SBonePose& entry : mBones) entry.mBone->SetToWorldTransformMatrix(entry.mSaved, false);
}

MEnergyShadowNode::MEnergyShadowNode(const MString& name) : MModelNode(name, SNT_EnergyShadow) {}

MEnergyShadowNode::~MEnergyShadowNode() = default;

void MEnergyShadowNode::AddSnapShot(const SSkeletonSnapshot& snapshot) {
    mSnapshots.push_back(snapshot);
}

void MEnergyShadowNode::UpdateNodeByElapseTime(float dt, bool /*force*/) {
    for (SSkeletonSnapshot& snapshot : mSnapshots) snapshot.mLifeLeft -= dt;
    // A snapshot with exactly 0 left stays until the next positive step.
    mSnapshots.remove_if([](const SSkeletonSnapshot& snapshot) { return snapshot.mLifeLeft < 0; });
}

void MEnergyShadowNode::AttachSkin(MSkinMeshNode* skin) {
    const bool known =
        std::any_of(mSkins.begin(), mSkins.end(), [skin](const auto& s) { return s->GetSource() == skin; });
    MAssert(!known, "同一个SkinMesh被蒙了两次");
    mSkins.push_back(MakeRefCounted<MEnergyShadowSkinNode>(this, skin));
    // A skin attached after the node got its renders missed the loop in CreateNodeRender, so its
    // renders are made here.
    if (!GetNodeRenders().empty()) MSceneRender::instance().CreateRendersForModelNode(mSkins.back().Get());
}

void MEnergyShadowNode::RmvSkin(MSkinMeshNode* skin) {
    const auto found =
        std::find_if(mSkins.begin(), mSkins.end(), [skin](const auto& s) { return s->GetSource() == skin; });
    // Skins are matched by source pointer, and an unknown one is ignored.
    if (found == mSkins.end()) return;
    (*found)->RmvAllNodeRender();
    mSkins.erase(found);
}

bool MEnergyShadowNode::CreateNodeRender(IMRenderTarget* target) {
    MAssert(target, "energy shadow render without a target");
    if (target->GetUsage() != kTargetUsage) return true;
    AddNodeRender(target, MakeRefCounted<MEnergyShadowNodeRender>(this, target));
    for (const auto& skin : mSkins) skin->CreateNodeRender(target);
    return true;
}

MEnergyShadowSkinNode::MEnergyShadowSkinNode(MEnergyShadowNode* owner, MSkinMeshNode* source)
    : MSkinMeshNode(source->GetName()), mShadow(owner), mSource(source) {
    // Model and skeleton are taken from the source once, at construction.
    AttachModel(source->GetModel());
    AttachSkeleton(source->GetSkeleton());
}

bool MEnergyShadowSkinNode::CreateNodeRender(IMRenderTarget* target) {
    if (target->GetUsage() == MEnergyShadowNode::kTargetUsage) {
        AddNodeRender(target, MakeRefCounted<MSkinMeshNodeRender>(this, target));
    }
    return true;
}

void MEnergyShadowNodeRender::Render() {
    if (!mNode->IsVisible() || mNode->GetSnapshots().empty()) return;
    // Gathered once because every snapshot draws the same list; skins without a render for this
    // target are left out.
    MVector<MNodeRenderPtr> renders;
    for (const auto& skin : mNode->GetSkins()) {
        if (MNodeRenderPtr render = skin->GetNodeRender(mTarget)) renders.push_back(std::move(render));
    }
    for (auto& snapshot : mNode->GetSnapshots()) {
        snapshot.Apply();
        // A snapshot without a life of its own shows fully until it is dropped.
        const float alpha =
            snapshot.mLife > 0 ? std::clamp(kFadingShare * snapshot.mLifeLeft / snapshot.mLife, 0.0f, 1.0f) : 1.0f;
        for (const auto& skin : mNode->GetSkins()) {
            // Must come after Apply, so that the palette is built from the snapshot's pose rather
            // than the previous one.
            skin->UpdateShaderBonePalette(true);
            MLinearColor mask = skin->GetVertexColorMask();
            // With a life of 10, 4 left gives 2, clamped to 1; 1 left gives 0.5.
            mask.a = alpha;
            skin->SetVertexColorMask(mask, false);
        }
        for (const MNodeRenderPtr& render : renders) render->Render();
        // Restoring before the next snapshot lets that one save the live pose, not this one's.
        snapshot.Restore();
    }
}

}  // namespace Fennibar
