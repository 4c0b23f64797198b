#pragma once

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "world/WorldTypes.h"
#include "world/effects/IEffect.h"

namespace Zandrel {

/// The effects that play in the world, which it owns from their loading to their end. It listens to each, so one that
/// is deleted elsewhere just leaves.
class EffectLayers final : private IEffectNotify {
public:
    /// `onLeave` hears of every effect as it leaves, when only its address may still be of use.
    explicit EffectLayers(std::function<void(IEffect*)> onLeave) : mOnLeave(std::move(onLeave)) {}
    ~EffectLayers() override;

    /// Takes over an effect whose AssureResource answered `loadResult`, and plays it as soon as it is loaded. False,
    /// with the effect deleted, when it failed to load or there is no such layer.
    bool Add(IEffect* effect, QVEFFECT_LAYER layer, int loadResult);
    /// Stops it, for DeleteRemoved to delete. One that is not here is ignored.
    void Remove(IEffect* effect);
    void DeleteRemoved();
    /// Deletes all that are loaded, and gives up those that are not.
    void Clear();
    /// Outside a battle its layers are emptied, and what finishes loading for them is dropped.
    void SetInBattle(bool inBattle);

    /// Advances the layers from `first` to `last`, and deletes what has finished.
    void Update(QVEFFECT_LAYER first, QVEFFECT_LAYER last, unsigned delta);
    /// Those that are loaded.
    const std::vector<IEffect*>& operator[](QVEFFECT_LAYER layer) const { return mLayers[layer]; }

private:
    struct Entry {
        QVEFFECT_LAYER layer;
        bool loading = false;
        bool removed = false;
    };

    void OnAsyncLoaded(IEffect* effect, bool ok) override;
    void OnDelete(IEffect* effect) override { Forget(effect); }

    void Start(IEffect* effect, QVEFFECT_LAYER layer);
    /// False when it was not here.
    bool Forget(IEffect* effect);
    void Destroy(IEffect* effect);
    void Empty(QVEFFECT_LAYER first, QVEFFECT_LAYER last);

    std::function<void(IEffect*)> mOnLeave;
    std::unordered_map<IEffect*, Entry> mEntries;
    std::array<std::vector<IEffect*>, QVEL_COUNT> mLayers;
    std::vector<IEffect*> mRemoved;
    std::vector<IEffect*> mUpdating;  ///< Listeners may change a layer while it is updated.
    bool mInBattle = false;
};

}  // namespace Zandrel
