#pragma once

#include "base/containers/CMap.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

/// The node of a model group (node type 31): a model node whose children are the group's member nodes. Members are
/// linked and unlinked through the current scene manager, so that their place in the scene follows the group's.
/// Main thread only.
class MGroupNode final : public MModelNode {
public:
    explicit MGroupNode(const MString& name) : MModelNode(name, SNT_ModelGroup) {}

    /// Hangs the child below the group with no offset.
    void AddChildNode(const MModelNodePtr& child, bool keepWorld);
    /// The member of that name, or empty.
    MModelNodePtr GetChildByName(const MString& name) const;
    /// Unlinks the member of that name and answers it; empty, and nothing changed, when there is none.
    MModelNodePtr RmvChildNodeByName(const MString& name);
    void RmvAllChildNodes();
    /// Appends every member.
    void GetAllChildNodes(MVector<MModelNodePtr>& out) const;

    /// Also on every member.
    void SetRepeatTime(int count) override;
    /// The nearest hit of any member in front of the line's start; point, distance and normal untouched without one.
    bool IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* normal) override;
    /// Every member that the line hits, under its distance, whatever its sign.
    void GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out);
};

}  // namespace Fennibar
