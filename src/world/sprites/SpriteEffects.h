#pragma once

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/XHardRef.h"
#include "engine/geometry/Geometry.h"

namespace Zandrel {

class EngineBase;
class IEffect;
class Sebind;
class Sprite;
struct Canvas;

/// The effects that one sprite carries: it loads, places, advances, draws and deletes them. Played effects go when
/// they end; durative ones stay until they are removed. Flags are QVSPRITE_EFFECT_FLAG bits.
class SpriteEffects {
public:
    SpriteEffects(Sprite& sprite, EngineBase& engine);
    /// Effects that are still loading are deleted when their loads end.
    ~SpriteEffects();

    // These take the effect over. False, and the effect is gone, when it cannot be loaded.
    bool AddPlayed(IEffect* effect, const CPOINT& offset, unsigned flags);
    bool AddDurative(IEffect* effect, const CPOINT& offset, unsigned flags);
    /// For an effect whose loading has been started already.
    void AddPrepared(IEffect* effect, bool loading, const CPOINT& offset, unsigned flags);

    // False for anything but a durative effect of this sprite; the pointer is then not followed.
    /// Stops the effect; the next Update that reaches it deletes it.
    bool Remove(IEffect* effect);
    bool SetOffset(const IEffect* effect, const CPOINT& offset);

    // Slots are 0 and 1; an empty path clears one.
    void SetBindFile(int slot, const std::string& path);
    std::string GetBindFile(int slot) const;

    void Update(unsigned delta);
    void RenderBack(Canvas* canvas);
    void RenderFront(Canvas* canvas);

    /// The loaded ones, durative first.
    std::vector<const IEffect*> GetAll() const;

private:
    class SpriteEffectNotify;
    struct Frame;

    struct Placement {
        CPOINT offset;
        unsigned flags = 0;
        bool durative = false;
    };
    struct EffectInfo : Placement {
        XHardRef<IEffect> effect;
        bool removed = false;
    };
    struct Binding {
        std::string path;
        XHardRef<Sebind> sebind;
    };

    bool Load(IEffect* effect, const Placement& placement);
    void Start(IEffect* effect, Placement placement);
    void Await(IEffect* effect, const Placement& placement);
    void MatchSprite(IEffect& effect, unsigned flags) const;
    EffectInfo* FindDurative(const IEffect* effect);
    SpriteEffectNotify* FindLoadingDurative(const IEffect* effect) const;

    void UpdateDurative(const EffectInfo& info, const Frame& frame);
    bool UpdatePlayed(const EffectInfo& info, const Frame& frame);

    Sprite& mSprite;
    EngineBase& mEngine;
    // Lists, because an effect's listeners may add effects while these are walked.
    std::list<EffectInfo> mDurative;
    std::list<EffectInfo> mPlayed;
    std::vector<SpriteEffectNotify*> mLoading;  ///< Each deletes itself when its load ends.
    std::array<Binding, 2> mBindings;
};

}  // namespace Zandrel
