#pragma once

#include "base/math/MVector3.h"

namespace Fennibar {

class MMatrix;

/// A line for the intersection tests. Distances along it are in multiples of its direction, which may have any length.
class MMathLine {
public:
    MVector3 mOrigin;
    MVector3 mDirection;

    constexpr MMathLine() = default;
    constexpr MMathLine(const MVector3& origin, const MVector3& direction) : mOrigin(origin), mDirection(direction) {}
};

class MTriangle {
public:
    MVector3 mP, mQ, mR;

    constexpr MTriangle() = default;
    constexpr MTriangle(const MVector3& p, const MVector3& q, const MVector3& r) : mP(p), mQ(q), mR(r) {}

    /// Whether the line meets either side. The hit is at origin + t * direction (t is negative behind the origin),
    /// which is P + u (Q - P) + v (R - P).
    bool Intersect(const MMathLine& line, float& t, float& u, float& v) const;
};

class MPlane {
public:
    MVector3 mNormal;
    float mD = 0;

    constexpr MPlane() = default;
    constexpr MPlane(const MVector3& normal, float d) : mNormal(normal), mD(d) {}
    /// Through three points; the normal is zero when they are in line. Mind the sign: d is normal . a, the negative of
    /// what TransformBy, Reflect and MBox::Intersect take d to be.
    MPlane(MVector3 a, MVector3 b, MVector3 c);

    /// The plane as it lies after points are transformed by m; unchanged when m has no inverse.
    MPlane TransformBy(const MMatrix& m) const;
};

class MSphere {
public:
    MVector3 mCenter;
    float mRadius = 0;

    constexpr MSphere() = default;
    constexpr MSphere(const MVector3& center, float radius) : mCenter(center), mRadius(radius) {}

    /// The radius becomes the largest component of (r, r, r, 0) x m: exact for scalings and translations only.
    void Transform(const MMatrix& m);
    MSphere GetTransformedSphere(const MMatrix& m) const;
};

/// Transfers the centre and the radius in the stream's direction.
MStream& operator<<(MStream& stream, MSphere& sphere);

struct MLine2D {
    SVector2 mDirection;
    SVector2 mPoint;

    /// False for parallel lines.
    static bool Line2DIntersection(const MLine2D& l1, const MLine2D& l2, SVector2& point);
};

struct MSegement2D {
    SVector2 mStart;
    SVector2 mEnd;

    /// Whether s1 meets the whole line through s2: only s1's ends bound the test.
    static bool Segement2DIntersection(const MSegement2D& s1, const MSegement2D& s2, SVector2& point);
};

}  // namespace Fennibar
