/*
 * Builds rotations from matrices, axes and Euler angles, and turns them back. The MMath library
 * does most of the arithmetic, while the two Euler conversions are written out here and must agree
 * on one order of turns: pitch about x, then roll about z, then yaw about y, all about fixed axes.
 */
#include "base/math/MQuaternion.h"

#include <cmath>

#include "base/math/MMath.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

MQuaternion::MQuaternion(const MMatrix& rotation) {
    MMathQuaternionRotationMatrix(this, &rotation);
}

MQuaternion::MQuaternion(const MVector3& axis, float angle) {
    // The inner call fills this object and returns its address, so the normalising happens in
    // place.
    MMathQuaternionNormalize(this, MMathQuaternionRotationAxis(this, &axis, angle));
}

MQuaternion::MQuaternion(const MVector3& euler) {
    const MVector3 half = euler / 2;
    const float cx = std::cos(half.x), cy = std::cos(half.y), cz = std::cos(half.z);
    const float sx = std::sin(half.x), sy = std::sin(half.y), sz = std::sin(half.z);
    x = cx * sy * sz + sx * cy * cz;
    y = sx * cy * sz + cx * sy * cz;
    z = cx * cy * sz - sx * sy * cz;
    w = cx * cy * cz - sx * sy * sz;
}

MQuaternion MQuaternion::Multiply(const MQuaternion& q) const {
    MQuaternion product;
    MMathQuaternionMultiply(&product, this, &q);
    return product;
}

void MQuaternion::ToMatrix(MMatrix& out) const {
    MMathMatrixRotationQuaternion(&out, this);
}

void MQuaternion::ToAxisAngle(MVector3& axis, float& angle) const {
    MMathQuaternionToAxisAngle(this, &axis, &angle);
}

MVector3 MQuaternion::ToEuler() const {
    // Half the sine of the roll; beyond it pitch and yaw turn about the same axis and cannot be told apart.
    constexpr double kGimbalLock = 0.499;
    // This is half the sine of the roll, times the squared length. Comparing it with multiples of
    // lengthSq lets quaternions that are not of unit length through.
    const float t = z * w + x * y;
    const float lengthSq = MMathQuaternionLengthSq(this);
    // The limit of 0.499 is reached at asin(0.998), about 86.4 degrees. Below it the asin argument
    // stays within its domain.
    if (t > kGimbalLock * lengthSq) return {0, 2 * std::atan2(x, w), kMathPi / 2};
    if (t < -kGimbalLock * lengthSq) return {0, -2 * std::atan2(x, w), -kMathPi / 2};
    return {std::atan2(2 * x * w - 2 * y * z, y * y - x * x - z * z + w * w),
            std::atan2(2 * y * w - 2 * x * z, x * x - y * y - z * z + w * w), std::asin(2 * t / lengthSq)};
}

MQuaternion& MQuaternion::Slerp(MQuaternion& out, const MQuaternion& q1, const MQuaternion& q2, float t) {
    MMathQuaternionSlerp(&out, &q1, &q2, t);
    return out;
}

void QuaternionToAxisAngle(const MQuaternion& q, MVector3& axis, float& angle) {
    q.ToAxisAngle(axis, angle);
}

}  // namespace Fennibar
