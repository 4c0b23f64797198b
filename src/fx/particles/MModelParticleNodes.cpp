/*
 * Shows particles as whole models, in two ways. The puppet node keeps a map from particle id to a
 * model of that particle's own; its updates place, tint and advance those models, so its render
 * only looks them up and draws them. The complex node keeps one model and does that work inside
 * its render, where it poses and draws the same model for one particle after another. Both take
 * path, repeat count and speed from the particle element in InitNode, and both keep the model's
 * file on the load scope while the models run.
 */
#include "fx/particles/MModelParticleNodes.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "fx/asset/MAssetNode.h"
#include "fx/asset/MAssetSubEffectData.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "render/AppSettings.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/asset/MAssetLoadScope.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {

namespace {

constexpr float kStillTolerance = 1e-4f;
constexpr int kEndlessLoop = 0x7FFFFFFF;

// The clamp comes before the cast to int, so a count above kEndlessRepeat ends up as exactly that
// value.
int RepeatsOf(uint32_t count) {
    return static_cast<int>(std::min<uint32_t>(count, MAssetEffectData::kEndlessRepeat));
}

/// The element's shape path, or the group file of an inline sub-effect shape.
MString ShapePathOf(MAssetParticleData& element) {
    // A path set on the element wins over an inline shape. With neither, the empty path goes back,
    // which the nodes below take as having no model.
    if (!element.mShapePath.empty() || !element.mShape || element.mShape->GetType() != kAssetSubEffect) {
        return element.mShapePath;
    }
    const auto* subEffect = dynamic_cast<const MAssetSubEffectData*>(element.mShape.Get());
    MAssert(subEffect, "a particle shape of type 10 that is no sub-effect");
    return subEffect->mGroupFile;
}

/// A model from the path; an asset node draws for every target and waits stopped.
MModelNodePtr ModelFrom(const MString& path, const MString& name) {
    MModelNodePtr model = IMAssetData::SCreateModelNode(path, name);
    MAssert(model, "particle model %s cannot be made", path.c_str());
    // Other node types are returned just as they were made. An asset node starts only when its
    // particle node calls Play on it.
    if (model->GetNodeType() == SNT_Asset) {
        auto* asset = dynamic_cast<MAssetNode*>(model.Get());
        MAssert(asset, "a node of type 8 that is no asset node");
        asset->SetEveryTargetFlag(1);
        asset->Stop();
    }
    return model;
}

/// The turn of a model particle: upright along its motion with face-move, else about the Y axis by its angle.
MMatrix RotationOf(const MParticleAttribute& particle, bool faceMove, bool emitterSpace) {
    MMatrix rotation;
    if (!faceMove) {
        MatrixRotationAxis(rotation, {0, 1, 0}, particle.mAngle);
        return rotation;
    }
    // The direction has to be in the space the transform is set in: a puppet in emitter space
    // hangs under the node while it is updated, so it needs the local direction.
    MVector3 d = emitterSpace ? particle.mDirection : particle.mWorldDirection;
    // A particle at rest has no heading to build axes from, so it stands upright instead.
    if (d.IsNearlyZero(kStillTolerance)) d = {0, 1, 0};
    const MVector3 x = d.GetPerpendicular().SafeNormal(1e-8f);
    const MVector3 z = x ^ d;
    // The rows are where the model's axes go, so its Y axis lands on d. With d = (0, 1, 0) and x =
    // (1, 0, 0), z is (0, 0, 1) and the model is not turned at all.
    const MVector3 rows[3] = {x, d, z};
    for (int r = 0; r < 3; ++r) {
        rotation.m[r][0] = rows[r].x, rotation.m[r][1] = rows[r].y, rotation.m[r][2] = rows[r].z;
    }
    return rotation;
}

void DrawBoxIfAsked(MModelNode& node, IMRenderTarget* target) {
    if (gSAppSettings.mShowBoundingBoxes || node.GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox)) {
        MBoundBoxRender::GetInstance()->Render2(node.GetWorldBoundingBox(), target);
    }
}

}  // namespace

// Puppets.

MPuppetParticleNode::MPuppetParticleNode(const MString& name, MAssetParticleData* element)
    : MParticleNode(name, element) {
    // While the base constructor runs, a virtual call does not reach this class, so the path,
    // repeats and speed are set up by this call.
    InitNode();
}

MPuppetParticleNode::~MPuppetParticleNode() = default;

void MPuppetParticleNode::InitNode() {
    MParticleNode::InitNode();
    MAssetParticleData& element = *GetParticleElement();
    // CreateNode reads the stored path for each birth. Calling InitNode again changes the path for
    // later puppets and does not itself replace those already in the map.
    mShapePath = ShapePathOf(element);
    SetRepeatTime(RepeatsOf(element.mRepeatCount));
    SetPlaySpeed(element.mPlaySpeed);
}

MModelNodePtr MPuppetParticleNode::CreateNode() const {
    if (mShapePath.empty()) return nullptr;
    return ModelFrom(mShapePath, mName + "_Particle");
}

