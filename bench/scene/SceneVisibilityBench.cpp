#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "scene/clip/MFrustum.h"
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
const MBox kWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));

struct Scene {
    MOctreeSceneManager manager{kWorld, 9};
    MVector<BoxNodePtr> boxes = SeededBoxes(19, kNodes, kSpread);
    MCameraNodePtr camera = MakeCamera({0, 0, -kSpread - 10}, {0, 0, 0});
    MViewport viewport;

    /// `fovY` in radians: 0.22 shows a tenth of the nodes, 0.07 about a hundredth.
    explicit Scene(float fovY) : viewport(1024, 768, 0, false, SProjectInfo{0, 1, 1000, fovY, 1, 100, 100}) {
        for (const auto& box : boxes) manager.AddSceneNode(box, 0);
        viewport.SelectCamera(camera);
    }
    ~Scene() { manager.RemoveAllNodes(); }
};

class CountingDrawer : public IMSceneDrawer {
public:
    void Draw(const MVector<MModelNodePtr>& nodes) override { mDrawn += nodes.size(); }
    size_t mDrawn = 0;
};

/// The octree's visibility query over 10,000 nodes with about a tenth (or a hundredth) of them in view, against
/// testing every node's box against the frustum. "in_view" is the share of the scene returned; "allocations" what a
/// steady frame (update, query and render step) allocates.
void OctreeVisibilityAgainstBruteForce(benchmark::State& state) {
    Scene scene(float(state.range(0)) / 1000);
    const MMatrix view = scene.camera->GetViewMatrix();
    const MMatrix& projection = scene.viewport.GetProjMatrix();
    MVector<MModelNodePtr> visible;
    MVector<BoxNode*> bruteVisible;
    visible.reserve(kNodes);
    bruteVisible.reserve(kNodes);

    const auto octree = [&] {
        visible.clear();
        scene.manager.GetVisibleSceneNode(view, projection, visible);
        benchmark::DoNotOptimize(visible.data());
    };
    const auto bruteForce = [&] {
        bruteVisible.clear();
        MMatrix vp;
        MatrixMultiply(vp, view, projection);
        const MFrustum frustum(vp);
        for (const auto& box : scene.boxes) {
            if (frustum.IntersectAABB(box->GetWorldBoundingBox()) != MFrustum::kOutside)
                bruteVisible.push_back(box.Get());
        }
        benchmark::DoNotOptimize(bruteVisible.data());
    };

    CountingDrawer drawer;
    const auto frame = [&] {
        scene.manager.UpdateNodesByElapseTime(0.016f);
        MSceneRender::instance().RenderViewport(scene.viewport, drawer);
        MSceneRender::instance().Render(0.016f);
    };
    frame();
    state.counters["allocations"] = static_cast<double>(CountAllocations(frame));
    octree();
    bruteForce();
    state.counters["in_view"] = double(visible.size()) / kNodes;
    state.counters["brute_in_view"] = double(bruteVisible.size()) / kNodes;
    struct Count : IOctreeWalker {
        double octants = 0, entries = 0;
        int Process(MSubOctree* o) override {
            ++octants;
            entries += double(o->GetEntries().size());
            return 0;
        }
    } count;
    scene.manager.WalkTree(&count);

    state.counters["octants"] = count.octants;
    state.counters["entries"] = count.entries;
    CompareWithYardstick(state, octree, bruteForce);
}
BENCHMARK(OctreeVisibilityAgainstBruteForce)->Arg(220)->Arg(70)->Unit(benchmark::kMicrosecond);

}  // namespace
