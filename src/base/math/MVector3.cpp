/*
 * Holds the vector operations that need square roots, tolerances or the MMath library's splines.
 * The tolerances differ in meaning: SafeNormal compares the squared length, Normalize the length,
 * and IsNearlyZero each component.
 */
#include "base/math/MVector3.h"

#include <cmath>
#include <utility>

#include "base/math/MMath.h"
#include "base/stream/MStream.h"

namespace Fennibar {

void SVector2::CatmullRom(const SVector2& p0, const SVector2& p1, const SVector2& p2, const SVector2& p3, float s) {
    MMathVec2CatmullRom(this, &p0, &p1, &p2, &p3, s);
}

float MVector3::Size() const {
    return float(std::sqrt(double(SizeSquared())));
}

MVector3 MVector3::SafeNormal(float tolerance) const {
    const float squared = SizeSquared();
    if (squared == 1) return *this;
    // With the default 1e-8 this catches lengths below about 1e-4. A length of 5e-5 squares to
    // 2.5e-9 and gives zero here, while Normalize would still scale it.
    if (squared < tolerance) return {};
    return *this / Size();
}

bool MVector3::Normalize(float tolerance) {
    const float length = Size();
    if (length == 1) return true;
    // Written as a negation so that a NaN length is refused too.
    if (!(length > tolerance)) return false;
    MMathVec3Normalize(this, this);
    return true;
}

bool MVector3::IsNearlyZero(float tolerance) const {
    return std::abs(x) < tolerance && std::abs(y) < tolerance && std::abs(z) < tolerance;
}

// Swaps the two components of largest magnitude, negates one and leaves the smallest at 0: (1, 2,
// 3) gives (0, 3, -2), whose dot product is 6 - 6 = 0. Only a zero vector yields zero.
MVector3 MVector3::GetPerpendicular() const {
    const MVector3& v = *this;
    int largest = 0, middle = 2, smallest = 1;
    if (std::abs(y) >= std::abs(x)) std::swap(largest, smallest);
    if (std::abs(z) >= std::abs(v[largest])) std::swap(largest, middle);
    if (std::abs(v[middle]) < std::abs(v[smallest])) std::swap(middle, smallest);

    MVector3 perpendicular;
    perpendicular[middle] = v[largest];
    perpendicular[largest] = -v[middle];
    return perpendicular;
}

void MVector3::Hermit(const MVector3& a, const MVector3& tangentA, const MVector3& b, const MVector3& tangentB,
                      float s) {
    MMathVec3Hermite(this, &a, &tangentA, &b, &tangentB, s);
}

void MVector3::CatmullRom(const MVector3& p0, const MVector3& p1, const MVector3& p2, const MVector3& p3, float s) {
    MMathVec3CatmullRom(this, &p0, &p1, &p2, &p3, s);
}

void MVector4::Homogenous() {
    if (w != 0 && std::abs(w) < kMathEpsilon) w = std::copysign(kMathEpsilon, w);
    *this = MVector4(XYZ() * (1 / w), 1);
}

MStream& operator<<(MStream& stream, MVector3& v) {
    return stream << v.x << v.y << v.z;
}

}  // namespace Fennibar
