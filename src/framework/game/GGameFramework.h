#pragma once

#include "framework/game/IGameFramework.h"

namespace Fennibar {

/// The framework's own facade: its globals, GSprite and GEffect objects, and the render system's device.
class GGameFramework final : public IGameFramework {
public:
    ICamera* GetCamera() override;
    GGame* GetGame() override;
    ISprite* CreateSprite() override;
    void DestroySprite(ISprite* sprite) override;
    IEffect* CreateEffect() override;
    void DestroyEffect(IEffect* effect) override;
    MString GetDisplayDeviceName() override;
};

}  // namespace Fennibar
