/*
 * Exercises a group of model nodes both as a container looked up by name and as a target for a
 * line. Stub members report a preset hit at a preset distance, so the group's choice among the
 * hits can be tested without geometry.
 */
#include <gtest/gtest.h>

#include "scene/nodes/MGroupNode.h"

namespace Fennibar {
namespace {

/// A member that the line hits at a fixed distance, or not at all.
class HitNode final : public MModelNode {
public:
    HitNode(const MString& name, bool hit, float distance)
        : MModelNode(name, SNT_SimpleMesh), mHit(hit), mDistance(distance) {}
    // The line itself is ignored. The distance is repeated in point.x and normal.z, so a caller
    // can tell which member's results it got; a miss leaves the outputs alone, and the normal may
    // be null.
    bool IntersectLine(const MMathLine&, MVector3& point, float& distance, MVector3* normal) override {
        if (!mHit) return false;
        point = {mDistance, 0, 0};
        distance = mDistance;
        if (normal) *normal = {0, 0, mDistance};
        return true;
    }

private:
    bool mHit;
    float mDistance;
};

TEST(GroupNodes, MembersAreAddedFoundAndRemovedByName) {
    MGroupNode group("group");
    EXPECT_EQ(group.GetNodeType(), SNT_ModelGroup);
    const MModelNodePtr a = MakeRefCounted<HitNode>("a", false, 0), b = MakeRefCounted<HitNode>("b", false, 0);
    group.AddChildNode(a, true);
    group.AddChildNode(b, false);
    EXPECT_EQ(group.GetChildByName("b"), b);
    EXPECT_FALSE(group.RmvChildNodeByName("missing"));
    EXPECT_EQ(group.GetChildCount(), 2u);
    EXPECT_EQ(group.RmvChildNodeByName("a"), a);
    // The test still holds its own pointer to the member, so the cleared parent can be read after
    // the removal.
    EXPECT_EQ(a->GetParent(), nullptr);
    group.SetRepeatTime(5);
    // The group hands the repeat time on to the member it still has.
    EXPECT_EQ(b->GetRepeatTime(), 5);
    group.RmvAllChildNodes();
    EXPECT_EQ(group.GetChildCount(), 0u);
}

TEST(GroupNodes, TheNearestHitInFrontOfTheLineWins) {
    MGroupNode group("group");
    const struct {
        const char* name;
        bool hit;
        float distance;
    } members[] = {
        {"behind", true, -1}, {"at the start", true, 0}, {"far", true, 9}, {"near", true, 4}, {"miss", false, 1}};
    for (const auto& m : members) group.AddChildNode(MakeRefCounted<HitNode>(m.name, m.hit, m.distance), false);
    // The outputs start with values that no member reports. The distance of -5 must not act as a
    // bound that keeps out the hit at 4.
    MVector3 point{7, 7, 7}, normal{0, 0, 0};
    float distance = -5;
    ASSERT_TRUE(group.IntersectLine({}, point, distance, &normal));
    // Of -1, 0, 9 and 4 the answer is 4: a hit at exactly 0 does not count as in front, or it
    // would win.
    EXPECT_FLOAT_EQ(distance, 4);
    EXPECT_FLOAT_EQ(point.x, 4);
    EXPECT_FLOAT_EQ(normal.z, 4);

    MTreeMap<float, MVector<MModelNodePtr>> hits;
    group.GetIntersectNodes({}, hits);
    // The map is keyed by distance, and the four hits have four different distances.
    EXPECT_EQ(hits.size(), 4u) << "every hit, whatever its sign";

    MGroupNode behind("behind");
    behind.AddChildNode(MakeRefCounted<HitNode>("b", true, -2), false);
    // The distance still holds the 4 of the earlier call, which shows that a failed search writes
    // nothing.
    EXPECT_FALSE(behind.IntersectLine({}, point, distance, nullptr));
    EXPECT_FLOAT_EQ(distance, 4) << "untouched without a hit";
}

}  // namespace
}  // namespace Fennibar
