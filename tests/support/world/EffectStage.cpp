/*
 * Wires a light engine, a headless renderer and the two managers together, so that effects and
 * animations can be played and drawn in a test. The engine's pointers are filled in the
 * constructor body, once the renderer and managers exist.
 */
#include "support/world/EffectStage.h"

#include <stdexcept>

#include "support/world/Generate.h"
#include "world/particles/ParticleManager.h"

using namespace Zandrel;

EffectStage::EffectStage(int width, int height) : DrawDevice(width, height, ParticleManager::Make, &engine.fileIO) {
    engine.adapter.width = width;
    engine.adapter.height = height;
    engine.viewport = {0, 0, width, height};
    engine.renderer = &Renderer();
    engine.aniManager = &animations;
    engine.effectManager = &effects;
}

void EffectStage::Generate(const std::string& script) {
    ::Generate(Files().Path(), script);
}

std::unique_ptr<IEffect> EffectStage::Play(const std::string& name, bool loop) {
    std::unique_ptr<IEffect> effect(effects.CreateEffect(name, loop));
    // The resources must be ready before the effect is handed out; on a failure the unique_ptr
    // frees it as the exception leaves.
    if (!effect || effect->AssureResource(false) != QVEARR_RESREADY) throw std::runtime_error("cannot play " + name);
    return effect;
}

Frame EffectStage::Draw(Renderable& drawable) {
    Renderer().Begin(kOpaqueBlack);
    drawable.Render(nullptr);
    return Screen();
}
