/*
 * Finds when an upright capsule, moving at constant velocity, first touches a triangle. The
 * capsule is treated as an axis segment with a radius, so contact is the moment when the distance
 * between a feature of the axis (an end or the segment) and one of the triangle (face, edge or
 * corner) equals the radius. The calculator solves that distance for infinite lines and planes,
 * then keeps a time only if the contact lies on the real features. The intersector loads the query
 * into the calculator, runs the pairs from face to corners and keeps the earliest time, which also
 * narrows the later tests.
 */
#include "collision/shapes/MCapsuleTriIntersector.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {

_LineSegment::_LineSegment(const MVector3& a, const MVector3& b)
    : mOrigin(b), mDirection(Normalized(a - b)), mA(a), mB(b), mDelta(a - b) {}

// The normal follows the winding of the corners. mD is computed from mNormal, so mNormal must stay
// declared before it. A triangle in the plane y = 2 with normal (0, 1, 0) gets mD = -2.
_TriPlane::_TriPlane(const MVector3& v0, const MVector3& v1, const MVector3& v2)
    : mNormal(((v1 - v0) ^ (v2 - v0)).SafeNormal(kNormalTolerance)), mD(-(mNormal | v0)), mV{v0, v1, v2} {}

int _TriPlane::PosToPlane(const MVector3& point) const {
    const float side = (mNormal | point) + mD;
    return side > 0 ? 1 : side < 0 ? -1 : 0;
}

// A point is inside when it lies on the inner side of each edge, as seen along the normal; a point
// on an edge gives 0 and counts as inside. Height above the plane drops out of the product.
bool _TriPlane::PointInsideTri(const MVector3& p) const {
    for (int i = 0; i < 3; ++i) {
        const MVector3& corner = mV[i];
        const MVector3& next = mV[(i + 1) % 3];
        if ((((next - corner) ^ (p - corner)) | mNormal) < 0) return false;
    }
    return true;
}

bool _TriPlane::IntersectLine(const MVector3& a, const MVector3& b, MVector3& out) const {
    MAssert(!(a == b), "A line through one point");
    const float along = mNormal | (b - a);
    if (along == 0) return false;
    // With the plane y = 0, a at y = 3 and b at y = -1, `along` is -4 and the factor is -3 / -4 =
    // 0.75, which lands on y = 0.
    out = a + (b - a) * (-((mNormal | a) + mD) / along);
    return true;
}

// --- Time intervals -------------------------------------------------------------------------------------------------

void MClosestPointCalculator::Reset() {
    // -1 stands for "no time", since Candidates drops negative values. mStartDistance is not
    // cleared and has meaning only while mStartsWithin is set.
    mT0 = mT1 = -1;
    mStartsWithin = mParallel = mCheckEnds = false;
}

void MClosestPointCalculator::LinesDistTime(const _LineSegment& edge, const _LineSegment& axis,
                                            const MVector3& velocity) {
    Reset();
    // The common perpendicular m is left unnormalised, so distances here are scaled by its length.
    // The scaled distance d0 + k t is linear in time and is set equal to plus and minus the scaled
    // radius. With length 2, radius 1, d0 = 10 and k = -2 the times are 4 and 6.
    const MVector3 m = edge.mDelta ^ axis.mDelta;
    const float m2 = m.SizeSquared();
    if (m2 == 0) {
        mParallel = true;
        return;
    }
    const float mLength = std::sqrt(m2);
    const float d0 = (axis.mB - edge.mB) | m;
    const float k = m | velocity;
    const bool within = d0 * d0 <= mRadius * mRadius * m2;
    if (within) {
        mStartsWithin = true;
        mStartDistance = d0 / mLength;
    }
    if (std::fabs(k) <= 1e-4f) {
        mT0 = mT1 = within ? 0 : -1;
        return;
    }
    mT0 = (mRadius * mLength - d0) / k;
    mT1 = (-mRadius * mLength - d0) / k;
}

