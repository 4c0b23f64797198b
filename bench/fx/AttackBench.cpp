// 50 attack events in flight, each a missile homing on its own target, updated as the 3D application updates them in
// a frame: the event manager, then the scene. The yardstick is the scene update alone over the same nodes.
// "allocations" counts operator new over a second of steady frames and should be 0; "us_per_event" is the
// main-thread cost of one event's frame, the scene's share included.

#include <benchmark/benchmark.h>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "support/fx/AttackWorld.h"
#include "support/render/HeadlessGL.h"

using namespace Fennibar;

namespace {

constexpr int kEvents = 50;
constexpr float kFrame = 1.0f / 60;
constexpr int kSteadyFrames = 60;

void FiftyMissilesInFlight(benchmark::State& state) {
    const RenderDevice device(16, 16);
    AttackWorld world;
    // Slow enough to stay in flight through every frame measured.
    world.WriteAttackFiles(R"(
flight = FlightHit("/effect/fly.amd", strategy=Missile(0.01, 0.0, 3.0), flight_max_life=1e6,
                   hit_effect_file="/effect/hit.amd")
emit("/skill/missile.ate", AttackEffect(flight).encode())
)");
    MAttackEventDescData descriptor;
    descriptor.GetAttackEffectDesc().SetAttackEffectFile("/skill/missile.ate");
    descriptor.GetAttackEffectDesc().SetUpdateEmitPosition(true);
    for (int i = 0; i < kEvents; ++i) {
        const std::string caster = "caster" + std::to_string(i);
        const std::string target = "target" + std::to_string(i);
        world.AddUnit(caster, {float(i), 0, 0});
        world.AddUnit(target, {float(i), 0, 20});
        SAttackEventInfo info;
        info.mExternalId = i;
        info.mEmitUnitName = MCString(caster);
        info.mTargetUnitNames.push_back(MString(target));
        world.mEvents.StartAttackEvent(info, descriptor);
    }
    const auto frame = [&] { world.Frame(kFrame); };
    const auto yardstick = [&] { world.mScene->UpdateNodesByElapseTime(kFrame); };

    for (int i = 0; i < kSteadyFrames; ++i) frame();  // every flight under way
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] {
        for (int i = 0; i < kSteadyFrames; ++i) frame();
    }));
    state.counters["flights"] = static_cast<double>(world.RootsNamed("__FlightEffect__").size());
    CompareWithYardstick(state, frame, yardstick);
    state.counters["us_per_event"] = state.counters["ours_s"] * 1e6 / kEvents;
}

}  // namespace

BENCHMARK(FiftyMissilesInFlight)->Unit(benchmark::kMicrosecond);
