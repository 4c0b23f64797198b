/*
 * Takes a sprite's effects from load to deletion. An added effect reaches Start at once or, while
 * its resource loads, waits in a listener that calls Start when the load succeeds; Start then
 * files it as durative or played. Update reads the sprite's state once, places and advances the
 * effects that are due, and erases those that have ended or that Remove has marked. Drawing
 * follows in two passes, RenderBack for what lies behind the sprite and RenderFront for what lies
 * before it, with flags that move an effect from one pass to the other or to the world's top
 * layer.
 */
#include "world/sprites/SpriteEffects.h"

#include "engine/EngineBase.h"
#include "world/effects/EffectManager.h"
#include "world/effects/VumEffect.h"
#include "world/sprites/ISpriteWorld.h"
#include "world/sprites/Sebind.h"
#include "world/sprites/Sprite.h"

namespace Zandrel {

namespace {

CPOINT Truncate(const FPOINT& point) {
    return {TruncateToInt(point.x), TruncateToInt(point.y)};
}

/// Turns an offset that is meant for a sprite facing QVDIR_BOTTOM.
FPOINT Turn(const FPOINT& offset, QVDIRECTION direction) {
    // Each pair is the cosine and sine of the turn away from QVDIR_BOTTOM, indexed by direction
    // without a range check. Index 4 is {1, 0} and changes nothing; index 2 is {0, -1} and turns
    // (10, 0) into (0, -10).
    constexpr float kDiagonal = 0.70710677f;
    static constexpr FPOINT kCosSin[QVDIR_COUNT] = {
        {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal},
        {1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal}};
    const auto [c, s] = kCosSin[direction];
    return {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
}

}  // namespace

/// Owns an effect while it loads, and then hands it to the sprite, or to the garbage if that no longer wants it.
class SpriteEffects::SpriteEffectNotify final : public IEffectNotify {
public:
    SpriteEffectNotify(SpriteEffects& owner, IEffect* loading, const Placement& where)
        : effect(loading), placement(where), mOwner(&owner) {
        // The listener belongs to no one but itself: the effect calls it back, the owner only
        // lists it, and it ends in one of the two callbacks below.
        effect->AddNotify(this);
        owner.mLoading.push_back(this);
    }
    ~SpriteEffectNotify() override { Abandon(); }

    // Cuts the tie to the owner but leaves the listener on the effect, so the load can still end
    // and be cleaned up. The owner is nulled as it is read, which makes a second call, such as the
    // destructor's, do nothing.
    void Abandon() {
        if (mOwner) std::erase(std::exchange(mOwner, nullptr)->mLoading, this);
    }

    void OnAsyncLoaded(IEffect* loaded, bool ok) override {
        // Owner and placement are copied first because the members are gone after the delete. The
        // delete also takes the listener out of mLoading, so Start runs when the effect no longer
        // counts as loading.
        SpriteEffects* const owner = mOwner;
        const Placement where = placement;
        delete this;
        if (owner && ok) {
            owner->Start(loaded, where);
        } else {
            // Reached when the load failed, or when the owner was destroyed or removed the effect
            // in the meantime.
            EffectGC::Collect(loaded);
        }
    }
    // The effect is being deleted by someone else, so there is nothing to start or collect.
    void OnDelete(IEffect*) override { delete this; }

    IEffect* const effect;
    Placement placement;

private:
    SpriteEffects* mOwner;
};

/// What all effects need to know of the sprite in one update.
struct SpriteEffects::Frame {
    unsigned delta;
    FPOINT feet;
    QVDIRECTION direction;
    FPOINT facing;
    float opacity;