MModelNode* MPuppetParticleNode::GetPuppet(uint32_t id) const {
    const auto found = mPuppets.find(id);
    return found == mPuppets.end() ? nullptr : found->second.Get();
}

void MPuppetParticleNode::OnAddParticles(MParticleList& particles) {
    // Without a path CreateNode returns an empty pointer, which the loop would go on to use.
    if (mShapePath.empty()) return;
    for (const auto& particle : particles) {
        MModelNodePtr puppet = CreateNode();
        // A puppet is in no scene manager, so its renders are made here at birth; Render later
        // finds them by target.
        MSceneRender::instance().CreateRendersForModelNode(puppet.Get());
        // A puppet born while the node is not playing gets its Play from the node's own Play.
        if (IsPlaying()) puppet->Play();
        mPuppets[particle->GetId()] = std::move(puppet);
    }
}

void MPuppetParticleNode::OnReleaseParticle(const MRefCountPtr<MParticleAttribute>& particle) {
    // Ids belong to pooled records and come back with later particles, so the entry goes with its
    // particle. For a particle without a puppet this does nothing.
    mPuppets.erase(particle->GetId());
}

void MPuppetParticleNode::UpdateNode(const MParticleAttribute& particle, const MModelNodePtr& node, float dt) {
    MModelNode& puppet = *node;
    const bool emitterSpace = KeepsParticlesInEmitterSpace();
    // Models scale evenly on all axes, so only the width factor counts and mSizeY is not read.
    float size = particle.mScale * particle.mSizeX;
    if (emitterSpace) {
        // The node becomes the parent just for this update, so that its world transform, scale
        // included, carries over to the puppet.
        puppet._SetParent(this, false, nullptr, MMatrix::Identity);
        _AddChild(node);
        puppet.SetLocalTrans(particle.mPosition);
    } else {
        puppet.SetLocalTrans(particle.mWorldPosition);
        // Without a parent the emitter's scale has to be multiplied in here. With mScale 2, mSizeX
        // 0.5 and mEmitterScale 3 the puppet gets 3; in emitter space it gets a local 1 and the
        // parent adds the rest.
        size *= particle.mEmitterScale;
    }
    puppet.SetLocalScale({size, size, size});
    puppet.SetLocalRotation(RotationOf(particle, FaceMove(), emitterSpace));
    puppet.SetLocalDirty();
    const MLinearColor colour(particle.mColor);
    puppet.UpdateVertexColor(colour, true);
    puppet.UpdateBlendAlpha(colour.a, true);
    // This has to run after the transform is set and while the parent is still attached, because
    // the world transform comes from both.
    puppet.UpdateNodeByElapseTime(dt, true);
    puppet.ApplyBehaviors();
    // The puppet keeps the world transform it just got, and leaves the node's children again.
    if (emitterSpace) puppet._SetParent(nullptr, true, nullptr, MMatrix::Identity);
}

void MPuppetParticleNode::UpdatePuppets(float dt) {
    gSAppStats.mComplexParticleCount += static_cast<uint32_t>(mParticles.size());
    if (mPuppets.empty()) return;
    // While the puppets run, their file is on this thread's load path: a puppet whose own particles would be made
    // from that file again fails to make them, instead of nesting puppets until the pool runs dry.
    const MAssetLoadScope running(mShapePath);
    for (const auto& particle : mParticles) {
        // The walk goes over the particles, not the map, because the pose comes from the particle.
        // One without a puppet is passed over.
        const auto found = mPuppets.find(particle->GetId());
        if (found != mPuppets.end()) UpdateNode(*particle, found->second, dt);
    }
}

void MPuppetParticleNode::ApplyDelayedAnimation() {
    // An update that is due with no time pending still goes on: the puppets are then placed again
    // with a step of 0.
    if (mPendingTime == 0 && !mUpdateDue) return;
    // Copied first because the base class's part may change the pending time, and the puppets need
    // the same step.
    const float pending = mPendingTime;
    MParticleNode::ApplyDelayedAnimation();
    UpdatePuppets(pending);
}

void MPuppetParticleNode::UpdateSlaveByElapseTime(float dt, bool force) {
    MParticleNode::UpdateSlaveByElapseTime(dt, force);
    // Asked after the base class's part, which may end the playing. Puppets follow the node's
    // speed: a dt of 0.02 at speed 2 advances them by 0.04 seconds.
    if (IsPlaying()) UpdatePuppets(dt * mPlaySpeed);
}

void MPuppetParticleNode::Play() {
    MParticleNode::Play();
    if (IsPlaying()) ForEachPuppet(&MModelNode::Play);
}

void MPuppetParticleNode::Stop() {
    MParticleNode::Stop();
    // Playing again starts with no puppets; new ones come only through OnAddParticles.
    mPuppets.clear();
}

void MPuppetParticleNode::ForEachPuppet(void (MModelNode::*operation)()) {
    for (auto& [id, puppet] : mPuppets) ((*puppet).*operation)();
}

