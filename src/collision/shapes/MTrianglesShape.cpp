/*
 * Answers overlap, ray and sweep queries against a soup of triangles. The constructors,
 * SetTransform and a reading Serialize change the triangles and finish with ComputeBox, which
 * refits the overall box and marks the bounding-volume tree stale. Queries go through Near, which
 * rebuilds a stale tree if the soup is large enough to need one and returns candidate indices.
 * Near filters coarsely, so the queries test each candidate's own box before the exact test. Code
 * that changes mTriangles must call ComputeBox before the next query.
 */
#include "collision/shapes/MTrianglesShape.h"

#include <algorithm>
#include <cstring>

#include "base/stream/MStream.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// The fewest bytes of a triangle body: the convex base and eight vectors.
constexpr size_t kTriangleBodySize = sizeof(MMatrix) + 2 * sizeof(int32_t) + 8 * sizeof(MVector3);

MVector3 VectorAt(const MVector3* base, size_t byteOffset) {
    MVector3 v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(base) + byteOffset, sizeof v);
    return v;
}

}  // namespace

MTrianglesShape::MTrianglesShape(const MVector3* data, unsigned triangleCount, unsigned stride)
    : IMShape(TRIANGLES, NOT_CONVEX) {
    mTriangles.reserve(triangleCount);
    for (unsigned k = 0; k < triangleCount; ++k) {
        const size_t at = size_t{stride} * k;
        mTriangles.emplace_back(VectorAt(data, at), VectorAt(data, at + sizeof(MVector3)),
                                VectorAt(data, at + 2 * sizeof(MVector3)));
    }
    ComputeBox();
}

MTrianglesShape::MTrianglesShape(const MVector3* vertices, unsigned vertexStride, const unsigned short* indices,
                                 unsigned indexCount, unsigned indexSize)
    : IMShape(TRIANGLES, NOT_CONVEX) {
    MAssert(indexSize == 2 || indexSize == 4, "Indices of %u bytes", indexSize);
    // The pointer type suits 2-byte indices only; 4-byte ones are read as raw bytes from the same
    // address.
    const auto index = [&](unsigned i) -> size_t {
        if (indexSize == 2) return indices[i];
        uint32_t wide;
        std::memcpy(&wide, reinterpret_cast<const unsigned char*>(indices) + 4 * size_t{i}, sizeof wide);
        return wide;
    };
    mTriangles.reserve(indexCount / 3);
    // Indices left over after the last full triple are ignored: with 7 of them t takes 0 and 3,
    // and index 6 is never read.
    for (unsigned t = 0; t + 2 < indexCount; t += 3) {
        mTriangles.emplace_back(VectorAt(vertices, vertexStride * index(t)),
                                VectorAt(vertices, vertexStride * index(t + 1)),
                                VectorAt(vertices, vertexStride * index(t + 2)));
    }
    ComputeBox();
}

void MTrianglesShape::SetTransform(const MMatrix& transform) {
    // The comparison is with the last transform accepted, so small steps that are ignored one by
    // one still take effect once their sum passes the tolerance.
    if (!DiffersBeyond(transform, mTransform, 1e-4f)) return;
    for (MTriangleShape& triangle : mTriangles) triangle.SetTransform(transform);
    CountPlacement();
    mTransform = transform;
    ComputeBox();
}

namespace {

constexpr uint32_t kLeafSize = 4;
/// Below this many triangles a query looks at each of them.
constexpr size_t kTreeThreshold = 16;

thread_local std::vector<uint32_t> tStack;

_SAABB Union(const _SAABB& a, const _SAABB& b) {
    return {ComponentMin(a.mMin, b.mMin), ComponentMax(a.mMax, b.mMax)};
}

}  // namespace

