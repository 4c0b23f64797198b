/*
 * Turns each bone's local scale, rotation and translation into world matrices, walking every bone
 * tree from its root, and then fits a box around the resulting positions. Callers set a bone's
 * local parts, call UpdateLocalTransformMatrix and then the skeleton's UpdateBoneMatrix. A parent
 * has to be updated before its children, because a child multiplies onto the parent's reference
 * matrix. That matrix is what children inherit, the world matrix is the bone's own result, and the
 * scale mode decides where the two differ.
 */
#include "mesh/skeleton/MSkeleton.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

MBone::MBone(const MBoneTmpl& tmpl)
    : mID(tmpl.mID),
      mLocalRotation(tmpl.mRotation),
      mLocalTranslation(tmpl.mTranslation),
      mLocalScale(tmpl.mScale),
      mName(tmpl.mName),
      mScaleMode(tmpl.mScaleMode) {
    // Only the diagonal is set here; this scale stays apart from mLocalScale and enters in
    // UpdateMatrix, by the scale mode.
    mBoneScaleMatrix.m[0][0] = tmpl.mBoneScale.x;
    mBoneScaleMatrix.m[1][1] = tmpl.mBoneScale.y;
    mBoneScaleMatrix.m[2][2] = tmpl.mBoneScale.z;
    UpdateLocalTransformMatrix();
    UpdateMatrix();
}

MBone::~MBone() {
    // Detaching edits the set: take it first.
    const MSet<MSceneNode*> nodes = std::move(mHangingNodes);
    for (MSceneNode* node : nodes) node->DetachFromBone();
}

// Scale multiplies whole rows, which with row vectors applies it before the rotation: a scale x of
// 2 doubles row 0 and leaves the other rows alone.
void MBone::UpdateLocalTransformMatrix() {
    const float scale[3] = {mLocalScale.x, mLocalScale.y, mLocalScale.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            mLocalTransform.m[row][column] = scale[row] * mLocalRotation.m[row][column];
    }
    mLocalTransform.m[3][0] = mLocalTranslation.x;
    mLocalTransform.m[3][1] = mLocalTranslation.y;
    mLocalTransform.m[3][2] = mLocalTranslation.z;
    mLocalTransform.m[3][3] = 1;
}

void MBone::UpdateMatrix() {
    // A mode 2 parent keeps its bone scale out of the reference matrix, so its children's offsets
    // are stretched here instead: bone scale x = 2 and a child translation of (1, 0, 0) give a
    // fourth row of (2, 0, 0, 1). The row is computed from mLocalTranslation, not from its earlier
    // value, so repeated updates do not stretch it again.
    if (mParent && mParent->mScaleMode == 2) {
        const MMatrix& s = mParent->mBoneScaleMatrix;
        const float t[4] = {mLocalTranslation.x, mLocalTranslation.y, mLocalTranslation.z, 1};
        for (int column = 0; column < 4; ++column) {
            mLocalTransform.m[3][column] =
                t[0] * s.m[0][column] + t[1] * s.m[1][column] + t[2] * s.m[2][column] + t[3] * s.m[3][column];
        }
    }
    MMatrix world;
    if (mParent) {
        MatrixMultiply(world, mLocalTransform, mParent->mReferenceMatrix);
    } else {
        world = mLocalTransform;
    }
    mWorldMatrix = world;
    // Mode 1 passes the bone scale on to the children, modes 2 and 3 keep it to the bone itself,
    // and mode 0 leaves it out. A mode outside these leaves the reference matrix as it was.
    switch (mScaleMode) {
        case 0: mReferenceMatrix = world; break;
        case 1:
            MatrixMultiply(mWorldMatrix, mBoneScaleMatrix, world);
            mReferenceMatrix = mWorldMatrix;
            break;
        case 2:
        case 3:
            mReferenceMatrix = world;
            MatrixMultiply(mWorldMatrix, mBoneScaleMatrix, world);
            break;
        default: break;
    }
    for (MSceneNode* node : mHangingNodes) node->SetLocalDirty();
}

