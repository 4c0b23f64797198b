/*
 * Builds inputs for collision tests: serialized records as raw bytes, and placements, boxes and
 * point clouds ready for use. The writers of RecordBytes return the object itself, so a record is
 * one chain of calls, made in the order of its fields.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

/// Little-endian record bytes written by hand, field by field.
class RecordBytes {
public:
    RecordBytes& Int(int32_t value) { return Raw(&value, 4); }
    RecordBytes& Float(float value) { return Raw(&value, 4); }
    RecordBytes& Vector(float x, float y, float z) { return Float(x).Float(y).Float(z); }
    RecordBytes& Identity() {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix.
        for (int i = 0; i < 16; ++i) Float(i % 5 == 0 ? 1.0f : 0.0f);
        return *this;
    }
    RecordBytes& Translation(float x, float y, float z) {
        // Three rows of the identity, with ones at 0, 5 and 10; the fourth row holds the offset
        // and a 1, which makes 64 bytes.
        for (int i = 0; i < 12; ++i) Float(i % 5 == 0 ? 1.0f : 0.0f);
        return Float(x).Float(y).Float(z).Float(1);
    }
    /// The transform, margin and shape type that start every convex body.
    RecordBytes& ConvexBase(float x = 0, float y = 0, float z = 0) { return Translation(x, y, z).Float(0).Int(0); }
    RecordBytes& Append(const RecordBytes& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }

    std::vector<unsigned char> bytes;

private:
    // Copies the value as the host stores it, so the byte order of the record is the host's.
    RecordBytes& Raw(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
};

inline Fennibar::MMatrix At(float x, float y, float z) {
    return Fennibar::TranslationMatrix({x, y, z});
}

// The sizes are full edge lengths, not half extents.
inline Fennibar::MBoxShape Box(float sx, float sy, float sz, const Fennibar::MMatrix& placement = {}) {
    Fennibar::MBoxShape box;
    box.SetSize({sx, sy, sz});
    box.SetTransform(placement);
    return box;
}

/// A rotation about an axis followed by a translation.
inline Fennibar::MMatrix Turned(const Fennibar::MVector3& axis, float angle, const Fennibar::MVector3& at) {
    Fennibar::MMatrix m;
    Fennibar::MatrixRotationAxis(m, axis, angle);
    // Written after the rotation, so the offset itself is not turned.
    Fennibar::SetTranslation(m, at);
    return m;
}

/// Points of a seeded cloud in the box from -extent to extent.
inline std::vector<Fennibar::MVector3> Cloud(uint32_t seed, int count, float extent = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-extent, extent);
    std::vector<Fennibar::MVector3> points(count);
    // A braced list is evaluated from left to right, so x, y and z draw in a fixed order and a
    // seed gives the same cloud again with the same standard library.
    for (auto& p : points) p = {coordinate(random), coordinate(random), coordinate(random)};
    return points;
}
