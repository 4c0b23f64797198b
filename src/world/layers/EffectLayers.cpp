/*
 * Tracks each effect in mEntries from Add until Forget, and lists it in its layer once it is
 * loaded. Removal, clearing and the end of play go through Forget, which takes the effect out of
 * every list before mOnLeave hears of it. Effects and listeners may therefore delete others during
 * an update or a stop.
 */
#include "world/layers/EffectLayers.h"

#include "world/effects/EffectManager.h"

namespace Zandrel {

EffectLayers::~EffectLayers() {
    while (!mEntries.empty()) Destroy(mEntries.begin()->first);
}

bool EffectLayers::Add(IEffect* effect, QVEFFECT_LAYER layer, int loadResult) {
    Forget(effect);  // It may be played a second time.
    const bool loading = loadResult == QVEARR_LOADING;
    if ((!loading && loadResult != QVEARR_RESREADY) || layer < 0 || layer >= QVEL_COUNT) {
        delete effect;
        return false;
    }
    mEntries[effect] = {layer, loading};
    effect->AddNotify(this);
    if (!loading) Start(effect, layer);
    return true;
}

void EffectLayers::Start(IEffect* effect, QVEFFECT_LAYER layer) {
    mLayers[layer].push_back(effect);
    effect->Play();
}

void EffectLayers::OnAsyncLoaded(IEffect* effect, bool ok) {
    Entry& entry = mEntries.at(effect);
    // Only the first result counts.
    if (!std::exchange(entry.loading, false)) return;
    if (ok && !entry.removed && (mInBattle || entry.layer < QVEL_BATTLE_LOW)) return Start(effect, entry.layer);
    Forget(effect);
    // The effect is still inside its own notification, so it is handed to EffectGC and not deleted
    // on the spot.
    EffectGC::Collect(effect);
}

void EffectLayers::Remove(IEffect* effect) {
    const auto found = mEntries.find(effect);
    // One that is still loading is only marked; OnAsyncLoaded drops it later.
    if (found == mEntries.end() || std::exchange(found->second.removed, true) || found->second.loading) return;
    // Listed before Stop, because a listener may delete the effect there, and Forget must find the
    // entry to erase it.
    mRemoved.push_back(effect);
    effect->Stop();
}

void EffectLayers::DeleteRemoved() {
    while (!mRemoved.empty()) Destroy(mRemoved.back());
}

void EffectLayers::Clear() {
    DeleteRemoved();
    for (auto& [effect, entry] : mEntries) entry.removed |= entry.loading;
    Empty(QVEL_UNDER_SPRITE, QVEL_BATTLE_HEIGHT);
}

void EffectLayers::SetInBattle(bool inBattle) {
    mInBattle = inBattle;
    if (!inBattle) Empty(QVEL_BATTLE_LOW, QVEL_BATTLE_HEIGHT);
}

void EffectLayers::Empty(QVEFFECT_LAYER first, QVEFFECT_LAYER last) {
    for (int layer = first; layer <= last; ++layer) {
        // Walks a copy, since Stop and Destroy change the layer.
        for (IEffect* effect : std::vector(mLayers[layer])) {
            // An earlier Stop may have led to this one's deletion.
            if (mEntries.contains(effect)) effect->Stop();
            Destroy(effect);
        }
    }
}

void EffectLayers::Update(QVEFFECT_LAYER first, QVEFFECT_LAYER last, unsigned delta) {
    for (int layer = first; layer <= last; ++layer) {
        mUpdating = mLayers[layer];
        // A reference, so that an entry which Forget sets to null during the loop is seen as null,
        // also after Update returns.
        for (IEffect* const& effect : mUpdating) {
            if (effect && !effect->Update(delta)) Destroy(effect);
        }
    }
    mUpdating.clear();
}

bool EffectLayers::Forget(IEffect* effect) {
    const auto found = mEntries.find(effect);
    if (found == mEntries.end()) return false;
    std::erase(mLayers[found->second.layer], effect);
    std::erase(mRemoved, effect);
    std::replace(mUpdating.begin(), mUpdating.end(), effect, static_cast<IEffect*>(nullptr));
    mEntries.erase(found);
    // Named with its class to bypass virtual dispatch, as the effect may be in its destructor.
    effect->IEffect::RemoveNotify(this);
    mOnLeave(effect);
    return true;
}

void EffectLayers::Destroy(IEffect* effect) {
    if (Forget(effect)) delete effect;
}

}  // namespace Zandrel
