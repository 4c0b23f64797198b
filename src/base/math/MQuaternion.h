#pragma once

#include "base/math/MVector3.h"

namespace Fennibar {

class MMatrix;

/// A rotation; the identity when constructed.
class MQuaternion : public SVector4 {
public:
    static const MQuaternion Identity;

    constexpr MQuaternion() : SVector4{0, 0, 0, 1} {}
    constexpr MQuaternion(float x, float y, float z, float w) : SVector4{x, y, z, w} {}
    explicit MQuaternion(const MMatrix& rotation);
    MQuaternion(const MVector3& axis, float angle);
    /// From Euler angles: x pitch, y yaw, z roll.
    explicit MQuaternion(const MVector3& euler);

    /// This rotation followed by q.
    MQuaternion Multiply(const MQuaternion& q) const;
    bool IsIdentity() const { return *this == Identity; }

    void ToMatrix(MMatrix& out) const;
    /// The axis is not normalised.
    void ToAxisAngle(MVector3& axis, float& angle) const;
    /// The reverse of the Euler constructor. With a roll near a quarter turn the pitch is reported as 0.
    MVector3 ToEuler() const;

    static MQuaternion& Slerp(MQuaternion& out, const MQuaternion& q1, const MQuaternion& q2, float t);
};

inline constexpr MQuaternion MQuaternion::Identity{};

void QuaternionToAxisAngle(const MQuaternion& q, MVector3& axis, float& angle);

}  // namespace Fennibar
