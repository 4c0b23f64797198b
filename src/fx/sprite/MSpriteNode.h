#pragma once

#include "base/containers/MVector.h"
#include "base/math/MColor.h"
#include "collision/roles/IMCollisionRole.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/collision/MSpriteHitBox.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeleton.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

class IMActionChangeHandler;
class MAssetSpriteModelData;
struct SSquenceCombineAction;

/// Changes the bones of a skeleton after the controller has posed them and before the skins and hanging nodes follow
/// (a head turned towards a target, say).
class IMBoneModifier {
public:
    virtual ~IMBoneModifier() = default;
    virtual void ModBones(const MSkeletonPtr& skeleton) = 0;
};
using MBoneModifierPtr = MRefCountPtr<IMBoneModifier>;

/// The scene node of a character: a model node over one skeleton instance, dressed by any number of skinned mesh
/// nodes ("skins", drawn in list order) and driven by one bone controller that plays its actions. It also keeps bone
/// modifiers, the models fixed on its sockets, and a capsule collision role. Skins are not children: the node updates
/// them itself after its own update, and every render-state change made on the node is made on each skin too.
/// Made by a sprite-model asset; shared through MRefCountPtr; main thread only.
class MSpriteNode : public MModelNode {
public:
    /// Asserts on a missing skeleton. Adds the skeleton's bones to the application's bone count.
    MSpriteNode(const MString& name, const MSkeletonPtr& skeleton);
    /// A new node that also stays alive through its own update, even when what the update calls lets go of it.
    static MRefCountPtr<MSpriteNode> Create(const MString& name, const MSkeletonPtr& skeleton);
    ~MSpriteNode() override;

    // Skins.

    /// False, changing nothing, when a skin of that name is attached. Asserts on an empty skin. The skin takes the
    /// skeleton, this node as its owner and the node's render state, and renders for the node's targets.
    bool AttachSkin(const MRefCountPtr<MSkinMeshNode>& skin);
    /// False when absent.
    bool DetachSkin(const MString& name);
    /// Empty when absent.
    MRefCountPtr<MSkinMeshNode> GetSkinByName(const MString& name) const;
    bool ContainsSkin(const MString& name) const { return GetSkinByName(name) != nullptr; }
    /// Byte-wise ascending by node name.
    void SortSkinsByName();
    /// One place towards the front (forward) or the back; a skin at that end stays. False when absent.
    bool MoveSkin(const MString& name, bool forward);
    const MVector<MRefCountPtr<MSkinMeshNode>>& GetSkins() const { return mSkins; }
    /// Whether the render draws the skins at all.
    void SetRenderSkins(bool on) { mRenderSkins = on; }
    bool GetRenderSkins() const { return mRenderSkins; }

    // Actions.

    /// Replaces the node's first bone controller and tells the new one about this node.
    void AttachBoneAnimCtrl(const MRefCountPtr<IMBoneAnimCtrl>& ctrl);
    const MRefCountPtr<IMBoneAnimCtrl>& GetBoneAnimCtrl() const { return mBoneAnimCtrl; }
    /// False without a controller or when it lacks the action; otherwise the node's cycle follows it.
    bool SelectAction(const MCString& name);
    bool SetActionList(const MList<IMBoneAnimCtrl::SActionInfo>& actions,
                       const MRefCountPtr<IMActionChangeHandler>& handler);
    void CreateAllActionNodes();
    /// The sprite model's combine action of that name; null without one.
    const SSquenceCombineAction* GetActionByName(const MCString& name) const;
    /// Appends the sprite model's action names.
    void GetActionNames(MVector<MCString>& out) const;
    /// "" without a controller.
    MCString GetCurActionName() const;
    /// The skeleton action's length; false, with t = 0, when the skeleton lacks it.
    bool GetBaseActionTimeByName(const MCString& name, float& t) const;
    /// The combine action's total time on this skeleton; false without it.
    bool GetCombinActionTimeByName(const MCString& name, float& t) const;
    /// Playing when there is something to play, else stopped; the fixed hanging models play in any case.
    void Play() override;

    void SetModelData(MAssetSpriteModelData* data) { mModelData = data; }
    MAssetSpriteModelData* GetModelData() const { return mModelData; }
    const MSkeletonPtr& GetSkeleton() const { return mSkeleton; }

    // Attack events: the caster's information that the next event starts with.

    /// Starts the event of the descriptor with this character's attack information; the event's id, or -1.
    int StartAttackEvent(const MAttackEventDescData& descriptor);
    void StopAttackEvent(int externalId);
    /// Each setter also takes the node's name, local translation and rotation as the caster's, and clears the
    /// emit-from-position flag. At targets given as points:
    void SetCurrentAttackEvent(int externalId, const MVector<SAttackTargetDesc>& targets);
    /// At units named in the scene.
    void SetCurrentAttackEvent(int externalId, const MVector<MString>& targetNames);
    /// At a point only.
    void SetVirtualAttackPoint(int externalId, const MVector3& point);
    /// At a point, with the flights' own velocity and acceleration.
    void SetFPSAttackcInfo(int externalId, const MVector3& point, float velocity, float acceleration);
    const SAttackEventInfo& GetAttackInfo() const { return mAttackInfo; }

    // Sockets: from the skeleton's template; false without one.

