/*
 * Gives octree and visibility tests nodes with simple geometry and checks that do not depend on
 * the scene manager's own culling. ClassifyByCorners is the reference to compare culling against,
 * and IsBorderline singles out boxes whose class rounding could change. SeenAt aims a narrow
 * camera at one spot and asks the manager what it finds there. ExpectFoundWhereverItGoes joins
 * these: after each move it checks the octant that holds the node, then the view of the new place
 * and of the old one.
 */
#include "support/scene/SceneBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Fennibar;

BoxNode::BoxNode(const MString& name, const MVector3& centre, float size, bool effect)
    : MModelNode(name, SNT_SimpleMesh), mEffect(effect) {
    SetLocalBoundingBox(MBox(MVector3(0, 0, 0), size, size, size));
    MoveTo(centre);
}

void BoxNode::MoveTo(const MVector3& centre) {
    SetLocalTrans(centre);
    // No time passes; the call is there to rebuild the world transform and box, which queries
    // would otherwise read from the former place.
    UpdateNodeByElapseTime(0, false);
}

bool BoxNode::IntersectLine(const MMathLine& line, MVector3& point, float& distance, MVector3* /*normal*/) {
    if (!GetWorldBox().Intersect(line, &distance)) return false;
    point = line.mOrigin + line.mDirection * distance;
    return true;
}

int ClassifyByCorners(const MMatrix& vp, const MBox& box, float slack) {
    int beyond[6] = {};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: i = 5 (binary 101) takes the largest x, the
        // smallest y and the largest z.
        const MVector3 corner((i & 1) ? box.mMax.x : box.mMin.x, (i & 2) ? box.mMax.y : box.mMin.y,
                              (i & 4) ? box.mMax.z : box.mMin.z);
        const MVector4 c = vp.TransformPoint3(corner);
        // Signed distances to the six bounds in clip space, before any division by w: a negative
        // one lies beyond its bound. With w = 10, x = 12 gives w - x = -2, beyond the right.
        const float distances[6] = {c.x + c.w, c.w - c.x, c.w - c.y, c.y + c.w, c.z, c.w - c.z};
        for (int p = 0; p < 6; ++p) beyond[p] += distances[p] < -slack * std::abs(c.w);
    }
    bool any = false;
    for (int count : beyond) {
        // Only corners that are all beyond the same bound prove the box outside. A box that misses
        // the volume with its corners beyond different bounds still counts as 0, so the test errs
        // towards visible.
        if (count == 8) return 2;
        any = any || count > 0;
    }
    return any ? 0 : 1;
}

bool IsBorderline(const MMatrix& vp, const MBox& box) {
    constexpr float kRounding = 1e-6f;
    // A positive slack widens the volume and a negative one narrows it, so differing classes mean
    // that a corner lies within the rounding band of a bound.
    return ClassifyByCorners(vp, box, kRounding) != ClassifyByCorners(vp, box, -kRounding);
}

MCameraNodePtr MakeCamera(const MVector3& eye, const MVector3& at) {
    const MVector3 look = (at - eye).SafeNormal();
    MVector3 right = MVector3(0, 1, 0) ^ look;
    // Looking straight up or down is parallel to the y axis and makes the cross product zero,
    // which has no direction; the x axis serves instead.
    if (right.IsNearlyZero(1e-6f)) right = MVector3(1, 0, 0);
    auto camera = MakeRefCounted<MCameraNode>(MSceneNode::NextName());
    camera->Init(CT_Free, look, right.SafeNormal(), eye);
    camera->UpdateNodeByElapseTime(0, true);
    return camera;
}

MVector<BoxNodePtr> SeededBoxes(unsigned seed, int count, float spread, float smallest, float largest) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-spread, spread), size(smallest, largest);
    MVector<BoxNodePtr> boxes;
    boxes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const MVector3 centre(place(random), place(random) * 0.25f, place(random));
        boxes.push_back(MakeRefCounted<BoxNode>("box" + std::to_string(i), centre, size(random)));
    }
    return boxes;
}

bool SeenAt(IMSceneManager& manager, const MModelNode& node, const MVector3& at, float distance,
            const IMSceneManager::INodeFilter* filter) {
    constexpr float kFovY = 0.2f;
    const MCameraNodePtr camera = MakeCamera(at - MVector3(0, 0, distance), at);
    MMatrix projection;
    // Half of 0.2 radians has a tangent of about 0.1, so at a distance of 100 the view reaches
    // some 10 units to each side. The far plane at four times the distance leaves the target well
    // inside the depth range.
    MatrixPerspectiveFovLH(projection, kFovY, 1, 1, distance * 4);
    MVector<MModelNodePtr> visible;
    if (filter) {
        manager.GetVisibleSceneNode(camera->GetViewMatrix(), projection, visible, *filter);
    } else {
        manager.GetVisibleSceneNode(camera->GetViewMatrix(), projection, visible);
    }
    return std::any_of(visible.begin(), visible.end(), [&](const MModelNodePtr& n) { return n.Get() == &node; });
}

const MSubOctree* OctantHolding(const MOctreeSceneManager& manager, const MModelNode* node) {
    struct Finder : IOctreeWalker {
        const MModelNode* node;
        const MSubOctree* found = nullptr;
        int Process(MSubOctree* octant) override {
            for (const auto& entry : octant->GetEntries()) {
                if (static_cast<const MModelOctreeNode&>(*entry).GetNode().Get() == node) found = octant;
            }
            return found ? 2 : 0;
        }
    } finder;
    finder.node = node;
    manager.GetOctree().Walk(&finder);
    return finder.found;
}

bool HeldByItsOctant(const MOctreeSceneManager& manager, const MModelNode& node) {
    const MSubOctree* octant = OctantHolding(manager, &node);
    // The octant without a parent is accepted even when the box reaches out of it, since there is
    // no larger one to file the node in.
    return octant && (!octant->GetParent() || octant->GetBox().IsBoxInside(node.GetWorldBoundingBox()));
}

void ExpectFoundWhereverItGoes(MOctreeSceneManager& manager, const MModelNode& node, const MVector3& start,
                               const std::function<void(const MVector3& to)>& moveTo) {
    const MVector3 size = node.GetWorldBoundingBox().mSize;
    const float largest = std::max({size.x, size.y, size.z});
    ASSERT_GT(largest, 0);
    // Eight sizes away the view reaches about 0.8 of a size to each side of the centre. The second
    // move, of four sizes across the view, therefore leaves the old place out of sight: for a box
    // of size 2 it is 8 units against a reach of 1.6.
    const float distance = 8 * largest;
    const MVector3 away = start + MVector3(600, 40, 0);
    // The box centre need not be the node's position, so the old place is taken from the box and
    // not from start.
    MVector3 from = node.GetWorldBoundingBox().mCenter;
    for (const MVector3& to : {away, away + MVector3(4 * largest, 0, 0), start}) {
        moveTo(to);
        const MVector3 centre = node.GetWorldBoundingBox().mCenter;
        EXPECT_LT((centre - to).Size(), largest) << "the box follows the node";
        EXPECT_TRUE(HeldByItsOctant(manager, node));
        EXPECT_TRUE(SeenAt(manager, node, centre, distance));
        EXPECT_FALSE(SeenAt(manager, node, from, distance));
        from = centre;
    }
}
