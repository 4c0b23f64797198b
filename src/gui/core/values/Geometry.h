#pragma once

#include <algorithm>
#include <cmath>

namespace Gui {

/// The nearest whole pixel, halves away from zero; never a negative zero.
inline float PixelAligned(float value) {
    return std::trunc(value + (value > 0.0f ? 0.5f : -0.5f)) + 0.0f;
}

/// A point or an offset in pixels.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(const Vector2& v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2 operator-(const Vector2& v) const { return {x - v.x, y - v.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vector2& operator+=(const Vector2& v) { return *this = *this + v; }
    constexpr Vector2& operator-=(const Vector2& v) { return *this = *this - v; }
    constexpr bool operator==(const Vector2&) const = default;
};

/// A position, a scale, or three angles in degrees.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    constexpr Vector3 operator+(const Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr bool operator==(const Vector3&) const = default;
};

/// An extent in pixels.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}

    constexpr Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;
};

/// A rectangle in pixels. The left and top edges belong to it, the right and bottom ones do not.
struct Rect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
    constexpr Rect(const Vector2& position, const Size& size)
        : Rect(position.x, position.y, position.x + size.width, position.y + size.height) {}

    constexpr Vector2 getPosition() const { return {left, top}; }
    constexpr float getWidth() const { return right - left; }
    constexpr float getHeight() const { return bottom - top; }
    constexpr Size getSize() const { return {getWidth(), getHeight()}; }

    /// Moves the rectangle, keeping its size.
    constexpr void setPosition(const Vector2& position) { *this = Rect(position, getSize()); }
    constexpr void setWidth(float width) { right = left + width; }
    constexpr void setHeight(float height) { bottom = top + height; }
    constexpr void setSize(const Size& size) { *this = Rect(getPosition(), size); }
    constexpr Rect& offset(const Vector2& by) { return *this = *this + Rect(by.x, by.y, by.x, by.y); }

    /// All zero when the two share no area.
    constexpr Rect getIntersection(const Rect& r) const {
        if (!(right > r.left && left < r.right && bottom > r.top && top < r.bottom)) return {};
        return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom)};
    }
    constexpr bool isPointInRect(const Vector2& point) const {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }

    constexpr Rect& constrainSizeMax(const Size& max) { return constrainSize(max, getSize()); }
    constexpr Rect& constrainSizeMin(const Size& min) { return constrainSize(getSize(), min); }
    /// On each axis an exceeded maximum wins over the minimum.
    constexpr Rect& constrainSize(Size max, Size min) {
        if (getWidth() > max.width) {
            setWidth(max.width);
        } else if (getWidth() < min.width) {
            setWidth(min.width);
        }
        if (getHeight() > max.height) {
            setHeight(max.height);
        } else if (getHeight() < min.height) {
            setHeight(min.height);
        }
        return *this;
    }

    constexpr Rect operator+(const Rect& r) const {
        return {left + r.left, top + r.top, right + r.right, bottom + r.bottom};
    }
    constexpr Rect operator*(float factor) const {
        return {left * factor, top * factor, right * factor, bottom * factor};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Gui
