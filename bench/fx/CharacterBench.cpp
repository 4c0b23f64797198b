// 50 characters, each a skinned walker playing a combo of two actions with timed ids, updated as the scene updates them
// in a frame. The yardstick is the plain skeleton controller playing one action on 50 skeletons of the same rig,
// without skins or steps. "allocations" counts operator new over two whole combos of steady frames and should be 0;
// "us_per_character" is the main-thread cost of one character's frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

using namespace Fennibar;

namespace {

constexpr int kCharacters = 50;
constexpr float kFrame = 1.0f / 60;
/// Two whole combos of 2 s.
constexpr int kSteadyFrames = 240;

class CountingHandler : public IMActionEventHandler {
public:
    void Process(const MVector<unsigned>& ids) override { mCount += ids.size(); }
    size_t mCount = 0;
};

const char* const kCombo = R"(
walker_files(emit)
combo = CombineAction("combo", steps=[Step("swing", repeat=2, ids={0.0: [10], 0.25: [11]}), Step("kick", ids={0.1: [20]})],
                      ids={0.5: [1], 1.5: [2, 3]})
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[combo])
emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
)";

void FiftyCharactersPlayCombos(benchmark::State& state) {
    const RenderDevice device(16, 16);
    SpriteWorld world;
    world.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + kCombo));
    const auto handler = MakeRefCounted<CountingHandler>();

    std::vector<MSpriteNodePtr> heroes;
    for (int i = 0; i < kCharacters; ++i) {
        heroes.push_back(StaticPointerCast<MSpriteNode>(
            IMAssetData::SCreateModelNode("/model/hero/hero.amd", MString::Printf("hero%d", i))));
        auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*heroes.back()->GetBoneAnimCtrl());
        ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
        heroes.back()->SelectAction("combo");
        heroes.back()->SetRepeatTime(IMAnimationController::kEndless);
        heroes.back()->Play();
    }
    const auto frame = [&] {
        for (const MSpriteNodePtr& hero : heroes) hero->UpdateNodeByElapseTime(kFrame, false);
    };

    std::vector<MSkeletonPtr> skeletons;
    std::vector<MRefCountPtr<MSkeletonBaseAnimCtrl>> plain;
    for (int i = 0; i < kCharacters; ++i) {
        skeletons.push_back(MSkeletonTmpl::SCreateSkeletonInstance(heroes[0]->GetSkeleton()->GetTemplate()));
        plain.push_back(MakeRefCounted<MSkeletonBaseAnimCtrl>());
        plain.back()->AttachSkeleton(skeletons.back().Get());
        plain.back()->SelectAction("swing");
        plain.back()->SetRepeatTime(IMAnimationController::kEndless);
        plain.back()->Play();
    }
    const auto yardstick = [&] {
        for (const auto& ctrl : plain) ctrl->AdvanceTime(kFrame);
    };

    for (int i = 0; i < kSteadyFrames; ++i) frame();  // every list at its size
    const size_t ids = handler->mCount;
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] {
        for (int i = 0; i < kSteadyFrames; ++i) frame();
    }));
    state.counters["ids_per_frame"] = static_cast<double>(handler->mCount - ids) / kSteadyFrames;
    CompareWithYardstick(state, frame, yardstick);
    state.counters["us_per_character"] = state.counters["ours_s"] * 1e6 / kCharacters;
}

}  // namespace

BENCHMARK(FiftyCharactersPlayCombos)->Unit(benchmark::kMillisecond);
