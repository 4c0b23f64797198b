/*
 * Common ground for the particle tests: it turns short Python scripts into particle files, runs a
 * manager on them and gives back the state and the drawn vertices. Start writes a definition,
 * creates its system, applies `parameter` and makes an update of zero length; Run, Count,
 * Particles and Draw then work on the system in `handle`. The recorder stands in for the screen,
 * and the engine supplies the file reads.
 */
#pragma once

#include <gmock/gmock.h>

#include <cstdlib>

#include "support/base/LogCapture.h"
#include "support/engine/LightEngine.h"
#include "support/pfs/MountedRoot.h"
#include "support/world/Generate.h"
#include "support/world/QuadRecorder.h"
#include "world/particles/CParticleSystem.h"
#include "world/particles/ParticleManager.h"

/// For fixture scripts. `psl(name, keys)` defines opaque white particles that stand still for ten seconds, and that
/// come as a burst of one, unless the keys say otherwise.
inline const std::string kParticleScript = R"(
from formats.particles import *
put(TEXTURES + "t.png", png(8, 8, lambda x, y: (255,) * 4))
PLAIN = dict(textures=["t.png"], bEmitterType=0, nSysMaxParticles=1, fSysLife=100, fParticleLifeMin=10, fParticleLifeMax=10,
             fSpeedMax=0, nParAlphaMid=255, nParAlphaEnd=255, **colors((255, 255, 255)))
def psl(name, **keys): put(DEFINITIONS + name + ".psl", definition(**PLAIN | keys))
def speed(value): return dict(fSpeedMin=value, fSpeedMax=value)
def life(value): return dict(fParticleLifeMin=value, fParticleLifeMax=value)
)";

MATCHER_P3(IsNear, x, y, tolerance, "") {
    *result_listener << "which is (" << arg.x << ", " << arg.y << ")";
    // The axes are compared separately, so the tolerance spans a square. Anything with x and y
    // will do, vertices as well as points.
    return std::abs(arg.x - static_cast<float>(x)) <= tolerance && std::abs(arg.y - static_cast<float>(y)) <= tolerance;
}
inline auto IsAt(double x, double y) {
    return IsNear(x, y, 0.01);
}

/// A particle manager on a recording renderer. Systems start at (400, 400).
class ParticleTest : public testing::Test {
protected:
    ParticleTest() {
        // A fixed seed makes values drawn from this generator the same in every run.
        srand48(1);
        manager.SetParticlePath("/effect/particle");
    }

    void Write(const std::string& script) { Generate(files.Path(), kParticleScript + script); }

    /// A system with these keys, past its first update.
    int Start(const std::string& keys) {
        // Definitions are shared by name, so each call takes a new name to be sure that its own
        // keys are read.
        const std::string name = "system" + std::to_string(++mDefinitions);
        Write("psl('" + name + "', " + keys + ")");
        handle = manager.CreateParticleSystem(name, parameter, true);
        // An ASSERT would not compile here, as it returns nothing from a function that must give
        // an int.
        EXPECT_NE(handle, 0) << keys;
        Apply();
        // No time passes, but a burst already fires here, so its particles can be inspected at age
        // 0.
        manager.UpdateParticleSystem(handle, 0);
        return handle;
    }

    /// Hands `parameter` to the latest system.
    void Apply() { manager.ModifyParticleSystem(handle, parameter); }
    void Run(int steps, float seconds = 0.1f) {
        for (int i = 0; i < steps; ++i) manager.UpdateParticleSystem(handle, seconds);
    }
    int Count() const { return manager.GetNumActiveParticles(handle); }

    // Copies of the living in the order of their slots. An index therefore counts living particles
    // and may mean another one after a death.
    std::vector<Zandrel::CParticle> Particles() const {
        std::vector<Zandrel::CParticle> alive;
        for (const auto& particle : manager.GetParticleSysByHandle(handle)->GetParticles()) {
            if (particle.alive) alive.push_back(particle);
        }
        return alive;
    }
    Zandrel::FPOINT Position() const { return Particles().at(0).position; }

    std::vector<Zandrel::VERTEX_PCT> Draw() {
        // Clearing first keeps earlier frames out. Fans are not returned but stay in
        // `renderer.fans` until the next call.
        renderer.quads = {};
        renderer.fans.clear();
        manager.RenderParticleSystem(handle, true);
        return {renderer.quads.begin(), renderer.quads.end()};
    }

    LogCapture log{Fennibar::ELogLevel::Error};
    MountedRoot files;
    LightEngine engine;
    QuadRecorder renderer;
    // Declared after the renderer and the engine, whose addresses it takes, so that it is also
    // destroyed before them.
    Zandrel::ParticleManager manager{&renderer, &engine.fileIO, true};
    Zandrel::PSParameter parameter;
    // A reference into `parameter`, so edits made through it go along with the next Start or
    // Apply.
    Zandrel::PSModifyParam& block = parameter.m_psModifyParam;
    int handle = 0;

private:
    int mDefinitions = 0;
};
