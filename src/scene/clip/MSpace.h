#pragma once

#include "base/containers/MVector.h"
#include "collision/shapes/IMShape.h"
#include "scene/clip/MPortal.h"

namespace Fennibar {

class MModelNode;

/// A region of the world: the portals through which it sees into other spaces, the model nodes inside it (not
/// owned; the scene managers add and remove them) and the shapes that hide what lies behind them. The clip manager
/// holds the spaces by id. Render thread only.
class MSpace {
public:
    /// Empty or dead portals are ignored.
    void AddPortal(const MPortalPtr& portal);
    /// Removes the first entry of that portal, keeping the order of the rest.
    void RemovePortal(const MPortalPtr& portal);
    /// Empty shapes are ignored.
    void AddOccluder(const ShapePtr& shape);
    /// Removes the first entry of that shape.
    void RemoveOccluder(const ShapePtr& shape);
    /// Null is ignored; a node may be added more than once.
    void AddNode(MModelNode* node);
    /// Removes the first occurrence.
    void RemoveNode(MModelNode* node);

    /// Whether the segment from `from` to `to` passes through a portal that leads somewhere; `targetSpace` then
    /// receives where.
    bool CrossPortal(const MVector3& from, const MVector3& to, int& targetSpace) const;
    /// Whether one occluder stops the rays from `eye` to all eight corners of the box.
    bool IsOccluded(const MVector3& eye, const MBox& box) const;

    const MVector<MPortalPtr>& GetPortals() const { return mPortals; }
    const MVector<MModelNode*>& GetNodes() const { return mNodes; }
    const MVector<ShapePtr>& GetOccluders() const { return mOccluders; }

private:
    MVector<MPortalPtr> mPortals;
    MVector<MModelNode*> mNodes;
    MVector<ShapePtr> mOccluders;
};

using MSpacePtr = MRefCountPtr<MSpace>;

}  // namespace Fennibar
