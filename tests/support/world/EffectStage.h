#pragma once

#include <memory>

#include "support/draw/DrawDevice.h"
#include "support/engine/LightEngine.h"
#include "world/anim/AniManager.h"
#include "world/effects/EffectManager.h"
#include "world/effects/IEffect.h"

/// Comes before the renderer, whose particle manager reads through it.
struct StageEngine {
    LightEngine engine;
};

/// All that animations and effects need: the real renderer on a headless screen, a light engine and the two managers.
class EffectStage : public StageEngine, public DrawDevice {
public:
    explicit EffectStage(int width = 200, int height = 200);
    ~EffectStage() { engine.WaitForWorker(); }

    /// Writes files with a Python script; see Generate.h. Paths must be lower case.
    void Generate(const std::string& script);

    /// A new effect with its resources loaded, which therefore plays; throws when there is none.
    std::unique_ptr<Zandrel::IEffect> Play(const std::string& name, bool loop = false);
    /// What the drawable draws on a black screen.
    Frame Draw(Zandrel::Renderable& drawable);

    Zandrel::AniManager animations{&engine};
    Zandrel::EffectManager effects{&engine};
};