void MBone::UpdateChildrenMatrix() {
    for (MBone* child : mChildren) {
        child->UpdateMatrix();
        child->UpdateChildrenMatrix();
    }
}

// The local transform is not changed, so the next UpdateMatrix replaces this pose. Children do not
// move until they are updated themselves.
void MBone::SetToWorldTransformMatrix(const MMatrix& matrix, bool reference) {
    mWorldMatrix = matrix;
    if (reference) mReferenceMatrix = matrix;
    for (MSceneNode* node : mHangingNodes) node->SetLocalDirty();
}

void MBone::AttachSceneNode(MSceneNode* node) {
    if (node) mHangingNodes.insert(node);
}

void MBone::DetachSceneNode(MSceneNode* node) {
    mHangingNodes.erase(node);
}

MBonePtr MSkeleton::GetBoneByID(int id) const {
    const auto found = mBones.find(id);
    return found == mBones.end() ? MBonePtr() : found->second;
}

MBonePtr MSkeleton::GetBoneByName(const MCString& name) const {
    for (const auto& [id, bone] : mBones) {
        if (bone->GetName() == name) return bone;
    }
    return {};
}

const MBoneTmpl* MSkeleton::GetBoneTmplByID(int id) const {
    return mTemplate ? mTemplate->GetBoneTmplByID(id) : nullptr;
}

const MSkeletonAnimationData::SAction* MSkeleton::GetActionByName(const MCString& name) const {
    return mTemplate ? mTemplate->mAnimationData.GetAction(name) : nullptr;
}

void MSkeleton::GetActionList(MVector<ActionDescription>& out) const {
    if (!mTemplate) return;
    for (const auto& [name, action] : mTemplate->mAnimationData.mActions) out.push_back({action.mLength, name});
}

void MSkeleton::UpdateBone(MBone& bone) {
    // Templates are checked to be trees of bounded depth when they are made, so this recursion ends.
    bone.UpdateMatrix();
    for (MBone* child : bone.GetChildren()) UpdateBone(*child);
}

void MSkeleton::UpdateBoneMatrix() {
    ++mUpdateCursor;
    for (const MBonePtr& root : mRootBones) UpdateBone(*root);
    UpdateBoundingBox();
}

namespace {

void GatherPositions(const MBone& bone, MVector<MVector3>& out) {
    // A pose of infinities or NaNs (from a damaged file) has no place in a box.
    const MMatrix& m = bone.GetWorldMatrix();
    if (std::isfinite(m.m[3][0]) && std::isfinite(m.m[3][1]) && std::isfinite(m.m[3][2])) {
        out.emplace_back(m.m[3][0], m.m[3][1], m.m[3][2]);
    }
    for (const MBone* child : bone.GetChildren()) GatherPositions(*child, out);
}

}  // namespace

void MSkeleton::UpdateBoundingBox() {
    // Every frame of every character comes here: the scratch list keeps its room from one pose to the next.
    MVector<MVector3>& points = mBoxPoints;
    points.clear();
    points.reserve(mBones.size());
    for (const MBonePtr& root : mRootBones) GatherPositions(*root, points);
    // With no finite position to go by, the previous box stays.
    if (points.empty()) return;
    mBoundingBox = MBox::CreateBoundingBox(points.data(), sizeof(MVector3), static_cast<unsigned>(points.size()), 0);
}

// The link hands MSceneNode plain functions for reading a bone and for hanging a node on it or
// taking it off.
void RegisterBoneLink() {
    MSceneNode::SBoneLink link;
    link.mWorldMatrix = [](const MBone& bone) -> const MMatrix& { return bone.GetWorldMatrix(); };
    link.mAttach = [](MBone& bone, MSceneNode& node) { bone.AttachSceneNode(&node); };
    link.mDetach = [](MBone& bone, MSceneNode& node) { bone.DetachSceneNode(&node); };
    link.mName = [](const MBone& bone) -> const MCString& { return bone.GetName(); };
    MSceneNode::SetBoneLink(link);
}

}  // namespace Fennibar
