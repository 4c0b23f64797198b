/*
 * Measures a particle system of 6000 particles in two ways: its update and quad building against a
 * plain loop over points, and its drawing through a real device. Both use a cloud that is
 * generated, loaded and warmed up in its constructor, so the timed frames start from a full
 * system. Each frame then modifies, updates and renders that one system through its handle.
 */
#include <cstdlib>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "render/AppSettings.h"
#include "support/draw/DrawDevice.h"
#include "support/world/Generate.h"
#include "support/world/QuadRecorder.h"
#include "world/particles/ParticleManager.h"

using namespace Zandrel;

namespace {

constexpr int kParticles = 6000;
constexpr float kStep = 1 / 60.0f;

/// A cycling system whose particles all stay on the screen.
class Cloud {
public:
    Cloud(const MountedRoot& files, IBaseRenderer& renderer, const std::string& keys)
        : mManager(&renderer, nullptr, false) {
        // The definition must be written before the system is created from it by name. `keys` is
        // spliced in as further Python keyword arguments after a trailing comma, so an empty
        // string is valid too.
        Generate(files.Path(), R"(
from formats.particles import *
put(TEXTURES + "glow.png", glow(4))
put(DEFINITIONS + "cloud.psl", definition(["glow.png"], nSysMaxParticles=6000, nEmissionRate=60000, fEmissionSpread=360,
    fSpeedMax=40, fGravity=1, fParticleLifeMin=2, fParticleLifeMax=4, fParSizeEndX=2, fParSizeEndY=2, )" +
                                   keys + "))");
        // A fixed seed gives drand48-style generators the same sequence on each run.
        srand48(1);
        mManager.SetParticlePath("/effect/particle/");
        mParameter.cycle = true;
        mParameter.m_psModifyParam.m_pointCent = {400, 300};
        mHandle = mManager.CreateParticleSystem("cloud", mParameter, true);
        // 300 steps of 1/60 s make 5 s, longer than the longest life of 4 s, so the first burst
        // has died and been replaced before timing starts.
        for (int i = 0; i < 300; ++i) mManager.UpdateParticleSystem(mHandle, kStep);
    }

    void PlayFrame() {
        mManager.ModifyParticleSystem(mHandle, mParameter.m_psModifyParam);
        mManager.UpdateParticleSystem(mHandle, kStep);
        mManager.RenderParticleSystem(mHandle, true);
    }

private:
    ParticleManager mManager;
    PSParameter mParameter;
    int mHandle = 0;
};

/// The yardstick: points that fall, and an upright quad of one size and colour for each.
class BarePoints {
public:
    void PlayFrame() {
        VERTEX_PCT* quad = mVertices.data();
        for (Point& p : mPoints) {
            // Velocity changes before position: from 1, the first step gives 1 + 10/60, about
            // 1.17, and moves the point by about 0.019.
            p.velocity.y += 10 * kStep;
            p.position += p.velocity * kStep;
            const auto [x, y] = p.position;
            *quad++ = {x - p.half, y - p.half, 0, p.color, 0, 0};
            *quad++ = {x + p.half, y - p.half, 0, p.color, 1, 0};
            *quad++ = {x + p.half, y + p.half, 0, p.color, 1, 1};
            *quad++ = {x - p.half, y + p.half, 0, p.color, 0, 1};
        }
        // Makes the vertex writes count as observed, so the compiler can't drop them.
        benchmark::ClobberMemory();
    }

private:
    struct Point {
        FPOINT position;
        FPOINT velocity{1, 1};
        float half = 2;
        QVCOLOR color;
    };
    std::vector<Point> mPoints = std::vector<Point>(kParticles);
    std::vector<VERTEX_PCT> mVertices = std::vector<VERTEX_PCT>(4 * kParticles);
};

void UpdateAndBuild6000Particles(benchmark::State& state, const char* keys) {
    const MountedRoot files;
    QuadRecorder renderer;
    Cloud cloud(files, renderer, keys);
    BarePoints points;
    CompareWithYardstick(
        state, [&] { cloud.PlayFrame(); }, [&] { points.PlayFrame(); });
    // Four entries per particle, 24,000 in all; any other number means the two sides did different
    // amounts of work, so the result is rejected.
    if (renderer.quads.size() != 4 * kParticles) state.SkipWithError("not all particles were drawn");
}
BENCHMARK_CAPTURE(UpdateAndBuild6000Particles, GrowingAndFading, "");
BENCHMARK_CAPTURE(UpdateAndBuild6000Particles, AlsoTurningEasedAndRecoloured,
                  "fParSpinEnd=300, fParAngleEnd=90, fParSizeVar=0.3, fParAlphaVar=0.7, bParticleColorChange=1");

void Draw6000Particles(benchmark::State& state) {
    DrawDevice device(800, 600);
    Cloud cloud(device.Files(), device.Renderer(), "");
    const auto frame = [&] { cloud.PlayFrame(); };
    device.Renderer().Begin(0);
    for (auto _ : state) frame();

    // Read after the timed loop, so the difference covers just the one extra frame below, and the
    // allocations of earlier frames are left out.
    const auto drawsBefore = Fennibar::gSAppStats.mDrawCallCount;
    state.counters["allocations"] = static_cast<double>(AllocationsOf(frame));
    state.counters["draws"] = static_cast<double>(Fennibar::gSAppStats.mDrawCallCount - drawsBefore);
}
BENCHMARK(Draw6000Particles)->Iterations(30);

}  // namespace
