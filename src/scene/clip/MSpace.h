#pragma once

#include "base/containers/MVector.h"
#include "scene/clip/MPortal.h"

namespace Fennibar {

class MModelNode;

/// A region of the world: the portals through which it sees into other spaces and the model nodes inside it (not
/// owned; the scene managers add and remove them). The clip manager holds the spaces by id. Render thread only.
class MSpace {
public:
    /// Empty or dead portals are ignored.
    void AddPortal(const MPortalPtr& portal);
    /// Removes the first entry of that portal, keeping the order of the rest.
    void RemovePortal(const MPortalPtr& portal);
    /// Null is ignored; a node may be added more than once.
    void AddNode(MModelNode* node);
    /// Removes the first occurrence.
    void RemoveNode(MModelNode* node);

    /// Whether the segment from `from` to `to` passes through a portal that leads somewhere; `targetSpace` then
    /// receives where.
    bool CrossPortal(const MVector3& from, const MVector3& to, int& targetSpace) const;

    const MVector<MPortalPtr>& GetPortals() const { return mPortals; }
    const MVector<MModelNode*>& GetNodes() const { return mNodes; }

private:
    MVector<MPortalPtr> mPortals;
    MVector<MModelNode*> mNodes;
};

using MSpacePtr = MRefCountPtr<MSpace>;

}  // namespace Fennibar
