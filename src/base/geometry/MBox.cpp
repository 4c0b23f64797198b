/*
 * Builds bounding boxes and tests them against points, boxes, planes, triangles, segments and
 * lines. An axis-aligned box holds its extent as centre and size, as minimum and maximum and as
 * eight corners, and AlignBetween and AlignAround set these together. Transform moves the corners
 * alone, so whatever needs the present extent of a transformed box has to go through ConvertToAABB
 * first.
 */
#include "base/geometry/MBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/Components.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

// False as soon as a component is NaN, so AssertOrdered turns down NaN corners as well.
bool NowhereAbove(const MVector3& a, const MVector3& b) {
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
}

/// The component-wise range of some points.
struct Bounds {
    MVector3 min, max;

    // Starting from a real point avoids an empty range with made-up limits.
    explicit Bounds(const MVector3& first) : min(first), max(first) {}

    Bounds& Add(const MVector3& point) {
        min = Components::Each([](float a, float b) { return std::min(a, b); }, min, point);
        max = Components::Each([](float a, float b) { return std::max(a, b); }, max, point);
        return *this;
    }
};

}  // namespace

MBox::MBox(const MVector3& center, float sizeX, float sizeY, float sizeZ) {
    MAssert(sizeX >= 0 && sizeY >= 0 && sizeZ >= 0);
    AlignAround(center, {sizeX, sizeY, sizeZ});
    AssertOrdered("Constructor 1");
}

MBox::MBox(const MVector3& min, const MVector3& max) {
    AlignBetween(min, max);
    AssertOrdered("Constructor 2");
}

void MBox::AssertOrdered(const char* where) const {
    MAssert(NowhereAbove(mMin, mMax), "%s: x:(%f,%f),y:(%f,%f),z:(%f,%f)", where, mMin.x, mMax.x, mMin.y, mMax.y,
            mMin.z, mMax.z);
}

// Keeps the given minimum and maximum exactly. Centre and size are derived from them and the
// corners from those, so a corner may differ from mMin or mMax by rounding.
void MBox::AlignBetween(const MVector3& min, const MVector3& max) {
    mMin = min;
    mMax = max;
    mCenter = (min + max) / 2;
    mSize = max - min;
    ResetCorners();
}

void MBox::AlignAround(const MVector3& center, const MVector3& size) {
    mCenter = center;
    mSize = size;
    mMin = center - size / 2;
    mMax = center + size / 2;
    ResetCorners();
}

void MBox::ResetCorners() {
    GenerateVertex(mCenter, mSize.x, mSize.y, mSize.z);
    mIsAABB = true;
    mTransform = MMatrix::Identity;
}

void MBox::GenerateVertex(const MVector3& center, float sizeX, float sizeY, float sizeZ) {
    const MVector3 half = MVector3(sizeX, sizeY, sizeZ) / 2;
    const MVector3 lo = center - half, hi = center + half;
    mVertices = {{{lo.x, lo.y, lo.z},
                  {hi.x, lo.y, lo.z},
                  {hi.x, lo.y, hi.z},
                  {lo.x, lo.y, hi.z},
                  {lo.x, hi.y, lo.z},
                  {hi.x, hi.y, lo.z},
                  {hi.x, hi.y, hi.z},
                  {lo.x, hi.y, hi.z}}};
}

MBox MBox::CreateBoundingBox(const void* data, unsigned stride, unsigned count, unsigned offset) {
    // Copied out with memcpy, so the position may lie at an unaligned address. With offset 12 and
    // stride 32, index 2 is read at byte 76.
    const auto position = [=](size_t index) {
        SVector3 point;
        std::memcpy(&point, static_cast<const char*>(data) + offset + index * stride, sizeof point);
        return point;
    };
    // Without positions the result is a single point at the origin, which the union of two boxes
    // takes for empty.
    Bounds bounds(count > 0 ? position(0) : SVector3{});
    for (size_t i = 1; i < count; ++i) bounds.Add(position(i));
    return {bounds.min, bounds.max};
}

