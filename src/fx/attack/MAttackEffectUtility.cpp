/*
 * Builds aiming rotations from a single direction by crossing it first with a fixed axis and then
 * with the result, so that the three rows are mutually perpendicular before each is normalized.
 */
#include "fx/attack/MAttackEffectUtility.h"

namespace Fennibar {

namespace {

constexpr float kRowTolerance = 1e-8f;

/// An axis across the direction: across +y, or across +z for a direction that lies along y.
MVector3 CrossAxis(const MVector3& direction) {
    const MVector3 across = MVector3::UNIT_Y ^ direction;
    return across.SizeSquared() < MAttackEffectUtility::kNearlyZero ? direction ^ MVector3::UNIT_Z : across;
}

MMatrix FromRows(MVector3 x, MVector3 y, MVector3 z) {
    x.Normalize(kRowTolerance);
    y.Normalize(kRowTolerance);
    z.Normalize(kRowTolerance);
    return MMatrix(SMatrix{{{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {0, 0, 0, 1}}});
}

}  // namespace

MMatrix MAttackEffectUtility::YToVectorRotation(const MVector3& direction) {
    if (direction.IsNearlyZero(kNearlyZero)) return MMatrix::Identity;
    // For direction (2, 0, 0) CrossAxis gives (0, 0, -2), z becomes (0, -4, 0) and the x row (0,
    // 0, -8); FromRows then brings each to unit length.
    const MVector3 z = CrossAxis(direction) ^ direction;
    return FromRows(direction ^ z, direction, z);
}

MMatrix MAttackEffectUtility::ZToVectorRotation(const MVector3& direction) {
    if (direction.IsNearlyZero(kNearlyZero)) return MMatrix::Identity;
    const MVector3 y = direction ^ CrossAxis(direction);
    return FromRows(y ^ direction, y, direction);
}

}  // namespace Fennibar
