/*
 * Builds shapes from the kind codes in a stream and moves whole shape records in either direction.
 * Writing puts the codes ahead of the body, because reading needs them to have the factory make an
 * empty shape of the right kind before that shape's own Serialize can fill it. A per-thread count,
 * held by a scope guard during each read, bounds how deep such reads may nest.
 */
#include "collision/shapes/IMShape.h"

#include "base/stream/MIOException.h"
#include "base/stream/MStream.h"
#include "collision/shapes/MCombinationShape.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/MTrianglesShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// How deep the records being read on this thread nest.
thread_local int tNesting = 0;

// Raises the count for the scope of one read. A constructor that throws gets no destructor call,
// so the count is taken back before the throw; otherwise each refused record would cost the thread
// one level for good.
struct NestingGuard {
    NestingGuard() {
        if (++tNesting > kMaxShapeNesting) {
            --tNesting;
            throw MIOException("Shape records nest too deep.", 0);
        }
    }
    ~NestingGuard() { --tNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

_SAABB RayBox(const MVector3& origin, const MVector3& direction, float length) {
    // The end can lie below the origin on an axis, hence the sorting: from x = 5 along -x with
    // length 3 the end is x = 2, and the box spans 2 to 5.
    const MVector3 end = origin + Normalized(direction) * length;
    return {ComponentMin(origin, end), ComponentMax(origin, end)};
}

ShapePtr MShapeFactory::CreateShape(IMShape::_EShapeType type) {
    switch (type) {
        case IMShape::TRIANGLES: return ShapePtr(new MTrianglesShape);
        case IMShape::COMBINATION: return ShapePtr(new MCombinationShape);
        default: return {};
    }
}

ShapePtr MShapeFactory::CreateConvexShape(IMShape::_EConvexType type) {
    switch (type) {
        case IMShape::BOX: return ShapePtr(new MBoxShape);
        case IMShape::SPHERE: return ShapePtr(new MSphereShape);
        case IMShape::HEMISPHERE: return ShapePtr(new MHemiSphereShape);
        case IMShape::CAPSULE: return ShapePtr(new MCapsuleShape);
        case IMShape::TRIANGLE: return ShapePtr(new MTriangleShape);
        case IMShape::LINESEG: return ShapePtr(new MLineSegShape);
        case IMShape::POINT: return ShapePtr(new MPointShape);
        case IMShape::HULL: return ShapePtr(new MHullShape);
        case IMShape::STATIC_HULL: return ShapePtr(new MStaticHullShape);
        default: MAssertFail("No convex shape of kind %d", static_cast<int>(type));
    }
}

MStream& operator<<(MStream& stream, ShapePtr& shape) {
    if (!stream.IsReading()) {
        MAssert(shape, "Writing an empty shape");
        int shapeType = shape->GetShapeType();
        stream << shapeType;
        if (shapeType == IMShape::CONVEX) {
            int convexType = shape->GetConvexType();
            stream << convexType;
        }
        shape->Serialize(stream);
        return stream;
    }
    const NestingGuard nesting;
    int shapeType = 0;
    stream << shapeType;
    if (shapeType == IMShape::CONVEX) {
        int convexType = 0;
        stream << convexType;
        shape = MShapeFactory::CreateConvexShape(static_cast<IMShape::_EConvexType>(convexType));
    } else {
        shape = MShapeFactory::CreateShape(static_cast<IMShape::_EShapeType>(shapeType));
    }
    // For a code such as 2 the pointer is empty here, and the stream is left standing just after
    // that code.
    if (shape) shape->Serialize(stream);
    return stream;
}

}  // namespace Fennibar