void MClosestPointCalculator::LineToPointDistTime(const _LineSegment& line, const MVector3& point,
                                                  const MVector3& velocity) {
    Reset();
    // The line moves and the point rests. The distance times the line's length is |e + t q|, and
    // squaring it gives the quadratic a t² + 2 b t + (e2 - reach2) = 0. A negative discriminant
    // means the line never comes within the radius, and both times stay -1.
    const MVector3 q = line.mDelta ^ velocity;
    const MVector3 e = line.mDelta ^ (line.mB - point);
    const float e2 = e.SizeSquared(), a = q.SizeSquared(), b = q | e;
    const float reach2 = mRadius * mRadius * line.mDelta.SizeSquared();
    const bool within = e2 <= reach2;
    if (within) {
        mStartsWithin = true;
        mStartDistance = std::sqrt(e2 / line.mDelta.SizeSquared());
    }
    if (std::fabs(a) <= 1e-4f) {
        mT0 = mT1 = within ? 0 : -1;
        return;
    }
    const float disc = 4 * (b * b - a * (e2 - reach2));
    if (disc < 0) return;
    mT0 = (-std::sqrt(disc) - 2 * b) / (2 * a);
    mT1 = (std::sqrt(disc) - 2 * b) / (2 * a);
}

void MClosestPointCalculator::PointToPlaneDistTime(const MVector3& point, const MVector3& velocity) {
    Reset();
    // Uses the signed distance to mPlane, which must be set beforehand. At distance 5 with radius
    // 1 and k = -2, the sphere touches at time 2 and leaves on the far side at 3.
    const float m = mPlane.mNormal | (point - mPlane.mV[0]);
    const float k = mPlane.mNormal | velocity;
    const bool within = m * m <= mRadius * mRadius;
    if (within) {
        mStartsWithin = true;
        mStartDistance = m;
    }
    if (std::fabs(k) <= 1e-5f) {
        mT0 = mT1 = within ? 0 : -1;
        return;
    }
    mT0 = (mRadius - m) / k;
    mT1 = (-mRadius - m) / k;
}

void MClosestPointCalculator::PointToPointDistTime(const MVector3& p, const MVector3& q, const MVector3& velocity) {
    Reset();
    const MVector3 g = p - q;
    const float delta = g.SizeSquared();
    const bool within = delta <= mRadius * mRadius;
    if (within) {
        mStartsWithin = true;
        mStartDistance = std::sqrt(delta);
    }
    const float e = velocity.SizeSquared();
    if (e <= 1e-4f) {
        mT0 = mT1 = within ? 0 : -1;
        return;
    }
    const float a = velocity | g;
    const float disc = 4 * (a * a - e * (delta - mRadius * mRadius));
    if (disc < 0) return;
    mT0 = (-std::sqrt(disc) - 2 * a) / (2 * e);
    mT1 = (std::sqrt(disc) - 2 * a) / (2 * e);
}

int MClosestPointCalculator::Candidates(float limit, float out[2]) const {
    float t0 = mT0, t1 = mT1;
    // A start within the radius has its roots on both sides of 0, so the earlier one becomes 0:
    // roots -1 and 3 give candidates 0 and 3. The swap below is needed because the linear solvers
    // order their two times by the sign of k.
    if (mStartsWithin) (t0 <= t1 ? t0 : t1) = 0;
    int count = 0;
    if (t0 >= 0 && t0 <= limit) out[count++] = t0;
    if (t1 >= 0 && t1 <= limit && !(count == 1 && t1 == t0)) out[count++] = t1;
    if (count == 2 && out[1] < out[0]) std::swap(out[0], out[1]);
    return count;
}

// --- Feature tests --------------------------------------------------------------------------------------------------

