#include "world/camera/EffectScreenShake.h"

#include "engine/EngineBase.h"
#include "fx/kinds/MCameraShakeEffect.h"
#include "world/World.h"

namespace Zandrel {

namespace {

/// The 2D camera's controller that stands for the effect shake installed last.
class EffectShaker final : public ShakeScreenController {
public:
    CPOINT GetShakeScreenAdjust(int now, int delta) override {
        if (!mRender) return {};
        const auto [x, y] = mRender->GetShakeScreenAdjust(now, delta);
        return {x, y};
    }

    Fennibar::MCameraShakeRender2D* mRender = nullptr;
};

EffectShaker gShaker;

Camera* WorldCamera() {
    World* world = GetEngine() ? GetEngine()->GetWorld() : nullptr;
    return world ? &world->GetCamera() : nullptr;
}

void Install(Fennibar::MCameraShakeRender2D* render) {
    Camera* camera = WorldCamera();
    if (!camera) return;
    // Installing clears the camera's memory of the last offset, which it takes back on its next tick: done again in
    // every drawn frame, the view would wander off by each frame's shake.
    if (camera->GetShakeScreenController() == &gShaker && gShaker.mRender == render) return;
    gShaker.mRender = render;
    camera->SetShakeScreenController(&gShaker);
}

void Remove(Fennibar::MCameraShakeRender2D* render) {
    if (gShaker.mRender != render) return;
    gShaker.mRender = nullptr;
    Camera* camera = WorldCamera();
    if (camera && camera->GetShakeScreenController() == &gShaker) camera->SetShakeScreenController(nullptr);
}

}  // namespace

void InstallEffectScreenShake() {
    Fennibar::SetScreenShakeHooks({&Install, &Remove});
}

}  // namespace Zandrel
