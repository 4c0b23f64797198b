#pragma once

#include <memory>

#include "world/camera/Camera.h"
#include "world/layers/EffectLayers.h"
#include "world/layers/SpriteLayers.h"

namespace Zandrel {

class ImmovableObj;
class Map;

/// All that is in the world: what World changes and WorldRenderer draws.
struct Scene {
    /// `onLeave` hears of each sprite and effect that goes.
    explicit Scene(const std::function<void(Renderable*)>& onLeave);
    ~Scene();

    bool IsInBattle() const { return mode == QVWM_SIMPLE_BATTLE || mode == QVWM_WORLD_BATTLE; }

    QVWorldMode mode = QVWM_NORMAL;
    int timeOfDay = 0;  ///< Milliseconds, below kDayLength.
    Camera camera;
    /// Shared with the calls in progress on it, during which a script may unload it.
    std::shared_ptr<Map> map;
    SpriteLayers sprites;
    EffectLayers effects;
    std::vector<std::unique_ptr<ImmovableObj>> immovables;
};

}  // namespace Zandrel
