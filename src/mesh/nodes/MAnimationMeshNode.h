#pragma once

#include "collision/objects/IMCollisionObject.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeleton.h"

namespace Fennibar {

/// The scene node of an animated character or prop (node type 26): it owns a skeleton instance, plays the action
/// "default" on it for ever, draws through one skinned mesh node that the skeleton deforms, keeps a box that follows
/// the root bone, offers the skeleton template's sockets and, on request, puts a collision object for itself into the
/// collision scene. The skin node is driven by this node and is not its child. Main thread only.
class MAnimationMeshNode final : public MModelNode {
public:
    /// Render-policy bit that asks for a collision object.
    static constexpr uint32_t kCollidable = 1u << 3;

    /// Asserts on a dead skeleton and on one without bones.
    MAnimationMeshNode(const MString& name, const MSkeletonPtr& skeleton, const MRefCountPtr<MSkinMeshNode>& skin);
    ~MAnimationMeshNode() override;

    /// Skins the node with this skeleton, handing it this node's shadow, motion-blur, selection and colour-mask
    /// settings, and makes its renders when this node has renders already.
    void AttachSkin(const MRefCountPtr<MSkinMeshNode>& skin);
    const MRefCountPtr<MSkinMeshNode>& GetSkin() const { return mSkin; }
    const MSkeletonPtr& GetSkeleton() const { return mSkeleton; }
    const MRefCountPtr<IMBoneAnimCtrl>& GetAnimCtrl() const { return mAnimCtrl; }

    /// Collects the time; applies it at once only when forced or when an update was asked for already.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// Applies the collected time to this node and the skin at once.
    void ApplyDelayedAnimation() override;
    float GetDelayedTime() const { return mDelayedTime; }

    /// The skeleton's bone of that name; null when absent.
    MBone* GetBoneByName(const MCString& name) override;
    /// The skeleton template's sockets; false without a live template.
    bool GetClientSocket(const MCString& name, SClientSocket& socket) override;
    bool GetHostSocket(const MCString& name, SHostSocket& socket) override;

    /// The skin's reflection map; nothing (or null) without a skin.
    void ReplaceReflectMap(const MString& file);
    void ReplaceReflectMap(const MTexturePtr& texture);
    MTexturePtr GetReflectMap() const;

    /// Asserts on a null target. This node's render draws the skin's, and the box when asked to.
    bool CreateNodeRender(IMRenderTarget* target) override;
    bool RmvNodeRender(IMRenderTarget* target) override;
    void RmvAllNodeRender() override;

    // Settings that the skin follows.

    void SetAsShadowCaster(bool on) override;
    void SetAsShadowReceiver(bool on) override;
    void SetNoMotionBlur(bool on) override;
    void SetUseEdgeLight(bool on) override;
    void SetRenderPolicy(const SRenderPolicy& policy) override;
    void EnableWireMode() override;
    void DisableWireMode() override;
    void SetAsSelected(bool selected) override;
    void SetVertexColorMask(const MLinearColor& mask, bool propagate) override;
    /// These change nothing, here or on the skin, when the value is the current one.
    void SetRawAlpha(float alpha, bool propagate) override;
    void SetVertexColorMaskScale(float scale, bool propagate) override;
    void UpdateVertexColor(const MLinearColor& color, bool propagate) override;
    void UpdateViewAlpha(float alpha, bool propagate) override;
    void UpdateBlendAlpha(float alpha, bool propagate) override;
    void UpdateActionAlpha(float alpha, bool propagate) override;
    void UpdateLookInAlpha(float alpha, bool propagate) override;
    /// Sets render-policy bit 2 here and on the skin.
    void SetAsTree();

    /// The skin mesh's box, carried by the root bone's motion since construction, in world space.
    void CalcBoundingBox() override;

    /// Nothing when an object exists or the node is not collidable; otherwise the static object of the collision file
    /// beside the model file (IMCollisionWrapper::CollisionFileOf) placed at the node, else a triangle soup of the
    /// skinned mesh for a carrier, else a box around the node, each in the collision scene under the node's name.
    /// Asserts when the collision file holds anything but a static object (type 1).
    void CreateCollision() override;
    void RemoveCollision() override;
    /// Rebuilds the collision object when the flag changes.
    void SetCarrier(bool carrier);
    bool IsCarrier() const { return mCarrier; }
    const ObjectPtr& GetCollisionObject() const { return mCollision; }

private:
    void CreateFileObject();
    void CreateBoxObject();
    void CreateSoupObject();
    void AddCollisionObject(ObjectPtr object);

    MSkeletonPtr mSkeleton;
    MRefCountPtr<MSkinMeshNode> mSkin;
    MMatrix mInvRootMatrix;
    ObjectPtr mCollision;
    bool mCarrier = false;
    MRefCountPtr<IMBoneAnimCtrl> mAnimCtrl;
    float mDelayedTime = 0;
    /// Positions of the soup in world space, which the collision object reads in place.
    MVector<MVector3> mSoupPositions;
};

}  // namespace Fennibar