float MClosestPointCalculator::FindLineSeg_LineSegTime(const _LineSegment& axis, const _LineSegment& edge,
                                                       float limit) {
    LinesDistTime(edge, axis, mVelocity);
    // Set after LinesDistTime, whose Reset clears it. It tells the caller whether the ends of the
    // axis and the edge's corners could still touch earlier than the time returned here.
    mCheckEnds = true;
    const float l = axis.mDelta.SizeSquared(), m2 = edge.mDelta.SizeSquared(), o = axis.mDelta | edge.mDelta;
    const float den = l * m2 - o * o;
    // This ratio is the squared sine of the angle between the segments. Below about 0.3 degrees
    // the closest points are ill-defined, so the contact is left to the end and corner tests.
    if (std::fabs(den / (l * m2)) <= 3e-5f) return -1;
    float times[2];
    const int count = Candidates(limit, times);
    for (int i = 0; i < count; ++i) {
        const MVector3 w = axis.mB + mVelocity * times[i] - edge.mB;
        const float alpha = edge.mDelta | w, beta = axis.mDelta | w;
        // s and e are the closest points' positions along the axis and the edge, each from 0 to 1
        // on the segment itself. If the first candidate passes, nothing on this edge can touch
        // earlier; if only the second does, an end still might.
        const float s = (o * alpha - beta * m2) / den, e = (l * alpha - o * beta) / den;
        if (s >= 0 && s <= 1 && e >= 0 && e <= 1) {
            if (i == 0) mCheckEnds = false;
            return times[i];
        }
    }
    // Lines that never come within reach rule out their segments too. The mParallel test matters
    // for a segment of zero length: the ratio above is then 0 / 0, which fails the comparison, and
    // the ends must still be tested.
    if (!mParallel && count == 0) mCheckEnds = false;
    return -1;
}

float MClosestPointCalculator::FindLineSeg_PointTime(const _LineSegment& axis, const MVector3& corner, float limit) {
    LineToPointDistTime(axis, corner, mVelocity);
    float times[2];
    const int count = Candidates(limit, times);
    for (int i = 0; i < count; ++i) {
        const float s = ((corner - axis.mB - mVelocity * times[i]) | axis.mDelta) / axis.mDelta.SizeSquared();
        if (s >= 0 && s <= 1) {
            mCheckEnds = i != 0;
            return times[i];
        }
    }
    mCheckEnds = count > 0;
    return -1;
}

float MClosestPointCalculator::FindPoint_LineSegTime(const MVector3& end, const _LineSegment& edge, float limit) {
    // The solver moves the line, so the velocity is negated to let the edge stand in for the
    // moving end. The contact below is worked out with the end moving again.
    LineToPointDistTime(edge, end, -mVelocity);
    float times[2];
    const int count = Candidates(limit, times);
    for (int i = 0; i < count; ++i) {
        const float s = ((end + mVelocity * times[i] - edge.mB) | edge.mDelta) / edge.mDelta.SizeSquared();
        if (s >= 0 && s <= 1) return times[i];
    }
    return -1;
}

float MClosestPointCalculator::FindPoint_TriTime(const MVector3& end, float limit) {
    PointToPlaneDistTime(end, mVelocity);
    float times[2];
    const int count = Candidates(limit, times);
    for (int i = 0; i < count; ++i) {
        const MVector3 x = end + mVelocity * times[i];
        bool positive = false, negative = false;
        for (int k = 0; k < 3; ++k) {
            const float side = ((mPlane.mV[k] - x) ^ (mPlane.mV[(k + 1) % 3] - x)) | mPlane.mNormal;
            positive |= side > 0;
            negative |= side < 0;
        }
        // Mixed signs mean that the sphere's centre, projected onto the plane, falls outside the
        // triangle. Either winding passes, and so does a centre above an edge.
        if (!(positive && negative)) return times[i];
    }
    return -1;
}

float MClosestPointCalculator::FindPoint_PointTime(const MVector3& end, const MVector3& corner, float limit) {
    PointToPointDistTime(end, corner, mVelocity);
    float times[2];
    return Candidates(limit, times) > 0 ? times[0] : -1;
}

// --- The intersector ------------------------------------------------------------------------------------------------

MCapsuleTriIntersector& MCapsuleTriIntersector::GetInstance() {
    static MCapsuleTriIntersector instance;
    return instance;
}

namespace {

_Capsule UprightCapsule(const MCapsuleShape& shape, float radius) {
    const MVector3 centre = Translation(shape.GetTransform());
    const MVector3 half(0, shape.GetHeight() * 0.5f, 0);
    return {radius, shape.GetHeight(), centre + half, centre - half};
}

_TriPlane PlaneOf(const MTriangleShape& triangle) {
    return {triangle.GetWorldCorner(0), triangle.GetWorldCorner(1), triangle.GetWorldCorner(2)};
}

}  // namespace

