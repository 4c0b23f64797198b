/*
 * Gathers frame time for a character, runs it through the model node and then through each
 * attached skin, and copies render-state changes from the node to those skins. The controller,
 * bone modifiers and skins all work on one shared skeleton, so the frame order matters: the node's
 * own update comes first and the skins follow. Actions are forwarded to the bone controller, while
 * attack setters fill one record that StartAttackEvent later hands to the event manager. The
 * collision role is created, scaled and removed separately, with its current scale remembered
 * between calls. Handlers run during an update may release the node or change its lists, which is
 * why the update holds counted references.
 */
#include "fx/sprite/MSpriteNode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "fx/collision/MCollisionSpriteWrapper.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/AppSettings.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

// An empty skeleton counts as 0, so the constructor's addition and the destructor's subtraction
// both work without a check of their own. They balance only while the skeleton keeps the same
// number of bones.
int BoneCountOf(const MSkeletonPtr& skeleton) {
    return skeleton ? static_cast<int>(skeleton->GetBones().size()) : 0;
}

// Exact comparison with no tolerance: the smallest change in one channel, alpha included, counts
// as a different color.
bool SameColor(const MLinearColor& a, const MLinearColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

MSpriteNode::MSpriteNode(const MString& name, const MSkeletonPtr& skeleton)
    : MModelNode(name, SNT_Sprite), mSkeleton(skeleton) {
    MAssert(mSkeleton, "sprite node %s has no skeleton", name.c_str());
    const int bones = BoneCountOf(mSkeleton);
    gSAppStats.mBoneCount += bones;
    MLogManager::Log(kEngineLog, ELogLevel::Debug, "BoneNum %s: %d\n", name.c_str(), bones);
    mDPG = DPG_Sprite;
}

MSpriteNodePtr MSpriteNode::Create(const MString& name, const MSkeletonPtr& skeleton) {
    auto node = MakeRefCounted<MSpriteNode>(name, skeleton);
    // The link to itself can only be set once a counted pointer exists, so the constructor cannot
    // do it. It is weak because a counted one would keep the node alive forever.
    // ApplyDelayedAnimation turns it into a hard reference, so a node built without Create lacks
    // that protection.
    node->mSelf = node;
    return node;
}

MSpriteNode::~MSpriteNode() {
    gSAppStats.mBoneCount -= BoneCountOf(mSkeleton);
    // RemoveCollision leaves the hit boxes alone, so their pointer to this node is cleared
    // separately on the next line. Hit boxes and skins are shared objects that may outlive the
    // node, and each must drop its link to it here.
    RemoveCollision();
    if (mHitBox) mHitBox->SetSpriteNode(nullptr);
    for (const auto& skin : mSkins) skin->DetachParentNode();
}

// Skins.

MVector<MRefCountPtr<MSkinMeshNode>>::iterator MSpriteNode::FindSkin(const MString& name) {
    // The returned iterator is good only until mSkins next grows, shrinks or is reordered; callers
    // use it at once.
    return std::find_if(mSkins.begin(), mSkins.end(), [&](const auto& skin) { return skin->GetName() == name; });
}

bool MSpriteNode::AttachSkin(const MRefCountPtr<MSkinMeshNode>& skin) {
    MAssert(skin, "an empty skin for sprite node %s", mName.c_str());
    // Names are the key for detaching, moving and looking up skins, so a duplicate is refused
    // before the new skin has been touched.
    if (FindSkin(skin->GetName()) != mSkins.end()) return false;
    skin->AttachSkeleton(mSkeleton);
    skin->AttachParentNode(this);
    skin->SetAsShadowCaster(GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    skin->SetAsShadowReceiver(GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    skin->SetNoMotionBlur(GetRenderPolicy().Has(SRenderPolicy::kNoMotionBlur));
    skin->SetVertexColorMask(GetVertexColorMask(), false);
    skin->SetSectionColor(0, mSectionColors[0]);
    skin->SetSectionColor(1, mSectionColors[1]);
    skin->SetAsSelected(mSelected);
    skin->SetUseEdgeLight(GetRenderPolicy().Has(SRenderPolicy::kUseEdgeLight));
    // Only a node that already has renders needs them made for the late skin. Otherwise the later
    // CreateNodeRender call reaches the skin through the list.
    if (!mNodeRenders.empty()) MSceneRender::instance().CreateRendersForModelNode(skin.Get());
    mSkins.push_back(skin);
    skin->SetLightable(GetRenderPolicy().Has(SRenderPolicy::kLightable));
    return true;
}

bool MSpriteNode::DetachSkin(const MString& name) {
    const auto found = FindSkin(name);
    if (found == mSkins.end()) return false;
    (*found)->RmvAllNodeRender();
    (*found)->DetachParentNode();
    // The renders and the owner link are dropped before this erase, since it may release the last
    // reference. A skin still held elsewhere then no longer points to this node.
    mSkins.erase(found);
    return true;
}

MRefCountPtr<MSkinMeshNode> MSpriteNode::GetSkinByName(const MString& name) const {
    for (const auto& skin : mSkins)
        if (skin->GetName() == name) return skin;
    return {};
}

void MSpriteNode::SortSkinsByName() {
    // Comparing bytes puts upper case before lower case in ASCII: "Body", "Head", "arm". The new
    // order is also the drawing order, so sorting undoes earlier MoveSkin calls.
    std::sort(mSkins.begin(), mSkins.end(), [](const auto& a, const auto& b) {
        return std::string_view(a->GetName().c_str(), a->GetName().size()) <
               std::string_view(b->GetName().c_str(), b->GetName().size());
    });
}

bool MSpriteNode::MoveSkin(const MString& name, bool forward) {
    const auto found = FindSkin(name);
    if (found == mSkins.end()) return false;
    // With skins a, b, c, moving c forward swaps places 2 and 1 and gives a, c, b. Moving a
    // forward changes nothing but still returns true, because the result only tells whether the
    // skin was found. Both bounds are tested without subtracting from an unsigned zero.
    const size_t at = static_cast<size_t>(found - mSkins.begin());
    if (forward && at > 0) std::swap(mSkins[at], mSkins[at - 1]);
    if (!forward && at + 1 < mSkins.size()) std::swap(mSkins[at], mSkins[at + 1]);
    return true;
}

// Actions.

void MSpriteNode::AttachBoneAnimCtrl(const MRefCountPtr<IMBoneAnimCtrl>& ctrl) {
    // The list may hold empty entries, hence the test of c before its type is asked for. Only the
    // first bone controller is taken out; controllers of other types keep their places.
    const auto bone = std::find_if(mMeshAnimCtrls.begin(), mMeshAnimCtrls.end(), [](const MAnimationCtrlPtr& c) {
        return c && c->GetCtrlType() == IMAnimationController::kCtrlBone;
    });
    if (bone != mMeshAnimCtrls.end()) mMeshAnimCtrls.erase(bone);
    // The controller is kept twice: in the list that Play walks, and in mBoneAnimCtrl, through
    // which actions are selected by name. Both must change together, or the node would play one
    // controller and select actions on another.
    mMeshAnimCtrls.push_back(ctrl);
    mBoneAnimCtrl = ctrl;
    if (ctrl) ctrl->AttachSpriteNode(this);
}

bool MSpriteNode::SelectAction(const MCString& name) {
    if (!mBoneAnimCtrl || !mBoneAnimCtrl->SelectAction(name)) return false;
    // The cycle length depends on the selected action, and Play refuses to start when the total
    // time is not positive, so it is refreshed right after the selection. A failed selection
    // returns earlier and skips this.
    UpdateMaxAnimTime();
    return true;
}

bool MSpriteNode::SetActionList(const MList<IMBoneAnimCtrl::SActionInfo>& actions,
                                const MRefCountPtr<IMActionChangeHandler>& handler) {
    if (!mBoneAnimCtrl) return false;
    mBoneAnimCtrl->SetActionList(actions, handler);
    UpdateMaxAnimTime();
    return true;
}

void MSpriteNode::CreateAllActionNodes() {
    if (mBoneAnimCtrl) mBoneAnimCtrl->CreateAllActionNodes();
}

const SSquenceCombineAction* MSpriteNode::GetActionByName(const MCString& name) const {
    return mModelData ? mModelData->GetCombineActionByName(name) : nullptr;
}

void MSpriteNode::GetActionNames(MVector<MCString>& out) const {
    if (mModelData) mModelData->GetActionNames(out);
}

MCString MSpriteNode::GetCurActionName() const {
    return mBoneAnimCtrl ? mBoneAnimCtrl->GetCurActionName() : MCString();
}

bool MSpriteNode::GetBaseActionTimeByName(const MCString& name, float& t) const {
    const auto* action = mSkeleton ? mSkeleton->GetActionByName(name) : nullptr;
    // Here t is written on failure too, unlike in GetCombinActionTimeByName, which leaves the
    // caller's value untouched when the action is unknown.
    t = action ? action->GetMaxAnimTime() : 0;
    return action != nullptr;
}

bool MSpriteNode::GetCombinActionTimeByName(const MCString& name, float& t) const {
    const SSquenceCombineAction* action = GetActionByName(name);
    if (!action) return false;
    // The length is worked out against this node's skeleton, so the same combine action may last
    // differently on another character.
    t = action->GetMaxTime(mSkeleton);
    return true;
}

void MSpriteNode::Play() {
    // Having controllers is not enough: with a total time of 0 the node goes to stopped, even if
    // it was playing before, and no controller is started.
    const bool nothing = (mMeshAnimCtrls.empty() && mMatlAnimCtrls.empty()) || GetAnimTotalTime() <= 0;
    mState = nothing ? kStopped : kPlaying;
    if (mState == kPlaying) {
        for (const auto& ctrl : mMeshAnimCtrls) ctrl->Play();
        for (const auto& ctrl : mMatlAnimCtrls) ctrl->Play();
    }
    for (const auto& model : mFixedHangingModels) model->Play();
}

// Attack events.

int MSpriteNode::StartAttackEvent(const MAttackEventDescData& descriptor) {
    // The record is whatever the last setter left in mAttackInfo. It is not cleared here, so a
    // second start without a new setter call uses the same targets and caster position.
    return MAttackEventManager::GetInstance()->StartAttackEvent(mAttackInfo, descriptor);
}

void MSpriteNode::StopAttackEvent(int externalId) {
    MAttackEventManager::GetInstance()->StopAttackEvent(externalId);
}

// Takes a snapshot: if the node moves after a setter ran, the record keeps the old position and
// rotation until a setter runs again.
void MSpriteNode::PrepareAttackInfo(int externalId) {
    mAttackInfo.mExternalId = externalId;
    mAttackInfo.mEmitUnitName = MCString(mName);
    mAttackInfo.mCasterPosition = mLocalTrans;
    mAttackInfo.mCasterRotation = mLocalRotation;
    mAttackInfo.mEmitFromPosition = false;
}

// Descriptors, unit names and a virtual point exclude one another. Each setter therefore resets
// the fields of the other two kinds, so that nothing from an earlier attack stays in the reused
// record. A new kind of target needs resetting in all of them.
void MSpriteNode::SetCurrentAttackEvent(int externalId, const MVector<SAttackTargetDesc>& targets) {
    PrepareAttackInfo(externalId);
    mAttackInfo.mTargetDescs = targets;
    mAttackInfo.mTargetUnitNames.clear();
    mAttackInfo.mTargetsAreDescriptors = true;
    mAttackInfo.mVirtualTarget = false;
    mAttackInfo.mCustomFlightVelocity = false;
}

void MSpriteNode::SetCurrentAttackEvent(int externalId, const MVector<MString>& targetNames) {
    PrepareAttackInfo(externalId);
    mAttackInfo.mTargetDescs.clear();
    mAttackInfo.mTargetUnitNames = targetNames;
    mAttackInfo.mTargetsAreDescriptors = false;
    mAttackInfo.mVirtualTarget = false;
    mAttackInfo.mCustomFlightVelocity = false;
}

void MSpriteNode::SetVirtualAttackPoint(int externalId, const MVector3& point) {
    PrepareAttackInfo(externalId);
    mAttackInfo.mTargetDescs.clear();
    mAttackInfo.mTargetUnitNames.clear();
    mAttackInfo.mTargetsAreDescriptors = false;
    mAttackInfo.mVirtualTargetPoint = point;
    mAttackInfo.mVirtualTarget = true;
    mAttackInfo.mCustomFlightVelocity = false;
}

void MSpriteNode::SetFPSAttackcInfo(int externalId, const MVector3& point, float velocity, float acceleration) {
    // This call must come first, because it clears mCustomFlightVelocity; setting the flag before
    // it would lose the custom velocity and acceleration.
    SetVirtualAttackPoint(externalId, point);
    mAttackInfo.mCustomFlightVelocity = true;
    mAttackInfo.mFlightVelocity = velocity;
    mAttackInfo.mFlightAcceleration = acceleration;
}

// Sockets.

MBone* MSpriteNode::GetBoneByName(const MCString& name) {
    return mSkeleton ? mSkeleton->GetBoneByName(name).Get() : nullptr;
}

bool MSpriteNode::GetHostSocket(const MCString& name, SHostSocket& socket) {
    if (!mSkeleton || !mSkeleton->GetTemplate()) return false;
    return mSkeleton->GetTemplate()->GetHostSocket(name, socket);
}

bool MSpriteNode::GetClientSocket(const MCString& name, SClientSocket& socket) {
    if (!mSkeleton || !mSkeleton->GetTemplate()) return false;
    return mSkeleton->GetTemplate()->GetClientSocket(name, socket);
}

// Collision.

void MSpriteNode::CreateCollision() {
    if (mRole) return;
    // A node made in code has no model file, and so no collision file.
    const CollisionWrapperPtr wrapper =
        mResFileName.empty() ? CollisionWrapperPtr() : IMCollisionWrapper::CreateModelCollisionWrapper(mResFileName);
    if (wrapper) {
        MAssert(wrapper->GetType() == IMCollisionWrapper::kSpriteRole, "the collision file of %s is not a character's",
                mResFileName.c_str());
        const auto& sprite = static_cast<const MCollisionSpriteWrapper&>(*wrapper);
        MAssert(sprite.GetRole(), "the collision file of %s has no role", mResFileName.c_str());
        // The wrapper gets the node's full matrix, while the common code below displaces the role
        // by the local translation alone.
        wrapper->SetTransform(GetLocalTransMatrix());
        sprite.GetRole()->AttachNode(this);
        mRole = sprite.GetRole();
        // RemoveCollision keeps the hit boxes, so on a second creation the old ones may still
        // point here. They are released before being replaced, even when the new file has none.
        if (mHitBox) mHitBox->SetSpriteNode(nullptr);
        mHitBox = sprite.GetHitBoxes();
        if (mHitBox) mHitBox->SetSpriteNode(this);
    } else {
        // The fallback is sized from the world box as it is at this moment, so the box should be
        // up to date before the call. A box of size (2, 4, 2) gives half extents (1, 2, 1).
        const MVector3 halfExtents = GetWorldBoundingBox().mSize * 0.5f;
        mRole = IMCollisionRoleFactory::GetInstance().CreateRole(MVector3(0, 0, 0), halfExtents, MVector3(0, 0, -1));
    }
    if (!mRole) return;
    // A fresh role is the reference size for ScaleRole, whatever scale an earlier role had.
    mRoleScale = 1;
    // The role is moved into place and tied to the node before it enters the collision scene, so
    // it does not appear there at its creation position.
    mRole->Displace(mLocalTrans, true);
    mRole->AttachNode(this);
    mRole->AddToCollisionScene(mName);
}

void MSpriteNode::RemoveCollision() {
    if (!mRole) return;
    // The role leaves the scene before it loses its node and is released, the reverse of how
    // CreateCollision ends. A repeated call stops at the check above, which lets the destructor
    // call this unconditionally.
    mRole->RemoveFromCollisionScene();
    mRole->DetachNode();
    mRole.ReleaseRef();
    mRoleScale = 1;
}

void MSpriteNode::ScaleRole(float scale) {
    // Writing !(scale > 0) rather than scale <= 0 also rejects NaN, for which both comparisons are
    // false; isfinite then rejects infinity. A zero scale must not get through, since mRoleScale
    // is the divisor of the next call.
    if (!mRole || !(scale > 0) || !std::isfinite(scale)) return;
    // Resize multiplies the present size, so the previous scale is divided out. ScaleRole(2) on a
    // new role applies 2; ScaleRole(3) after it applies 3 / 2 = 1.5, which makes 3 times the
    // original size.
    const float factor = scale / mRoleScale;
    mRole->Resize({factor, factor, factor});
    mRoleScale = scale;
}

void MSpriteNode::RmvBoneModifier(const MBoneModifierPtr& modifier) {
    const auto found = std::find(mBoneModifiers.begin(), mBoneModifiers.end(), modifier);
    if (found != mBoneModifiers.end()) mBoneModifiers.erase(found);
}

// The frame.

void MSpriteNode::UpdateNodeByElapseTime(float dt, bool force) {
    // While the node does not apply its animation, time only piles up. Three skipped frames of 0.1
    // followed by a forced one of 0.1 run as a single step of about 0.4.
    mDelayedTime += dt;
    if (force || mApplyAnimation) {
        mApplyAnimation = true;
        ApplyDelayedAnimation();
    }
}

void MSpriteNode::ApplyDelayedAnimation() {
    // A node that applies its animation goes on even with no time collected, so a forced update
    // with dt 0 still refreshes the pose and the skins.
    if (mDelayedTime == 0 && !mApplyAnimation) return;
    if (mState == kPlaying) mApplyAnimation = true;
    // The action's handlers may let go of this character while it updates.
    const MSpriteNodePtr keep = mSelf.HardRef();
    // The time is taken and zeroed before the update runs. A nested call from a handler then
    // cannot apply it twice, and time added meanwhile is kept for the next pass.
    const float dt = mDelayedTime;
    mDelayedTime = 0;
    // The node goes before its skins, because they are drawn over the skeleton that this call
    // moves.
    MModelNode::UpdateNodeByElapseTime(dt, mApplyAnimation);
    // What the update ran may detach a skin: hold each while it updates.
    for (size_t i = 0; i < mSkins.size(); ++i) {
        // Indexing, with the size read again on each pass, stays valid when an update changes
        // mSkins; the iterators of a range-based loop might not.
        const MRefCountPtr<MSkinMeshNode> skin = mSkins[i];
        skin->UpdateNodeByElapseTime(dt, mApplyAnimation);
    }
}

void MSpriteNode::OnBeforeUpdateChildren() {
    for (size_t i = 0; i < mBoneModifiers.size(); ++i) {
        // The copied reference keeps a modifier alive if its own ModBones removes it from the
        // list. All modifiers change the same skeleton, so a later one sees what the earlier ones
        // did.
        const MBoneModifierPtr modifier = mBoneModifiers[i];
        modifier->ModBones(mSkeleton);
    }
}

void MSpriteNode::CalcBoundingBox() {
    if (!mSkins.empty()) {
        // The first skin's boxes start the union, so no default box can enlarge it. Visibility is
        // not checked: hidden skins count too.
        mLocalBoundingBox = mSkins[0]->GetLocalBoundingBox();
        MBox world = mSkins[0]->GetWorldBoundingBox();
        for (size_t i = 1; i < mSkins.size(); ++i) {
            mLocalBoundingBox = MBox::CreateBoundingBox(mLocalBoundingBox, mSkins[i]->GetLocalBoundingBox());
            world = MBox::CreateBoundingBox(world, mSkins[i]->GetWorldBoundingBox());
        }
        mWorldBox = world;
        SetWorldBoundingBox(world);
        return;
    }
    // Without skins the box is already in world space, even in mLocalBoundingBox. The scene
    // receives its axis-aligned form, while the two members keep the transformed box.
    mLocalBoundingBox = mSkeleton->GetBoundingBox().GetTransformedBox(mWorldMatrix);
    mWorldBox = mLocalBoundingBox;
    SetWorldBoundingBox(mLocalBoundingBox.GetAABB());
}

bool MSpriteNode::IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* normal) {
    const bool hit = GetWorldBoundingBox().Intersect(line, &distance);
    // The point is computed on a miss as well, from whatever distance then holds, so callers must
    // check the result first. For origin (0, 0, 5), direction (0, 0, -1) and distance 4, the hit
    // is (0, 0, 1) and the normal (0, 0, 1).
    point = line.mOrigin + line.mDirection * distance;
    if (normal) *normal = -line.mDirection;
    return hit;
}

// Renders.

bool MSpriteNode::CreateNodeRender(IMRenderTarget* target) {
    MAssert(target != nullptr, "no render target for sprite node %s", mName.c_str());
    AddNodeRender(target, MNodeRenderPtr(new MSpriteNodeRender(this, target)));
    ForEachSkin([&](MSkinMeshNode& skin) { skin.CreateNodeRender(target); });
    return true;
}

bool MSpriteNode::RmvNodeRender(IMRenderTarget* target) {
    MAssert(target != nullptr, "no render target for sprite node %s", mName.c_str());
    // The answer concerns the node's own render only; the skins are asked to drop theirs whatever
    // it is.
    const bool removed = MModelNode::RmvNodeRender(target);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.RmvNodeRender(target); });
    return removed;
}

