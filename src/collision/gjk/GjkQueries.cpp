// The overlap, distance and penetration queries of pairs of convex shapes.
#include <algorithm>
#include <bit>
#include <optional>

#include "collision/gjk/MGJK.h"
#include "collision/gjk/MGJKPenetration.h"
#include "collision/gjk/MRoundedCore.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// How the overlap loop ended: on a separating direction, on an overlap, or short of progress either way, where
/// `StalledOnFour` tells that the stall came with a fourth vertex, so that the origin may lie within the rounding of
/// the simplex rather than beyond it.
enum class Overlap { Separate, Overlapping, Stalled, StalledOnFour };

/// The overlap loop: grows the simplex towards the origin from the direction v.
Overlap RunOverlap(const MConvexShape& a, const MConvexShape& b, MVector3& v, MGJK& gjk, bool keepSupports) {
    float previous = kFar;
    for (;;) {
        const MVector3 p = a.GetSupportingVertex(-v), q = b.GetSupportingVertex(v);
        const MVector3 w = p - q;
        if ((v | w) > 0) return Overlap::Separate;
        const Overlap stalled = std::popcount(gjk.GetSimplexMask()) == 3 ? Overlap::StalledOnFour : Overlap::Stalled;
        if (keepSupports) {
            gjk.AddVertex(w, p, q);
        } else {
            gjk.AddVertex(w);
        }
        if (gjk.IsAffinelyDependent() ? !gjk.GetClosestOfFlat(v) : !gjk.GetClosest(v)) return stalled;
        const float d = v.SizeSquared();
        // Written so that a distance that is not a number, from a shape that is not one, ends the loop too.
        if (!(previous - d > previous * kFloatEpsilon)) return stalled;
        if (gjk.GetSimplexMask() == MGJK::kFull || d <= gjk.GetMaxSquaredLength() * kFloatEpsilon) {
            v = {};
            return Overlap::Overlapping;
        }
        previous = d;
    }
}

