#pragma once

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/geometry/Primitives.h"
#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "collision/shapes/MConvexShape.h"

namespace Fennibar {

/// A window of triangles through which the space that owns it sees into its target space. Portals come in twins, one
/// in each space, whose triangles face opposite ways; the clip manager creates and connects them. Render thread only.
class MPortal {
public:
    /// Appends a triangle; with `updateOpposite` the twin gets the same triangles, reversed.
    void AddTriangle(const MVector3 (&vertices)[3], bool updateOpposite);
    /// Removes the triangle at `index`, counted from 0; an index outside the list does nothing.
    void RemoveTriangle(int index, bool updateOpposite);

    /// Whether the segment from `from` to `to` passes through the front face of one of the triangles.
    bool Cross(const MVector3& from, const MVector3& to) const;
    /// Whether `box` shows through this portal to a viewer with view-projection `vp`: their screen rectangles overlap
    /// while a triangle of the portal faces the viewer.
    bool CanSee(const MMatrix& vp, const MBox& box) const;

    const MVector<MTriangleShape>& GetTriangles() const { return mTriangles; }
    const MBox& GetBox() const { return mBox; }
    int GetOwnSpaceId() const { return mOwnSpaceId; }
    void SetOwnSpaceId(int id) { mOwnSpaceId = id; }
    /// -1 for a portal into nothing.
    int GetTargetSpaceId() const { return mTargetSpaceId; }
    void SetTargetSpaceId(int id) { mTargetSpaceId = id; }
    MRefCountPtr<MPortal> GetOppositePortal() const { return mOpposite.HardRef(); }
    void SetOppositePortal(const MRefCountPtr<MPortal>& opposite) { mOpposite = opposite; }

private:
    void _UpdateTriangles(bool updateOpposite);
    void _CalcAABB();
    void _UpdateOppoPortal();

    /// Their normals face the side that the portal is entered from.
    MVector<MTriangleShape> mTriangles;
    int mOwnSpaceId = -1;
    int mTargetSpaceId = -1;
    MBox mBox;
    MRefCountWPtr<MPortal> mOpposite;
};

using MPortalPtr = MRefCountPtr<MPortal>;

}  // namespace Fennibar
