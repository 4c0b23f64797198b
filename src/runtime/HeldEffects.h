#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Zandrel {

class EffectManager;
class IEffect;

/// The effects that the engine owns: those that it plays in screen coordinates for the scripts to draw, and those
/// that it keeps by name only so that their resources stay loaded.
class HeldEffects {
public:
    explicit HeldEffects(EffectManager& factory);
    ~HeldEffects();

    /// A looping effect, which Update plays until it is released; null when there is none of that name.
    IEffect* Create(const std::string& name, bool async);
    /// Silences and stops an effect; the next Update deletes it.
    void Release(IEffect* effect);
    void Update(unsigned milliseconds);

    /// Starts to load an effect's resources, and keeps them. A name is held once, however often it is asked for.
    void Hold(const std::string& name);
    void Release(const std::string& name);

private:
    void DeleteReleased();

    EffectManager& mFactory;
    std::set<IEffect*> mPlaying;   ///< Owned.
    std::set<IEffect*> mReleased;  ///< Owned, whether or not they are among the playing.
    std::map<std::string, std::unique_ptr<IEffect>> mByName;
};

}  // namespace Zandrel