MBox MBox::CreateBoundingBox(const MBox& a, const MBox& b) {
    // The other box comes back as it stands, so the result may be an oriented one.
    if (a.mMin == a.mMax) return b;
    if (b.mMin == b.mMax) return a;
    // The minimum and maximum of an oriented box date from before its transforms, so they are
    // first renewed from the corners.
    const MBox first = a.mIsAABB ? a : a.GetAABB(), second = b.mIsAABB ? b : b.GetAABB();
    const Bounds bounds = Bounds(first.mMin).Add(first.mMax).Add(second.mMin).Add(second.mMax);
    return {bounds.min, bounds.max};
}

void MBox::Transform(const MMatrix& m) {
    for (MVector3& corner : mVertices) corner = m.TransformPoint3(corner).XYZ();
    mIsAABB = false;
    MatrixMultiply(mTransform, mTransform, m);
}

MBox MBox::GetTransformedBox(const MMatrix& m) const {
    MBox box = *this;
    box.Transform(m);
    return box;
}

// The orientation is lost: the corners are made anew and mTransform is the identity again.
// Applying the inverse transform afterwards does not bring the old box back.
void MBox::ConvertToAABB() {
    Bounds bounds(mVertices[0]);
    for (const MVector3& corner : mVertices) bounds.Add(corner);
    AlignBetween(bounds.min, bounds.max);
    AssertOrdered("ConvertToAABB");
}

MBox MBox::GetAABB() const {
    MBox box = *this;
    box.ConvertToAABB();
    return box;
}

void MBox::ScaleBox(float factor) {
    // Centre and size are out of date after Transform, and the scaling below builds on both.
    if (!mIsAABB) ConvertToAABB();
    AlignAround(mCenter, mSize * factor);
}

MBox MBox::GetScaledBox(float factor) const {
    MBox box = GetAABB();
    box.ScaleBox(factor);
    return box;
}

bool MBox::IsPointInside(const MVector3& point) const {
    return NowhereAbove(mMin, point) && NowhereAbove(point, mMax);
}

// Two opposite corners are enough, because each box is taken as the axis-aligned one between its
// minimum and maximum.
bool MBox::IsBoxInside(const MBox& box) const {
    return IsPointInside(box.mMin) && IsPointInside(box.mMax);
}

bool MBox::Intersect(const MBox& box) const {
    // Boxes are apart only if one ends before the other begins on some axis: 0..2 and 2..3 meet,
    // 0..2 and 3..4 do not.
    return NowhereAbove(mMin, box.mMax) && NowhereAbove(box.mMin, mMax);
}

// The box's extent projected on the direction, from the full size and not half of it. A size of 2,
// 2, 2 along x gives 2, though the box reaches only 1 from its centre.
float MBox::ReachAlong(const MVector3& direction) const {
    return mSize | MVector3(std::abs(direction.x), std::abs(direction.y), std::abs(direction.z));
}

bool MBox::Intersect(const MPlane& plane) const {
    return std::abs((plane.mNormal | mCenter) + plane.mD) <= ReachAlong(plane.mNormal);
}

bool MBox::Intersect(MTriangle triangle) const {
    MAssert(mIsAABB);
    // Seen from the box's centre, the box covers -reach to reach on every axis. It also makes the
    // sign of the plane's d irrelevant below, as the centre is zero and only the absolute value of
    // d counts.
    const MVector3 p = triangle.mP - mCenter, q = triangle.mQ - mCenter, r = triangle.mR - mCenter;
    const MBox centred({}, mSize.x, mSize.y, mSize.z);
    const Bounds bounds = Bounds(p).Add(q).Add(r);
    if (!centred.Intersect(MBox(bounds.min, bounds.max)) || !centred.Intersect(MPlane(p, q, r))) return false;

    // Two convex shapes that are apart can be separated along a face normal of either or along a
    // cross product of their edges; the nine products remain to be tried.
    for (const MVector3& boxAxis : {MVector3::UNIT_X, MVector3::UNIT_Y, MVector3::UNIT_Z}) {
        for (const MVector3& edge : {q - p, r - q, p - r}) {
            // An edge parallel to the box axis gives a zero axis: all projections and the reach
            // are 0, so nothing is ruled out.
            const MVector3 axis = boxAxis ^ edge;
            const auto [nearest, farthest] = std::minmax({axis | p, axis | q, axis | r});
            const float reach = ReachAlong(axis);
            if (reach < nearest || farthest < -reach) return false;
        }
    }
    return true;
}

