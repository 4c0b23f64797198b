/*
 * Checks what the list-based and the octree scene managers return from view queries, line picking
 * and the render step. The larger tests fill a manager with seeded boxes and compare its answer
 * with one worked out by scanning all the boxes, so the octree's shortcuts are held against a
 * plain search. The smaller ones place one or two nodes by hand to pin down fading, filtering,
 * unclipped nodes and removal. The fading switch is global state that the fixture resets, and each
 * test empties its manager at the end, before the same nodes may enter another one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "render/AppSettings.h"
#include "render/EngineSettings.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "scene/render/MSceneRender.h"
#include "scene/viewport/MViewport.h"
#include "support/base/Allocations.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

const MBox kWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));
constexpr unsigned kDepth = 9;

/// The octree over the world above, or the default manager, which keeps a plain list.
std::unique_ptr<IMSceneManager> MakeManager(bool octree) {
    if (octree) return std::make_unique<MOctreeSceneManager>(kWorld, kDepth);
    return std::make_unique<MDefaultSceneManager>();
}

// The loose octant that the octree's rules put a box in, worked out again from the rules alone: it sinks into the
// child on its centre's side while the octant is more than four times its size and the child holds it.
MBox OctantOf(const MBox& box) {
    MBox octant = kWorld;
    // The first step keeps the width at 32768, since a loose octant is twice as wide as its strict
    // cell and the first cells are half the world. The nine steps after it halve the width, so the
    // smallest octant is 64 wide.
    for (unsigned depth = 0; depth <= kDepth; ++depth) {
        const MVector3 quarter = octant.mSize * 0.25f;
        // All three axes must pass. A box 100 wide on each axis leaves the octant of 512, whose
        // quarter is 128, for one of 256, whose quarter of 64 stops it there.
        if (!(quarter.x > box.mSize.x && quarter.y > box.mSize.y && quarter.z > box.mSize.z)) break;
        const MVector3 size = depth == 0 ? octant.mSize : octant.mSize * 0.5f;
        MVector3 centre = octant.mCenter;
        for (int axis = 0; axis < 3; ++axis) {
            // A child's centre lies a quarter of its own loose width from its parent's: 8192 at
            // the first step, 4096 at the second. A box centred exactly on the dividing plane goes
            // to the positive side.
            centre[axis] += (box.mCenter[axis] < octant.mCenter[axis] ? -0.25f : 0.25f) * size[axis];
        }
        const MBox child(centre, size.x, size.y, size.z);
        // After the size test this matters for a box centred outside the world, which stays in the
        // octant reached so far.
        if (!child.IsBoxInside(box)) break;  // an entry only sinks into a child that holds it
        octant = child;
    }
    return octant;
}

struct View {
    MCameraNodePtr camera;
    MMatrix projection;
    MMatrix vp;
};

View LookFrom(const MVector3& eye, const MVector3& at, float fovY, float zFar) {
    View v;
    v.camera = MakeCamera(eye, at);
    MatrixPerspectiveFovLH(v.projection, fovY, 1.5f, 1.0f, zFar);
    MatrixMultiply(v.vp, v.camera->GetViewMatrix(), v.projection);
    return v;
}

// What a view sees of the boxes, by brute force: inside the frustum by their corners and, for the octree, in an
// octant near enough for its size.
// Boxes so near a plane that rounding decides are left out of the comparison: `borderline` receives them.
std::set<const MModelNode*> BruteForce(const MVector<BoxNodePtr>& boxes, const View& view, bool octreeDistance,
                                       std::set<const MModelNode*>* borderline = nullptr) {
    const MVector3 eye = view.camera->GetWorldPosition();
    std::set<const MModelNode*> seen;
    for (const auto& box : boxes) {
        // This comes before the other tests, so a borderline box is left out of the result
        // whichever way they would go. The callers hand the same set to AsSet, which drops these
        // nodes from the manager's answer too; otherwise they would show up as mismatches.
        if (borderline && IsBorderline(view.vp, box->GetWorldBoundingBox())) {
            borderline->insert(box.Get());
            continue;
        }
        if (ClassifyByCorners(view.vp, box->GetWorldBoundingBox()) == 2) continue;
        if (octreeDistance) {
            const MBox octant = OctantOf(box->GetWorldBoundingBox());
            const float largest = std::max(octant.mSize.x, std::max(octant.mSize.y, octant.mSize.z));
            // The distance runs to the octant's centre, not the box's, and is compared squared.
            // For an octant 256 wide the limit is 2560000, so its entries are seen while that
            // centre is within 1600 units of the eye.
            if ((octant.mCenter - eye).SizeSquared() > 10000 * largest) continue;
        }
        seen.insert(box.Get());
    }
    return seen;
}

std::set<const MModelNode*> AsSet(const MVector<MModelNodePtr>& nodes,
                                  const std::set<const MModelNode*>& leaveOut = {}) {
    std::set<const MModelNode*> set;
    for (const auto& n : nodes) {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a set.
        EXPECT_TRUE(set.insert(n.Get()).second) << "returned twice: " << n->GetName();
        if (leaveOut.count(n.Get())) set.erase(n.Get());
    }
    return set;
}

/// A node's view priority and distance from the eye, and the view alpha it ends with.
struct FadeCase {
    const char* what;
    float priority;
    float distance;
    float alpha;  // -1: not returned
};

class SceneManagers : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch is global and the two fading tests turn it on, so it is put back before and
        // after each test, even when an assertion ends one early.
        gSAppSettings.mViewDistanceFading = false;
        MEngineSettings::ReleaseAll();
    }
    void TearDown() override { gSAppSettings.mViewDistanceFading = false; }
};

TEST_F(SceneManagers, BothSeeWhatABruteForceFrustumTestSeesOfTenThousandBoxes) {
    const MVector<BoxNodePtr> boxes = SeededBoxes(19, 10000, 2000);
    const View views[] = {
        LookFrom({0, 30, 0}, {300, 0, 400}, 0.8f, 3000),
        LookFrom({-1500, 200, -1500}, {0, 0, 0}, 1.2f, 5000),
        LookFrom({100, 600, 100}, {100, -1000, 101}, 0.5f, 800),
    };
    bool farOctantsMattered = false;
    for (int octree = 0; octree < 2; ++octree) {
        const std::unique_ptr<IMSceneManager> manager = MakeManager(octree);
        for (const auto& box : boxes) ASSERT_TRUE(manager->AddSceneNode(box, 0));
        for (const View& view : views) {
            MVector<MModelNodePtr> visible;
            manager->GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
            std::set<const MModelNode*> borderline;
            const auto expected = BruteForce(boxes, view, octree, &borderline);
            // Two empty sets would be equal as well, so each view must really see something.
            EXPECT_GT(expected.size(), 20u);
            if (octree) farOctantsMattered |= expected.size() < BruteForce(boxes, view, false).size();
            EXPECT_EQ(AsSet(visible, borderline), expected) << (octree ? "octree" : "default");
        }
        manager->RemoveAllNodes();
    }
    EXPECT_TRUE(farOctantsMattered);
}

TEST_F(SceneManagers, TheOctreeFollowsNodesThatMoveOutOfTheirOctant) {
    MOctreeSceneManager manager(kWorld, kDepth);
    const MVector<BoxNodePtr> boxes = SeededBoxes(7, 2000, 1000);
    for (const auto& box : boxes) manager.AddSceneNode(box, 0);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> step(-300, 300);
    // Every third box moves by up to 300 units along each axis after it was registered. Nothing
    // here tells the octree: the move itself has to bring the entry into its new octant, or the
    // query would judge it by a stale one.
    for (size_t i = 0; i < boxes.size(); i += 3) {
        const MVector3 c = boxes[i]->GetCurWorldPos();
        boxes[i]->MoveTo(c + MVector3(step(random), step(random), step(random)));
    }
    const View view = LookFrom({0, 50, -900}, {0, 0, 0}, 1.0f, 2500);
    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
    std::set<const MModelNode*> borderline;
    const auto expected = BruteForce(boxes, view, true, &borderline);
    EXPECT_EQ(AsSet(visible, borderline), expected);
    manager.RemoveAllNodes();
}

TEST_F(SceneManagers, OctreeNodesChangeOctantOnlyWhenTheyLeaveItsBox) {
    MOctreeSceneManager manager(kWorld, kDepth);
    auto node = MakeRefCounted<BoxNode>("mover", MVector3(100, 0, 100), 2);
    auto everywhere = MakeRefCounted<BoxNode>("everywhere", MVector3(100, 0, 100), 2);
    // Both nodes have the same place and size, so only this flag can account for their different
    // octants.
    everywhere->SetForceNoClipping(true, false);
    manager.AddSceneNode(node, 0);
    manager.AddSceneNode(everywhere, 0);
    const MSubOctree* octant = OctantHolding(manager, node.Get());
    ASSERT_NE(octant, nullptr);
    EXPECT_EQ(OctantHolding(manager, everywhere.Get()), manager.GetOctree().GetRoot());

    node->MoveTo({101, 0, 100});  // still inside the loose box
    EXPECT_EQ(OctantHolding(manager, node.Get()), octant);
    // The node was inside the box at x = 100, so a shift by the box's full width puts its centre
    // on or past the far side, wherever in the box it began.
    node->MoveTo({100 + octant->GetBox().mSize.x, 0, 100});
    const MSubOctree* moved = OctantHolding(manager, node.Get());
    EXPECT_NE(moved, octant);
    EXPECT_TRUE(moved->GetBox().IsBoxInside(node->GetWorldBoundingBox()));
    everywhere->MoveTo({-5000, 0, 100});
    EXPECT_EQ(OctantHolding(manager, everywhere.Get()), manager.GetOctree().GetRoot());
    manager.RemoveAllNodes();
}

TEST_F(SceneManagers, OctreePickingAgreesWithALinearScanNearestFirst) {
    MOctreeSceneManager manager(kWorld, kDepth);
    const MVector<BoxNodePtr> boxes = SeededBoxes(11, 3000, 300);
    for (const auto& box : boxes) manager.AddSceneNode(box, 0);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-300, 300);
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        // Lines start at height 400 and aim at height -20 within 60 units of the middle (300 times
        // 0.2), so they run steeply down through the boxes. The direction has unit length, which
        // lets distances serve as lengths along the line.
        const MVector3 from(coordinate(random), 400, coordinate(random));
        const MVector3 to(coordinate(random) * 0.2f, -20, coordinate(random) * 0.2f);
        const MMathLine line(from, (to - from).SafeNormal());

        // Keyed by the exact distance, so the scan and the octree must arrive at the very same
        // float for a box. Nodes at one distance form a set because their order carries no
        // meaning.
        MTreeMap<float, std::set<const MModelNode*>> scanned;
        const MModelNode* nearest = nullptr;
        // The manager reports this same value for a miss, so the distances compared below agree
        // for lines that hit nothing, too.
        float nearestDistance = 3.4e38f;
        for (const auto& box : boxes) {
            float d = 0;
            if (box->GetWorldBoundingBox().Intersect(line, &d)) scanned[d].insert(box.Get());
            MVector3 point;
            // IntersectLine writes to d, so the distance to the bounding box has to be filed
            // before this call. Among equal distances the box met first is kept.
            if (box->IntersectLine(line, point, d, nullptr) && d < nearestDistance) {
                nearestDistance = d;
                nearest = box.Get();
            }
        }
        MTreeMap<float, MVector<MModelNodePtr>> found;
        manager.GetIntersectNodes(line, found);
        MTreeMap<float, std::set<const MModelNode*>> foundSets;
        for (const auto& [d, nodes] : found) foundSets[d] = AsSet(nodes);
        EXPECT_EQ(foundSets, scanned) << i;

        float distance = 0;
        MVector3 point;
        const MModelNodePtr first = manager.GetFirstIntersectNode(line, &distance, &point);
        EXPECT_EQ(first.Get(), nearest) << i;
        EXPECT_EQ(distance, nearestDistance);
        if (first) {
            ++hits;
            const float along = (line.mOrigin - point).Size();
            EXPECT_NEAR(along, distance, 1e-2f);
            // A segment ending one unit past the hit must strike, and one cut a hundredth short
            // must not. For a hit at 400 the ends lie at 401 and 396.
            EXPECT_TRUE(manager.IsIntersectNode(from, from + line.mDirection * (distance + 1)));
            EXPECT_FALSE(manager.IsIntersectNode(from, from + line.mDirection * (distance * 0.99f)));
        }
    }
    EXPECT_GT(hits, 10);
    float distance = 0;
    // The line starts high up and points upwards. The miss must overwrite the 0 in distance, and a
    // null point is accepted.
    EXPECT_FALSE(manager.GetFirstIntersectNode(MMathLine({0, 5000, 0}, {0, 1, 0}), &distance, nullptr));
    EXPECT_EQ(distance, 3.4e38f);
    manager.RemoveAllNodes();
}

// Records what the render step is given.
class RecordingDrawer : public IMSceneDrawer {
public:
    // Each call opens a new frame, even for an empty list, so the number of frames is the number
    // of Draw calls. The plain pointers stay valid because the test's own boxes keep the nodes
    // alive.
    void Draw(const MVector<MModelNodePtr>& nodes) override {
        mFrames.emplace_back();
        for (const auto& n : nodes) mFrames.back().push_back(n.Get());
    }
    std::vector<std::vector<const MModelNode*>> mFrames;
};

TEST_F(SceneManagers, TheRenderStepReceivesTheVisibleNodesInDepthPriorityOrder) {
    // Groups chosen out of order, some translucent, one effect, one transparent.
    const struct {
        int group;
        float alpha;
        bool effect;
        bool inView;
    } rows[] = {
        {9, 1, false, true},  {1, 1, false, true},   {9, 0.5f, false, true},  {6, 1, false, true},
        {1, 1, false, false}, {9, 0.5f, true, true}, {3, 0, false, true},     {1, 1, false, true},
        {0, 1, false, true},  {5, 1, false, true},   {6, 0.25f, false, true},
    };
    MVector<BoxNodePtr> boxes;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        auto box = MakeRefCounted<BoxNode>("n" + std::to_string(i), MVector3(float(i) * 3 - 15, 0, r.inView ? 40 : -40),
                                           1, r.effect);
        box->SetDPG(MModelNode::EDepthPriorityGroup(r.group));
        box->SetRawAlpha(r.alpha, false);
        boxes.push_back(box);
    }
    // The expected order, from the rows alone: by group, translucent non-effects into group 5 in the order met.
    std::vector<std::pair<int, size_t>> keyed;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        // Row 4 is behind the camera and row 6 is fully transparent without being an effect, so
        // neither is expected.
        if (!r.inView || (r.alpha == 0 && !r.effect)) continue;
        keyed.push_back({(r.effect || r.alpha == 1) ? r.group : 5, 0});
        keyed.back().second = i;
    }
    // The stable sort keeps row order among equals. The rows come out as 8, then 1 and 7, then 9,
    // 10 and 2 as group 5, then 3, then 0 and 5. Row 2 ends its batch because its own group is 9.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        // Within group 5, the nodes of the lists come in group order, each list in registration order.
        return rows[a.second].group < rows[b.second].group;
    });
    std::vector<const MModelNode*> expected;
    for (const auto& k : keyed) expected.push_back(boxes[k.second].Get());

    for (int octree = 0; octree < 2; ++octree) {
        const std::unique_ptr<IMSceneManager> manager = MakeManager(octree);
        for (const auto& box : boxes) ASSERT_TRUE(manager->AddSceneNode(box, 0));
        // Nothing passes the manager to the viewport or the render step, which finds it by itself.
        // Each manager ends with its pass of the loop, so the two never stand together.
        MViewport viewport(640, 480, 0, false, SProjectInfo{0, 1, 500, 1.2f, 1.5f, 100, 100});
        viewport.SelectCamera(MakeCamera({0, 0, 0}, {0, 0, 1}));
        RecordingDrawer drawer;
        MSceneRender::instance().RenderViewport(viewport, drawer);
        ASSERT_EQ(drawer.mFrames.size(), 1u);
        if (octree) {
            // The octree walks octants, not lists: the groups come in order, the nodes within one as found.
            std::vector<const MModelNode*> got = drawer.mFrames[0], want = expected;
            EXPECT_EQ(std::set(got.begin(), got.end()), std::set(want.begin(), want.end()));
            for (size_t i = 1; i < got.size(); ++i) {
                // The same key as for the rows above, read back from the node itself: a
                // translucent node that is no effect counts as group 5.
                const auto groupOf = [&](const MModelNode* n) {
                    const float a = n->GetVertexColorMask().a;
                    return (n->IsEffectNode() || a == 1) ? int(n->GetDPG()) : 5;
                };
                EXPECT_LE(groupOf(got[i - 1]), groupOf(got[i]));
            }
        } else {
            EXPECT_EQ(drawer.mFrames[0], expected);
        }
        MMatrix vp;
        MatrixMultiply(vp, viewport.GetViewMatrix(), viewport.GetProjMatrix());
        EXPECT_EQ(viewport.GetViewprojMatrix(), vp);
        manager->RemoveAllNodes();
    }
}

/// A frame of either manager (the update from the roots, the query of the view and the render step), with the scene
/// standing or a tenth of it stepping to and fro within its octants, allocates nothing once it has run.
TEST_F(SceneManagers, SteadyFramesAllocateNothing) {
    if (!CanCountAllocations()) GTEST_SKIP() << "the sanitizer's runtime owns operator new";
    // It only adds up a count: a drawer that stored the nodes would allocate memory itself and
    // spoil the measurement.
    class CountingDrawer : public IMSceneDrawer {
    public:
        void Draw(const MVector<MModelNodePtr>& nodes) override { drawn += nodes.size(); }
        size_t drawn = 0;
    };
    const MVector<BoxNodePtr> boxes = SeededBoxes(19, 2000, 300);
    for (int octree = 0; octree < 2; ++octree) {
        const std::unique_ptr<IMSceneManager> manager = MakeManager(octree);
        for (const auto& box : boxes) ASSERT_TRUE(manager->AddSceneNode(box, 0));
        MViewport viewport(640, 480, 0, false, SProjectInfo{0, 1, 1000, 0.5f, 1.5f, 100, 100});
        viewport.SelectCamera(MakeCamera({0, 0, -310}, {0, 0, 0}));
        CountingDrawer drawer;
        int step = 0;
        const auto frame = [&](bool walk) {
            if (walk) {
                // Odd steps go forward and even ones back, so a box swings between two places 0.01
                // apart and does not drift away over the frames.
                const float by = ++step % 2 ? 0.01f : -0.01f;
                for (size_t i = 0; i < boxes.size(); i += 10) {
                    boxes[i]->SetLocalTrans(boxes[i]->GetLocalTrans() + MVector3(by, 0, 0));
                }
            }
            manager->UpdateNodesByElapseTime(0.016f);
            MSceneRender::instance().RenderViewport(viewport, drawer);
            MSceneRender::instance().Render(0.016f);
        };
        // Four walking frames let the containers reach their working size in both places of the
        // swing. The counted frames then only revisit those places.
        for (int i = 0; i < 4; ++i) frame(true);
        EXPECT_EQ(CountAllocations([&] { frame(false); }), 0u) << octree;
        EXPECT_EQ(CountAllocations([&] { frame(true); }), 0u) << octree;
        // Drawing nothing would also allocate nothing, so some nodes must have reached the drawer.
        EXPECT_GT(drawer.drawn, 0u);
        manager->RemoveAllNodes();
    }
}

TEST_F(SceneManagers, NodesFadeOverTheLastTenUnitsOfTheirRange) {
    gSAppSettings.mViewDistanceFading = true;
    // The rows follow (range - distance) / 10, held to at most 1, with a range of 256 for priority
    // 0: 5.6 and so 1 at distance 200, and 0.5 at 251. Priority 5 is raised to 10, so distance 9
    // leaves 0.1; priority 1000 is cut to 256, so 255 leaves 0.1 too.
    const FadeCase cases[] = {
        {"global range, well inside", 0, 200, 1},
        {"global range, halfway through the fade", 0, 251, 0.5f},
        {"global range, beyond", 0, 257, -1},
        {"a priority of 5 counts as 10", 5, 9, 0.1f},
        {"a priority of 1000 counts as 256", 1000, 255, 0.1f},
    };
    for (const auto& c : cases) {
        MDefaultSceneManager manager;
        auto node = MakeRefCounted<BoxNode>("n", MVector3(0, 0, c.distance), 0.1f);
        node->SetViewPriority(c.priority);
        manager.AddSceneNode(node, 0);
        const View view = LookFrom({0, 0, 0}, {0, 0, 1}, 1.0f, 2000);
        MVector<MModelNodePtr> visible;
        manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
        EXPECT_EQ(visible.size(), c.alpha < 0 ? 0u : 1u) << c.what;
        // The -1 of a node out of range becomes 0 here: the default manager fades such a node out
        // fully, while the octree in the next test leaves its alpha as it was.
        EXPECT_NEAR(node->GetViewAlpha(), std::max(c.alpha, 0.0f), 1e-3) << c.what;
        manager.RemoveAllNodes();
    }

    // Orthographic views leave view alphas alone.
    MDefaultSceneManager manager;
    auto node = MakeRefCounted<BoxNode>("far", MVector3(0, 0, 900), 1);
    // At 900 units the node is far beyond the fading range and the switch is still on, so a
    // returned node with its 0.3 untouched shows that the orthographic projection turns fading
    // off.
    node->UpdateViewAlpha(0.3f, false);
    manager.AddSceneNode(node, 0);
    MMatrix ortho;
    MatrixOrthoLH(ortho, 100, 100, 0, 1000);
    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(MMatrix::Identity, ortho, visible);
    EXPECT_EQ(visible.size(), 1u);
    EXPECT_EQ(node->GetViewAlpha(), 0.3f);
    manager.RemoveAllNodes();
}

TEST_F(SceneManagers, OctreeNodesFadeByTheirOwnRangeAndPassTheFadeDown) {
    gSAppSettings.mViewDistanceFading = true;
    // Here the priority is the range as it stands. At 4.5 out of 5 the node still has full alpha,
    // and at 300 out of 1000 it is returned where the default manager's cap of 256 would drop it.
    const FadeCase cases[] = {
        {"global range, halfway through the fade", 0, 251, 0.5f},
        {"a priority of 5 is a range of 5, not 10", 5, 4.5f, 1},
        {"and ends there", 5, 6, -1},
        {"a priority of 1000 reaches past the global range", 1000, 300, 1},
    };
    for (const auto& c : cases) {
        MOctreeSceneManager manager(kWorld, kDepth);
        auto node = MakeRefCounted<BoxNode>("n", MVector3(0, 0, c.distance), 0.1f);
        auto child = MakeRefCounted<BoxNode>("child", MVector3(0, 0, 0), 0.1f);
        child->_SetParent(node.Get(), false, nullptr, MMatrix::Identity);
        node->_AddChild(child);
        child->SetVisible(false);  // its own entry is passed over: only its parent fades it
        node->SetViewPriority(c.priority);
        // Gives parent and child a starting value that none of the fades produces, so finding 0.75
        // after the query means that the query left the alpha alone.
        node->UpdateViewAlpha(0.75f, true);
        manager.AddSceneNode(node, 0);
        const View view = LookFrom({0, 0, 0}, {0, 0, 1}, 1.0f, 2000);
        MVector<MModelNodePtr> visible;
        manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
        EXPECT_EQ(std::count(visible.begin(), visible.end(), MModelNodePtr(node)), c.alpha < 0 ? 0 : 1) << c.what;
        const float alpha = c.alpha < 0 ? 0.75f : c.alpha;  // a node out of range keeps its alpha
        EXPECT_NEAR(node->GetViewAlpha(), alpha, 1e-3) << c.what;
        EXPECT_NEAR(child->GetViewAlpha(), alpha, 1e-3) << c.what << ": the child takes its parent's fade";
        manager.RemoveAllNodes();
    }
}

TEST_F(SceneManagers, UnclippedNodesAreReturnedAnywhereAndTheFilterOnlyDecidesTheirAnimation) {
    struct RejectAll : IMSceneManager::INodeFilter {
        bool IsOK(const MModelNodePtr&) const override { return false; }
    };
    MDefaultSceneManager manager;
    auto behind = MakeRefCounted<BoxNode>("behind", MVector3(0, 0, -50), 1);
    behind->SetForceNoClipping(true, false);
    auto ahead = MakeRefCounted<BoxNode>("ahead", MVector3(0, 0, 50), 1);
    manager.AddSceneNode(behind, 0);
    manager.AddSceneNode(ahead, 0);
    const View view = LookFrom({0, 0, 0}, {0, 0, 1}, 1.0f, 500);

    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
    EXPECT_EQ(AsSet(visible), (std::set<const MModelNode*>{behind.Get(), ahead.Get()}));
    EXPECT_EQ(behind->mDelayedAnimations, 1);

    visible.clear();
    manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible, RejectAll());
    // The refusal removes the clipped node ahead, but the unclipped one comes back all the same.
    // Only its animation count shows the filter, staying at 1 where an accepted node would reach
    // 2.
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].Get(), behind.Get());
    EXPECT_EQ(behind->mDelayedAnimations, 1);
    manager.RemoveAllNodes();
}

TEST_F(SceneManagers, CatchingModelsLogsOneQueryOnly) {
    MDefaultSceneManager manager;
    manager.AddSceneNode(MakeRefCounted<BoxNode>("caught", MVector3(0, 0, 50), 1), 0);
    const View view = LookFrom({0, 0, 0}, {0, 0, 1}, 1.0f, 500);
    // The query has to turn this global flag off itself, so that later queries are not caught as
    // well. Its result stays the same.
    g_catchModels = true;
    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
    EXPECT_FALSE(g_catchModels);
    EXPECT_EQ(visible.size(), 1u);
    manager.RemoveAllNodes();
}

TEST_F(SceneManagers, AReleasedNodeLeavesTheNextQueryAndItsList) {
    // A node kind that changes its own group while registered leaves its entry behind when it is removed.
    struct Regrouping : BoxNode {
        using BoxNode::BoxNode;
        // Writes the field directly, so the manager is not told and still lists the node under its
        // old group, 1.
        void Regroup() { mDPG = DPG_Effect; }
    };
    MDefaultSceneManager manager;
    {
        auto node = MakeRefCounted<Regrouping>("regrouping", MVector3(0, 0, 50), 1);
        manager.AddSceneNode(node, 0);
        node->Regroup();
        // Removal goes by the group the node has now, so the entry in list 1 stays. The end of the
        // block then drops the test's own reference.
        manager.RmvSceneNode(node);
    }
    EXPECT_EQ(manager.GetDPGList(1).size(), 1u);
    const View view = LookFrom({0, 0, 0}, {0, 0, 1}, 1.0f, 500);
    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(view.camera->GetViewMatrix(), view.projection, visible);
    EXPECT_TRUE(visible.empty());
    // The query has not just skipped the leftover entry but taken it out of the list.
    EXPECT_EQ(manager.GetDPGList(1).size(), 0u);

    auto kept = MakeRefCounted<BoxNode>("kept", MVector3(0, 0, 50), 1);
    manager.AddSceneNode(kept, 0);
    manager.AddToDPG(kept);  // listed already: nothing
    EXPECT_EQ(manager.GetDPGList(1).size(), 1u);
    manager.RemoveAllNodes();
}

}  // namespace
}  // namespace Fennibar
