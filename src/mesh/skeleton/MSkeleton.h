#pragma once

#include "base/containers/CMap.h"
#include "base/containers/CSet.h"
#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "mesh/skeleton/MSkeletonAnimData.h"

namespace Fennibar {

class MBoneTmpl;
class MSceneNode;
class MSkeletonTmpl;
class MSkinMeshNode;

/// One live bone: a local transform that controllers set, and the world matrix that skins and hanging nodes follow.
/// Main thread only, once its skeleton is shared.
class MBone {
public:
    /// The template's rest pose, with no parent yet.
    explicit MBone(const MBoneTmpl& tmpl);
    /// Hanging nodes let go of the bone first.
    ~MBone();
    MBone(const MBone&) = delete;
    MBone& operator=(const MBone&) = delete;

    void SetLocalScale(const MVector3& scale) { mLocalScale = scale; }
    void SetLocalTrans(const MVector3& translation) { mLocalTranslation = translation; }
    void SetLocalRotate(const MMatrix& rotation) { mLocalRotation = rotation; }
    /// Local transform = diag(scale) x rotation, with the translation in the fourth row.
    void UpdateLocalTransformMatrix();
    /// World and reference matrices from the local transform and the parent's reference matrix, by the scale mode;
    /// then every hanging node is told that it moved.
    void UpdateMatrix();
    /// UpdateMatrix of every descendant, each child before its own children.
    void UpdateChildrenMatrix();
    /// Poses the bone from a matrix already in world space; with `reference` the children follow it too. Every hanging
    /// node is told that it moved.
    void SetToWorldTransformMatrix(const MMatrix& matrix, bool reference);

    /// A node is held once.
    void AttachSceneNode(MSceneNode* node);
    void DetachSceneNode(MSceneNode* node);

    int GetID() const { return mID; }
    MBone* GetParent() const { return mParent; }
    const MVector<MBone*>& GetChildren() const { return mChildren; }
    const MCString& GetName() const { return mName; }
    const MMatrix& GetWorldMatrix() const { return mWorldMatrix; }
    const MMatrix& GetReferenceMatrix() const { return mReferenceMatrix; }
    const MMatrix& GetLocalTransform() const { return mLocalTransform; }
    const MMatrix& GetLocalRotate() const { return mLocalRotation; }
    const MVector3& GetLocalTrans() const { return mLocalTranslation; }
    const MVector3& GetLocalScale() const { return mLocalScale; }
    const MSet<MSceneNode*>& GetHangingNodes() const { return mHangingNodes; }

private:
    friend class MSkeletonTmpl;

    int mID;
    MBone* mParent = nullptr;
    MVector<MBone*> mChildren;
    MMatrix mLocalTransform;
    MMatrix mLocalRotation;
    MVector3 mLocalTranslation{0, 0, 0};
    MVector3 mLocalScale{1, 1, 1};
    MMatrix mWorldMatrix;
    MCString mName;
    MSet<MSceneNode*> mHangingNodes;
    MMatrix mReferenceMatrix;
    MMatrix mBoneScaleMatrix;
    int mScaleMode;
};

using MBonePtr = MSafeRefCountPtr<MBone>;

/// The live pose of one animated model, made from a skeleton template: its bones, the skinned meshes that share it,
/// a box around its bones and a cursor that moves on every pose change.
class MSkeleton {
public:
    struct ActionDescription {
        float mLength = 0;
        MCString mName;
    };

    MSkeleton() = default;
    MSkeleton(const MSkeleton&) = delete;
    MSkeleton& operator=(const MSkeleton&) = delete;

    /// Empty when absent.
    MBonePtr GetBoneByID(int id) const;
    /// The lowest id of that name; empty when none.
    MBonePtr GetBoneByName(const MCString& name) const;
    /// Null when absent or without a template.
    const MBoneTmpl* GetBoneTmplByID(int id) const;
    /// Null when absent or without a template.
    const MSkeletonAnimationData::SAction* GetActionByName(const MCString& name) const;
    /// Appends one entry per action of the template.
    void GetActionList(MVector<ActionDescription>& out) const;

    void AttachMeshNode(MSkinMeshNode* node) { mMeshNodes.insert(node); }
    void DetachMeshNode(MSkinMeshNode* node) { mMeshNodes.erase(node); }
    const MSet<MSkinMeshNode*>& GetMeshNodes() const { return mMeshNodes; }

    void AdvanceCursor() { ++mUpdateCursor; }
    int GetUpdateCursor() const { return mUpdateCursor; }

    /// UpdateMatrix of the bone, then of each child in order, depth first.
    void UpdateBone(MBone& bone);
    /// Moves the cursor once, updates every tree from its root, then the box.
    void UpdateBoneMatrix();
    /// The box around every bone's world position; kept when there is no bone.
    void UpdateBoundingBox();

    const MVector<MBonePtr>& GetRootBones() const { return mRootBones; }
    const MTreeMap<int, MBonePtr>& GetBones() const { return mBones; }
    const MBox& GetBoundingBox() const { return mBoundingBox; }
    const MSafeRefCountPtr<MSkeletonTmpl>& GetTemplate() const { return mTemplate; }

private:
    friend class MSkeletonTmpl;

    MVector<MBonePtr> mRootBones;
    MTreeMap<int, MBonePtr> mBones;
    MSet<MSkinMeshNode*> mMeshNodes;
    MBox mBoundingBox;
    MSafeRefCountPtr<MSkeletonTmpl> mTemplate;
    int mUpdateCursor = 0;
    MVector<MVector3> mBoxPoints;
};

using MSkeletonPtr = MSafeRefCountPtr<MSkeleton>;

/// Lets scene nodes follow bones (MSceneNode::SetBoneLink). Called once at start-up.
void RegisterBoneLink();

}  // namespace Fennibar