/// The distance loop over the supports of the shapes themselves.
float GjkClosestPoints(const MConvexShape& a, const MConvexShape& b, MVector3& pointA, MVector3& pointB) {
    MGJK gjk;
    MVector3 v;
    float gap2 = kFar;
    for (;;) {
        const MVector3 p = a.GetSupportingVertex(-v), q = b.GetSupportingVertex(v);
        const MVector3 w = p - q;
        const float delta = v | w;
        if (gjk.InSimplex(w) || !(gap2 - delta > gap2 * 1e-8f)) break;
        gjk.AddVertex(w, p, q);
        // A support in the plane of the nearest triangle makes the simplex flat: the answer lies on a face through it.
        if (gjk.IsAffinelyDependent() ? !gjk.GetClosestOfFlat(v) : !gjk.GetClosest(v)) break;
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

/// The overlap loop with its supports kept, where a stall on four vertices goes to the polytope, which tells whether
/// the origin lies inside and how deep.
Overlap RunOverlapForDepth(const MConvexShape& a, const MConvexShape& b, MVector3& v, MGJK& gjk) {
    const Overlap overlap = RunOverlap(a, b, v, gjk, true);
    return overlap == Overlap::StalledOnFour ? Overlap::Overlapping : overlap;
}

/// The overlap loop for a depth, which needs a simplex around the origin. Started from no direction at all, the
/// supports are those of the axes' signs, which may keep the simplex in a plane through the origin until it stalls,
/// or meet at one point, which tells nothing of how deep the origin lies; the loop then starts again along a way
/// that is no axis's and no diagonal's, where a support at the origin does mean touching.
bool OverlapForDepth(const MConvexShape& a, const MConvexShape& b, MVector3& v, MGJK& gjk) {
    const bool fromNowhere = v.SizeSquared() == 0;
    const Overlap overlap = RunOverlapForDepth(a, b, v, gjk);
    if (overlap == Overlap::Separate) return false;
    if (!fromNowhere || (overlap == Overlap::Overlapping && !std::has_single_bit(gjk.GetSimplexMask()))) {
        return overlap == Overlap::Overlapping;
    }
    constexpr MVector3 kOffAxisWay{0.6f, 0.48f, 0.64f};
    gjk = MGJK();
    v = kOffAxisWay;
    return RunOverlapForDepth(a, b, v, gjk) == Overlap::Overlapping;
}

/// The overlap loop, then the expanding polytope, over the supports of the shapes themselves.
bool GjkPenetration(const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pointA, MVector3& pointB) {
    MGJK gjk;
    if (!OverlapForDepth(a, b, v, gjk)) return false;
    return GetPenetration(gjk, a, b, v, pointA, pointB);
}

SCoreGap GetCoreGap(const MRoundedCore& a, const MRoundedCore& b) {
    if (a.IsSegment() && b.IsSegment()) return GetSegmentGap(a, b);
    SCoreGap gap;
    GjkClosestPoints(a.GetCore(), b.GetCore(), gap.onA, gap.onB);
    const MVector3 between = gap.onB - gap.onA;
    gap.distance = MSqrt(between.SizeSquared());
    if (gap.distance > 0) gap.direction = between / gap.distance;
    return gap;
}

/// The penetration of two rounded cores: the radii less the gap between cores apart, else the depth of the cores
/// plus the radii, which is exact since growing both by a ball grows every support by the radius. Empty when the
/// cores meet and give no depth of their own, so that the caller asks the whole shapes.
std::optional<bool> RoundedPenetration(const MRoundedCore& a, const MRoundedCore& b, MVector3& v, MVector3& pointA,
                                       MVector3& pointB) {
    const float reach = a.GetRadius() + b.GetRadius();
    SCoreGap gap;
    if (a.IsSegment() && b.IsSegment()) {
        gap = GetSegmentGap(a, b);
    } else {
        MGJK gjk;
        MVector3 core = v;
        if (OverlapForDepth(a.GetCore(), b.GetCore(), core, gjk)) {
            MVector3 coreA, coreB;
            if (!GetPenetration(gjk, a.GetCore(), b.GetCore(), core, coreA, coreB)) return std::nullopt;
            const float coreDepth = MSqrt(core.SizeSquared());
            if (!(coreDepth > 0)) return std::nullopt;
            const MVector3 direction = core / coreDepth;
            v = direction * (coreDepth + reach);
            pointA = coreA + direction * a.GetRadius();
            pointB = coreB - direction * b.GetRadius();
            return true;
        }
        gap = GetCoreGap(a, b);
        if (!(gap.distance > 0)) return std::nullopt;
        // Cores that overlap by a hair may stall the overlap loop, and the distance loop then stops on a face of a
        // simplex that holds the origin: cores apart are apart along the way between them too, or the gap is none.
        const MVector3 towardsB = gap.direction;
        const float apart =
            (b.GetCore().GetSupportingVertex(-towardsB) - a.GetCore().GetSupportingVertex(towardsB)) | towardsB;
        if (!(apart > 0)) return std::nullopt;
    }
    if (!(gap.distance < reach)) return false;
    v = gap.direction * (reach - gap.distance);
    pointA = gap.onA + gap.direction * a.GetRadius();
    pointB = gap.onB - gap.direction * b.GetRadius();
    return true;
}

}  // namespace

bool MConvexShape::Intersect(const MConvexShape& a, const MConvexShape& b, MVector3& v) {
    MGJK gjk;
    const Overlap overlap = RunOverlap(a, b, v, gjk, false);
    if (overlap == Overlap::Separate || overlap == Overlap::Overlapping) return overlap == Overlap::Overlapping;
    // A stall on distances that are not numbers comes from a shape that is not one.
    if (!(v.SizeSquared() <= kFar)) return false;
    // The supports of a round surface creep towards a shallow overlap and may stall short of it: the cores decide.
    const MRoundedCore coreA(a), coreB(b);
    if (coreA.IsSegment() || coreB.IsSegment()) {
        if (!(GetCoreGap(coreA, coreB).distance < coreA.GetRadius() + coreB.GetRadius())) return false;
        v = {};
        return true;
    }
    // A simplex whose rounding shows no progress may still hold the origin, or come short of it where the points of
    // A - B lie far from it, as along a long sweep: the start of the polytope tells, from the vertices alone.
    if (!HoldsOrigin(gjk, a, b)) return false;
    v = {};
    return true;
}

float MConvexShape::GetClosestPoints(const MConvexShape& a, const MConvexShape& b, MVector3& pointA, MVector3& pointB) {
    const MRoundedCore coreA(a), coreB(b);
    if (!coreA.IsSegment() && !coreB.IsSegment()) return GjkClosestPoints(a, b, pointA, pointB);
    const SCoreGap gap = GetCoreGap(coreA, coreB);
    const float reach = coreA.GetRadius() + coreB.GetRadius();
    if (gap.distance > reach) {
        pointA = gap.onA + gap.direction * coreA.GetRadius();
        pointB = gap.onB - gap.direction * coreB.GetRadius();
        const float apart = gap.distance - reach;
        return apart * apart;
    }
    // Overlapping: a point within both, on the way between the cores.
    pointA = pointB = reach > 0 ? gap.onA + (gap.onB - gap.onA) * (coreA.GetRadius() / reach) : gap.onA;
    return 0;
}

bool MConvexShape::GetPenetrationDepthEPA(const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pointA,
                                          MVector3& pointB) {
    const MRoundedCore coreA(a), coreB(b);
    if (coreA.IsSegment() || coreB.IsSegment()) {
        if (const auto found = RoundedPenetration(coreA, coreB, v, pointA, pointB)) return *found;
    }
    return GjkPenetration(a, b, v, pointA, pointB);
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
    // The shapes grown by their margins are rounded cores: their depth is that of the cores plus the margins.
    const MRoundedCore coreA(a, std::max(marginA, 0.0f)), coreB(b, std::max(marginB, 0.0f));
    if (coreA.IsSegment() || coreB.IsSegment() || margins > 0) {
        if (const auto found = RoundedPenetration(coreA, coreB, v, pointA, pointB)) return *found;
    }
    const MSphereShape sphereA(marginA), sphereB(marginB);
    const MMinkowskiShape grownA(a, sphereA), grownB(b, sphereB);
    const MConvexShape& expandedA = marginA > 0 ? static_cast<const MConvexShape&>(grownA) : a;
    const MConvexShape& expandedB = marginB > 0 ? static_cast<const MConvexShape&>(grownB) : b;
    return GetPenetrationDepthEPA(expandedA, expandedB, v, pointA, pointB);
}

}  // namespace Fennibar