bool MCapsuleTriIntersector::FindCollision(const MCapsuleShape& capsule, const MTriangleShape& triangle) {
    // The slightly smaller radius keeps shapes that merely touch from counting as overlapping.
    // With zero velocity and a time limit of 0, each feature test can answer only 0 or -1.
    const float radius = capsule.GetRadius() - 1e-4f;
    if (radius < 0) return false;
    float time = 0;
    return FindCollision(UprightCapsule(capsule, radius), PlaneOf(triangle), {}, 0, time);
}

bool MCapsuleTriIntersector::FindCollision(const MCapsuleShape& capsule, const MTriangleShape& triangle,
                                           const MVector3& direction, float maxDistance, float& distance) {
    // The direction has unit length, so the time found is also the distance travelled.
    return FindCollision(UprightCapsule(capsule, capsule.GetRadius()), PlaneOf(triangle), Normalized(direction),
                         maxDistance, distance);
}

bool MCapsuleTriIntersector::FindCollision(const _Capsule& capsule, const _TriPlane& triangle, const MVector3& velocity,
                                           float maxTime, float& time) {
    MClosestPointCalculator& calc = mCalculator;
    calc.mPlane = triangle;
    calc.mVelocity = velocity;
    calc.mRadius = capsule.mRadius;
    mTop = capsule.mTop;
    mBottom = capsule.mBottom;
    mLeastStartDistance = kFar;

    const int topSide = triangle.PosToPlane(mTop), bottomSide = triangle.PosToPlane(mBottom);
    MVector3 crossing;
    // An axis that pierces the face can have both ends and the triangle's edges farther away than
    // the radius, which the feature tests would miss. An end exactly on the plane makes the
    // product 0 and is left to the face test.
    if (topSide * bottomSide < 0 && triangle.IntersectLine(mTop, mBottom, crossing) &&
        triangle.PointInsideTri(crossing)) {
        time = 0;
        return true;
    }

    // `bound` starts past the limit so that a contact exactly at maxTime is still accepted. With
    // maxTime 10 it starts at 11: a hit at 10 lowers it to 10 and passes the final test, while no
    // hit leaves 11 and fails it.
    float best = maxTime, bound = maxTime + 1;
    const auto take = [&](float t) {
        if (t == 0) {
            if (calc.mStartDistance < mLeastStartDistance) {
                mLeastStartDistance = calc.mStartDistance;
                best = bound = 0;
            }
        } else if (t >= 0 && t < bound) {
            best = bound = t;
        }
    };

    take(calc.FindPoint_TriTime(mTop, best));
    take(calc.FindPoint_TriTime(mBottom, best));

    const _LineSegment axis(mTop, mBottom);
    const auto testCorner = [&](const MVector3& corner) {
        take(calc.FindLineSeg_PointTime(axis, corner, best));
        if (calc.mCheckEnds) {
            take(calc.FindPoint_PointTime(mTop, corner, best));
            take(calc.FindPoint_PointTime(mBottom, corner, best));
        }
    };
    bool openEdge[3] = {};
    for (int i = 0; i < 3; ++i) {
        const _LineSegment edge(triangle.mV[i], triangle.mV[(i + 1) % 3]);
        take(calc.FindLineSeg_LineSegTime(axis, edge, best));
        // Must be saved before the end tests below, because their Reset clears mCheckEnds.
        openEdge[i] = calc.mCheckEnds;
        if (!openEdge[i]) continue;
        take(calc.FindPoint_LineSegTime(mTop, edge, best));
        take(calc.FindPoint_LineSegTime(mBottom, edge, best));
        // Corner i is shared by edges i - 1 and i, so it is tested only when both leave it open;
        // one settled edge already covers its corners. Corner 0 has to wait until edge 2 is done.
        if (i > 0 && openEdge[i - 1]) testCorner(triangle.mV[i]);
    }
    if (openEdge[2] && openEdge[0]) testCorner(triangle.mV[0]);

    if (maxTime >= bound) {
        time = best;
        return true;
    }
    time = -1;
    return false;
}

}  // namespace Fennibar
