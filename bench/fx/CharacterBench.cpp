// 50 characters, each a skinned walker playing a combo of two actions with timed ids, updated as the scene updates them
// in a frame. The yardstick is the plain skeleton controller playing one action on 50 skeletons of the same rig,
// without skins or steps. "allocations" counts operator new over two whole combos of steady frames and should be 0;
// "us_per_character" is the main-thread cost of one character's frame.
//
// FiftyCharactersCastWhilePlaying adds to each character a missile it has cast at a target of its own, kept in
// flight through every frame measured; a frame is then the 3D application's: the attack events, then the scene.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "fx/attack/MAttackEffectResManager.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "scene/nodes/MModelNode.h"
#include "support/fx/EffectTestKinds.h"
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

/// The yardstick: a bare skeleton controller per character, playing "swing" for ever.
struct PlainSkeletons {
    explicit PlainSkeletons(const MSkeletonTmplPtr& tmpl) {
        for (int i = 0; i < kCharacters; ++i) {
            skeletons.push_back(MSkeletonTmpl::SCreateSkeletonInstance(tmpl));
            controllers.push_back(MakeRefCounted<MSkeletonBaseAnimCtrl>());
            controllers.back()->AttachSkeleton(skeletons.back().Get());
            controllers.back()->SelectAction("swing");
            controllers.back()->SetRepeatTime(IMAnimationController::kEndless);
            controllers.back()->Play();
        }
    }
    void Advance() {
        for (const auto& ctrl : controllers) ctrl->AdvanceTime(kFrame);
    }
    std::vector<MSkeletonPtr> skeletons;
    std::vector<MRefCountPtr<MSkeletonBaseAnimCtrl>> controllers;
};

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

    PlainSkeletons plain(heroes[0]->GetSkeleton()->GetTemplate());
    const auto yardstick = [&] { plain.Advance(); };

    for (int i = 0; i < kSteadyFrames; ++i) frame();  // every list at its size
    const size_t ids = handler->mCount;
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] {
        for (int i = 0; i < kSteadyFrames; ++i) frame();
    }));
    state.counters["ids_per_frame"] = static_cast<double>(handler->mCount - ids) / kSteadyFrames;
    CompareWithYardstick(state, frame, yardstick);
    state.counters["us_per_character"] = state.counters["ours_s"] * 1e6 / kCharacters;
}

/// Slow enough to stay in flight through every frame measured.
const char* const kMissile = R"(
from formats.attack import *
flight = FlightHit("/effect/fly.amd", strategy=Missile(0.01, 0.0, 3.0), flight_max_life=1e6,
                   hit_effect_file="/effect/hit.amd")
emit("/skill/missile.ate", AttackEffect(flight).encode())
)";

void FiftyCharactersCastWhilePlaying(benchmark::State& state) {
    const RenderDevice device(16, 16);
    SpriteWorld world;
    const EffectTestKinds effectKinds;  // the squares the flight and hit effects are made of
    MAttackEffectResManager::GetInstance()->RemoveAll();
    MAttackEventManager& events = *MAttackEventManager::GetInstance();
    events.ReleaseAll();
    world.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + kCombo));
    world.WriteAll(RunFormats(std::string(kEffectTestKindsPython) + R"(
for name in ("fly", "hit"):
    emit("/effect/" + name + ".amd", Group([square(end=10.0)]).encode())
)"));
    world.WriteAll(RunFormats(kMissile));
    const auto handler = MakeRefCounted<CountingHandler>();
    MAttackEventDescData missile;
    missile.GetAttackEffectDesc().SetAttackEffectFile("/skill/missile.ate");
    missile.GetAttackEffectDesc().SetUpdateEmitPosition(true);

    std::vector<MSpriteNodePtr> heroes;
    for (int i = 0; i < kCharacters; ++i) {
        const MString name = MString::Printf("hero%d", i);
        const MString targetName = MString::Printf("target%d", i);
        heroes.push_back(StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/hero/hero.amd", name)));
        MSpriteNode& hero = *heroes.back();
        hero.SetLocalTrans({float(2 * i), 0, 0});
        world.mScene->AddSceneNode(heroes.back(), 0);
        const auto target = MakeRefCounted<MModelNode>(targetName, SNT_Asset);
        target->SetLocalBoundingBox(MBox(MVector3(-0.5f, 0, -0.5f), MVector3(0.5f, 2, 0.5f)));
        target->SetLocalTrans({float(2 * i), 0, 20});
        world.mScene->AddSceneNode(target, 0);
        auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*hero.GetBoneAnimCtrl());
        ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
        hero.SelectAction("combo");
        hero.SetRepeatTime(IMAnimationController::kEndless);
        hero.Play();
        hero.SetCurrentAttackEvent(i, MVector<MString>{targetName});
        hero.StartAttackEvent(missile);
    }
    const auto frame = [&] {
        events.Update(kFrame);
        world.mScene->UpdateNodesByElapseTime(kFrame);
    };

    PlainSkeletons plain(heroes[0]->GetSkeleton()->GetTemplate());
    const auto yardstick = [&] { plain.Advance(); };

    for (int i = 0; i < kSteadyFrames; ++i) frame();  // every list at its size, every flight under way
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] {
        for (int i = 0; i < kSteadyFrames; ++i) frame();
    }));
    size_t flights = 0;
    for (const auto& [name, node] : world.mScene->GetRootNodes())
        if (name.starts_with("__FlightEffect__")) ++flights;
    state.counters["events"] = static_cast<double>(events.GetEventCount());
    state.counters["flights"] = static_cast<double>(flights);
    CompareWithYardstick(state, frame, yardstick);
    state.counters["us_per_character"] = state.counters["ours_s"] * 1e6 / kCharacters;
    events.ReleaseAll();
    MAttackEffectResManager::GetInstance()->RemoveAll();
}

}  // namespace

BENCHMARK(FiftyCharactersPlayCombos)->Unit(benchmark::kMillisecond);
BENCHMARK(FiftyCharactersCastWhilePlaying)->Unit(benchmark::kMillisecond);