// Builds the subtree over `count` entries of the order from `first`, depth first, and returns its
// node index. It splits at the median centre, so 16 triangles become two halves of 8 and then four
// leaves of 4, in 7 nodes: the root is 0, the left half 1 to 3, the right half 4 to 6. The count
// must be at least 1, as the first triangle seeds the boxes.
uint32_t MTrianglesShape::BuildNode(uint32_t first, uint32_t count) const {
    // Kept as an index because the recursive calls append to the nodes and may move them: 20
    // triangles make 15 nodes, while Near reserves 11.
    const auto index = static_cast<uint32_t>(mTree.nodes.size());
    mTree.nodes.emplace_back();
    _SAABB box = mTriangles[mTree.order[first]].GetAABB();
    // Min + max is twice the centre, which serves as well for comparing.
    _SAABB centres{box.mMin + box.mMax, box.mMin + box.mMax};
    for (uint32_t i = first; i < first + count; ++i) {
        const _SAABB& b = mTriangles[mTree.order[i]].GetAABB();
        box = Union(box, b);
        const MVector3 centre = b.mMin + b.mMax;
        centres = {ComponentMin(centres.mMin, centre), ComponentMax(centres.mMax, centre)};
    }
    mTree.nodes[index].box = box;
    if (count <= kLeafSize) {
        mTree.nodes[index].first = first;
        mTree.nodes[index].count = count;
        return index;
    }
    const MVector3 extent = centres.mMax - centres.mMin;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const uint32_t half = count / 2;
    const auto begin = mTree.order.begin() + first;
    // Corners that are not numbers sort last, so that the order stays strict.
    const auto key = [&](uint32_t i) {
        const _SAABB& b = mTriangles[i].GetAABB();
        const float centre = b.mMin[axis] + b.mMax[axis];
        return centre == centre ? centre : kFar;
    };
    // This only partitions. Neither half is sorted within itself, and the split does not need it.
    std::nth_element(begin, begin + half, begin + count, [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    // The left child has to be built first: it then lands right after this node, at index + 1,
    // where Near looks for it without a stored link.
    BuildNode(first, half);
    const uint32_t right = BuildNode(first + half, count - half);
    // The count stays 0, which is how Near tells an inner node from a leaf.
    mTree.nodes[index].first = right;
    return index;
}

// A small soup returns every index untested, and a leaf hands over all its triangles once its box
// touches, so callers still have to test each triangle's box.
std::vector<uint32_t> MTrianglesShape::Near(const _SAABB& box) const {
    std::vector<uint32_t> near;
    if (mTriangles.size() < kTreeThreshold) {
        for (uint32_t i = 0; i < mTriangles.size(); ++i) near.push_back(i);
        return near;
    }
    // Built by the first query after ComputeBox cleared the flag, so several changes in a row cost
    // one build.
    if (!mTree.built) {
        mTree.nodes.clear();
        mTree.order.resize(mTriangles.size());
        for (uint32_t i = 0; i < mTriangles.size(); ++i) mTree.order[i] = i;
        mTree.nodes.reserve(2 * mTriangles.size() / kLeafSize + 1);
        BuildNode(0, static_cast<uint32_t>(mTriangles.size()));
        mTree.built = true;
    }
    tStack.clear();
    tStack.push_back(0);
    while (!tStack.empty()) {
        const Tree::Node& node = mTree.nodes[tStack.back()];
        const uint32_t at = tStack.back();
        tStack.pop_back();
        if (!AABBTouch(node.box, box)) continue;
        if (node.count > 0) {
            near.insert(near.end(), mTree.order.begin() + node.first, mTree.order.begin() + node.first + node.count);
        } else {
            tStack.push_back(node.first);
            tStack.push_back(at + 1);
        }
    }
    // The triangles are asked in their own order, as a scan of all of them would.
    std::sort(near.begin(), near.end());
    return near;
}

void MTrianglesShape::ComputeBox() {
    mTree.built = false;
    // Starts inside out so that the first triangle replaces both corners. Without triangles the
    // box stays that way.
    _SAABB box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (const MTriangleShape& triangle : mTriangles) {
        box.mMin = ComponentMin(box.mMin, triangle.GetAABB().mMin);
        box.mMax = ComponentMax(box.mMax, triangle.GetAABB().mMax);
    }
    mAABB = box;
}

bool MTrianglesShape::Intersect(const IMShape& other) const {
    const _SAABB& box = other.GetAABB();
    for (const uint32_t i : Near(box)) {
        const MTriangleShape& triangle = mTriangles[i];
        if (AABBIntersect(triangle.GetAABB(), box) && triangle.IntersectConvex(other)) return true;
    }
    return false;
}

bool MTrianglesShape::Intersect(const IMShape& other, MVector<_STriangle>& touched) const {
    const _SAABB& box = other.GetAABB();
    bool any = false;
    for (const uint32_t i : Near(box)) {
        const MTriangleShape& triangle = mTriangles[i];
        // The |= does not short-circuit, so triangles after the first hit are still asked and can
        // add to `touched`.
        if (AABBIntersect(triangle.GetAABB(), box)) any |= triangle.Intersect(other, touched);
    }
    return any;
}

bool MTrianglesShape::RayCast(const MVector3& origin, const MVector3& direction, float length) const {
    const _SAABB box = RayBox(origin, direction, length);
    MVector3 hit;
    for (const uint32_t i : Near(box)) {
        const MTriangleShape& triangle = mTriangles[i];
        if (AABBTouch(triangle.GetAABB(), box) && triangle.RayCast(origin, direction, length, hit)) return true;
    }
    return false;
}

bool MTrianglesShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    _STriangle unused;
    return RayCast(origin, direction, length, hit, unused);
}

// Finds the nearest hit on a front face. On a miss both outputs are left alone, and of equally
// near triangles the one with the lowest index wins.
bool MTrianglesShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                              _STriangle& triangle) const {
    const _SAABB box = RayBox(origin, direction, length);
    float best = kFar;
    const MTriangleShape* nearest = nullptr;
    for (const uint32_t i : Near(box)) {
        const MTriangleShape& candidate = mTriangles[i];
        if (!AABBTouch(candidate.GetAABB(), box)) continue;
        const MVector3 &c0 = candidate.GetWorldCorner(0), &c1 = candidate.GetWorldCorner(1),
                       &c2 = candidate.GetWorldCorner(2);
        // Skips triangles whose winding normal points along the ray. Corners (0,0,0), (1,0,0),
        // (0,1,0) give the normal (0,0,1): a ray along (0,0,1) yields 1 and is skipped, one along
        // (0,0,-1) yields -1 and is kept.
        if ((((c1 - c0) ^ (c2 - c0)) | direction) > 0) continue;
        MVector3 candidateHit;
        if (!candidate.RayCast(origin, direction, length, candidateHit)) continue;
        const float distance = MSqrt((candidateHit - origin).SizeSquared());
        if (distance < best) {
            best = distance;
            hit = candidateHit;
            nearest = &candidate;
        }
    }
    if (!nearest) return false;
    triangle = nearest->AsTriangle();
    return true;
}

