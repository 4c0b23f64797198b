#pragma once

#include <algorithm>
#include <climits>

// The points and rectangles of the 2D engine. x grows to the right and y downwards; a rectangle
// holds its left and top edges and not its right and bottom ones.
namespace Zandrel {

/// Truncates toward zero as the device's processor does: saturating, and 0 for not-a-number.
constexpr int TruncateToInt(double value) {
    if (value > INT_MIN && value < INT_MAX) return static_cast<int>(value);
    return value > 0 ? INT_MAX : value < 0 ? INT_MIN : 0;
}

struct FPOINT {
    float x = 0;
    float y = 0;

    constexpr FPOINT() = default;
    constexpr FPOINT(float px, float py) : x(px), y(py) {}

    constexpr FPOINT operator+(const FPOINT& o) const { return {x + o.x, y + o.y}; }
    constexpr FPOINT operator-(const FPOINT& o) const { return {x - o.x, y - o.y}; }
    constexpr FPOINT operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr FPOINT operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr FPOINT& operator+=(const FPOINT& o) { return *this = *this + o; }
    constexpr FPOINT& operator-=(const FPOINT& o) { return *this = *this - o; }
    constexpr bool operator==(const FPOINT&) const = default;

    constexpr float Dot(const FPOINT& o) const { return x * o.x + y * o.y; }
    constexpr float Cross(const FPOINT& o) const { return x * o.y - y * o.x; }
    float Length() const;

    /// Strictly inside: false on an edge and for a degenerate triangle.
    bool isInTriangle(FPOINT p1, FPOINT p2, FPOINT p3) const;
};

struct CPOINT {
    int x = 0;
    int y = 0;

    constexpr CPOINT() = default;
    constexpr CPOINT(int px, int py) : x(px), y(py) {}
    /// Adds a half and truncates toward zero, so 2.5 becomes 3 and -1.3 becomes 0.
    constexpr explicit CPOINT(const FPOINT& p) : x(TruncateToInt(p.x + 0.5f)), y(TruncateToInt(p.y + 0.5f)) {}

    constexpr FPOINT ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    constexpr CPOINT operator+(const CPOINT& o) const { return {x + o.x, y + o.y}; }
    constexpr CPOINT operator-(const CPOINT& o) const { return {x - o.x, y - o.y}; }
    constexpr CPOINT& operator+=(const CPOINT& o) { return *this = *this + o; }
    constexpr CPOINT& operator-=(const CPOINT& o) { return *this = *this - o; }
    constexpr bool operator==(const CPOINT&) const = default;
};

struct FRECT {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr FRECT() = default;
    constexpr FRECT(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr bool PtInRect(const FPOINT& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    constexpr FRECT operator+(const FPOINT& p) const { return {left + p.x, top + p.y, right + p.x, bottom + p.y}; }
    constexpr FRECT operator-(const FPOINT& p) const { return {left - p.x, top - p.y, right - p.x, bottom - p.y}; }
    constexpr bool operator==(const FRECT&) const = default;
};

struct CRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRECT() = default;
    constexpr CRECT(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr FRECT ToFloat() const {
        return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                static_cast<float>(bottom)};
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CPOINT LeftTop() const { return {left, top}; }
    constexpr CPOINT Center() const {
        return {static_cast<int>((0LL + left + right) / 2), static_cast<int>((0LL + top + bottom) / 2)};
    }
    constexpr bool PtInRect(const CPOINT& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    /// Whether the two overlap; rectangles that only touch do not.
    constexpr bool IsCross(const CRECT& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    /// As above, and gives what they have in common when they do.
    constexpr bool IsCross(const CRECT& o, CRECT& common) const {
        if (!IsCross(o)) return false;
        common = {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return true;
    }

    /// Cuts a picture's rectangle by a view; false when they do not overlap. `visible` is what is left,
    /// relative to the view's corner, and `texture` the same area as fractions of this rectangle.
    bool Cut(const CRECT& clip, CRECT& visible, FRECT& texture) const;

    constexpr CRECT operator+(const CPOINT& p) const { return {left + p.x, top + p.y, right + p.x, bottom + p.y}; }
    constexpr CRECT operator-(const CPOINT& p) const { return {left - p.x, top - p.y, right - p.x, bottom - p.y}; }
    constexpr bool operator==(const CRECT&) const = default;
};

using POINT = CPOINT;
using RECT = CRECT;

struct LINE {
    CPOINT pt0;
    CPOINT pt1;
};

struct TRIANGLE {
    FPOINT pt0;
    FPOINT pt1;
    FPOINT pt2;
};

/// Whether segment p1p2 crosses segment p3p4. Their ranges must overlap strictly on both axes;
/// given that, an end that lies on the other segment counts.
bool IsCross(const CPOINT& p1, const CPOINT& p2, const CPOINT& p3, const CPOINT& p4);

/// The largest rectangle centred in `bounds` whose height / width is `aspect`.
RECT GetMaxRect(const RECT& bounds, float aspect);

constexpr bool IsPower2(int n) {
    return n >= 1 && (n & (n - 1)) == 0;
}

/// Turns a world position into the ground's diamond coordinates, in which footprints are compared.
void TransToDiamondRadix(int x, int y, CPOINT& out);

}  // namespace Zandrel