void MSpriteNode::RmvAllNodeRender() {
    mNodeRenders.clear();
    ForEachSkin([](MSkinMeshNode& skin) { skin.RmvAllNodeRender(); });
}

void MSpriteNodeRender::Render() {
    if (!mNode->IsVisible()) return;
    if (mNode->GetRenderSkins()) {
        for (const auto& skin : mNode->GetSkins()) {
            if (!skin->IsVisible()) continue;
            // A skin may have no render for this particular target, in which case it is passed
            // over. The node's visibility and its skin switch are tested earlier, but switching
            // the skins off does not hide the bounding box below.
            if (const MNodeRenderPtr render = skin->GetNodeRender(mTarget)) render->Render();
        }
    }
    if (gSAppSettings.mShowBoundingBoxes || mNode->GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox))
        MBoundBoxRender::GetInstance()->Render2(mNode->GetLocalBoundingBox(), mTarget);
}

// Render state.

void MSpriteNode::SetSpaceId(int id) {
    // The pattern for all the setters that follow: the base class handles the node itself, then
    // ForEachSkin repeats the call on the skins, which are not children and need it explicitly. A
    // new render-state override has to do both.
    MModelNode::SetSpaceId(id);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetSpaceId(id); });
}

void MSpriteNode::SetAsShadowCaster(bool on) {
    MModelNode::SetAsShadowCaster(on);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetAsShadowCaster(on); });
}

