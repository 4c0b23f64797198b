#pragma once

#include <functional>
#include <random>

#include "base/containers/MVector.h"
#include "scene/camera/MCameraNode.h"
#include "scene/nodes/MModelNode.h"
#include "scene/octree/MOctreeSceneManager.h"

// Model nodes that are plain boxes, and a brute-force view test to hold the scene managers to.

/// A model node whose geometry is its box: its line test meets the oriented world box.
class BoxNode : public Fennibar::MModelNode {
public:
    BoxNode(const Fennibar::MString& name, const Fennibar::MVector3& centre, float size, bool effect = false);

    /// Moves the node and rebuilds its transform, as an update does.
    void MoveTo(const Fennibar::MVector3& centre);

    bool IsEffectNode() const override { return mEffect; }
    bool IntersectLine(const Fennibar::MMathLine& line, Fennibar::MVector3& point, float& distance,
                       Fennibar::MVector3* normal) override;
    void ApplyDelayedAnimation() override { ++mDelayedAnimations; }

    bool mEffect;
    int mDelayedAnimations = 0;
};

using BoxNodePtr = Fennibar::MRefCountPtr<BoxNode>;

/// Where a box lies to the volume -w <= x, y <= w, 0 <= z <= w of view-projection `vp`, from its corners taken to clip
/// space: 2 when all of them are beyond one bound, 1 when none is beyond any, else 0. A corner counts as beyond a
/// bound when it lies more than `slack` x w past it (slack may be negative).
int ClassifyByCorners(const Fennibar::MMatrix& vp, const Fennibar::MBox& box, float slack = 0);
/// Whether rounding could decide the box's class: it changes when the bounds move by a millionth of w.
bool IsBorderline(const Fennibar::MMatrix& vp, const Fennibar::MBox& box);

/// A camera at `eye` looking at `at`, with its transform built.
Fennibar::MCameraNodePtr MakeCamera(const Fennibar::MVector3& eye, const Fennibar::MVector3& at);

/// `count` boxes of sizes `smallest` to `largest` scattered over the box of half-width `spread` about the origin, a
/// quarter as high as it is wide.
Fennibar::MVector<BoxNodePtr> SeededBoxes(unsigned seed, int count, float spread, float smallest = 0.5f,
                                          float largest = 8.0f);

/// Whether the manager's visibility query returns `node` for a view from `distance` units before `at` (towards -z)
/// that sees about a tenth of that distance around it; with `filter` when one is given.
bool SeenAt(Fennibar::IMSceneManager& manager, const Fennibar::MModelNode& node, const Fennibar::MVector3& at,
            float distance = 100, const Fennibar::IMSceneManager::INodeFilter* filter = nullptr);
/// The octant that holds a node's entry, or null.
const Fennibar::MSubOctree* OctantHolding(const Fennibar::MOctreeSceneManager& manager,
                                          const Fennibar::MModelNode* node);
/// Whether the octant that holds the node's entry holds its world box too, as filing asks; false when the node has
/// no entry.
bool HeldByItsOctant(const Fennibar::MOctreeSceneManager& manager, const Fennibar::MModelNode& node);

/// Moves `node` from `start` far away, then a few of its sizes further within its new octant, then back, by `moveTo`
/// (which rebuilds what the move changes, as a frame does). After each move: the node's box follows it, the octant
/// that holds the node holds its box, and a view from eight of its sizes away sees it where its box now is and not
/// where it was.
void ExpectFoundWhereverItGoes(Fennibar::MOctreeSceneManager& manager, const Fennibar::MModelNode& node,
                               const Fennibar::MVector3& start,
                               const std::function<void(const Fennibar::MVector3& to)>& moveTo);
