#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

/// A unified dimension: a fraction of some base length (usually the parent's) plus an offset in pixels.
struct UDim {
    float scale = 0;
    float offset = 0;

    constexpr UDim() = default;
    constexpr UDim(float scale, float offset) : scale(scale), offset(offset) {}

    /// In pixels. The scaled part is pixel-aligned, the offset is not.
    float asAbsolute(float base) const { return PixelAligned(base * scale) + offset; }
    /// As a fraction of the base; 0 for a base of 0.
    constexpr float asRelative(float base) const { return base != 0 ? offset / base + scale : 0; }

    constexpr UDim operator+(const UDim& d) const { return {scale + d.scale, offset + d.offset}; }
    constexpr UDim operator-(const UDim& d) const { return {scale - d.scale, offset - d.offset}; }
    constexpr UDim operator*(const UDim& d) const { return {scale * d.scale, offset * d.offset}; }
    constexpr UDim operator*(float factor) const { return {scale * factor, offset * factor}; }
    constexpr UDim& operator+=(const UDim& d) { return *this = *this + d; }
    constexpr UDim& operator-=(const UDim& d) { return *this = *this - d; }
    constexpr bool operator==(const UDim&) const = default;
};

/// A position or a size in unified dimensions.
struct UVector2 {
    UDim x;
    UDim y;

    constexpr UVector2() = default;
    constexpr UVector2(const UDim& x, const UDim& y) : x(x), y(y) {}

    Vector2 asAbsolute(const Size& base) const { return {x.asAbsolute(base.width), y.asAbsolute(base.height)}; }

    constexpr UVector2 operator+(const UVector2& v) const { return {x + v.x, y + v.y}; }
    constexpr UVector2 operator-(const UVector2& v) const { return {x - v.x, y - v.y}; }
    constexpr UVector2 operator*(const UDim& d) const { return {x * d, y * d}; }
    constexpr UVector2& operator+=(const UVector2& v) { return *this = *this + v; }
    constexpr UVector2& operator-=(const UVector2& v) { return *this = *this - v; }
    constexpr bool operator==(const UVector2&) const = default;
};

/// An area in unified dimensions: its top-left and bottom-right corners.
struct URect {
    UVector2 min;
    UVector2 max;

    constexpr URect() = default;
    constexpr URect(const UVector2& min, const UVector2& max) : min(min), max(max) {}
    constexpr URect(const UDim& left, const UDim& top, const UDim& right, const UDim& bottom)
        : min(left, top), max(right, bottom) {}

    Rect asAbsolute(const Size& base) const {
        const Vector2 topLeft = min.asAbsolute(base);
        const Vector2 bottomRight = max.asAbsolute(base);
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

    constexpr const UVector2& getPosition() const { return min; }
    constexpr UVector2 getSize() const { return max - min; }
    constexpr UDim getWidth() const { return max.x - min.x; }
    constexpr UDim getHeight() const { return max.y - min.y; }
    /// Moves the area, keeping its size.
    constexpr void setPosition(const UVector2& position) { *this = URect(position, position + getSize()); }
    constexpr void setSize(const UVector2& size) { max = min + size; }

    constexpr URect operator+(const URect& r) const { return {min + r.min, max + r.max}; }
    constexpr URect operator*(const UDim& d) const { return {min * d, max * d}; }
    constexpr bool operator==(const URect&) const = default;
};

/// Four margins in unified dimensions.
struct UBox {
    UDim top;
    UDim left;
    UDim bottom;
    UDim right;

    constexpr UBox() = default;
    constexpr UBox(const UDim& top, const UDim& left, const UDim& bottom, const UDim& right)
        : top(top), left(left), bottom(bottom), right(right) {}

    constexpr UBox operator+(const UBox& b) const {
        return {top + b.top, left + b.left, bottom + b.bottom, right + b.right};
    }
    constexpr UBox operator*(const UDim& d) const { return {top * d, left * d, bottom * d, right * d}; }
    constexpr bool operator==(const UBox&) const = default;
};

}  // namespace Gui