void MSpriteNode::SetAsShadowReceiver(bool on) {
    MModelNode::SetAsShadowReceiver(on);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetAsShadowReceiver(on); });
}

void MSpriteNode::SetLightable(bool on) {
    MModelNode::SetLightable(on);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetLightable(on); });
}

void MSpriteNode::SetCustomBlendState(MMaterialSchemeFactory::EBlendMode mode) {
    MModelNode::SetCustomBlendState(mode);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetCustomBlendState(mode); });
}

void MSpriteNode::DisableUseCustomBlend() {
    MModelNode::DisableUseCustomBlend();
    ForEachSkin([](MSkinMeshNode& skin) { skin.DisableUseCustomBlend(); });
}

void MSpriteNode::SetUseEdgeLight(bool on) {
    MModelNode::SetUseEdgeLight(on);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetUseEdgeLight(on); });
}

void MSpriteNode::SetNoMotionBlur(bool on) {
    MModelNode::SetNoMotionBlur(on);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetNoMotionBlur(on); });
}

void MSpriteNode::SetVertexColorMask(const MLinearColor& mask, bool propagate) {
    MModelNode::SetVertexColorMask(mask, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetVertexColorMask(mask, propagate); });
}

void MSpriteNode::SetVertexColorMaskScale(float scale, bool propagate) {
    // An unchanged value returns before the base class or the skins are touched, which spares the
    // walk when the same value is set every frame. The comparison must come before the base call,
    // while the member still holds the old value.
    if (scale == mColorMaskScale) return;
    MModelNode::SetVertexColorMaskScale(scale, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetVertexColorMaskScale(scale, propagate); });
}

