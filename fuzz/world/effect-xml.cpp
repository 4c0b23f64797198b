/*
 * Writes the input as one effect file on a stage kept between runs, creates that effect, updates
 * and renders it over five time steps, then stops and releases it. When no effect can be created,
 * the run ends there.
 */
#include "support/world/EffectStage.h"

using namespace Zandrel;

namespace {

struct Stage : EffectStage {
    Stage() : EffectStage(16, 16) {
        Generate(R"(
put("/effect/ani.png", png(4, 4, lambda x, y: (255,) * 4))
put("/effect/ani.vum", Pack([strip(".png", 2, (0, 0, 4, 4))]).encode())
put("/effect/geffect2.efct.xml", composite([clip("ani"), clip("geffect")]))
)");
    }
};

}  // namespace

/// The input is the composite "geffect", which may name the pack "ani", itself, and "geffect2", which names it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    stage.Files().Write("/effect/geffect.efct.xml", {reinterpret_cast<const char*>(data), size});
    const std::unique_ptr<IEffect> effect(stage.effects.CreateEffect("geffect", true));
    if (!effect) return 0;
    effect->AssureResource(false);
    stage.Renderer().Begin(0);
    // The steps add up to 4294968124, so a total kept in 32 unsigned bits would wrap round to 828.
    for (const unsigned milliseconds : {0u, 130u, 700u, 0x7FFFFFFFu, 0x7FFFFFFFu}) {
        effect->Update(milliseconds);
        effect->Render(nullptr);
    }
    effect->GetPlayTime();
    effect->Stop();
    effect->Release();
    return 0;
}
