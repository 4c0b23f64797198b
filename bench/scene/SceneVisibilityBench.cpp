#include <algorithm>

#include "bench/scene/IrrlichtYardstick.h"
#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "collision/scene/IMCollisionScene.h"
#include "render/AppSettings.h"
#include "scene/clip/MClipManager.h"
#include "scene/clip/MFrustum.h"
#include "scene/manager/VisibilityRules.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "scene/render/MSceneRender.h"
#include "scene/viewport/MViewport.h"
#include "support/scene/SceneBoxes.h"

using namespace Fennibar;

namespace {

constexpr int kNodes = 10000;
// Every node lies nearer the eye than the octree hands out entries of small octants from, so that both ways
// answer the same nodes.
constexpr float kSpread = 330;
constexpr float kNear = 1, kFar = 1000, kAspect = 1;
const MBox kWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));

class CountingDrawer : public IMSceneDrawer {
public:
    void Draw(const MVector<MModelNodePtr>& nodes) override { mDrawn += nodes.size(); }
    size_t mDrawn = 0;
};

struct Scene {
    MOctreeSceneManager manager{kWorld, 9};
    MVector<BoxNodePtr> boxes = SeededBoxes(19, kNodes, kSpread);
    MCameraNodePtr camera = MakeCamera({0, 0, -kSpread - 10}, {0, 0, 0});
    MViewport viewport;
    MMatrix view;
    /// What `Query` found.
    MVector<MModelNodePtr> visible;
    /// What `Frame` drew.
    CountingDrawer drawer;

    /// `fovY` in radians: 0.22 shows a tenth of the nodes, 0.07 about a hundredth.
    explicit Scene(float fovY) : viewport(1024, 768, 0, false, SProjectInfo{0, kNear, kFar, fovY, kAspect, 100, 100}) {
        for (const auto& box : boxes) manager.AddSceneNode(box, 0);
        viewport.SelectCamera(camera);
        view = camera->GetViewMatrix();
        visible.reserve(kNodes);
    }
    ~Scene() { manager.RemoveAllNodes(); }

    const MMatrix& Projection() const { return viewport.GetProjMatrix(); }

    /// The octree's visibility query of the camera's view.
    void Query() {
        visible.clear();
        manager.GetVisibleSceneNode(view, Projection(), visible);
        benchmark::DoNotOptimize(visible.data());
    }

    /// A frame with nothing moving: the update from the roots, the visibility query of the view and the render step.
    void Frame() {
        manager.UpdateNodesByElapseTime(0.016f);
        MSceneRender::instance().RenderViewport(viewport, drawer);
        MSceneRender::instance().Render(0.016f);
    }
};

/// How many octants and entries the visibility walk reaches: the octants whose grown box is not outside the frustum,
/// and the entries of those among them whose own box is not outside either (the far-octant rule never applies here).
void CountReach(Scene& scene, benchmark::State& state) {
    MMatrix vp;
    MatrixMultiply(vp, scene.camera->GetViewMatrix(), scene.viewport.GetProjMatrix());
    struct Count : IOctreeWalker {
        explicit Count(const MMatrix& vp) : frustum(vp) {}
        MFrustum frustum;
        double octants = 0, entries = 0;
        int Process(MSubOctree* o) override {
            ++octants;
            const MBox& box = o->GetBox();
            if (frustum.IntersectAABB(box.GetScaledBox(1.5f)) == MFrustum::kOutside) return 1;
            if (frustum.IntersectAABB(box) != MFrustum::kOutside) entries += double(o->GetEntries().size());
            return 0;
        }
    } count(vp);
    scene.manager.WalkTree(&count);
    state.counters["octants"] = count.octants;
    state.counters["entries"] = count.entries;
}

/// The same query answered without a tree: every node of the scene is tested by the rules the octree applies to the
/// entries it reaches, and those seen are filed by depth priority and handed over in the same form. The frustum test
/// comes first, as a linear scan would have it: with fading off the other rules do not depend on the order. It is the
/// same test without branches that the octree puts its entries to. The
/// octree's far-octant rule drops nothing in this scene (the scene is built so, and the set-up checks it), so it is
/// left out here.
class BruteForceQuery {
public:
    explicit BruteForceQuery(const MVector<BoxNodePtr>& boxes) : mNodes(boxes.begin(), boxes.end()) {}

    void Run(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out) {
        MMatrix vp;
        MatrixMultiply(vp, view, projection);
        const MFrustum frustum(vp);
        const MVector3 eye = VisibilityRules::EyeOfView(view);
        for (const MModelNodePtr& node : mNodes) {
            const bool clipped = !node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping);
            const MBox& box = node->GetWorldBoundingBox();
            if (clipped && frustum.IsOutside(box.mMin, box.mMax)) continue;
            if (!node->IsVisible() || !node->IsActive() || !mFilter.IsOK(node)) continue;
            if (clipped && (mCollision.IsCovered(node->GetWorldBoundingBox(), eye) || !mClip.IsVisible(node.Get()))) {
                continue;
            }
            VisibilityRules::FileByGroup(node, mGroups);
        }
        VisibilityRules::AppendGroups(mGroups, out);
        for (const MModelNodePtr& node : out) node->ApplyDelayedAnimation();
    }