void MSpriteNode::SetRawAlpha(float alpha, bool propagate) {
    if (alpha == mRawAlpha) return;
    MModelNode::SetRawAlpha(alpha, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetRawAlpha(alpha, propagate); });
}

void MSpriteNode::UpdateVertexColor(const MLinearColor& color, bool propagate) {
    // The same early return as for the alphas, but all four channels must match for the update to
    // be skipped.
    if (SameColor(color, mVertexColor)) return;
    MModelNode::UpdateVertexColor(color, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.UpdateVertexColor(color, propagate); });
}

void MSpriteNode::UpdateViewAlpha(float alpha, bool propagate) {
    if (alpha == mViewAlpha) return;
    MModelNode::UpdateViewAlpha(alpha, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.UpdateViewAlpha(alpha, propagate); });
}

void MSpriteNode::UpdateBlendAlpha(float alpha, bool propagate) {
    if (alpha == mBlendAlpha) return;
    MModelNode::UpdateBlendAlpha(alpha, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.UpdateBlendAlpha(alpha, propagate); });
}

void MSpriteNode::UpdateActionAlpha(float alpha, bool propagate) {
    if (alpha == mActionAlpha) return;
    MModelNode::UpdateActionAlpha(alpha, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.UpdateActionAlpha(alpha, propagate); });
}

