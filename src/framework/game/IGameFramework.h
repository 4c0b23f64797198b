#pragma once

#include "base/text/MString.h"

namespace Fennibar {

class GGame;
class ICamera;
class IEffect;
class ISprite;

/// The framework as a host sees it: the one game and camera, and the factory of its sprites and effects.
class IGameFramework {
public:
    virtual ~IGameFramework() = default;

    virtual ICamera* GetCamera() = 0;
    virtual GGame* GetGame() = 0;
    /// A new, empty sprite, owned by the caller until DestroySprite.
    virtual ISprite* CreateSprite() = 0;
    /// Deletes a sprite of CreateSprite; null is ignored.
    virtual void DestroySprite(ISprite* sprite) = 0;
    /// A new, empty effect, owned by the caller until DestroyEffect.
    virtual IEffect* CreateEffect() = 0;
    /// Deletes an effect of CreateEffect; null is ignored.
    virtual void DestroyEffect(IEffect* effect) = 0;
    /// The name of the graphics device the render system draws with; asserts without a render system.
    virtual MString GetDisplayDeviceName() = 0;
};

}  // namespace Fennibar
