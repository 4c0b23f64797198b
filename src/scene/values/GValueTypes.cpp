/*
 * Implements the geometry and variant value types. The geometry converts its vectors to the
 * engine's math types with G2M, computes there and converts back with M2G. Directions are
 * normalized first, so distances along a line are in world units. A variant holds one value at a
 * time, named by its tag; its setters clear the old value before storing the new one.
 */
#include "scene/values/GValueTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/geometry/MBox.h"
#include "base/math/MMatrix.h"
#include "base/math/MQuaternion.h"

namespace Fennibar {
namespace {

constexpr float kNormalTolerance = 1e-8f;
/// Below this cosine between a line and a plane's normal, the line counts as parallel to the plane.
constexpr float kParallelCosine = 0.001f;

/// The orientation whose look axis is the direction, with its right axis level.
MMatrix OrientationOf(const _GVector3& direction) {
    MVector3 look = G2M(direction);
    look.Normalize(kNormalTolerance);
    // The cross product with the Y axis has no Y part, which keeps right level. Look (0, 0, 1)
    // gives right (1, 0, 0) and up (0, 1, 0).
    MVector3 right = MVector3::UNIT_Y ^ look;
    // Here the cross product vanishes, so a fixed right axis stands in: look (0, 1, 0) then gives
    // up (0, 0, -1).
    if (!right.Normalize(kNormalTolerance)) right = MVector3::UNIT_X;  // looking straight up or down
    const MVector3 up = look ^ right;
    MMatrix orientation;
    const MVector3 rows[] = {right, up, look};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) orientation.m[row][column] = rows[row][column];
    }
    return orientation;
}

/// A unit vector at a right angle to the unit vector `dir`: its smallest component becomes 0 and the other two swap,
/// one of them negated.
MVector3 PerpendicularOf(const MVector3& dir) {
    // Dropping the smallest component of a unit vector leaves a length of at least about 0.8, so
    // the result can be normalized. (0.6, 0, 0.8) gives (0.8, 0, -0.6).
    const float ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
    MVector3 perpendicular;
    if (ax <= ay && ax <= az) {
        perpendicular = {0, dir.z, -dir.y};
    } else if (ay <= az) {
        perpendicular = {dir.z, 0, -dir.x};
    } else {
        perpendicular = {dir.y, -dir.x, 0};
    }
    perpendicular.Normalize(kNormalTolerance);
    return perpendicular;
}

/// Whether the line from `start` along the unit `dir` enters the box within `length`; writes the entry to `hit`.
bool HitsWithin(const MBox& box, const MVector3& start, const MVector3& dir, float length, _GVector3* hit) {
    float distance = 0;
    // `dir` has unit length, so `distance` compares directly with `length`. `hit` stays untouched
    // on a miss.
    if (!box.Intersect(MMathLine(start, dir), &distance) || distance < 0 || distance > length) return false;
    if (hit) *hit = M2G(start + dir * distance);
    return true;
}

}  // namespace

MVector3 G2M(const _GVector3& v) {
    return {v.x, v.y, v.z};
}

// A 2D vector lies in the ground plane: its y becomes z, so (3, 5) turns into (3, 0, 5). M2G2 goes
// back and drops the height.
MVector3 G2M(const _GVector2& v) {
    return {v.x, 0, v.y};
}

_GVector3 M2G(const MVector3& v) {
    return {v.x, v.y, v.z};
}

_GVector2 M2G2(const MVector3& v) {
    return {v.x, v.z};
}

// Blends orientations, not the vectors, so the lengths of `a` and `b` have no effect. The result
// is the look axis, row 2 of the blended rotation: halfway from (0, 0, 1) to (1, 0, 0) is about
// (0.71, 0, 0.71).
_GVector3 _GVector3::SLerp(const _GVector3& a, const _GVector3& b, float t) {
    const MQuaternion from(OrientationOf(a));
    const MQuaternion to(OrientationOf(b));
    MQuaternion blended;
    MQuaternion::Slerp(blended, from, to, t);
    MMatrix rotation;
    blended.ToMatrix(rotation);
    return {rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]};
}

