/*
 * Runs an animated node as a pair: a skeleton played by a bone controller, and a skin node
 * deformed by that skeleton. UpdateNodeByElapseTime banks elapsed time and ApplyDelayedAnimation
 * pays it out, first to this node and then to the skin. Renders are made for both per target, and
 * this node's render looks up the skin's when it draws. CalcBoundingBox moves the box with the
 * root bone; CreateCollision tries the collision file, then the mesh, then that box. The
 * constructor demands a skeleton, while the skin may be null.
 */
#include "mesh/nodes/MAnimationMeshNode.h"

#include <utility>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "collision/scene/IMCollisionScene.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/collision/IMCollisionWrapper.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/nodes/MModel.h"
#include "render/AppSettings.h"
#include "render/vertex/MVertexData.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

/// The node plays one endless pass.
constexpr float kEndlessPass = 2147483648.0f;
constexpr uint32_t kTree = 1u << 2;

/// Draws the skin's render for the same target, then the box when asked to.
class MAnimMeshNodeRender final : public IMNodeRender {
public:
    // Both pointers are plain and uncounted, so the node and the target must outlive this render.
    MAnimMeshNodeRender(MAnimationMeshNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}

    void Render() override {
        if (!mNode->IsVisible()) return;
        // The skin's render is looked up at each draw, so AttachSkin can swap the skin without
        // this render being made again.
        if (const auto& skin = mNode->GetSkin()) {
            if (const MNodeRenderPtr render = skin->GetNodeRender(mTarget)) render->Render();
        }
        if (gSAppSettings.mShowBoundingBoxes || mNode->GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox))
            MBoundBoxRender::GetInstance()->Render2(mNode->GetWorldBox(), mTarget);
    }

private:
    MAnimationMeshNode* mNode;
    IMRenderTarget* mTarget;
};

// Takes whichever bone comes first in the container as the root. The constructor and
// CalcBoundingBox must agree on that bone, since one stores its inverse matrix and the other
// multiplies by it.
const MBonePtr& FirstBone(const MSkeletonPtr& skeleton) {
    MAssert(!skeleton->GetBones().empty(), "a skeleton without bones");
    return skeleton->GetBones().begin()->second;
}

}  // namespace

MAnimationMeshNode::MAnimationMeshNode(const MString& name, const MSkeletonPtr& skeleton,
                                       const MRefCountPtr<MSkinMeshNode>& skin)
    : MModelNode(name, SNT_AnimationMesh) {
    MAssert(skeleton, "animation mesh node %s without a skeleton", name.c_str());
    // Must be set before AttachSkin, which hands mSkeleton on to the skin.
    mSkeleton = skeleton;
    AttachSkin(skin);

    auto controller = MakeRefCounted<MSkeletonBaseAnimCtrl>();
    controller->AttachSkeleton(mSkeleton.Get());
    mAnimCtrl = controller;
    // When the skeleton has no such action the controller is kept but not listed in
    // mMeshAnimCtrls, and the node does not start playing.
    if (controller->SelectAction("default")) {
        controller->SetRepeatTime(kEndless);
        mMeshAnimCtrls.push_back(MAnimationCtrlPtr(controller));
        mMaxAnimTime = kEndlessPass;
        MSceneNode::Play();
    }

    // The root's matrix at this moment is the rest position for the box: CalcBoundingBox cancels
    // it, leaving just the motion made since.
    mInvRootMatrix = FirstBone(mSkeleton)->GetWorldMatrix().InverseSafe();
    if (mSkin && mSkin->GetModel() && mSkin->GetModel()->GetMesh())
        mLocalBoundingBox = mSkin->GetModel()->GetMesh()->GetBoundingBox();
    const auto bones = static_cast<uint32_t>(mSkeleton->GetBones().size());
    gSAppStats.mBoneCount += bones;
    MLogManager::Log(kEngineLog, ELogLevel::Debug, "BoneNum %s: %d\n", name.c_str(), static_cast<int>(bones));
    mDelayedTime = 0;
    mDPG = DPG_AnimationMesh;
}

MAnimationMeshNode::~MAnimationMeshNode() {
    // Takes off what the constructor added, which balances as long as the skeleton's bone count
    // has not changed in between.
    gSAppStats.mBoneCount -= static_cast<uint32_t>(mSkeleton->GetBones().size());
    // The object has to leave the scene before the members die, because a soup reads
    // mSoupPositions in place.
    RemoveCollision();
    // Others may still hold the skin, so it must not go on naming this node as its parent.
    if (mSkin) mSkin->DetachParentNode();
}