void MSpriteNode::UpdateLookInAlpha(float alpha, bool propagate) {
    if (alpha == mLookInAlpha) return;
    MModelNode::UpdateLookInAlpha(alpha, propagate);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.UpdateLookInAlpha(alpha, propagate); });
}

void MSpriteNode::SetSectionColor(int index, const MLinearColor& color) {
    MModelNode::SetSectionColor(index, color);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetSectionColor(index, color); });
}

void MSpriteNode::SetRenderPolicy(const SRenderPolicy& policy) {
    // The whole policy is replaced on the node and on the skins, so flags set on a single skin
    // beforehand do not survive.
    MModelNode::SetRenderPolicy(policy);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetRenderPolicy(policy); });
}

void MSpriteNode::EnableWireMode() {
    MModelNode::EnableWireMode();
    ForEachSkin([](MSkinMeshNode& skin) { skin.EnableWireMode(); });
}

void MSpriteNode::DisableWireMode() {
    MModelNode::DisableWireMode();
    ForEachSkin([](MSkinMeshNode& skin) { skin.DisableWireMode(); });
}

void MSpriteNode::SetAsSelected(bool selected) {
    // Skins attached later pick the selection up in AttachSkin, which copies mSelected.
    MModelNode::SetAsSelected(selected);
    ForEachSkin([&](MSkinMeshNode& skin) { skin.SetAsSelected(selected); });
}

}  // namespace Fennibar
