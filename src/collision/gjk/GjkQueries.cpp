// The overlap, distance and penetration queries of pairs of convex shapes.
#include "collision/gjk/MGJK.h"
#include "collision/gjk/MGJKPenetration.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

enum class Overlap { Separate, Overlapping };

/// The overlap loop: grows the simplex towards the origin from the direction v.
Overlap RunOverlap(const MConvexShape& a, const MConvexShape& b, MVector3& v, MGJK& gjk, bool keepSupports) {
    float previous = kFar;
    for (;;) {
        const MVector3 p = a.GetSupportingVertex(-v), q = b.GetSupportingVertex(v);
        const MVector3 w = p - q;
        if ((v | w) > 0) return Overlap::Separate;
        if (keepSupports) {
            gjk.AddVertex(w, p, q);
        } else {
            gjk.AddVertex(w);
        }
        if (gjk.IsAffinelyDependent() || !gjk.GetClosest(v)) return Overlap::Separate;
        const float d = v.SizeSquared();
        // Written so that a distance that is not a number, from a shape that is not one, ends the loop too.
        if (!(previous - d > previous * kFloatEpsilon)) return Overlap::Separate;
        if (gjk.GetSimplexMask() == MGJK::kFull || d <= gjk.GetMaxSquaredLength() * kFloatEpsilon) {
            v = {};
            return Overlap::Overlapping;
        }
        previous = d;
    }
}

}  // namespace

bool MConvexShape::Intersect(const MConvexShape& a, const MConvexShape& b, MVector3& v) {
    MGJK gjk;
    return RunOverlap(a, b, v, gjk, false) == Overlap::Overlapping;
}

float MConvexShape::GetClosestPoints(const MConvexShape& a, const MConvexShape& b, MVector3& pointA, MVector3& pointB) {
    MGJK gjk;
    MVector3 v;
    float gap2 = kFar;
    for (;;) {
        const MVector3 p = a.GetSupportingVertex(-v), q = b.GetSupportingVertex(v);
        const MVector3 w = p - q;
        const float delta = v | w;
        if (gjk.InSimplex(w) || !(gap2 - delta > gap2 * 1e-8f)) break;
        gjk.AddVertex(w, p, q);
        if (gjk.IsAffinelyDependent() || !gjk.GetClosest(v)) break;
        const float d = v.SizeSquared();
        if (!(gap2 - d > gap2 * kFloatEpsilon)) {
            gjk.BackupClosest(v);
            gap2 = v.SizeSquared();
            break;
        }
        if (gjk.GetSimplexMask() == MGJK::kFull || d <= gjk.GetMaxSquaredLength() * kFloatEpsilon) {
            gap2 = d;
            break;
        }
        gap2 = d;
    }
    MAssert(gjk.GetSimplexMask() != 0, "No simplex between the shapes");
    gjk.ComputePoints(pointA, pointB);
    return gap2;
}

bool MConvexShape::GetPenetrationDepthEPA(const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pointA,
                                          MVector3& pointB) {
    MGJK gjk;
    if (RunOverlap(a, b, v, gjk, true) != Overlap::Overlapping) return false;
    return GetPenetration(gjk, a, b, v, pointA, pointB);
}

bool MConvexShape::GetPenetrationDepthWithMargin(const MConvexShape& a, const MConvexShape& b, float marginA,
                                                 float marginB, MVector3& v, MVector3& pointA, MVector3& pointB) {
    const float margins = marginA + marginB;
    if (margins > 0) {
        MGJK gjk;
        float gap2 = kFar;
        bool deep = false;
        for (;;) {
            const MVector3 p = a.GetSupportingVertex(-v), q = b.GetSupportingVertex(v);
            const MVector3 w = p - q;
            const float delta = v | w;
            if (delta > 0 && delta * delta > margins * margins * gap2) return false;
            if (gjk.InSimplex(w) || !(gap2 - delta > gap2 * 1e-8f)) break;
            gjk.AddVertex(w, p, q);
            if (gjk.IsAffinelyDependent() || !gjk.GetClosest(v)) break;
            const float d = v.SizeSquared();
            if (!(gap2 - d > gap2 * kFloatEpsilon)) {
                gjk.BackupClosest(v);
                break;
            }
            if (gjk.GetSimplexMask() == MGJK::kFull || d <= gjk.GetMaxSquaredLength() * kFloatEpsilon) {
                deep = true;
                break;
            }
            gap2 = d;
        }
        if (!deep) {
            gjk.ComputePoints(pointA, pointB);
            const float s = MSqrt(v.SizeSquared());
            MAssert(s > 0, "The shapes touch within their margins at no distance");
            pointA = pointA - v * (marginA / s);
            pointB = pointB + v * (marginB / s);
            return true;
        }
    }
    const MSphereShape sphereA(marginA), sphereB(marginB);
    const MMinkowskiShape grownA(a, sphereA), grownB(b, sphereB);
    const MConvexShape& expandedA = marginA > 0 ? static_cast<const MConvexShape&>(grownA) : a;
    const MConvexShape& expandedB = marginB > 0 ? static_cast<const MConvexShape&>(grownB) : b;
    return GetPenetrationDepthEPA(expandedA, expandedB, v, pointA, pointB);
}

}  // namespace Fennibar
