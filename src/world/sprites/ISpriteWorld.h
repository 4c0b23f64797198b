#pragma once

namespace Zandrel {

class EngineBase;
class IEffect;

/// What sprites ask of the world they stand in, beyond the viewport and the scale that EngineBase answers. The world
/// gives itself to SpriteManager::SetWorld; without one, nothing blocks a sprite.
class ISpriteWorld {
public:
    virtual bool IsMapLoaded() const = 0;
    /// The obstacle bits at a logic point; -1 off the map and without one.
    virtual int GetMazeMask(int x, int y) const = 0;
    /// Has the effect drawn after everything else, in this frame only.
    virtual void PushSpriteTopEffect(IEffect* effect) = 0;

protected:
    ~ISpriteWorld() = default;
};

/// Null while the engine has no world.
ISpriteWorld* GetSpriteWorld(const EngineBase& engine);

}  // namespace Zandrel