    /// The skeleton's bone of that name; null when absent.
    MBone* GetBoneByName(const MCString& name) override;
    bool GetHostSocket(const MCString& name, SHostSocket& socket) override;
    bool GetClientSocket(const MCString& name, SClientSocket& socket) override;

    // Collision.

    /// The role of the collision file beside the node's model file (IMCollisionWrapper::CollisionFileOf), with its hit
    /// boxes, which then follow this node; without a file (or a model file), a capsule sized from the world box,
    /// facing -z. Either is placed at the node and entered into the collision scene under the node's name. Nothing
    /// when a role exists; asserts when the file is not a character's (type 3).
    void CreateCollision() override;
    /// Takes the role out of the collision scene and lets go of it; the hit boxes stay.
    void RemoveCollision() override;
    const RolePtr& GetCollisionRole() const { return mRole; }
    /// Resizes the role to `scale` times the size it was made with, however often it is called: the role itself only
    /// multiplies its size by a factor. A scale that is not a positive number leaves the role as it is.
    void ScaleRole(float scale);
    /// Empty unless the collision file gave hit boxes.
    const HitBoxPtr& GetHitBox() const { return mHitBox; }

    // Others.

    void SetEffectSpriteNode(bool on) { mIsEffectSprite = on; }
    bool IsEffectSpriteNode() const override { return mIsEffectSprite; }
    void AddBoneModifier(const MBoneModifierPtr& modifier) { mBoneModifiers.push_back(modifier); }
    /// Removes the first entry of that object.
    void RmvBoneModifier(const MBoneModifierPtr& modifier);
    void AddFixedHaningModel(const MModelNodePtr& model) { mFixedHangingModels.push_back(model); }
    const MVector<MModelNodePtr>& GetFixedHangingModels() const { return mFixedHangingModels; }
    float GetDelayedTime() const { return mDelayedTime; }

    // The scene node's frame.

    /// Collects the time; applies it at once when forced or when the node applies its animation.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// Runs the collected time through the node and then every skin.
    void ApplyDelayedAnimation() override;
    /// Every bone modifier, in order.
    void OnBeforeUpdateChildren() override;
    /// With skins: the union of their boxes; without: the skeleton's box in world space.
    void CalcBoundingBox() override;
    /// Against the world box; the normal is the reverse direction.
    bool IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* normal) override;

    // Renders: the node's own draws its skins' renders for the same target.

    bool CreateNodeRender(IMRenderTarget* target) override;
    bool RmvNodeRender(IMRenderTarget* target) override;
    void RmvAllNodeRender() override;

    // Render state, mirrored into every skin.

    void SetSpaceId(int id) override;
    void SetAsShadowCaster(bool on) override;
    void SetAsShadowReceiver(bool on) override;
    void SetLightable(bool on) override;
    void SetCustomBlendState(MMaterialSchemeFactory::EBlendMode mode) override;
    void DisableUseCustomBlend() override;
    void SetUseEdgeLight(bool on) override;
    void SetNoMotionBlur(bool on) override;
    void SetVertexColorMask(const MLinearColor& mask, bool propagate) override;
    void SetVertexColorMaskScale(float scale, bool propagate) override;
    void SetRawAlpha(float alpha, bool propagate) override;
    void UpdateVertexColor(const MLinearColor& color, bool propagate) override;
    void UpdateViewAlpha(float alpha, bool propagate) override;
    void UpdateBlendAlpha(float alpha, bool propagate) override;
    void UpdateActionAlpha(float alpha, bool propagate) override;
    void UpdateLookInAlpha(float alpha, bool propagate) override;
    void SetSectionColor(int index, const MLinearColor& color) override;
    void SetRenderPolicy(const SRenderPolicy& policy) override;
    void EnableWireMode() override;
    void DisableWireMode() override;
    void SetAsSelected(bool selected) override;

private:
    template <class F>
    void ForEachSkin(F&& fn) {
        for (const auto& skin : mSkins) fn(*skin);
    }
    MVector<MRefCountPtr<MSkinMeshNode>>::iterator FindSkin(const MString& name);
    /// What every attack setter does first.
    void PrepareAttackInfo(int externalId);

    MRefCountWPtr<MSpriteNode> mSelf;
    MSkeletonPtr mSkeleton;
    MVector<MRefCountPtr<MSkinMeshNode>> mSkins;
    MVector<MModelNodePtr> mFixedHangingModels;
    float mDelayedTime = 0;
    bool mIsEffectSprite = false;
    bool mRenderSkins = true;
    MAssetSpriteModelData* mModelData = nullptr;
    MRefCountPtr<IMBoneAnimCtrl> mBoneAnimCtrl;
    RolePtr mRole;
    /// The scale that ScaleRole last gave the role; 1 for a role as made.
    float mRoleScale = 1;
    HitBoxPtr mHitBox;
    MVector<MBoneModifierPtr> mBoneModifiers;
    SAttackEventInfo mAttackInfo;
};

using MSpriteNodePtr = MRefCountPtr<MSpriteNode>;

/// Draws a sprite node into one target: the render of every visible skin for that target, then the node's box when
/// boxes are shown.
class MSpriteNodeRender : public IMNodeRender {
public:
    MSpriteNodeRender(MSpriteNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}
    void Render() override;

private:
    MSpriteNode* mNode;
    IMRenderTarget* mTarget;
};

}  // namespace Fennibar
