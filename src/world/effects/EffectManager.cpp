/*
 * Makes effects according to the start of their names, and takes back those given up. Effects
 * leave as bare pointers that the caller owns and return through RemoveEffect, which only lists
 * them; OnTick does the deleting. An effect can therefore be handed in while one of its own
 * methods is still running. EffectGC leads code without an engine to the same list.
 */
#include "world/effects/EffectManager.h"

#include <algorithm>
#include <utility>

#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "world/effects/AudioEffect.h"
#include "world/effects/C3DEffect.h"
#include "world/effects/GEffect.h"
#include "world/effects/ListEffect.h"
#include "world/effects/StaticTextEffect.h"
#include "world/effects/VumEffect.h"
#include "world/particles/ParticleEffect.h"
#include "world/sprites/Sebind.h"

using namespace Fennibar;

namespace Zandrel {

void EffectGC::Collect(IEffect* effect) {
    if (pEffectMan) {
        pEffectMan->RemoveEffect(effect);
    } else {
        delete effect;
    }
}

EffectManager::EffectManager(EngineBase* engine)
    : mEngine(engine ? engine : GetEngine()), mSebinds(std::make_unique<SebindManager>()) {
    // A second manager made while the first lives does not take its place, so Collect keeps using
    // the first.
    if (!EffectGC::pEffectMan) EffectGC::pEffectMan = this;
}

EffectManager::~EffectManager() {
    // The list is emptied while pEffectMan is still set, so that effects collected by a dying
    // effect land in this list and are deleted in the same pass.
    OnTick();
    if (EffectGC::pEffectMan == this) EffectGC::pEffectMan = nullptr;
}

IEffect* EffectManager::CreateEffect(const std::string& name, bool loop) {
    IEffect* const effect = name.empty() ? nullptr : CreateKind(name);
    if (effect) effect->SetLoopNum(loop ? -1 : 1);
    return effect;
}

IEffect* EffectManager::CreateKind(const std::string& name) {
    if (name.starts_with("ani")) return new VumEffect(mEngine, name);
    if (name.starts_with("par")) return ParticleEffect::Create(mEngine, name).release();
    if (name.starts_with("geffect") || name.starts_with("character")) return CreateComposite(name);
    if (name.starts_with("/sound") || name.starts_with("event:")) return new AudioEffect(mEngine, name);
    // Drops "3d" and the character after it: "3d/tree" becomes "tree". The minimum keeps substr
    // from throwing on a bare "3d", which gives an empty name.
    if (name.starts_with("3d")) return new C3DEffect(mEngine, name.substr(std::min<size_t>(name.size(), 3)));
    MLogManager::Log(kEngineLog, ELogLevel::Error, "effect name error: %s\n", name.c_str());
    return nullptr;
}

// A composite that lost some clips is logged but still returned: bits 1 and 4 together give an
// effect. Only an unread or unparsed file, 8 or 16, gives null, and the unique_ptr then deletes
// the effect.
IEffect* EffectManager::CreateComposite(const std::string& name) {
    auto effect = std::make_unique<GEffect>(mEngine);
    const int failures = effect->LoadEffect(name);
    if (failures != 0) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "effectmanager createeffect failed :%s", name.c_str());
    }
    return failures & (GEffect::kFileNotRead | GEffect::kFileNotParsed) ? nullptr : effect.release();
}

ListEffect* EffectManager::CreateListEffect(const std::string& start, const std::string& middle, const std::string& end,
                                            int totalMilliseconds, bool loop, bool async, bool removeAudio) {
    // Each part is set to play once; repeating is left to the list. An empty or failed name gives
    // a null part, which is passed on as it is.
    const auto create = [&](const std::string& name) {
        std::unique_ptr<IEffect> part(CreateEffect(name, false));
        if (part && removeAudio) part->RemoveAudio();
        return part;
    };
    return ContinueEffectInfo::Build(mEngine, {create(start), create(middle), create(end)}, totalMilliseconds, loop,
                                     async)
        .release();
}

ParticleEffect* EffectManager::CreateLinkedEffect(const std::string& name, const CPOINT& from, const CPOINT& to,
                                                  float life) {
    return name.starts_with("par") ? ParticleEffect::CreateLinked(mEngine, name, from, to, life).release() : nullptr;
}

StaticTextEffect* EffectManager::CreateStaticTextEffect(const std::string& text) {
    return new StaticTextEffect(text);
}

void EffectManager::RemoveEffect(IEffect* effect) {
    // The search prevents a second entry, which would delete the effect twice.
    if (effect && std::find(mGarbage.begin(), mGarbage.end(), effect) == mGarbage.end()) mGarbage.push_back(effect);
}

/// A listener may add to the list meanwhile. An effect stays listed while it dies, so that it cannot be added again.
void EffectManager::OnTick() {
    // A destructor below may lead back here; a nested run would clear the list under the outer
    // loop.
    if (std::exchange(mCollecting, true)) return;
    // Goes by index and asks for the size each time, since a destructor may append and make the
    // vector reallocate. What it appends is deleted in this same run.
    for (size_t index = 0; index < mGarbage.size(); ++index) {
        delete mGarbage[index];
        // Cleared only after the delete, so that a new effect at the same address can be listed.
        mGarbage[index] = nullptr;
    }
    mGarbage.clear();
    mCollecting = false;
}

}  // namespace Zandrel