    /// The offset is in world pixels: the effect scales its whole place when it draws.
    void Place(const EffectInfo& info, const FPOINT& base) const {
        // The sum is truncated once, at the end. With feet at (100, 100) and an offset of (10, 0)
        // turned to index 1, the place is (92.93, 92.93) and becomes (92, 92); truncating the
        // offset first would give 93.
        const FPOINT offset = info.offset.ToFloat();
        info.effect->SetLocation(
            Truncate(base + (info.flags & QVSPREFFFLAG_SELF_REF ? Turn(offset, direction) : offset)));
        info.effect->SetDirection(direction, facing);
        info.effect->SetTransparent(opacity);
    }
};

SpriteEffects::SpriteEffects(Sprite& sprite, EngineBase& engine) : mSprite(sprite), mEngine(engine) {}

// The last loop ends because Abandon takes the listener out of mLoading. The listeners outlive
// this object, and with no owner left they pass their effects to EffectGC when the loads end.
SpriteEffects::~SpriteEffects() {
    // One by one, so that the listeners of a dying effect find whole lists.
    while (!mDurative.empty()) mDurative.pop_back();
    while (!mPlayed.empty()) mPlayed.pop_back();
    while (!mLoading.empty()) mLoading.back()->Abandon();
}

// ---- Starting

bool SpriteEffects::AddPlayed(IEffect* effect, const CPOINT& offset, unsigned flags) {
    return Load(effect, {offset, flags, false});
}

bool SpriteEffects::AddDurative(IEffect* effect, const CPOINT& offset, unsigned flags) {
    return Load(effect, {offset, flags, true});
}

// Skips Load, so neither the sound flag nor a previous add of the same effect is looked at before
// waiting.
void SpriteEffects::AddPrepared(IEffect* effect, bool loading, const CPOINT& offset, unsigned flags) {
    const Placement placement{offset, flags, true};
    loading ? Await(effect, placement) : Start(effect, placement);
}

bool SpriteEffects::Load(IEffect* effect, const Placement& placement) {
    if (placement.flags & QVSPREFFFLAG_NO_SOUND) effect->RemoveAudio();
    // Adding a durative effect again while it loads only replaces its placement, so there is still
    // one listener and one later Start. The new placement also decides whether it ends up durative
    // or played.
    if (SpriteEffectNotify* listener = FindLoadingDurative(effect)) {
        listener->placement = placement;
        return true;
    }
    // An effect that is carried already is only started anew: it must not get a second owner.
    const int state =
        FindDurative(effect) ? QVEARR_RESREADY : effect->AssureResource((placement.flags & QVSPREFFFLAG_ASYNC) != 0);
    // Only an effect that is not in mDurative can get here with an error, so the delete cannot hit
    // one that the list still holds.
    if (state == QVEARR_LOAD_ERROR) {
        delete effect;
        return false;
    }
    state == QVEARR_LOADING ? Await(effect, placement) : Start(effect, placement);
    return true;
}

// The scale and coordinate settings are made now, and again by Start, since the sprite may have
// changed by the time the load ends.
void SpriteEffects::Await(IEffect* effect, const Placement& placement) {
    new SpriteEffectNotify(*this, effect, placement);
    MatchSprite(*effect, placement.flags);
}

void SpriteEffects::Start(IEffect* effect, Placement placement) {
    effect->Play();
    // BIND_AUTO leaves the choice to the effect: if its own bind type is QVEBT_EFFECT_POS, the
    // flag that UpdateDurative tests is added to this copy of the placement.
    if ((placement.flags & QVSPREFFFLAG_BIND_AUTO) && effect->GetEffectBindType() == QVEBT_EFFECT_POS) {
        placement.flags |= QVSPREFFFLAG_BIND_EFF_POS;
    }
    // Overwriting the whole entry also resets `removed`, so an effect that was removed but not yet
    // erased by Update comes back to life. It stays in mDurative whichever way it was added this
    // time.
    if (EffectInfo* known = FindDurative(effect)) {
        *known = {placement, known->effect};
    } else {
        (placement.durative ? mDurative : mPlayed).push_back({placement, XHardRef<IEffect>(effect)});
    }
    MatchSprite(*effect, placement.flags);
}

void SpriteEffects::MatchSprite(IEffect& effect, unsigned flags) const {
    if (!(flags & QVSPREFFFLAG_NO_FOLLOW_SCALE)) effect.SetScale(mSprite.GetScale(), mSprite.GetScale());
    effect.SetScaleType(QVEST_ONLY_SCALE_POS);
    if (mSprite.GetScreenCoord()) effect.SetScreenCrood(true);
}

// ---- Changing

SpriteEffects::EffectInfo* SpriteEffects::FindDurative(const IEffect* effect) {
    // Compares addresses only, so callers may pass a pointer to an effect that no longer exists.
    // Entries marked as removed are still found.
    for (EffectInfo& info : mDurative) {
        if (info.effect.get() == effect) return &info;
    }
    return nullptr;
}

SpriteEffects::SpriteEffectNotify* SpriteEffects::FindLoadingDurative(const IEffect* effect) const {
    for (SpriteEffectNotify* listener : mLoading) {
        // Played effects that are still loading are passed over, and so can be neither removed nor
        // moved.
        if (listener->effect == effect && listener->placement.durative) return listener;
    }
    return nullptr;
}

bool SpriteEffects::Remove(IEffect* effect) {
    if (EffectInfo* info = FindDurative(effect)) {
        // The entry is only marked, because this may be called by a listener while Update walks
        // the list. Listeners are cleared before Stop, so they do not hear of it.
        effect->ClearNotify();
        effect->Stop();
        info->removed = true;
        return true;
    }
    SpriteEffectNotify* listener = FindLoadingDurative(effect);
    if (listener) listener->Abandon();
    return listener != nullptr;
}

bool SpriteEffects::SetOffset(const IEffect* effect, const CPOINT& offset) {
    Placement* placement = FindDurative(effect);
    // A loading entry takes precedence over a listed one. Its new offset is used from Start on, a
    // listed one's from the next Update.
    if (SpriteEffectNotify* listener = FindLoadingDurative(effect)) placement = &listener->placement;
    if (placement) placement->offset = offset;
    return placement != nullptr;
}

void SpriteEffects::SetBindFile(int slot, const std::string& path) {
    // Other slots are ignored. The path is stored as given, for GetBindFile to return.
    if (slot < 0 || slot >= std::ssize(mBindings)) return;
    mBindings[slot] = {
        path, path.empty() ? XHardRef<Sebind>() : mEngine.GetEffectManager()->GetSebindManager().GetSebind(path)};
}

std::string SpriteEffects::GetBindFile(int slot) const {
    return slot >= 0 && slot < std::ssize(mBindings) ? mBindings[slot].path : std::string();
}

// Includes removed effects until Update erases them. The pointers are borrowed and must not be
// kept across an Update.
std::vector<const IEffect*> SpriteEffects::GetAll() const {
    std::vector<const IEffect*> all;
    for (const EffectInfo& info : mDurative) all.push_back(info.effect.get());
    for (const EffectInfo& info : mPlayed) all.push_back(info.effect.get());
    return all;
}

// ---- The frame

void SpriteEffects::Update(unsigned delta) {
    if (mDurative.empty() && mPlayed.empty()) return;
    const Frame frame{.delta = delta,
                      .feet = mSprite.GetLocation().ToFloat(),
                      .direction = mSprite.GetDirection(),
                      .facing = mSprite.GetVectorDirection(),
                      .opacity = mSprite.GetAlpha() / 255.0f};
    // While the sprite is out of view its effects stand still: they do not advance, end or get
    // erased. Effects of kWindowEffectType are the exception and go on regardless.
    const bool shown = mSprite.IsAlwaysUpdate() || mSprite.TestViewport(mEngine.GetViewport());
    const auto isDue = [shown](const EffectInfo& info) { return shown || info.effect->GetType() == kWindowEffectType; };

    // The predicate does the updating too, so one walk both advances the effects and erases the
    // dead ones. A removed effect is not updated again.
    mDurative.remove_if([&](const EffectInfo& info) {
        if (!isDue(info)) return false;
        if (info.removed) return true;
        UpdateDurative(info, frame);
        return false;
    });
    mPlayed.remove_if([&](const EffectInfo& info) { return isDue(info) && !UpdatePlayed(info, frame); });
}

void SpriteEffects::UpdateDurative(const EffectInfo& info, const Frame& frame) {
    IEffect& effect = *info.effect;
    if (info.flags & (QVSPREFFFLAG_BIND_WEAPON_0 | QVSPREFFFLAG_BIND_WEAPON_1)) {
        // Slot 0 wins if both weapon flags are set. The local reference keeps the binding alive
        // should its update lead to SetBindFile. Without a binding, or when it answers false, the
        // effect is only turned, neither placed nor advanced here.
        const XHardRef<Sebind> sebind = mBindings[info.flags & QVSPREFFFLAG_BIND_WEAPON_0 ? 0 : 1].sebind;
        if (!sebind || !sebind->Update(mSprite, effect, frame.delta))
            effect.SetDirection(frame.direction, frame.facing);
        return;
    }

    FPOINT base = frame.feet;
    if (info.flags & QVSPREFFFLAG_BIND_EFF_POS) {
        base += mSprite.GetEffectPos().ToFloat();
    }
    frame.Place(info, base);
    effect.Update(frame.delta);
    // Must follow effect.Update, so that the sprite's frame replaces the one the effect advanced
    // to. Effects other than VumEffect ignore the flag.
    if (info.flags & QVSPREFFFLAG_LINKING_FRAME) {
        if (auto* pack = dynamic_cast<VumEffect*>(&effect)) pack->SetCurrentFrame(mSprite.GetShownFrame());
    }
}

// Played effects stand at the feet whatever their bind flags say. A false answer from the effect
// means that it has ended, and Update then erases it.
bool SpriteEffects::UpdatePlayed(const EffectInfo& info, const Frame& frame) {
    frame.Place(info, frame.feet);
    return info.effect->Update(frame.delta);
}

void SpriteEffects::RenderBack(Canvas* canvas) {
    for (const auto* effects : {&mDurative, &mPlayed}) {
        for (const EffectInfo& info : *effects) {
            if (info.flags & QVSPREFFFLAG_DRAW_ON_TOP) continue;
            // An effect drawn before the sprite is drawn whole here, and RenderFront skips it;
            // others give only their back half now.
            const bool whole = (info.flags & QVSPREFFFLAG_DRAW_BEFORE_SPRITE) != 0;
            whole ? info.effect->Render(canvas) : info.effect->RenderBack(canvas);
        }
    }
}

void SpriteEffects::RenderFront(Canvas* canvas) {
    // On-top effects are queued with the world instead of drawn, and are not shown while there is
    // no world.
    const auto render = [&](const EffectInfo& info, unsigned drawnElsewhere) {
        if (info.flags & QVSPREFFFLAG_DRAW_ON_TOP) {
            if (ISpriteWorld* world = GetSpriteWorld(mEngine)) world->PushSpriteTopEffect(info.effect.get());
        } else if (!(info.flags & drawnElsewhere)) {
            info.effect->RenderFront(canvas);
        }
    };
    for (const EffectInfo& info : mDurative) render(info, QVSPREFFFLAG_DRAW_BEFORE_SPRITE | QVSPREFFFLAG_DRAW_WINDOW);
    // Window effects get a walk of their own, so that they cover the other durative ones. Those
    // that are also on top were pushed in the first walk and are left out here.
    for (const EffectInfo& info : mDurative) {
        const unsigned place = info.flags & (QVSPREFFFLAG_DRAW_WINDOW | QVSPREFFFLAG_DRAW_ON_TOP);
        if (place == QVSPREFFFLAG_DRAW_WINDOW) info.effect->RenderFront(canvas);
    }
    // Played effects come last, and for them DRAW_WINDOW changes nothing.
    for (const EffectInfo& info : mPlayed) render(info, QVSPREFFFLAG_DRAW_BEFORE_SPRITE);
}

}  // namespace Zandrel
