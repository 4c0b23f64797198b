/*
 * Treats a list of shared parts as one shape: each part is placed in the world at its own offset
 * times the common transform, and one box encloses them. Queries test a part's box first and then
 * involve the part itself, either stopping at the first contact or keeping the nearest. Adding a
 * part or moving the whole must place the parts before the common box is rebuilt from theirs.
 */
#include "collision/shapes/MCombinationShape.h"

#include "base/stream/MStream.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// The fewest bytes of an element: a shape type and the offset.
constexpr size_t kMinElementSize = sizeof(int32_t) + sizeof(MMatrix);

// The left matrix acts first: an offset of x 2 under a transform that only moves by x 10 puts the
// part at x 12.
MMatrix Placement(const MMatrix& offset, const MMatrix& transform) {
    MMatrix placement;
    MatrixMultiply(placement, offset, transform);
    return placement;
}

}  // namespace

void MCombinationShape::AddShape(const ShapePtr& shape, const MMatrix& offset) {
    MAssert(shape, "A combination part without a shape");
    // This moves the shared shape itself, so its other holders see it move too. Its box must be
    // current before ComputeBox reads it.
    shape->SetTransform(Placement(offset, mTransform));
    mElements.push_back({shape, offset});
    ComputeBox();
}

void MCombinationShape::RemoveShape(const ShapePtr& shape) {
    if (!shape) return;
    for (auto element = mElements.begin(); element != mElements.end(); ++element) {
        if (element->mShape == shape) {
            // Erasing invalidates the iterator, so the loop has to end here.
            mElements.erase(element);
            break;
        }
    }
    ComputeBox();
}

ShapePtr MCombinationShape::GetShape(int index) const {
    if (index < 0 || index >= GetShapeCount()) return {};
    return mElements[index].mShape;
}

bool MCombinationShape::GetShapeOffset(const ShapePtr& shape, MMatrix& offset) const {
    if (!shape) return false;
    for (const _SShapeElement& element : mElements) {
        if (element.mShape == shape) {
            offset = element.mOffset;
            return true;
        }
    }
    return false;
}

void MCombinationShape::SetShapeOffset(const ShapePtr& shape, const MMatrix& offset) {
    for (_SShapeElement& element : mElements) {
        // No break: unlike the lookup and the removal, this reaches every element holding the
        // shape.
        if (element.mShape == shape) element.mOffset = offset;
    }
}

void MCombinationShape::SetTransform(const MMatrix& transform) {
    CountPlacement();
    mTransform = transform;
    for (_SShapeElement& element : mElements) {
        if (element.mShape) element.mShape->SetTransform(Placement(element.mOffset, transform));
    }
    ComputeBox();
}

void MCombinationShape::ComputeBox() {
    bool any = false;
    // Starts inside out so that the first part's box replaces both corners: parts spanning x -1 to
    // 1 and 2 to 5 end as -1 to 5.
    _SAABB box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (const _SShapeElement& element : mElements) {
        if (!element.mShape) continue;
        any = true;
        box.mMin = ComponentMin(box.mMin, element.mShape->GetAABB().mMin);
        box.mMax = ComponentMax(box.mMax, element.mShape->GetAABB().mMax);
    }
    // Without parts the inside-out box is dropped and the previous one stays.
    if (any) mAABB = box;
}

bool MCombinationShape::Intersect(const IMShape& other) const {
    for (const _SShapeElement& element : mElements) {
        // The other shape leads the test and takes the part as its argument, so two combinations
        // break down into pairs of parts.
        if (element.mShape && AABBIntersect(element.mShape->GetAABB(), other.GetAABB()) &&
            other.Intersect(*element.mShape)) {
            return true;
        }
    }
    return false;
}

bool MCombinationShape::Intersect(const IMShape& other, MVector<_STriangle>& touched) const {
    bool any = false;
    for (const _SShapeElement& element : mElements) {
        if (element.mShape && AABBIntersect(element.mShape->GetAABB(), other.GetAABB())) {
            // The |= does not short-circuit, so later parts still add their triangles after a
            // first contact.
            any |= other.Intersect(*element.mShape, touched);
        }
    }
    return any;
}

bool MCombinationShape::RayCast(const MVector3& origin, const MVector3& direction, float length) const {
    const _SAABB box = RayBox(origin, direction, length);
    for (const _SShapeElement& element : mElements) {
        if (element.mShape && AABBTouch(element.mShape->GetAABB(), box) &&
            element.mShape->RayCast(origin, direction, length)) {
            return true;
        }
    }
    return false;
}

bool MCombinationShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    _STriangle unused;
    return RayCast(origin, direction, length, hit, unused);
}

bool MCombinationShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                                _STriangle& triangle) const {
    const _SAABB box = RayBox(origin, direction, length);
    // Doubles as the mark for no hit; the outputs are written only when a part beats it.
    float best = kFar;
    for (const _SShapeElement& element : mElements) {
        if (!element.mShape || !AABBTouch(element.mShape->GetAABB(), box)) continue;
        MVector3 partHit;
        _STriangle partTriangle;
        if (!element.mShape->RayCast(origin, direction, length, partHit, partTriangle)) continue;
        // Squared distances keep the order of the hits: parts struck 3 and 2 away compare as 9 and
        // 4, and the second wins. A tie keeps the earlier part.
        const float distance2 = (partHit - origin).SizeSquared();
        if (distance2 < best) {
            best = distance2;
            hit = partHit;
            triangle = partTriangle;
        }
    }
    return best < kFar;
}

// Serves both sweep overloads; a null triangle selects the part sweep that reports the distance
// alone. The shortest distance wins, and on a miss neither output is written.
bool MCombinationShape::Cast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                             float& distance, _STriangle* triangle) const {
    float best = kFar;
    bool found = false;
    for (const _SShapeElement& element : mElements) {
        if (!element.mShape || !AABBIntersect(element.mShape->GetAABB(), sweepBox)) continue;
        float d = 0;
        _STriangle partTriangle;
        const bool contact = triangle ? element.mShape->ShapeCast(moving, direction, length, sweepBox, d, partTriangle)
                                      : element.mShape->ShapeCast(moving, direction, length, sweepBox, d);
        if (contact && d < best) {
            best = d;
            found = true;
            if (triangle) *triangle = partTriangle;
        }
    }
    if (found) distance = best;
    return found;
}

bool MCombinationShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length,
                                  const _SAABB& sweepBox, float& distance) const {
    return Cast(moving, direction, length, sweepBox, distance, nullptr);
}

bool MCombinationShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length,
                                  const _SAABB& sweepBox, float& distance, _STriangle& triangle) const {
    return Cast(moving, direction, length, sweepBox, distance, &triangle);
}

void MCombinationShape::Serialize(MStream& stream) {
    stream << mTransform;
    if (stream.IsReading()) CountPlacement();
    const unsigned count = stream.SerializeCount(mElements.size(), kMinElementSize);
    for (unsigned i = 0; i < count; ++i) {
        // Reading fills the new element in place, before the next growth of the list could move
        // it.
        _SShapeElement& element = stream.IsReading() ? mElements.emplace_back() : mElements[i];
        if (!stream.IsReading()) MAssert(element.mShape, "Writing a combination part without a shape");
        stream << element.mShape << element.mOffset;
    }
    // The common box is not stored. It is built from the parts' own boxes, so they must all be
    // read first.
    if (stream.IsReading()) ComputeBox();
}

}  // namespace Fennibar