void MAnimationMeshNode::AttachSkin(const MRefCountPtr<MSkinMeshNode>& skin) {
    // Attaching the same skin again skips the detach and just refreshes its skeleton and settings.
    // A null skin detaches the old one and leaves the node without any.
    if (mSkin && mSkin != skin) mSkin->DetachParentNode();
    if (skin) {
        skin->AttachSkeleton(mSkeleton);
        if (skin->GetParentNode() != this) skin->AttachParentNode(this);
        skin->SetAsShadowCaster(GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
        skin->SetAsShadowReceiver(GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
        skin->SetNoMotionBlur(GetRenderPolicy().Has(SRenderPolicy::kNoMotionBlur));
        skin->SetAsSelected(mSelected);
        skin->SetVertexColorMask(mColorMask, false);
        // In the constructor there are no renders yet, so this is skipped and CreateNodeRender
        // serves the skin later.
        if (!mNodeRenders.empty()) MSceneRender::instance().CreateRendersForModelNode(skin.Get());
    }
    mSkin = skin;
}

// Three unforced calls of 0.02 with no update asked for leave 0.06 in mDelayedTime, which the next
// applied update spends in one step.
void MAnimationMeshNode::UpdateNodeByElapseTime(float dt, bool force) {
    mDelayedTime += dt;
    if (force || mApplyAnimation) {
        mApplyAnimation = true;
        ApplyDelayedAnimation();
    }
}

void MAnimationMeshNode::ApplyDelayedAnimation() {
    // Returns only when there is neither time nor a request, so a forced update with a dt of 0
    // still goes through.
    if (mDelayedTime == 0 && !mApplyAnimation) return;
    if (IsPlaying()) mApplyAnimation = true;
    // Emptied before the updates run, so the same time cannot be spent twice; the local copy gives
    // the node and the skin equal steps.
    const float elapsed = std::exchange(mDelayedTime, 0.0f);
    // Within a pass, so that the base update does not come back here through the virtual call.
    const UpdatePass pass;
    MModelNode::UpdateNodeByElapseTime(elapsed, mApplyAnimation);
    if (mSkin) mSkin->UpdateNodeByElapseTime(elapsed, mApplyAnimation);
}

MBone* MAnimationMeshNode::GetBoneByName(const MCString& name) {
    return mSkeleton ? mSkeleton->GetBoneByName(name).Get() : nullptr;
}

bool MAnimationMeshNode::GetClientSocket(const MCString& name, SClientSocket& socket) {
    if (!mSkeleton || !mSkeleton->GetTemplate()) return false;
    return mSkeleton->GetTemplate()->GetClientSocket(name, socket);
}

bool MAnimationMeshNode::GetHostSocket(const MCString& name, SHostSocket& socket) {
    if (!mSkeleton || !mSkeleton->GetTemplate()) return false;
    return mSkeleton->GetTemplate()->GetHostSocket(name, socket);
}

void MAnimationMeshNode::ReplaceReflectMap(const MString& file) {
    if (mSkin) mSkin->ReplaceReflectMap(file);
}

void MAnimationMeshNode::ReplaceReflectMap(const MTexturePtr& texture) {
    if (mSkin) mSkin->ReplaceReflectMap(texture);
}

MTexturePtr MAnimationMeshNode::GetReflectMap() const {
    return mSkin ? mSkin->GetReflectMap() : MTexturePtr();
}

bool MAnimationMeshNode::CreateNodeRender(IMRenderTarget* target) {
    MAssert(target, "a render for no target");
    // Both renders are filed under the same target, which is the key this node's render uses to
    // find the skin's.
    AddNodeRender(target, MakeRefCounted<MAnimMeshNodeRender>(this, target));
    if (mSkin) mSkin->CreateNodeRender(target);
    return true;
}

bool MAnimationMeshNode::RmvNodeRender(IMRenderTarget* target) {
    MAssert(target, "a render for no target");
    // The result speaks for this node's own render; whether the skin had one is not reported.
    const bool removed = MModelNode::RmvNodeRender(target);
    if (mSkin) mSkin->RmvNodeRender(target);
    return removed;
}

void MAnimationMeshNode::RmvAllNodeRender() {
    MModelNode::RmvAllNodeRender();
    if (mSkin) mSkin->RmvAllNodeRender();
}

// Settings that the skin follows.

void MAnimationMeshNode::SetAsShadowCaster(bool on) {
    MModelNode::SetAsShadowCaster(on);
    if (mSkin) mSkin->SetAsShadowCaster(on);
}

void MAnimationMeshNode::SetAsShadowReceiver(bool on) {
    MModelNode::SetAsShadowReceiver(on);
    if (mSkin) mSkin->SetAsShadowReceiver(on);
}

void MAnimationMeshNode::SetNoMotionBlur(bool on) {
    MModelNode::SetNoMotionBlur(on);
    if (mSkin) mSkin->SetNoMotionBlur(on);
}

void MAnimationMeshNode::SetUseEdgeLight(bool on) {
    MModelNode::SetUseEdgeLight(on);
    if (mSkin) mSkin->SetUseEdgeLight(on);
}

void MAnimationMeshNode::SetRenderPolicy(const SRenderPolicy& policy) {
    MModelNode::SetRenderPolicy(policy);
    // Replaces the skin's whole policy, including bits set on the skin alone.
    if (mSkin) mSkin->SetRenderPolicy(policy);
}

void MAnimationMeshNode::EnableWireMode() {
    MModelNode::EnableWireMode();
    if (mSkin) mSkin->EnableWireMode();
}

void MAnimationMeshNode::DisableWireMode() {
    MModelNode::DisableWireMode();
    if (mSkin) mSkin->DisableWireMode();
}

void MAnimationMeshNode::SetAsSelected(bool selected) {
    MModelNode::SetAsSelected(selected);
    if (mSkin) mSkin->SetAsSelected(selected);
}

void MAnimationMeshNode::SetVertexColorMask(const MLinearColor& mask, bool propagate) {
    MModelNode::SetVertexColorMask(mask, propagate);
    if (mSkin) mSkin->SetVertexColorMask(mask, propagate);
}

void MAnimationMeshNode::SetRawAlpha(float alpha, bool propagate) {
    // The test looks at this node's value, not the skin's: repeating the current value does not
    // reach a skin that was given another one directly. The alpha and scale setters below work the
    // same way.
    if (alpha == mRawAlpha) return;
    MModelNode::SetRawAlpha(alpha, propagate);
    if (mSkin) mSkin->SetRawAlpha(alpha, propagate);
}

void MAnimationMeshNode::SetVertexColorMaskScale(float scale, bool propagate) {
    if (scale == mColorMaskScale) return;
    MModelNode::SetVertexColorMaskScale(scale, propagate);
    if (mSkin) mSkin->SetVertexColorMaskScale(scale, propagate);
}

void MAnimationMeshNode::UpdateVertexColor(const MLinearColor& color, bool propagate) {
    // Compares red, green and blue; a colour that differs in alpha alone counts as the current
    // one.
    if (color.r == mVertexColor.r && color.g == mVertexColor.g && color.b == mVertexColor.b) return;
    MModelNode::UpdateVertexColor(color, propagate);
    if (mSkin) mSkin->UpdateVertexColor(color, propagate);
}

void MAnimationMeshNode::UpdateViewAlpha(float alpha, bool propagate) {
    if (alpha == mViewAlpha) return;
    MModelNode::UpdateViewAlpha(alpha, propagate);
    if (mSkin) mSkin->UpdateViewAlpha(alpha, propagate);
}

void MAnimationMeshNode::UpdateBlendAlpha(float alpha, bool propagate) {
    if (alpha == mBlendAlpha) return;
    MModelNode::UpdateBlendAlpha(alpha, propagate);
    if (mSkin) mSkin->UpdateBlendAlpha(alpha, propagate);
}

void MAnimationMeshNode::UpdateActionAlpha(float alpha, bool propagate) {
    if (alpha == mActionAlpha) return;
    MModelNode::UpdateActionAlpha(alpha, propagate);
    if (mSkin) mSkin->UpdateActionAlpha(alpha, propagate);
}

void MAnimationMeshNode::UpdateLookInAlpha(float alpha, bool propagate) {
    if (alpha == mLookInAlpha) return;
    MModelNode::UpdateLookInAlpha(alpha, propagate);
    if (mSkin) mSkin->UpdateLookInAlpha(alpha, propagate);
}

void MAnimationMeshNode::SetAsTree() {
    SetPolicyBit(kTree, true);
    if (mSkin) {
        // Starts from the skin's own policy so that its other bits survive. The qualified call
        // runs the MModelNode version, passing by any override in the skin's class.
        SRenderPolicy policy = mSkin->GetRenderPolicy();
        policy.Set(kTree, true);
        mSkin->MModelNode::SetRenderPolicy(policy);
    }
}

void MAnimationMeshNode::CalcBoundingBox() {
    // The root bone carries the box; the world matrix places it, so the box stands where the node does.
    MMatrix carry;
    // For pure translations: a root at height 1 when built and 1.5 now leaves a shift of 0.5, and
    // a node at x = 10 then puts the box's shift at (10, 0.5, 0).
    MatrixMultiply(carry, mInvRootMatrix, FirstBone(mSkeleton)->GetWorldMatrix());
    MatrixMultiply(carry, carry, mWorldMatrix);
    mWorldBox = mLocalBoundingBox.GetTransformedBox(carry);
    // The scene gets the axis-aligned box, while mWorldBox keeps its own orientation for
    // CreateBoxObject and the debug drawing.
    SetWorldBoundingBox(mWorldBox.GetAABB());
}

// Collision.

void MAnimationMeshNode::CreateCollision() {
    // Each step below runs only if the ones before left mCollision null, so a carrier whose mesh
    // cannot give a soup still falls back to the box.
    if (mCollision || !GetRenderPolicy().Has(kCollidable)) return;
    if (!mResFileName.empty()) CreateFileObject();
    if (!mCollision && mCarrier) CreateSoupObject();
    if (!mCollision) CreateBoxObject();
    if (mCollision) mCollision->AttachNode(this);
}

void MAnimationMeshNode::CreateFileObject() {
    const CollisionWrapperPtr wrapper = IMCollisionWrapper::CreateModelCollisionWrapper(mResFileName);
    if (!wrapper) return;
    wrapper->SetTransform(mWorldMatrix);
    // The cast below is valid only for this wrapper type.
    MAssert(wrapper->GetType() == IMCollisionWrapper::kStaticObject, "the collision file of %s is not a static object",
            mResFileName.c_str());
    AddCollisionObject(static_cast<const MCollisionObjWrapper&>(*wrapper).GetObject());
}

void MAnimationMeshNode::CreateBoxObject() {
    ObjectPtr box = IMCollisionObjectFactory::GetInstance().CreateBox(mWorldBox.mSize);
    if (!box) return;
    MMatrix centre, transform;
    MatrixTranslation(centre, mWorldBox.mCenter.x, mWorldBox.mCenter.y, mWorldBox.mCenter.z);
    // The centre is multiplied in first, so it is taken in the box's own axes and then turned and
    // placed by the box's transform.
    MatrixMultiply(transform, centre, mWorldBox.mTransform);
    box->SetTransform(transform);
    // Clears this one bit and keeps the rest. The file and soup objects keep the flags they were
    // created with.
    box->mFlags = static_cast<uint8_t>(box->mFlags & ~IMCollisionObject::RAY_CAST);
    AddCollisionObject(std::move(box));
}

void MAnimationMeshNode::CreateSoupObject() {
    if (!mSkin || !mSkin->GetModel() || !mSkin->GetModel()->GetMesh()) return;
    IMBaseMesh& mesh = *mSkin->GetModel()->GetMesh();
    if (mesh.GetSubMeshNum(0) < 1) return;
    const IMBaseMesh::RenderDataPtr data = mesh.GetSharableVertexRenderData(0);
    if (!data || !data->GetVertexData() || !data->GetIndexData()) return;
    const MVertexData& vertices = *data->GetVertexData();
    const MIndexData& indices = *data->GetIndexData();
    if (indices.GetIndexSize() != 2) return;  // Soups take 16-bit indices.
    // The soup covers sub-mesh 0 of level 0. With 12 faces, 36 indices are handed over below.
    const int faces = mesh.GetSubMesh(0, 0)->GetNumPrimitives();
    if (faces < 1) return;
    // Resizing may move the array, which is harmless here because CreateCollision comes this far
    // only while no object exists to read it.
    mSoupPositions.resize(vertices.GetVertexCount());
    for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i) {
        // Reads three floats at the start of each vertex, so the layout must begin with the
        // position. The whole vertex buffer is converted, which keeps the indices valid unchanged.
        // The results are fixed in world space: a later move of the node does not alter them.
        const auto* position = reinterpret_cast<const float*>(vertices.GetOriginVertexAt(static_cast<int>(i)));
        Vec3TransformCoord(mSoupPositions[i], {position[0], position[1], position[2]}, mWorldMatrix);
    }
    AddCollisionObject(IMCollisionObjectFactory::GetInstance().CreateTriangles(
        mSoupPositions.data(), sizeof(MVector3), reinterpret_cast<const unsigned short*>(indices.GetData()),
        static_cast<unsigned>(faces) * 3, 2));
}

void MAnimationMeshNode::AddCollisionObject(ObjectPtr object) {
    // A failed creation leaves mCollision null, which is how CreateCollision knows to try the next
    // kind.
    if (!object) return;
    IMCollisionScene::GetInstance().AddStaticObject(mName, object);
    mCollision = std::move(object);
}

void MAnimationMeshNode::RemoveCollision() {
    if (!mCollision) return;
    IMCollisionScene::GetInstance().RemoveStaticObject(mCollision);
    mCollision = {};
}

void MAnimationMeshNode::SetCarrier(bool carrier) {
    // From here the order matters: CreateCollision returns early while an object exists, and it
    // reads mCarrier to decide on a soup. A node that is not collidable ends up with no object.
    if (carrier == mCarrier) return;
    RemoveCollision();
    mCarrier = carrier;
    CreateCollision();
}

}  // namespace Fennibar
