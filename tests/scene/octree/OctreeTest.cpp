/*
 * Checks how the octree places entries, walks its octants and gives empty ones back to the pool.
 * AddNode sinks a box of known centre and width, GetOctant and the parent links show where it
 * landed, and CountingWalker shows what a walk reaches. Each test builds its own tree. The order
 * of walks matters, because a pruning walk (second argument true) changes the idle counts that
 * later ones act on.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/octree/MOctree.h"

namespace Fennibar {
namespace {

class BoxEntry : public MOctreeNode {
public:
    explicit BoxEntry(const MBox& box) : mBox(box) {}
    MBox GetAABB() const override { return mBox; }
    MBox mBox;
};

MOctreeNodePtr Entry(const MVector3& centre, float size) {
    return MOctreeNodePtr(new BoxEntry(MBox(centre, size, size, size)));
}

const MBox kGameWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));

// The octant must not be null, since its parent is read first. The root has no parent and so has
// depth 0.
int DepthOf(const MSubOctree* octant) {
    int depth = 0;
    for (; octant->GetParent(); octant = octant->GetParent()) ++depth;
    return depth;
}

// Counts the octants and calls back at each one.
class CountingWalker : public IOctreeWalker {
public:
    EResult Process(MSubOctree* octant) override {
        // The totals add up over walks, so comparing two walks takes two walkers.
        ++mVisited;
        mEntries += int(octant->GetEntries().size());
        return kVisitChildren;
    }
    int mVisited = 0, mEntries = 0;
};

TEST(Octree, OctantsAreLooseBoxesTwiceTheirCell) {
    MOctree tree(kGameWorld, 9);
    const MOctreeNodePtr small = Entry({100, 100, 100}, 1);
    tree.AddNode(small);
    const MSubOctree* octant = small->GetOctant();
    ASSERT_NE(octant, nullptr);

    std::vector<const MSubOctree*> chain;
    // Inserting at the front while climbing puts the root at chain[0] and the entry's own octant
    // last.
    for (const MSubOctree* o = octant; o; o = o->GetParent()) chain.insert(chain.begin(), o);
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[0]->GetBox().mSize.x, 32768);
    // The child's cell is 16384 wide, half the root's, and its loose box is twice that, as wide as
    // the root. The centre 8192 is the middle of the cell from 0 to 16384.
    EXPECT_EQ(chain[1]->GetBox().mSize.x, 32768);
    EXPECT_EQ(chain[1]->GetBox().mCenter.x, 8192);
    EXPECT_EQ(chain[2]->GetBox().mSize.x, 16384);
    EXPECT_EQ(chain[2]->GetBox().mCenter.x, 8192 - 4096);  // the lower half of its parent's cell on x (100 < 8192)
    EXPECT_EQ(chain[1]->GetIdleCount(), 1);
    // Depth 0 to 9 divide, so a tiny entry sits at depth 10.
    EXPECT_EQ(DepthOf(octant), 10);
    for (const MSubOctree* o : chain) EXPECT_TRUE(o->GetBox().IsBoxInside(small->GetAABB()));
}

TEST(Octree, EntriesSinkWhileTheOctantIsMoreThanFourTimesTheirSize) {
    const struct {
        const char* what;
        float size;
        int depth;
    } cases[] = {
        {"9000 wide stays in the root", 9000, 0},
        // The root's children are as wide as the root, so 8192 is the bound twice.
        {"8191 passes the root and its child", 8191, 2},
        {"4096 stays where 16384 is not more than four times", 4096, 2},
        {"4095 goes one further", 4095, 3},
    };
    // For 8191 the bound is 4 * 8191 = 32764: the root and its child (32768) pass the entry on,
    // and depth 2 (16384) keeps it. For 4095 it is 16380, so depth 2 passes it on too.
    for (const auto& c : cases) {
        MOctree tree(kGameWorld, 9);
        const MOctreeNodePtr entry = Entry({10, 10, 10}, c.size);
        tree.AddNode(entry);
        EXPECT_EQ(DepthOf(entry->GetOctant()), c.depth) << c.what;
    }
}

TEST(Octree, RemovalTakesTheEntryOutAndPruningGivesIdleOctantsBack) {
    MOctree tree(kGameWorld, 4);
    // The two differ in the sign of x, so they sit under different children of the root and
    // pruning a's branch leaves b's alone.
    const MOctreeNodePtr a = Entry({100, 100, 100}, 1), b = Entry({-5000, 20, 3000}, 1);
    const MOctreeNodePtr root = Entry({1, 1, 1}, 1);
    tree.AddNode(a);
    tree.AddNode(b);
    // The entry stays in the root, though AddNode would sink one of size 1.
    tree.AddRootNode(root);
    EXPECT_EQ(root->GetOctant(), tree.GetRoot());
    const size_t freeWithBoth = tree.GetFreeOctantCount();

    CountingWalker all;
    tree.Walk(&all);
    EXPECT_EQ(all.mEntries, 3);

    tree.RemoveNode(a);
    EXPECT_EQ(a->GetOctant(), nullptr);
    tree.RemoveNode(a);  // in no octant: nothing
    CountingWalker after;
    tree.Walk(&after);
    EXPECT_EQ(after.mEntries, 2);

    // a's octants were made by insertion with an idle count of 1: the first pruning walk returns them.
    CountingWalker pruning;
    tree.Walk(&pruning, true);
    EXPECT_GT(tree.GetFreeOctantCount(), freeWithBoth);
    CountingWalker left;
    tree.Walk(&left);
    EXPECT_EQ(left.mEntries, 2);
    EXPECT_LT(left.mVisited, after.mVisited);
    ASSERT_NE(b->GetOctant(), nullptr);
    EXPECT_EQ(DepthOf(b->GetOctant()), 5);
}

TEST(Octree, AnOctantThatHeldEntriesStaysThroughSeveralEmptyWalks) {
    MOctree tree(kGameWorld, 1);
    const MOctreeNodePtr a = Entry({100, 100, 100}, 1);
    tree.AddNode(a);
    CountingWalker walker;
    for (int i = 0; i < 3; ++i) tree.Walk(&walker, true);  // idle counts grow to 4
    const MSubOctree* octant = a->GetOctant();
    EXPECT_EQ(octant->GetIdleCount(), 4);
    tree.RemoveNode(a);
    const size_t free = tree.GetFreeOctantCount();
    // The count of 4 outlasts three empty walks, so nothing is returned yet.
    for (int i = 0; i < 3; ++i) tree.Walk(&walker, true);
    EXPECT_EQ(tree.GetFreeOctantCount(), free);
    // Its octant goes back, and then its parent, which never held an entry and now has no children.
    tree.Walk(&walker, true);
    EXPECT_EQ(tree.GetFreeOctantCount(), free + 2);
}

TEST(Octree, StopsWhenTheWalkerSaysSoAndRefusesBadArguments) {
    MOctree tree(kGameWorld, 9);
    for (int i = 0; i < 20; ++i) tree.AddNode(Entry({float(i * 900 - 9000), 0, 0}, 1));
    // Walk returns true when kStop ended it and false when it ran through.
    struct StopAtEntries : IOctreeWalker {
        EResult Process(MSubOctree* octant) override { return octant->GetEntries().empty() ? kVisitChildren : kStop; }
    } stop;
    EXPECT_TRUE(tree.Walk(&stop));
    CountingWalker walker;
    EXPECT_FALSE(tree.Walk(&walker));

    EXPECT_THROW(MOctree(kGameWorld, 0), MAssertException);
    EXPECT_THROW(tree.AddNode(MOctreeNodePtr()), MAssertException);
}

TEST(Octree, ThePoolGrowsWhenItRunsDry) {
    MOctree tree(kGameWorld, 9);
    std::vector<MOctreeNodePtr> entries;
    for (int i = 0; i < 200; ++i) {
        // The centres stay inside the world: x runs from -15000 to 14850, y up to 12000 and z down
        // to -13000.
        entries.push_back(Entry({float(i * 150 - 15000), float(i % 7) * 2000, float(i % 11) * -1300}, 1));
        tree.AddNode(entries.back());
    }
    CountingWalker walker;
    tree.Walk(&walker);
    // More octants in use than the pool began with means that it has grown.
    EXPECT_GT(walker.mVisited, int(MOctree::kInitialPoolSize));
    EXPECT_EQ(walker.mEntries, 200);
}

}  // namespace
}  // namespace Fennibar
