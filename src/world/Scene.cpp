/*
 * Connects the scene's layers with whoever must hear that a sprite or effect leaves.
 */
#include "world/Scene.h"

#include "world/map/ImmovableObj.h"

namespace Zandrel {

Scene::Scene(const std::function<void(Renderable*)>& onLeave)
    : sprites([this, onLeave](ISprite* sprite) {
          // Otherwise the camera would go on following a sprite that has left.
          if (camera.GetAttached() == sprite) camera.Attach(nullptr);
          onLeave(sprite);
      }),
      effects(onLeave) {}

// Defined here because destroying the unique_ptrs needs the complete ImmovableObj.
Scene::~Scene() = default;

}  // namespace Zandrel
