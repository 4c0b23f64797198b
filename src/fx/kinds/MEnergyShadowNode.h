#pragma once

#include <list>

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/math/MMatrix.h"
#include "mesh/nodes/MSkinMeshNode.h"
#include "scene/nodes/IMNodeRender.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

class MBone;
class MEnergyShadowSkinNode;

/// Fading afterimages of a skinned character: stored skeleton poses drawn again with the character's own meshes, each
/// more transparent as its life runs out. The node owns its snapshots and one shadow skin node per skinned mesh node
/// it is attached to; those share the mesh node's model and skeleton and are drawn only through this node's render,
/// which exists for the 2D engine's target (usage 10) alone. Main thread only.
class MEnergyShadowNode : public MModelNode {
public:
    /// One stored pose.
    struct SSkeletonSnapshot {
        struct SBonePose {
            MBone* mBone = nullptr;  ///< Not owned; the skeleton outlives the snapshot.
            MMatrix mPose;           ///< The world transform to show.
            MMatrix mSaved;          ///< The bone's own world transform while the pose is applied.
        };

        float mLifeLeft = 0;  ///< Seconds.
        float mLife = 0;      ///< Seconds in all.
        MVector<SBonePose> mBones;
        MBox mBox;

        /// Poses every bone, keeping its own world transform.
        void Apply();
        /// Gives every bone back the transform that Apply kept.
        void Restore();
    };

    /// The render target usage that the shadow draws into.
    static constexpr int kTargetUsage = 10;

    /// No snapshots and no skins.
    explicit MEnergyShadowNode(const MString& name);
    ~MEnergyShadowNode() override;

    /// Appends a copy, as the newest.
    void AddSnapShot(const SSkeletonSnapshot& snapshot);
    /// Ages every snapshot by dt seconds and drops those whose life left falls below 0. Only the owner ages them.
    void UpdateNodeByElapseTime(float dt, bool force = false) override;
    /// Makes the shadow skin of `skin`, with its renders when this node has renders already. Asserts when `skin` is
    /// attached already.
    void AttachSkin(MSkinMeshNode* skin);
    /// Drops the shadow skin of `skin` with its renders; nothing when there is none.
    void RmvSkin(MSkinMeshNode* skin);
    /// For usage 10 only: the shadow render, then the skins' renders. Asserts without a target.
    bool CreateNodeRender(IMRenderTarget* target) override;

    const std::list<SSkeletonSnapshot>& GetSnapshots() const { return mSnapshots; }
    std::list<SSkeletonSnapshot>& GetSnapshots() { return mSnapshots; }
    const MVector<MRefCountPtr<MEnergyShadowSkinNode>>& GetSkins() const { return mSkins; }
    /// Four values that the skins hand out to whoever draws them; nothing here reads them.
    float* GetEnergyShadowParams() { return mParams; }

private:
    std::list<SSkeletonSnapshot> mSnapshots;
    MVector<MRefCountPtr<MEnergyShadowSkinNode>> mSkins;
    float mParams[4] = {0, 0, 1.0f, 2.0f};
};

/// A skinned mesh node that shares the model and the skeleton of a character's mesh node, for its energy shadow.
class MEnergyShadowSkinNode : public MSkinMeshNode {
public:
    MEnergyShadowSkinNode(MEnergyShadowNode* owner, MSkinMeshNode* source);

    /// A skinned mesh render for usage 10 only.
    bool CreateNodeRender(IMRenderTarget* target) override;

    MSkinMeshNode* GetSource() const { return mSource; }
    float* GetEngergyShadowParams() const { return mShadow->GetEnergyShadowParams(); }

private:
    MEnergyShadowNode* mShadow;
    MSkinMeshNode* mSource;
};

/// Draws every snapshot of an energy shadow node, oldest first, through its skins' renders for the same target.
class MEnergyShadowNodeRender : public IMNodeRender {
public:
    MEnergyShadowNodeRender(MEnergyShadowNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {}

    /// Nothing while the node is hidden or has no snapshot.
    void Render() override;

private:
    MEnergyShadowNode* mNode;
    IMRenderTarget* mTarget;
};

}  // namespace Fennibar
