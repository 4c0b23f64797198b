#pragma once

#include <cstdint>

// The plain structures that the MMath library works on. Vectors are rows, multiplied on the left of a matrix
// (v' = v x M), and angles are radians.
namespace Fennibar {

struct SVector2 {
    float x = 0, y = 0;

    /// Becomes the point at s (0 to 1) of the spline between p1 and p2.
    void CatmullRom(const SVector2& p0, const SVector2& p1, const SVector2& p2, const SVector2& p3, float s);

    bool operator==(const SVector2&) const = default;
};

struct SVector3 {
    float x = 0, y = 0, z = 0;

    bool operator==(const SVector3&) const = default;
};

/// Also a quaternion (x, y, z, w) and a plane (a, b, c, d) with a*x + b*y + c*z + d = 0.
struct SVector4 {
    float x = 0, y = 0, z = 0, w = 0;

    bool operator==(const SVector4&) const = default;
};

/// Row-major: m[row][column]. The translation of an affine matrix is in row 3.
struct SMatrix {
    float m[4][4] = {};
};

struct SColor {
    float r = 0, g = 0, b = 0, a = 0;

    bool operator==(const SColor&) const = default;
};

struct SViewport {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0, MaxZ = 0;
};

inline constexpr float kMathPi = 3.14159265358979323846f;

/// Lengths, angles and divisors below this count as zero.
inline constexpr float kMathEpsilon = 1e-8f;

}  // namespace Fennibar
