#pragma once

#include <memory>

#include "base/math/MVector3.h"

// The small values that the game framework passes instead of the engine's maths types, so that a host of the
// framework needs no engine header. All are plain values, copied freely and usable on any thread.

namespace Fennibar {

struct _GVector2 {
    float x = 0, y = 0;
};

struct _GVector3 {
    float x = 0, y = 0, z = 0;

    bool operator==(const _GVector3&) const = default;

    /// Turns direction `a` towards direction `b` by the fraction `t` of the rotation between them, and answers the
    /// direction reached. Each direction stands for the orientation whose look axis (third row) it is, with its right
    /// axis kept level (at a right angle to the world's y axis; the x axis for a direction along y); the two
    /// orientations are blended as quaternions.
    static _GVector3 SLerp(const _GVector3& a, const _GVector3& b, float t);
};

/// Nine floats, row by row; zero when constructed.
struct _GMatrix33 {
    float m[3][3] = {};
};

/// Sixteen floats, row by row, for row vectors: the translation is the fourth row, as in the engine's MMatrix. The
/// identity when constructed.
struct _GMatrix44 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// Becomes the rotation about the axis by the angle, in radians.
    void FromAxisAngle(const _GVector3& axis, float angle);
};

// A 2D direction lies in the ground plane: (x, y) is (x, 0, y) in space.
MVector3 G2M(const _GVector3& v);
MVector3 G2M(const _GVector2& v);
_GVector3 M2G(const MVector3& v);
/// The ground-plane part (x, z).
_GVector2 M2G2(const MVector3& v);

/// An axis-aligned box.
struct GAABox {
    _GVector3 min, max;

    /// Strictly inside on all three axes: a point on a face is outside.
    bool PointInside(const _GVector3& point) const;
    /// The boxes overlap or touch. Asserts that both are ordered (max nowhere below min).
    bool IntersectAABox(const GAABox& other) const;
    /// Whether the segment from start to end, thickened to a tube of `radius`, enters the box: first the segment
    /// itself, then four segments beside it at the radius. Writes where the first of them hits through `hit` when that
    /// is given. Asserts that the box is ordered.
    bool IntersectSeg(const _GVector3& start, const _GVector3& end, float radius, _GVector3* hit = nullptr) const;
};

/// The points p with p . normal = d.
struct GPlane {
    _GVector3 normal;
    float d = 0;

    GPlane() = default;
    /// The plane through the point; the normal is kept as given, not normalised.
    GPlane(const _GVector3& point, const _GVector3& normal);
};

struct GLine {
    _GVector3 origin, direction;

    /// Where the line crosses the plane, measured along its direction made unit length: false when the line runs
    /// parallel (the cosine to the plane's normal below 0.001). `t` may be null.
    bool CrossPoint(const GPlane& plane, _GVector3& point, float* t = nullptr) const;
};

/// One value of one of four kinds, for scripts and hosts: a number, a truth value, a text (owned, copied with the
/// variant) or an untyped pointer (not owned).
class _SVariant {
public:
    enum ETag : int { kEmpty = 0, kNumber = 1, kBoolean = 2, kString = 3, kPointer = 4 };

    _SVariant() = default;
    _SVariant(const _SVariant& other);
    _SVariant& operator=(const _SVariant& other);
    _SVariant(_SVariant&&) noexcept = default;
    _SVariant& operator=(_SVariant&&) noexcept = default;

    /// Frees a text and becomes empty.
    void ClearVal();
    // Each clears first.
    void SetNumber(double value);
    void SetBoolean(bool value);
    /// Keeps a copy of the text; null is kept as a text that is null.
    void SetString(const char* text);
    void SetPointer(void* pointer);

    ETag GetTag() const { return mTag; }
    // The value when the kind matches, else 0, false or null.
    double ToNumber() const { return mTag == kNumber ? mNumber : 0; }
    bool ToBoolean() const { return mTag == kBoolean && mBoolean; }
    const char* ToString() const { return mTag == kString ? mString.get() : nullptr; }
    void* ToPointer() const { return mTag == kPointer ? mPointer : nullptr; }

private:
    ETag mTag = kEmpty;
    double mNumber = 0;
    bool mBoolean = false;
    std::unique_ptr<char[]> mString;
    void* mPointer = nullptr;
};

}  // namespace Fennibar
