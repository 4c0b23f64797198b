#pragma once

#include "base/math/MVector3.h"

namespace Fennibar {

class MGJK;
class MConvexShape;

/// The penetration depth of two overlapping convex shapes by the expanding polytope, started from the final simplex
/// of the overlap loop: v is the point of the boundary of A - B nearest the origin, pA and pB the witness points.
/// False when no polytope could be built. Its working storage is static: one query at a time.
bool GetPenetration(const MGJK& gjk, const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pA,
                    MVector3& pB);

/// Whether the start of that polytope, grown by a few supports, holds the origin, which then lies within A - B: the
/// overlap without its depth. Only the vertices of the simplex are read, not the supports that made them, so a loop
/// that kept none will do. The same working storage.
bool HoldsOrigin(const MGJK& gjk, const MConvexShape& a, const MConvexShape& b);

}  // namespace Fennibar
