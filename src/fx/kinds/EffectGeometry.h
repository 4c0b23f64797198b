#pragma once

#include <cstdint>
#include <span>

#include "base/containers/MVector.h"
#include "base/geometry/IMCurve.h"
#include "base/geometry/MBox.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "render/vertex/SVertexEffect.h"

// The shapes of the geometric effects, built on the CPU from their elements' numbers: pure functions that the effect
// nodes call and that tests check against independent computations. Segment counts that come from files are bounded
// here, so no file makes a node allocate without limit or divide by zero.
namespace Fennibar::effectgeometry {

/// The most segments that a ring, ribbon or trail is built with; larger counts are taken as this.
inline constexpr int kMaxSegments = 4096;
/// The most vertices that one indexed draw of 16-bit indices reaches.
inline constexpr int kMaxIndexedVertices = 65535;

/// `count` within 1 .. kMaxSegments.
int BoundSegments(int64_t count);
/// The integer part of `value`, saturated to the int range; 0 for NaN.
int SaturatingInt(double value);
/// A colour word with its alpha byte replaced.
inline uint32_t WithAlpha(uint32_t color, uint8_t alpha) {
    return (color & 0x00FFFFFFu) | (uint32_t(alpha) << 24);
}

/// A quad of size width x height whose origin lies at the pivot (0 .. 1 across each side), as a triangle strip:
/// lower left uv (0, 1), upper left (0, 0), lower right (1, 1), upper right (1, 0), white. The half extents are those
/// of the size unless given (the screen plane's adapted axes span -1 .. 1).
void BuildQuad(float width, float height, float pivotX, float pivotY, std::span<SVertexEffect, 4> out, float halfWidth,
               float halfHeight);
inline void BuildQuad(float width, float height, float pivotX, float pivotY, std::span<SVertexEffect, 4> out) {
    BuildQuad(width, height, pivotX, pivotY, out, width / 2, height / 2);
}

/// The band between a circle of `inner` radius on the XZ plane (v = 1) and one of `outer` radius at y = `height`
/// (v = 0), as a strip of 2 x (segments + 1) vertices whose last pair closes the band; segments are bounded. Answers
/// the box around it.
MBox BuildRing(int64_t segments, float outer, float inner, float height, MVector<SVertexEffect>& out);

/// Whether a bowl of that many rings and slices can be built and drawn with 16-bit indices.
bool IsParaboloidDrawable(int rings, int slices);
/// The bowl z = r^2 / focus from the apex to the rim at z = depth, textured from above: the apex, then `slices`
/// vertices on each of `rings` rings, and the triangle list over them. Asserts unless IsParaboloidDrawable.
void BuildParaboloid(int rings, int slices, float focus, float depth, MVector<SVertexEffect>& vertices,
                     MVector<uint16_t>& indices);

/// The width and alpha profiles of a ribbon across its key points (segments + 1 of them).
struct SRibbonProfile {
    int mSegments = 2;
    float mWidthStart = 1, mWidthMiddle = 1, mWidthEnd = 1;
    float mAlphaStart = 1, mAlphaMiddle = 1, mAlphaEnd = 1;
    bool mAlphaByIndex = false;

    /// The band's width at key point i: start to middle over the first half, middle to end beyond it.
    float GetWidth(int i) const;
    /// The 8-bit alpha at key point i, saturated to 0 .. 255.
    uint8_t GetAlpha(int i) const;
};

/// The path of a ribbon: `count` samples of `curve` (one sample is its start), turned and stretched so that the
/// curve's last key point lands on `target` when one is given, and jittered sideways by `jitter` when it is above 0
/// (two lrand48 values per sample after the first). A target that the last key point cannot be turned onto (either
/// of them at the origin) leaves the path unbent.
void BendRibbonPath(const IMCurve& curve, int count, const MVector3* target, float jitter, MVector<MVector3>& out);

/// The points count - 1 segments apart along `curve`, each transformed as a point by `m`.
void SampleCurve(const IMCurve& curve, int count, const MMatrix& m, MVector<MVector3>& out);

/// Spreads the band across `axis` at each key point: vertex 2i at P(i) - side/2 and 2i + 1 at P(i) + side/2, where
/// side is the width at i across the tangent and axis; both transformed by `m` and given the alpha at i.
void SpreadRibbon(std::span<const MVector3> points, const MVector3& axis, const SRibbonProfile& profile,
                  const MMatrix& m, std::span<SVertexEffect> vertices);

/// The part of a progressive ribbon shown at `time`: first vertex and triangle count.
struct SRibbonWindow {
    int mFirstVertex = 0;
    int mPrimitives = 0;
};
/// The head reaches the last key point at `revealTime` (at least one segment shows from the start); the tail
/// follows one key point per min(tailTime, life) seconds.
SRibbonWindow GetRibbonWindow(float time, float revealTime, float tailTime, float life, int segments);

/// Texture coordinates over the shown part: v from 0 at the head to vScale at the tail, u 0 or uScale across.
void ApplyRibbonUV(std::span<SVertexEffect> vertices, const SRibbonWindow& window, float uScale, float vScale);

/// One sample of a trail: the swept segment's ends at a time, in world space.
struct STrailSample {
    float mTime = -1;
    MVector3 mStart, mEnd;
};

/// The ends of a trail at t (0 the oldest sample, 1 the newest): straight between two samples, along a Catmull-Rom
/// spline through three or more, whose end samples repeat. Fewer than two samples leave the outputs as they are.
void InterpolateTrail(std::span<const STrailSample> samples, float t, MVector3& start, MVector3& end);

}  // namespace Fennibar::effectgeometry