private:
    MVector<MModelNodePtr> mNodes;
    IMSceneManager::MNoFilter mFilter;
    const IMCollisionScene& mCollision = IMCollisionScene::GetInstance();
    const MClipManager& mClip = MClipManager::GetInstance();
    MArray<MVector<MModelNodePtr>, VisibilityRules::kGroupCount> mGroups;
};

/// The octree's visibility query over 10,000 nodes with about a tenth (or a hundredth) of them in view, against the
/// same query by brute force (`BruteForceQuery`). "in_view" is the share of the scene returned, "same_set" 1 when
/// both return the same nodes; "octants" and "entries" are what the query's walk reaches;
/// "allocations" is what a steady frame (update, query and render step) allocates.
void OctreeVisibilityAgainstBruteForce(benchmark::State& state) {
    gSAppSettings.mViewDistanceFading = false;
    Scene scene(float(state.range(0)) / 1000);
    BruteForceQuery brute(scene.boxes);
    MVector<MModelNodePtr> bruteVisible;
    bruteVisible.reserve(kNodes);

    const auto octree = [&] { scene.Query(); };
    const auto bruteForce = [&] {
        bruteVisible.clear();
        brute.Run(scene.view, scene.Projection(), bruteVisible);
        benchmark::DoNotOptimize(bruteVisible.data());
    };

    const auto frame = [&] { scene.Frame(); };
    frame();
    state.counters["allocations"] = static_cast<double>(AllocationsOf(frame));
    octree();
    bruteForce();
    state.counters["in_view"] = double(scene.visible.size()) / kNodes;
    // Within a depth priority group the octree hands over its nodes in walk order, the scan in scene order.
    const auto sorted = [](const MVector<MModelNodePtr>& nodes) {
        MVector<const MModelNode*> raw;
        for (const MModelNodePtr& node : nodes) raw.push_back(node.Get());
        std::sort(raw.begin(), raw.end());
        return raw;
    };
    state.counters["same_set"] = sorted(scene.visible) == sorted(bruteVisible);
    CountReach(scene, state);
    CompareWithYardstick(state, octree, bruteForce);
}
BENCHMARK(OctreeVisibilityAgainstBruteForce)->Arg(220)->Arg(70)->Unit(benchmark::kMicrosecond);

/// The query against a bare frustum test of every node's box (the test without branches that the octree puts its
/// entries to), which files nothing and hands over raw pointers: the octree does the work of the whole query for the
/// nodes in view, this yardstick does not.
void OctreeVisibilityAgainstFrustumTestAlone(benchmark::State& state) {
    gSAppSettings.mViewDistanceFading = false;
    Scene scene(float(state.range(0)) / 1000);
    MVector<BoxNode*> bruteVisible;
    bruteVisible.reserve(kNodes);

    const auto octree = [&] { scene.Query(); };
    const auto frustumAlone = [&] {
        bruteVisible.clear();
        MMatrix vp;
        MatrixMultiply(vp, scene.view, scene.Projection());
        const MFrustum frustum(vp);
        for (const auto& box : scene.boxes) {
            const MBox& world = box->GetWorldBoundingBox();
            if (!frustum.IsOutside(world.mMin, world.mMax)) bruteVisible.push_back(box.Get());
        }
        benchmark::DoNotOptimize(bruteVisible.data());
    };
    octree();
    frustumAlone();
    state.counters["in_view"] = double(scene.visible.size()) / kNodes;
    state.counters["brute_in_view"] = double(bruteVisible.size()) / kNodes;
    CompareWithYardstick(state, octree, frustumAlone);
}
BENCHMARK(OctreeVisibilityAgainstFrustumTestAlone)->Arg(220)->Arg(70)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// A whole frame of the scene with nothing moving (the update from the roots, the visibility query of the view and
/// the render step), against the other scene graph's `drawAll` over the same boxes as cubes, seen by the same camera
/// and culled by their boxes. "allocations" is what one of our frames allocates.
void StillFrameAgainstIrrlicht(benchmark::State& state) {
    gSAppSettings.mViewDistanceFading = false;
    constexpr float kFovY = 0.22f;
    Scene scene(kFovY);
    IrrlichtScene irrlicht;
    for (const BoxNodePtr& box : scene.boxes) {
        const MBox& world = box->GetWorldBoundingBox();
        const MVector3 centre = (world.mMin + world.mMax) * 0.5f;
        irrlicht.AddCube(centre.x, centre.y, centre.z, world.mMax.x - world.mMin.x);
    }
    irrlicht.SetCamera(0, 0, -kSpread - 10, kFovY, kAspect, kNear, kFar);

    const auto frame = [&] { scene.Frame(); };
    frame();
    state.counters["allocations"] = static_cast<double>(AllocationsOf(frame));
    CompareWithYardstick(state, frame, [&] { irrlicht.DrawAll(); });
}
BENCHMARK(StillFrameAgainstIrrlicht)->Unit(benchmark::kMicrosecond);

}  // namespace
