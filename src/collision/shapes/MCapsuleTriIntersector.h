#pragma once

#include "base/math/MVector3.h"

namespace Fennibar {

class MCapsuleShape;
class MTriangleShape;

/// An upright capsule: its two sphere centres and radius.
struct _Capsule {
    float mRadius = 0;
    float mHeight = 0;
    MVector3 mTop;
    MVector3 mBottom;
};

/// The points b + s (a - b) for s from 0 to 1.
struct _LineSegment {
    _LineSegment(const MVector3& a, const MVector3& b);

    MVector3 mOrigin;
    MVector3 mDirection;
    MVector3 mA, mB;
    MVector3 mDelta;
};

/// A triangle and its plane n . x + d = 0.
struct _TriPlane {
    _TriPlane() = default;
    _TriPlane(const MVector3& v0, const MVector3& v1, const MVector3& v2);

    /// -1, 0 or 1: the side of the plane.
    int PosToPlane(const MVector3& point) const;
    bool PointInsideTri(const MVector3& point) const;
    /// Where the infinite line through a and b crosses the plane.
    bool IntersectLine(const MVector3& a, const MVector3& b, MVector3& out) const;

    MVector3 mNormal;
    float mD = 0;
    MVector3 mV[3];
};

/// For pairs of features of a moving capsule and a triangle, the times at which their distance is the radius, and
/// the first such time whose contact lies on both features.
class MClosestPointCalculator {
public:
    void LinesDistTime(const _LineSegment& edge, const _LineSegment& axis, const MVector3& velocity);
    void LineToPointDistTime(const _LineSegment& line, const MVector3& point, const MVector3& velocity);
    void PointToPlaneDistTime(const MVector3& point, const MVector3& velocity);
    void PointToPointDistTime(const MVector3& p, const MVector3& q, const MVector3& velocity);

    float FindLineSeg_LineSegTime(const _LineSegment& axis, const _LineSegment& edge, float limit);
    float FindLineSeg_PointTime(const _LineSegment& axis, const MVector3& corner, float limit);
    float FindPoint_LineSegTime(const MVector3& end, const _LineSegment& edge, float limit);
    float FindPoint_TriTime(const MVector3& end, float limit);
    float FindPoint_PointTime(const MVector3& end, const MVector3& corner, float limit);

    void Reset();
    /// The candidate times within [0, limit], in ascending order; answers their count.
    int Candidates(float limit, float out[2]) const;

    float mT0 = -1, mT1 = -1;
    bool mStartsWithin = false;
    bool mParallel = false;
    bool mCheckEnds = false;
    _TriPlane mPlane;
    float mRadius = 0;
    MVector3 mVelocity;
    float mStartDistance = 0;
};

/// Whether an upright capsule touches a triangle, and how far it can move before it does, in closed form.
/// Keeps per-query state: one query at a time, on the main thread.
class MCapsuleTriIntersector {
public:
    static MCapsuleTriIntersector& GetInstance();

    /// Static overlap; only the capsule's translation counts, its axis is the world y axis.
    bool FindCollision(const MCapsuleShape& capsule, const MTriangleShape& triangle);
    /// The distance the capsule can travel along the direction, up to `maxDistance`.
    bool FindCollision(const MCapsuleShape& capsule, const MTriangleShape& triangle, const MVector3& direction,
                       float maxDistance, float& distance);
    bool FindCollision(const _Capsule& capsule, const _TriPlane& triangle, const MVector3& velocity, float maxTime,
                       float& time);

private:
    MClosestPointCalculator mCalculator;
    MVector3 mTop, mBottom;
    float mLeastStartDistance = 0;
};

}  // namespace Fennibar
