#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/XHardRef.h"
#include "world/effects/EffectClip.h"

namespace Zandrel {

class Sprite;

/// Makes an effect follow a sprite's animation, as a glow follows a swung blade: for each direction and action it
/// holds a clip whose clock is the sprite's frame. The file is described in docs/formats/sprites.md.
class Sebind {
public:
    /// Always true: what cannot be read is left out. `flags` are those of EffectClip::Load.
    bool Load(const XMLIO::CINode& root, int flags);

    /// Null when the action has none in that direction.
    EffectClip* GetActionClip(QVDIRECTION direction, const std::string& action);
    /// Places, tints and updates the effect for the frame that the sprite shows. False, with the effect untouched,
    /// when there is no clip for that.
    bool Update(const Sprite& sprite, IEffect& effect, unsigned milliseconds);

private:
    std::array<std::map<std::string, EffectClip>, QVDIR_COUNT> mClips;
};

/// Reads each binding file once. The EffectManager owns it.
class SebindManager {
public:
    /// Empty for a file that is missing or broken, which is not tried again.
    XHardRef<Sebind> GetSebind(const std::string& path);
    /// Drops the bindings that no sprite holds.
    void ClearUnuseSebind();

private:
    std::map<std::string, XHardRef<Sebind>> mBindings;
};

}  // namespace Zandrel
