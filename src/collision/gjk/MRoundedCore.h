#pragma once

#include <optional>

#include "collision/shapes/MConvexShape.h"

namespace Fennibar {

/// A convex shape seen as a core grown by a radius. A sphere's core is its centre and a capsule's its axis, so that
/// distances and depths are found between points and segments, exactly and in a few steps, where the supports of a
/// round surface would only creep towards the answer; any other shape is its own core, grown by the margin that the
/// caller asks for. Borrows the shape; lives on the stack of one query.
class MRoundedCore {
public:
    /// The shape's core, grown further by `extraRadius`.
    explicit MRoundedCore(const MConvexShape& shape, float extraRadius = 0);
    MRoundedCore(const MRoundedCore&) = delete;
    MRoundedCore& operator=(const MRoundedCore&) = delete;

    const MConvexShape& GetCore() const { return *mCore; }
    float GetRadius() const { return mRadius; }
    /// Whether the core is a point or a segment, whose ends then stand in the core's place.
    bool IsSegment() const { return mSegment.has_value(); }
    const MVector3& GetEnd(int i) const { return mEnds[i]; }

private:
    const MConvexShape* mCore;
    float mRadius;
    MVector3 mEnds[2];
    std::optional<MLineSegShape> mSegment;
};

/// The nearest points of two cores: the distance between them, with the point on each and the unit direction from
/// a's point towards b's (any unit direction across both cores when they meet).
struct SCoreGap {
    float distance = 0;
    MVector3 onA, onB, direction;
};

/// The gap between the cores of two segment cores, in closed form.
SCoreGap GetSegmentGap(const MRoundedCore& a, const MRoundedCore& b);

}  // namespace Fennibar
