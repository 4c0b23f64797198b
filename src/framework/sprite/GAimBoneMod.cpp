#include "framework/sprite/GAimBoneMod.h"

#include <cmath>

namespace Fennibar {
namespace {

constexpr float kFrameTolerance = 1e-8f;
constexpr float kParallelTolerance = 1e-8f;

MVector3 PositionOf(const MMatrix& world) {
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

MVector3 PositionOf(const MBone& bone) {
    return PositionOf(bone.GetWorldMatrix());
}

/// The frame of a direction: rows x, y, z with z along it.
MMatrix FrameOf(const MVector3& direction) {
    MVector3 z = direction;
    z.Normalize(kFrameTolerance);
    MVector3 x(z.z, 0, -z.x);                                 // Y x z
    if (!x.Normalize(kFrameTolerance)) x = MVector3::UNIT_X;  // straight up or down: any level x serves
    MVector3 y = z ^ x;
    y.Normalize(kFrameTolerance);
    MMatrix frame;
    const MVector3 rows[3] = {x, y, z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) frame.m[row][column] = rows[row][column];
    }
    return frame;
}

MMatrix Transposed3(const MMatrix& m) {
    MMatrix t;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) t.m[row][column] = m.m[column][row];
    }
    return t;
}

/// v turned about the unit axis n by angle (Rodrigues).
MVector3 Rotate(const MVector3& v, const MVector3& n, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + (n ^ v) * s + n * ((n | v) * (1 - c));
}

/// The turn about n, of smaller magnitude, that makes |u - Rot(phi) v| equal to `distance`; the nearest when none
/// does. u and v start at the joint: towards the chain's root and towards its end.
float BendAngle(const MVector3& u, const MVector3& v, const MVector3& n, float distance) {
    // u . Rot(phi) v = A cos(phi) + B sin(phi) + (n.u)(n.v), which must equal (|u|^2 + |v|^2 - d^2) / 2.
    const float nu = n | u, nv = n | v;
    const float a = (u | v) - nu * nv;
    const float b = u | (n ^ v);
    const float c = ((u | u) + (v | v) - distance * distance) / 2 - nu * nv;
    // With t = tan(phi / 2): (c + a) t^2 - 2 b t + (c - a) = 0.
    const float quadratic = c + a;
    const float disc = std::max(0.0f, a * a + b * b - c * c);
    if (std::fabs(quadratic) < kParallelTolerance) {
        if (std::fabs(b) < kParallelTolerance) return 0;
        return 2 * std::atan((c - a) / (2 * b));
    }
    const float root = std::sqrt(disc);
    const float first = 2 * std::atan((b + root) / quadratic);
    const float second = 2 * std::atan((b - root) / quadratic);
    return std::fabs(first) <= std::fabs(second) ? first : second;
}

}  // namespace

MMatrix AxisRotation(const MVector3& axis, float angle) {
    MMatrix rotation;
    const MVector3 units[3] = {MVector3::UNIT_X, MVector3::UNIT_Y, MVector3::UNIT_Z};
    for (int row = 0; row < 3; ++row) {
        const MVector3 turned = Rotate(units[row], axis, angle);
        for (int column = 0; column < 3; ++column) rotation.m[row][column] = turned[column];
    }
    return rotation;
}

MMatrix AimRotation(const MVector3& from, const MVector3& to) {
    MMatrix rotation;
    MatrixMultiply(rotation, Transposed3(FrameOf(from)), FrameOf(to));
    return rotation;
}

MMatrix RotateAbout(const MMatrix& matrix, const MMatrix& rotation, const MVector3& pivot) {
    MMatrix toPivot, back, step, result;
    MatrixTranslation(toPivot, -pivot.x, -pivot.y, -pivot.z);
    MatrixTranslation(back, pivot.x, pivot.y, pivot.z);
    MatrixMultiply(step, matrix, toPivot);
    MatrixMultiply(result, step, rotation);
    MatrixMultiply(step, result, back);
    return step;
}

void GAimBoneMod::ModBones(const MSkeletonPtr& skeleton) {
    if (!skeleton) return;
    const MBonePtr upper = skeleton->GetBoneByName(kUpperSpineBone);
    if (!upper) return;
    MVector3 center;
    if (usePivot) {
        if (pivot == MVector3()) pivot = PositionOf(*upper);
        center = pivot;
    } else {
        const MBonePtr spine = skeleton->GetBoneByName(kSpineBone);
        if (!spine) return;
        center = PositionOf(*spine);
    }
    upper->SetToWorldTransformMatrix(RotateAbout(upper->GetWorldMatrix(), AimRotation(fromDir, toDir), center), true);
    upper->UpdateChildrenMatrix();
    skeleton->AdvanceCursor();
}

float GAimBoneMod::TwoBoneIK(const MBonePtr& root, const MBonePtr& middle, const MBonePtr& end, const MVector3& target,
                             const MVector3& bendAxis) {
    MVector3 n = bendAxis;
    if (!n.Normalize(kFrameTolerance)) n = MVector3::UNIT_Y;
    const MVector3 r = PositionOf(*root), m = PositionOf(*middle), e = PositionOf(*end);
    const float upper = (m - r).Size(), lower = (e - m).Size();
    const float reach = std::min((target - r).Size(), upper + lower);

    const float bend = BendAngle(r - m, e - m, n, reach);
    const MVector3 bentEnd = m + Rotate(e - m, n, bend);
    MMatrix middleWorld = RotateAbout(middle->GetWorldMatrix(), AxisRotation(n, bend), m);

    // Then the whole chain turns about the root until the end points at the target.
    MVector3 have = (bentEnd - r).SafeNormal(), want = (target - r).SafeNormal();
    MVector3 axis = have ^ want;
    MMatrix rootWorld = root->GetWorldMatrix();
    if (axis.SizeSquared() > kParallelTolerance) {
        const float angle = std::acos(std::clamp(have | want, -1.0f, 1.0f));
        axis.Normalize(0);
        const MMatrix turn = AxisRotation(axis, angle);
        rootWorld = RotateAbout(rootWorld, turn, r);
        middleWorld = RotateAbout(middleWorld, turn, r);
    } else if ((have | want) < 0) {
        const MMatrix turn = AxisRotation(n, static_cast<float>(M_PI));  // pointing away: half a turn about the bend
        rootWorld = RotateAbout(rootWorld, turn, r);
        middleWorld = RotateAbout(middleWorld, turn, r);
    }
    root->SetToWorldTransformMatrix(rootWorld, true);
    middle->SetToWorldTransformMatrix(middleWorld, true);
    middle->UpdateChildrenMatrix();
    return (PositionOf(*end) - target).Size();
}

}  // namespace Fennibar