void MPuppetParticleNode::EnableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, true);
    ForEachPuppet(&MModelNode::EnableWireMode);
}

void MPuppetParticleNode::DisableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, false);
    ForEachPuppet(&MModelNode::DisableWireMode);
}

bool MPuppetParticleNode::CreateNodeRender(IMRenderTarget* target) {
    const int usage = target->GetUsage();
    if (usage == 0 || usage == 8 || usage == 10) {
        // This render only walks the puppets, whose own renders were made at their birth. Other
        // usages add nothing and still count as success.
        AddNodeRender(target, MakeRefCounted<MPuppetParticleNodeRenderForwardLightening>(this, target));
    }
    return true;
}

void MPuppetParticleNodeRenderForwardLightening::Render() {
    gSAppStats.mComplexParticleCount += static_cast<uint32_t>(mNode->GetParticles().size());
    for (const auto& particle : mNode->GetParticles()) {
        MModelNode* puppet = mNode->GetPuppet(particle->GetId());
        if (!puppet) continue;
        // Nothing is moved or advanced here, so drawing into several targets shows the same pose.
        // A puppet without a render for this target is left out.
        if (const MNodeRenderPtr render = puppet->GetNodeRender(mTarget)) render->Render();
    }
    DrawBoxIfAsked(*mNode, mTarget);
}

// One shared model.

MComplexParticleNode::MComplexParticleNode(const MString& name, MAssetParticleData* element)
    : MParticleNode(name, element) {
    InitNode();
}

void MComplexParticleNode::InitNode() {
    MParticleNode::InitNode();
    MAssetParticleData& element = *GetParticleElement();
    const MString path = ShapePathOf(element);
    SetRepeatTime(RepeatsOf(element.mRepeatCount));
    SetPlaySpeed(element.mPlaySpeed);
    // The model is made once: a later InitNode refreshes repeats and speed but keeps the first
    // model, even if the path has changed.
    if (mModel || path.empty()) return;
    mModel = ModelFrom(path, mName + "_Particle");
    // The element's repeat count governs the node, not the model, which has to keep looping for as
    // long as particles seek in it.
    mModel->SetRepeatTime(kEndlessLoop);
}

void MComplexParticleNode::Play() {
    MParticleNode::Play();
    if (IsPlaying() && mModel) mModel->Play();
}

void MComplexParticleNode::Stop() {
    MParticleNode::Stop();
    if (mModel) mModel->Stop();
}

void MComplexParticleNode::EnableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, true);
    if (mModel) mModel->EnableWireMode();
}

void MComplexParticleNode::DisableWireMode() {
    SetPolicyBit(SRenderPolicy::kWireMode, false);
    if (mModel) mModel->DisableWireMode();
}

bool MComplexParticleNode::CreateNodeRender(IMRenderTarget* target) {
    // Refusing here means that no render of this node is added without a model, which is what the
    // assertion in Render relies on.
    if (!mModel) return false;
    mModel->CreateNodeRender(target);
    const int usage = target->GetUsage();
    if (usage == 0 || usage == 8) {
        AddNodeRender(target, MakeRefCounted<MComplexParticleNodeRenderForwardLightening>(this, target));
    }
    return true;
}

void MComplexParticleNodeRenderForwardLightening::Render() {
    const MModelNodePtr& model = mNode->GetModel();
    MAssert(model, "a complex particle node without its model");
    gSAppStats.mComplexParticleCount += static_cast<uint32_t>(mNode->GetParticles().size());
    const float pending = mNode->GetPendingTime();
    const MNodeRenderPtr render = model->GetNodeRender(mTarget);
    const bool faceMove = mNode->FaceMove();
    // As for puppets: the model's own particles may not be made from the model's file again.
    const MAssetLoadScope running(model->GetResFileName());
    for (const auto& particle : mNode->GetParticles()) {
        // Seeking stops short by the pending time and the update below covers the rest, so the
        // model's own time-driven parts get a real step. At age 1.5 with 0.1 pending it seeks to
        // 1.4 and then advances by 0.1.
        model->SeekToTime(particle->mAge - pending);
        // The shared model is placed in world space even for particles kept in emitter space, so
        // the emitter's scale and the world direction are used for both kinds.
        model->SetLocalTrans(particle->mWorldPosition);
        const float size = particle->mScale * particle->mSizeX * particle->mEmitterScale;
        model->SetLocalScale({size, size, size});
        model->SetLocalRotation(RotationOf(*particle, faceMove, false));
        model->SetVertexColorMask(MLinearColor(particle->mColor), true);
        model->UpdateNodeByElapseTime(pending, true);
        model->ApplyDelayedAnimation();
        model->ApplyBehaviors();
        // The draw has to come last in the pass, since the next particle overwrites the pose and
        // colour of the same model.
        if (render) render->Render();
    }
    DrawBoxIfAsked(*mNode, mTarget);
}

}  // namespace Fennibar
