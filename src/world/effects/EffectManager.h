#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Zandrel {

class EffectManager;
class EngineBase;
class IEffect;
class ListEffect;
class ParticleEffect;
class SebindManager;
class StaticTextEffect;
struct CPOINT;

/// Known to the scripts; no effect is made of it.
struct QVFontEffectParam {};

/// The way to the garbage list for code that has no engine at hand.
struct EffectGC {
    /// Hands the effect to the manager's garbage list, or deletes it when there is no manager.
    static void Collect(IEffect* effect);

    /// The engine's manager: the first to be made, for as long as it lives.
    static inline EffectManager* pEffectMan = nullptr;
};

/// Makes effects from their names, and deletes, once a frame, those that their owners have given up. What it makes
/// belongs to the caller; null is failure. Main thread only.
class EffectManager {
public:
    explicit EffectManager(EngineBase* engine);
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
    ~EffectManager();

    /// The start of the name chooses the kind: "ani" an animation pack, "par" a particle system, "geffect" or
    /// "character" a composite, "/sound" or "event:" a sound. The effect has no resources yet, and is set to play once
    /// or, with `loop`, without end.
    [[nodiscard]] IEffect* CreateEffect(const std::string& name, bool loop);
    /// Plays `start`, then `middle` as often as it takes to fill the total time, then `end`; a name may be empty.
    /// While its members load in the background the list is QVES_EMPTY; it then plays and sends OnAsyncLoaded.
    [[nodiscard]] ListEffect* CreateListEffect(const std::string& start, const std::string& middle,
                                               const std::string& end, int totalMilliseconds, bool loop, bool async,
                                               bool removeAudio);
    /// A particle effect stretched between two points; see ParticleEffect::CreateLinked.
    [[nodiscard]] ParticleEffect* CreateLinkedEffect(const std::string& name, const CPOINT& from, const CPOINT& to,
                                                     float life);
    /// The text is UTF-8.
    [[nodiscard]] StaticTextEffect* CreateStaticTextEffect(const std::string& text);
    IEffect* CreateFontEffect(int, const QVFontEffectParam&) { return nullptr; }

    /// Takes over an effect, for the next OnTick to delete. Null is ignored, and so is one that is waiting already.
    void RemoveEffect(IEffect* effect);
    void OnTick();

    SebindManager& GetSebindManager() { return *mSebinds; }

private:
    IEffect* CreateKind(const std::string& name);
    IEffect* CreateComposite(const std::string& name);

    EngineBase* mEngine;
    std::vector<IEffect*> mGarbage;
    std::unique_ptr<SebindManager> mSebinds;
    bool mCollecting = false;
};

}  // namespace Zandrel
