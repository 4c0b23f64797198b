/*
 * Passes transform changes on to a single attached node. The two TSR behaviours write straight
 * through and ask for a rebuild only in UpdateNodeTransformation, so a caller can change scale,
 * rotation and translation before one rebuild. The translation behaviour instead holds a sum until
 * Apply.
 */
#include "scene/behaviors/MBehvTSR.h"

#include "base/log/MAssert.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

bool MBehvLocalTSR::AttachSceneNode(MSceneNode* node) {
    // A null node detaches: later Modify calls answer false and UpdateNodeTransformation does
    // nothing.
    mNode = node;
    return true;
}

bool MBehvLocalTSR::ModifyLocalScale(const MVector3& scale) {
    if (!mNode) return false;
    mNode->SetLocalScale(scale);
    return true;
}

bool MBehvLocalTSR::ModifyLocalRotate(const MMatrix& rotation) {
    if (!mNode) return false;
    mNode->SetLocalRotation(rotation);
    return true;
}

bool MBehvLocalTSR::ModifyLocalTrans(const MVector3& translation) {
    if (!mNode) return false;
    mNode->SetLocalTrans(translation);
    return true;
}

void MBehvLocalTSR::UpdateNodeTransformation() {
    if (mNode) mNode->UpdateTransformMatrix();
}

bool MBehvModelTSR::AttachSceneNode(MSceneNode* node) {
    MAssert(node, "a model transform behaviour needs a node");
    const ESceneNodeType type = node->GetNodeType();
    // Checked here, since the Modify methods test only for a missing node and not for its type.
    MAssert(type != SNT_Camera && type != SNT_Light && type != SNT_SpaceWrapper,
            "node %s of type %d has no model transform", node->GetName().c_str(), static_cast<int>(type));
    mNode = node;
    return true;
}

bool MBehvModelTSR::ModifyModelScale(const MVector3& scale) {
    if (!mNode) return false;
    mNode->SetModelScale(scale);
    return true;
}

bool MBehvModelTSR::ModifyModelRotate(const MMatrix& rotation) {
    if (!mNode) return false;
    mNode->SetModelRotation(rotation);
    return true;
}

bool MBehvModelTSR::ModifyModelTrans(const MVector3& translation) {
    if (!mNode) return false;
    mNode->SetModelTrans(translation);
    return true;
}

void MBehvModelTSR::UpdateNodeTransformation() {
    if (mNode) mNode->UpdateTransformMatrix();
}

bool MBehvLocalTranslation::AttachSceneNode(MSceneNode* node) {
    MAssert(node, "a translation behaviour needs a node");
    mNode = node;
    return true;
}

bool MBehvLocalTranslation::Apply() {
    MAssert(mNode, "a translation behaviour applied without a node");
    mNode->SetLocalTrans(mNode->GetLocalTrans() + mPending);
    // Cleared so that a translation counts once: (1, 0, 0) and (0, 0, 2) added in one frame move
    // the node by (1, 0, 2), and the next Apply starts from zero.
    mPending = {0, 0, 0};
    return true;
}

}  // namespace Fennibar
