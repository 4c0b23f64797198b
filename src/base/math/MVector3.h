#pragma once

#include "base/math/MathTypes.h"

namespace Fennibar {

class MStream;

/// A point or direction in space; zero when constructed.
class MVector3 : public SVector3 {
public:
    static const MVector3 UNIT_X, UNIT_Y, UNIT_Z;

    constexpr MVector3() = default;
    constexpr MVector3(float x, float y, float z) : SVector3{x, y, z} {}
    constexpr MVector3(const SVector3& v) : SVector3(v) {}

    /// Axis 0 is x, 1 is y, 2 is z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr MVector3 operator+(const MVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr MVector3 operator-(const MVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr MVector3 operator-() const { return {-x, -y, -z}; }
    constexpr MVector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr MVector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    constexpr MVector3& operator+=(const MVector3& v) { return *this = *this + v; }
    constexpr MVector3& operator-=(const MVector3& v) { return *this = *this - v; }
    constexpr MVector3& operator*=(float k) { return *this = *this * k; }

    /// The cross product.
    constexpr MVector3 operator^(const MVector3& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    /// The dot product.
    constexpr float operator|(const MVector3& v) const { return x * v.x + y * v.y + z * v.z; }

    float Size() const;
    constexpr float SizeSquared() const { return *this | *this; }

    /// The unit vector, or zero when the *squared* length is below the tolerance.
    MVector3 SafeNormal(float tolerance = kMathEpsilon) const;
    /// Scales to unit length; false and unchanged when the length is not above the tolerance.
    bool Normalize(float tolerance = kMathEpsilon);
    /// Whether every component is below the tolerance in magnitude.
    bool IsNearlyZero(float tolerance = kMathEpsilon) const;
    /// Some vector at a right angle to this one, not normalised.
    MVector3 GetPerpendicular() const;

    // The interpolations assign their result to this vector.
    void Lerp(const MVector3& a, const MVector3& b, float t) { *this = a + (b - a) * t; }
    void Hermit(const MVector3& a, const MVector3& tangentA, const MVector3& b, const MVector3& tangentB, float s);
    void CatmullRom(const MVector3& p0, const MVector3& p1, const MVector3& p2, const MVector3& p3, float s);
};

inline constexpr MVector3 MVector3::UNIT_X{1, 0, 0};
inline constexpr MVector3 MVector3::UNIT_Y{0, 1, 0};
inline constexpr MVector3 MVector3::UNIT_Z{0, 0, 1};

/// A point or direction in homogeneous coordinates; zero when constructed.
class MVector4 : public SVector4 {
public:
    constexpr MVector4() = default;
    constexpr MVector4(float x, float y, float z, float w) : SVector4{x, y, z, w} {}
    constexpr MVector4(const SVector3& v, float w) : SVector4{v.x, v.y, v.z, w} {}
    constexpr MVector4(const SVector4& v) : SVector4(v) {}

    constexpr MVector3 XYZ() const { return {x, y, z}; }

    /// Divides by w, which becomes 1. A tiny w counts as kMathEpsilon; a w of exactly 0 is used as it is.
    void Homogenous();
};

/// Transfers x, y and z in the stream's direction.
MStream& operator<<(MStream& stream, MVector3& v);

}  // namespace Fennibar
