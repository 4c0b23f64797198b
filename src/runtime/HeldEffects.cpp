/*
 * Owns effects in two separate ways. Played effects go from Create through Update to Release, and
 * are deleted at the start of the next Update or in the destructor. Effects held by name are not
 * updated here, and are deleted as soon as their name is released.
 */
#include "runtime/HeldEffects.h"

#include "world/effects/EffectManager.h"
#include "world/effects/IEffect.h"
#include "world/particles/IParticleEffect.h"

namespace Zandrel {

HeldEffects::HeldEffects(EffectManager& factory) : mFactory(factory) {}

HeldEffects::~HeldEffects() {
    // merge moves over the playing effects that are not yet released. One that is in both sets
    // stays in mPlaying until DeleteReleased erases it there, so it is deleted once.
    mReleased.merge(mPlaying);
    DeleteReleased();
}

IEffect* HeldEffects::Create(const std::string& name, bool async) {
    IEffect* const effect = mFactory.CreateEffect(name, true);
    if (!effect) return nullptr;
    mPlaying.insert(effect);
    effect->AssureResource(async);
    effect->SetAutoPlayAfterAsyncLoad(true);
    effect->Play();
    effect->SetScreenCrood(true);
    if (IParticleEffect* const particles = effect->TryConvertToParticle())
        particles->SetCycleMode(QVPCM_PULSE_EMISSION);
    return effect;
}

void HeldEffects::Release(IEffect* effect) {
    if (!effect) return;
    effect->ClearNotify();
    effect->Stop();
    // The effect stays in mPlaying for now, so a release from within Update's loop leaves the
    // iterator valid.
    mReleased.insert(effect);
}

void HeldEffects::Update(unsigned milliseconds) {
    DeleteReleased();
    for (IEffect* effect : mPlaying) effect->Update(milliseconds);
}

/// An effect stays among the released while it dies, so that its listeners cannot release it again.
void HeldEffects::DeleteReleased() {
    while (!mReleased.empty()) {
        // Fetched anew each round, because a dying effect may cause others to be released into the
        // set.
        const auto first = mReleased.begin();
        mPlaying.erase(*first);
        delete *first;
        mReleased.erase(first);
    }
}

void HeldEffects::Hold(const std::string& name) {
    if (mByName.contains(name)) return;
    IEffect* const effect = mFactory.CreateEffect(name, true);
    if (!effect) return;
    mByName[name].reset(effect);
    effect->AssureResource(true);
    effect->HoldRes();
}

void HeldEffects::Release(const std::string& name) {
    // extract takes the entry out of the map first; the effect is deleted when the node handle
    // goes out of scope.
    if (const auto held = mByName.extract(name)) held.mapped()->ClearNotify();
}

}  // namespace Zandrel