bool MBox::Intersect(const MVector3& p0, const MVector3& p1) const {
    constexpr float kLeastStepSquared = 1e-5f, kMargin = 0.1f;
    if (IsPointInside(p0)) return true;

    const MVector3 step = p1 - p0;
    MVector3 entries;
    for (int axis = 0; axis < 3; ++axis) {
        // The start clamped to the box. On an axis where it already lies between the faces this is
        // p0 itself, and the entry below becomes 0.
        const float nearest = std::min(std::max(p0[axis], mMin[axis]), mMax[axis]);
        if (std::max(p0[axis], p1[axis]) < mMin[axis] || std::min(p0[axis], p1[axis]) > mMax[axis]) return false;
        // Avoids dividing by next to nothing. Since the segment overlaps the box on this axis, a
        // start outside it is at most about 0.003 away, so 0 is close enough.
        const float factor = step[axis] * step[axis] > kLeastStepSquared ? 1 / step[axis] : 0;
        entries[axis] = (nearest - p0[axis]) * factor;
    }
    // The segment is inside only once it has passed the last of its entry faces. Going from x = -3
    // to 1 towards a minimum of -1, it enters on x at 2 / 4 = 0.5.
    const float t = std::max({entries.x, entries.y, entries.z});
    if (t < 0 || t > 1) return false;

    const MVector3 entry = p0 + step * t;
    for (int axis = 0; axis < 3; ++axis) {
        // The other axes may have been left again by then. The margin absorbs rounding and also
        // accepts entries less than 0.1 outside.
        if (!(entry[axis] > mMin[axis] - kMargin && entry[axis] < mMax[axis] + kMargin)) return false;
    }
    return true;
}

bool MBox::Intersect(const MMathLine& line, float* distance) const {
    constexpr float kNegligible = 0.001f, kFarAway = 3.4e38f;
    if (mSize.Size() < kNegligible) return false;

    // In the order of mIndexBuf, z faces, x faces, y faces, so that face / 2 finds the area. A box
    // flat in y has only its y faces tested.
    const float areaOfFacePair[] = {mSize.x * mSize.y, mSize.y * mSize.z, mSize.x * mSize.z};
    float nearest = kFarAway;
    bool hit = false;
    for (int face = 0; face < kFaceCount; ++face) {
        float t = 0;
        if (areaOfFacePair[face / 2] > kNegligible && IntersectFace(line, face, t)) {
            nearest = std::min(nearest, t);
            hit = true;
        }
    }
    if (hit && distance) *distance = nearest;
    return hit;
}

bool MBox::IntersectFace(const MMathLine& line, int face, float& distance) const {
    MAssert(face >= 0 && face < kFaceCount);
    for (const int triangle : {2 * face, 2 * face + 1}) {
        // Face 5 consists of triangles 10 and 11, whose corner numbers start at entries 30 and 33.
        const uint16_t* corner = mIndexBuf + 3 * triangle;
        float u = 0, v = 0;
        if (MTriangle(mVertices[corner[0]], mVertices[corner[1]], mVertices[corner[2]])
                .Intersect(line, distance, u, v)) {
            return true;
        }
    }
    return false;
}

// The check of the order would not catch these: -3e38 and 3e38 are in order, but their distance of
// 6e38 exceeds the largest float. Two corners at 3e38 have size 0, yet their sum overflows.
void RefuseUnmeasurableCorners(const MStream& stream, const MVector3& min, const MVector3& max) {
    const MVector3 size = max - min, twiceCentre = min + max;
    const float derived[] = {size.x, size.y, size.z, twiceCentre.x, twiceCentre.y, twiceCentre.z};
    stream.RefuseNonFinite(derived);
}

MStream& operator<<(MStream& stream, MBox& box) {
    // Read into locals, so that corners which are refused or out of order leave the box unchanged.
    // The orientation is not transferred: an oriented box is written with its extent from before
    // the transforms.
    MVector3 min = box.mMin, max = box.mMax;
    stream << min << max;
    if (!stream.IsReading()) return stream;
    RefuseUnmeasurableCorners(stream, min, max);
    box = MBox(min, max);
    return stream;
}

}  // namespace Fennibar
