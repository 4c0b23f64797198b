// One frame of a point-sprite particle system of 16,384 live particles from the process-wide pool of 20,000: every
// particle ages and moves, then its camera-facing quad is written into the reused vertex array that one indexed draw
// takes. The yardstick is a bare loop over plain structs that moves the same points and writes the same quads;
// ours should cost at most 3 times it, and allocate nothing once warm.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "fx/particles/MParticleAffectors.h"
#include "fx/particles/MParticleEmitterNode.h"
#include "fx/particles/MParticleEmitters.h"
#include "fx/particles/ParticleQuads.h"

using namespace Fennibar;
using namespace Fennibar::particlequads;

namespace {

constexpr uint32_t kParticles = kMaxIndexedParticles;
constexpr float kStep = 1.0f / 60;

struct Frame {
    Frame() {
        MParticleAttributePool& pool = MParticleAttributePool::GetInstance();
        MParticleList warm;
        pool.Allocate(MParticleAttributePool::kMostParticles, warm);
        pool.Release(warm);

        srand48(5);
        MParticlePointEmitter emitter;
        emitter.mMinLife = emitter.mMaxLife = 1e30f;
        emitter.mMinSpeed = 0.5f, emitter.mMaxSpeed = 2;
        emitter.mMinAcceleration = emitter.mMaxAcceleration = 0.1f;
        pool.Allocate(kParticles, particles);
        for (auto& particle : particles) emitter.InitParticle(*particle);
        MatrixLookAtLH(view, {0, 5, -20}, {0, 0, 0}, {0, 1, 0});
    }
    ~Frame() { MParticleAttributePool::GetInstance().Release(particles); }

    void Step() {
        MoveParticles(particles, kStep, affectors, space, emitterWorld, dead);
        UpdateVertices(
            particles, true,
            [this](const MParticleAttribute& p, std::span<SVertexEffect, 4> quad) {
                ComputePointSprite(p, view, shape, 0, ComputeColor(p, 4), quad);
            },
            vertices);
        benchmark::DoNotOptimize(vertices.data());
    }

    MParticleList particles, dead;
    MVector<MSafeRefCountPtr<IMParticleAffector>> affectors;
    MParticleSpace space;
    MMatrix emitterWorld, view;
    SPlaneShape shape{0.5f, 0.5f};
    MVector<SVertexEffect> vertices;
};

/// What a hand-written loop keeps per particle.
struct BarePoint {
    MVector3 position, velocity, acceleration;
    float age = 0;
    uint32_t colour = 0xFFFFFFFF;
};

void ParticleFrame(benchmark::State& state) {
    Frame frame;
    std::vector<BarePoint> points(kParticles);
    for (size_t i = 0; i < points.size(); ++i) points[i].velocity = {0.001f * i, 1, 0.5f};
    std::vector<SVertexEffect> quads(kParticles * 4);
    MMatrix view = frame.view;
    const auto bare = [&] {
        for (size_t i = 0; i < points.size(); ++i) {
            BarePoint& p = points[i];
            p.age += kStep;
            p.position += p.velocity * kStep + p.acceleration * (kStep * p.age);
            const MVector3 c = view.TransformPoint3(p.position).XYZ();
            SVertexEffect* q = &quads[i * 4];
            q[0] = {c.x - 0.25f, c.y - 0.25f, c.z, 0, 1, p.colour};
            q[1] = {c.x - 0.25f, c.y + 0.25f, c.z, 0, 0, p.colour};
            q[2] = {c.x + 0.25f, c.y + 0.25f, c.z, 1, 0, p.colour};
            q[3] = {c.x + 0.25f, c.y - 0.25f, c.z, 1, 1, p.colour};
        }
        benchmark::DoNotOptimize(quads.data());
    };
    CompareWithYardstick(
        state, [&] { frame.Step(); }, bare);
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] { frame.Step(); }));
    state.counters["particles"] = static_cast<double>(frame.particles.size());
    state.counters["draws"] = frame.particles.size() <= kMaxIndexedParticles ? 1 : 0;
}

}  // namespace

BENCHMARK(ParticleFrame)->Unit(benchmark::kMicrosecond);
