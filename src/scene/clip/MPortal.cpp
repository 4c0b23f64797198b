/*
 * Keeps a portal's triangles with their bounding box, and tests whether a moving point passes
 * through the portal or a box shows through it. An edit of the triangles rebuilds the box and, on
 * request, copies the list to the twin, so a caller needs to edit one side only. Cross works in
 * world space on the triangles themselves, while CanSee works on screen with the rectangles of
 * bounding boxes.
 */
#include "scene/clip/MPortal.h"

#include <algorithm>
#include <cmath>

namespace Fennibar {

namespace {

constexpr float kStill = 1e-4f;

// A point as the portal tests see it on screen: behind the viewer it is pushed to the edge it leans towards.
MVector3 ProjectForPortal(const MMatrix& vp, const MVector3& point) {
    MVector4 p = vp.TransformPoint3(point);
    // Before the near plane w can be zero or negative, and dividing by it would throw the point to
    // the wrong side. A point with clip x = 3, y = -2, z = -1 becomes (1, -1, -1).
    if (p.z < 0) return {p.x > 0 ? 1.0f : -1.0f, p.y > 0 ? 1.0f : -1.0f, p.z};
    p.Homogenous();
    return p.XYZ();
}

struct ScreenRect {
    // Starts inside out, so the first point added sets all four sides.
    float minX = 1, minY = 1, maxX = -1, maxY = -1;

    void Add(const MVector3& p) {
        minX = std::min(minX, std::clamp(p.x, -1.0f, 1.0f));
        maxX = std::max(maxX, std::clamp(p.x, -1.0f, 1.0f));
        minY = std::min(minY, std::clamp(p.y, -1.0f, 1.0f));
        maxY = std::max(maxY, std::clamp(p.y, -1.0f, 1.0f));
    }
    bool Overlaps(const ScreenRect& o) const {
        // The strict comparisons reject what lies off screen: x from 2 to 3 is clamped to the
        // empty range 1 to 1, and against a rectangle that reaches the edge at 1 the test 1 < 1
        // fails.
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
};

ScreenRect RectOf(const MMatrix& vp, const MBox& box) {
    ScreenRect rect;
    for (int i = 0; i < 8; ++i) {
        const MVector3 corner((i & 1) ? box.mMax.x : box.mMin.x, (i & 2) ? box.mMax.y : box.mMin.y,
                              (i & 4) ? box.mMax.z : box.mMin.z);
        rect.Add(ProjectForPortal(vp, corner));
    }
    return rect;
}

}  // namespace

void MPortal::AddTriangle(const MVector3 (&vertices)[3], bool updateOpposite) {
    mTriangles.emplace_back(vertices[0], vertices[1], vertices[2]);
    _UpdateTriangles(updateOpposite);
}

void MPortal::RemoveTriangle(int index, bool updateOpposite) {
    if (index < 0 || index >= int(mTriangles.size())) return;
    mTriangles.erase(mTriangles.begin() + index);
    _UpdateTriangles(updateOpposite);
}

void MPortal::_UpdateTriangles(bool updateOpposite) {
    // The box must be rebuilt first, because the update of the twin copies it.
    _CalcAABB();
    if (updateOpposite) _UpdateOppoPortal();
}

void MPortal::_CalcAABB() {
    if (mTriangles.empty()) {
        mBox = MBox();
        return;
    }
    MVector3 low = mTriangles[0].GetWorldCorner(0), high = low;
    for (const auto& t : mTriangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const MVector3& v = t.GetWorldCorner(corner);
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], v[axis]);
                high[axis] = std::max(high[axis], v[axis]);
            }
        }
    }
    mBox = MBox(low, high);
}

void MPortal::_UpdateOppoPortal() {
    const MRefCountPtr<MPortal> opposite = mOpposite.HardRef();
    if (!opposite) return;
    opposite->mTriangles.clear();
    for (const auto& t : mTriangles) {
        // Reversing the vertex order flips the normal, which makes the twin face the opposite way.
        const MVector3 reversed[3] = {t.GetWorldCorner(2), t.GetWorldCorner(1), t.GetWorldCorner(0)};
        // Passing false keeps the twin from updating this portal in turn, which would clear the
        // list being looped over here.
        opposite->AddTriangle(reversed, false);
    }
    // Needed when the last triangle was removed: the loop then adds nothing, so the twin's box
    // would not be rebuilt.
    opposite->mBox = mBox;
}

bool MPortal::Cross(const MVector3& from, const MVector3& to) const {
    const MVector3 d = to - from;
    if (d.IsNearlyZero(kStill)) return false;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = std::min(from[axis], to[axis]), high = std::max(from[axis], to[axis]);
        // Cheap rejection by bounds before the ray casts. A flat portal at x = 5 has equal limits
        // on that axis, and a step from x = 4 to 6 passes with 4 < 5 and 5 < 6.
        if (!(low < mBox.mMax[axis] && mBox.mMin[axis] < high)) return false;
    }
    const float length = d.Size();
    for (const auto& t : mTriangles) {
        // Only a step against the normal counts. With normal (-1, 0, 0), going from x = 4 to 6
        // gives -2 and may cross; the way back gives 2 and is left to the twin, whose normals are
        // reversed.
        if ((d | t.GetWorldNormal()) < 0 && t.RayCast(from, d, length)) return true;
    }
    return false;
}

bool MPortal::CanSee(const MMatrix& vp, const MBox& box) const {
    for (const auto& t : mTriangles) {
        const MVector3 p = ProjectForPortal(vp, t.GetWorldCorner(0));
        const MVector3 q = ProjectForPortal(vp, t.GetWorldCorner(1));
        const MVector3 r = ProjectForPortal(vp, t.GetWorldCorner(2));
        // A negative z means clockwise on screen, which counts as facing the viewer: (0, 0), (0,
        // 1), (1, 0) gives -1. The first such triangle settles the answer, since the rectangles
        // cover the whole portal and would be the same for another. Depth is not compared, so a
        // box in front of the portal can pass too.
        if (((q - p) ^ (r - p)).z < 0) return RectOf(vp, mBox).Overlaps(RectOf(vp, box));
    }
    return false;
}

}  // namespace Fennibar
