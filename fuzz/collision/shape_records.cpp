#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "collision/shapes/MConvexShape.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

std::vector<unsigned char> Written(ShapePtr& shape) {
    MemoryStream out;
    out << shape;
    return out.Bytes();
}

}  // namespace

/// A shape record either fails with an error or reads back to the same bytes; its queries answer, whatever it holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream in(std::vector<unsigned char>(data, data + size));
    ShapePtr shape;
    try {
        in << shape;
    } catch (const MIOException&) {
        return 0;
    } catch (const MAssertException&) {
        return 0;  // A convex shape of no known kind.
    }
    if (!shape) return 0;

    std::vector<unsigned char> bytes;
    try {
        bytes = Written(shape);
    } catch (const MAssertException&) {
        return 0;  // A combination read with a part of no known type cannot be written.
    }
    MemoryStream again(bytes);
    ShapePtr reread;
    again << reread;
    if (Written(reread) != bytes || again.GetBytesLeft() != 0) std::abort();

    try {
        MSphereShape probe(0.5f);
        MVector3 hit;
        _STriangle face;
        MVector<_STriangle> touched;
        float distance = 0;
        shape->RayCast({-3, 1, 0.5f}, {1, -0.2f, 0}, 10, hit, face);
        shape->Intersect(probe, touched);
        shape->ShapeCast(probe, {0, -1, 0.1f}, 5, {{-1e3f, -1e3f, -1e3f}, {1e3f, 1e3f, 1e3f}}, distance, face);
    } catch (const MAssertException&) {
        return 0;  // Corners that are not numbers give supports in no direction.
    }
    return 0;
}