// Both ShapeCast overloads end here; `triangle` is null when the caller wants the distance alone.
// The outputs are written only on a hit, and a moving shape that is not convex never hits.
bool MTrianglesShape::Cast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance, _STriangle* triangle) const {
    if (!moving.IsConvex()) return false;
    const MVector3 u = Normalized(direction);
    float best = kFar;
    _STriangle kept;
    bool found = false;
    for (const uint32_t i : Near(sweepBox)) {
        const MTriangleShape& candidate = mTriangles[i];
        if (!AABBIntersect(candidate.GetAABB(), sweepBox)) continue;
        float d = 0;
        _STriangle touched;
        if (!candidate.ShapeCast(moving, direction, length, sweepBox, d, touched)) continue;
        if (d < best) {
            best = d;
            kept = touched;
            found = true;
        } else if (d == best && triangle && (u | Normalized(touched.mNormal)) < (u | Normalized(kept.mNormal))) {
            // At an exact tie the triangle that faces the motion more squarely wins. Moving along
            // (1,0,0), a normal of (-1,0,0) gives -1 and replaces a kept (0,0,1), which gives 0.
            kept = touched;
        }
    }
    if (!found) return false;
    distance = best;
    if (triangle) *triangle = kept;
    return true;
}

bool MTrianglesShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                                float& distance) const {
    return Cast(moving, direction, length, sweepBox, distance, nullptr);
}

bool MTrianglesShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                                float& distance, _STriangle& triangle) const {
    return Cast(moving, direction, length, sweepBox, distance, &triangle);
}

void MTrianglesShape::Serialize(MStream& stream) {
    stream << mTransform;
    if (stream.IsReading()) CountPlacement();
    const unsigned count = stream.SerializeCount(mTriangles.size(), kTriangleBodySize);
    if (stream.IsReading()) mTriangles.reserve(mTriangles.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        (stream.IsReading() ? mTriangles.emplace_back() : mTriangles[i]).Serialize(stream);
    }
    // The overall box is not in the stream, so it is refitted from the triangles.
    if (stream.IsReading()) ComputeBox();
}

}  // namespace Fennibar
