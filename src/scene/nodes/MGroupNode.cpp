/*
 * Keeps the members of a model group as scene children and answers lookups, removals and line hits
 * over them. Linking goes through the scene manager while there is one and changes the nodes
 * directly otherwise. Only children of the model macro type are handed out, which is what makes
 * the downcasts valid. Hit tests use each member's virtual IntersectLine, so a group inside a
 * group answers with its own nearest hit.
 */
#include "scene/nodes/MGroupNode.h"

#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

/// Where no hit has been found yet.
constexpr float kFarthest = 3.4e38f;

void Link(const MModelNodePtr& child, MSceneNode& parent, bool keepWorld) {
    // Without a manager both directions are set by hand: the child learns its parent and the
    // parent lists the child.
    if (IMSceneManager::spSceneManager) {
        IMSceneManager::spSceneManager->LinkSceneNode(child, &parent, keepWorld, MMatrix::Identity);
    } else {
        child->_SetParent(&parent, keepWorld, nullptr, MMatrix::Identity);
        parent._AddChild(child);
    }
}

void Unlink(const MSceneNodePtr& child, MSceneNode& parent) {
    if (IMSceneManager::spSceneManager) {
        IMSceneManager::spSceneManager->UnlinkSceneNode(child);
    } else {
        parent._RmvChild(child);
    }
}

}  // namespace

void MGroupNode::AddChildNode(const MModelNodePtr& child, bool keepWorld) {
    if (child) Link(child, *this, keepWorld);
}

MModelNodePtr MGroupNode::GetChildByName(const MString& name) const {
    const MSceneNodePtr child = MSceneNode::GetChildByName(name);
    // The base lookup may find a child of another kind, which counts as no member.
    if (!child || child->GetMacroType() != SNMT_Model) return {};
    return StaticPointerCast<MModelNode>(child);
}

MModelNodePtr MGroupNode::RmvChildNodeByName(const MString& name) {
    MModelNodePtr child = GetChildByName(name);
    // The local pointer holds the child through the unlinking, so it can still be answered.
    if (child) Unlink(child, *this);
    return child;
}

void MGroupNode::RmvAllChildNodes() {
    // Works on a separate list, because unlinking changes the children while the loop runs.
    MVector<MSceneNodePtr> children;
    GetChildren(children);
    for (const MSceneNodePtr& child : children) Unlink(child, *this);
}

void MGroupNode::GetAllChildNodes(MVector<MModelNodePtr>& out) const {
    MVector<MSceneNodePtr> children;
    GetChildren(children);
    for (const MSceneNodePtr& child : children) {
        if (child->GetMacroType() == SNMT_Model) out.push_back(StaticPointerCast<MModelNode>(child));
    }
}

void MGroupNode::SetRepeatTime(int count) {
    MSceneNode::SetRepeatTime(count);
    ForEachChild([count](MSceneNode& child) { child.SetRepeatTime(count); });
}

bool MGroupNode::IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* normal) {
    bool found = false;
    float nearest = kFarthest;
    MVector<MModelNodePtr> members;
    GetAllChildNodes(members);
    for (const MModelNodePtr& member : members) {
        MVector3 hitPoint{0, 0, 0}, hitNormal{0, 0, 0};
        float hitDistance = 0;
        if (!member->IntersectLine(line, hitPoint, hitDistance, &hitNormal)) continue;
        // Written as negations so that a NaN distance is rejected too. Hits at -2, 5 and 3 leave
        // 3; of two equal distances the earlier member stays.
        if (!(hitDistance > 0) || !(hitDistance < nearest)) continue;
        nearest = hitDistance;
        point = hitPoint;
        distance = hitDistance;
        if (normal) *normal = hitNormal;
        found = true;
    }
    return found;
}

void MGroupNode::GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) {
    MVector<MModelNodePtr> members;
    GetAllChildNodes(members);
    for (const MModelNodePtr& member : members) {
        MVector3 point{0, 0, 0};
        float distance = 0;
        // Members hit at the same distance share one entry, in child order.
        if (member->IntersectLine(line, point, distance, nullptr)) out[distance].push_back(member);
    }
}

}  // namespace Fennibar