void _GMatrix44::FromAxisAngle(const _GVector3& axis, float angle) {
    MMatrix rotation;
    MatrixRotationAxis(rotation, G2M(axis), angle);
    // Copies raw bytes, so both matrices must keep the same element type and layout.
    std::memcpy(m, rotation.m, sizeof m);
}

// The comparisons are strict: a point on a face is outside, and a box with no thickness contains
// nothing.
bool GAABox::PointInside(const _GVector3& point) const {
    return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y && point.z > min.z &&
           point.z < max.z;
}

bool GAABox::IntersectAABox(const GAABox& other) const {
    return MBox(G2M(min), G2M(max)).Intersect(MBox(G2M(other.min), G2M(other.max)));
}

bool GAABox::IntersectSeg(const _GVector3& start, const _GVector3& end, float radius, _GVector3* hit) const {
    const MBox box(G2M(min), G2M(max));
    const MVector3 from = G2M(start);
    const MVector3 segment = G2M(end) - from;
    const float length = segment.Size();
    MVector3 dir = segment;
    dir.Normalize(kNormalTolerance);
    if (HitsWithin(box, from, dir, length, hit)) return true;
    if (radius == 0) return false;

    // The thickness is sampled by four segments parallel to the first. For direction (0, 0, 1) and
    // radius 2 the start moves by 2 up, down, left and right. The first one that hits wins, and
    // `hit` lies on that shifted segment.
    const MVector3 p1 = PerpendicularOf(dir);
    const MVector3 p2 = dir ^ p1;
    for (const MVector3& offset : {p1 * radius, p1 * -radius, p2 * radius, p2 * -radius}) {
        if (HitsWithin(box, from + offset, dir, length, hit)) return true;
    }
    return false;
}

// The plane is the set of points whose dot product with the normal equals d.
GPlane::GPlane(const _GVector3& point, const _GVector3& normal) : normal(normal), d(G2M(point) | G2M(normal)) {}

bool GLine::CrossPoint(const GPlane& plane, _GVector3& point, float* t) const {
    MVector3 dir = G2M(direction);
    dir.Normalize(kNormalTolerance);
    const MVector3 normal = G2M(plane.normal);
    const float cosine = dir | normal;
    if (std::fabs(cosine) < kParallelCosine) return false;
    // With origin (0, 10, 0), direction (0, -2, 0), normal (0, 1, 0) and d 4, this is (4 - 10) /
    // -1 = 6 and the point is (0, 4, 0). It is negative when the plane lies behind the origin.
    const float along = (plane.d - (G2M(origin) | normal)) / cosine;
    point = M2G(G2M(origin) + dir * along);
    if (t) *t = along;
    return true;
}

_SVariant::_SVariant(const _SVariant& other) {
    *this = other;
}

_SVariant& _SVariant::operator=(const _SVariant& other) {
    // Without this, ClearVal would wipe the source before it is read.
    if (this == &other) return *this;
    if (other.mTag == kString) {
        // The text is duplicated, so each variant owns its own; a pointer value is copied as a
        // bare address.
        SetString(other.mString.get());
    } else {
        ClearVal();
        mTag = other.mTag;
        mNumber = other.mNumber;
        mBoolean = other.mBoolean;
        mPointer = other.mPointer;
    }
    return *this;
}

void _SVariant::ClearVal() {
    *this = _SVariant();
}

void _SVariant::SetNumber(double value) {
    ClearVal();
    mNumber = value;
    mTag = kNumber;
}

void _SVariant::SetBoolean(bool value) {
    ClearVal();
    mBoolean = value;
    mTag = kBoolean;
}

// A null text still makes a string variant, one that holds no characters.
void _SVariant::SetString(const char* text) {
    std::unique_ptr<char[]> copy;  // made before clearing: the text may be this variant's own
    if (text) {
        const size_t size = std::strlen(text) + 1;
        copy = std::make_unique<char[]>(size);
        std::memcpy(copy.get(), text, size);
    }
    ClearVal();
    mString = std::move(copy);
    mTag = kString;
}

void _SVariant::SetPointer(void* pointer) {
    ClearVal();
    mPointer = pointer;
    mTag = kPointer;
}

}  // namespace Fennibar
