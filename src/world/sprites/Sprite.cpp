/*
 * Runs one frame of a moving sprite: tick advances a teleport, then the walk, then the effects,
 * and RenderEntity draws what results. Place and facing live in the mover and carried effects in
 * mEffects, so many calls are handed on to these two. Models and actions are largely left to hooks
 * that the kinds override, with the action names and type kept here for frame listeners. A
 * teleport spans both halves: tick moves the sprite, while drawing records where it stood and
 * shows those places as fading ghosts.
 */
#include "world/sprites/Sprite.h"

#include "base/log/MLogManager.h"
#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "engine/settings/ConfigManager.h"
#include "world/effects/C3DEffect.h"
#include "world/effects/EffectManager.h"
#include "world/effects/ListEffect.h"
#include "world/effects/StaticTextEffect.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

// The engine is dereferenced at once and the mover keeps the reference, so it must not be null and
// must outlive the sprite.
Sprite::Sprite(EngineBase* engine) : Entity(engine), mMover(*this, *engine), mEffects(*this, *engine) {
    ++s_spriteNum;
}

Sprite::~Sprite() {
    --s_spriteNum;
}

void Sprite::tick(unsigned now, unsigned delta) {
    // The teleport goes first because placing the sprite drops the mover's path. A walk ordered
    // during a teleport is therefore lost at the next tick, before the mover could take a step.
    if (mTeleport) AdvanceTeleport(now);
    mMover.tick(now, delta);
    Update(delta);
}

void Sprite::Update(unsigned delta) {
    // The ghosts go in the same tick in which the teleport ends, since AdvanceTeleport has already
    // run.
    if (!mTeleport) mBlurFrames.clear();
    UpdateEffect(delta);
}

void Sprite::Report(QVUSA_TYPE type) {
    if (IApp* app = mEngine->GetApp()) app->OnUpdateSpriteAction(this, type);
}

// ---- Appearance

void Sprite::SetDirection(int x, int y) {
    const FPOINT facing = CPOINT(x, y).ToFloat() - GetLocation().ToFloat();
    mMover.setDirection(QVVECTOR3(facing.x, facing.y, 0));
}

void Sprite::SetVisible(bool visible) {
    Entity::SetVisible(visible);
    OnSetVisible();
}

void Sprite::SetEntityVisible(bool visible) {
    Entity::SetEntityVisible(visible);
    OnSetVisible();
}

void Sprite::SetHighlight(bool on) {
    Entity::SetHighlight(on);
    OnHighlight(on);
}

void Sprite::SetAlpha(uint8_t alpha) {
    // The hook runs only when the value changes, so setting the same alpha each frame costs
    // nothing more.
    if (std::exchange(mAlpha, alpha) != alpha) OnSetAlpha(alpha);
}

// ---- Model and actions

bool Sprite::SetModel(const std::string& name, bool /*async*/) {
    if (name == mModelName) return true;
    // A new model makes the old action names meaningless. Only an empty name is stored here; for
    // any other, mModelName keeps its value until a kind sets it.
    mDefaultActionName.clear();
    mCurrentActionName.clear();
    if (name.empty()) mModelName.clear();
    return true;
}

void Sprite::SetRideName(const std::string& name) {
    ResetStepAction(name);
    // Set before the height and the effect position are reset, so that overrides of those hooks
    // can ask whether the sprite rides. An empty name dismounts and leaves the height at 0.
    mRiding = !name.empty();
    mHorseHeight = 0;
    if (mRiding) ResetHorseHeight(name);
    ResetEffectPos();
}

bool Sprite::PlayAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed) {
    // A refused action leaves the name and type of the one before in place.
    if (!PlayActionImpl(name, load, speed)) return false;
    mCurrentActionType = LookUpActionType(name);
    mCurrentActionName = name;
    return true;
}

uint16_t Sprite::LookUpActionType(const std::string& action) const {
    SpriteManager* manager = mEngine->GetSpriteManager();
    return manager ? manager->GetActionTypes().GetActionType(action) : 0;
}

void Sprite::RegisterFrameNotify(SpriteNotify* listener, const std::string& action, int frame) {
    // Listeners are kept in a set, so registering twice for the same frame still gives one call,
    // and one deregistration ends it.
    if (listener) mFrameListeners[{frame, action}].insert(listener);
}

void Sprite::DeregisterFrameNotify(SpriteNotify* listener, const std::string& action, int frame) {
    const auto found = mFrameListeners.find({frame, action});
    if (found == mFrameListeners.end()) return;
    found->second.erase(listener);
    // Dropping empty sets lets NotifyFrame return early when nobody listens.
    if (found->second.empty()) mFrameListeners.erase(found);
}

void Sprite::NotifyFrame(int frame) {
    if (mFrameListeners.empty()) return;
    // Copies, since a listener may start another action, and deregister itself or others.
    const std::string played = mCurrentActionName;
    // Listeners of the default action are found by its name, yet they are told the empty current
    // name. With the default "stand" at frame 3, the key is (3, "stand") and OnPlayFrame receives
    // "".
    const std::pair key(frame, played.empty() ? mDefaultActionName : played);
    const auto found = mFrameListeners.find(key);
    if (found == mFrameListeners.end()) return;
    for (SpriteNotify* listener : std::set(found->second)) {
        // Looked up afresh for each listener, because the call before may have erased this entry
        // or the listener in it. The loop runs over a copy, so one that registers during the loop
        // waits for the next notification.
        const auto still = mFrameListeners.find(key);
        if (still != mFrameListeners.end() && still->second.contains(listener)) {
            listener->OnPlayFrame(this, played, frame);
        }
    }
}

// ---- Effects

void Sprite::PlayEffect(const std::string& name, int x, int y, int loops, unsigned flags, uint8_t soundType) {
    // A null from CreateEffect needs no test here, as the overload ignores it.
    PlayEffect(mEngine->GetEffectManager()->CreateEffect(name, false), x, y, loops, flags, soundType);
}

void Sprite::PlayEffect(IEffect* effect, int x, int y, int loops, unsigned flags, uint8_t soundType) {
    if (!effect) return;
    if (!(flags & QVSPREFFFLAG_NO_SOUND)) effect->SetSoundType(soundType);
    effect->SetLoopNum(loops);
    mEffects.AddPlayed(effect, {x, y}, flags);
}

IEffect* Sprite::SetDurativeEffect(const std::string& name, const CPOINT& offset, unsigned flags) {
    IEffect* effect = mEngine->GetEffectManager()->CreateEffect(name, true);
    return effect && mEffects.AddDurative(effect, offset, flags) ? effect : nullptr;
}

void Sprite::SetDurativeEffect(IEffect* effect, const CPOINT& offset, unsigned flags) {
    if (effect) mEffects.AddDurative(effect, offset, flags);
}

void Sprite::PlayEffect(const std::string& name, const CPOINT& offset, int loops, const std::string& socket,
                        bool async) {
    PlayEffect(mEngine->GetEffectManager()->CreateEffect(name, false), offset, loops, socket, async);
}

void Sprite::PlayEffect(IEffect* effect, const CPOINT& offset, int loops, const std::string& socket, bool async) {
    if (!effect) return;
    if (effect->GetType() != QVET_3D) {
        // Logged before the removal, since the message reads the effect's name.
        Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error,
                                   "Sprite::PlayEffect, effect is not 3D : %s", effect->GetName().c_str());
        mEngine->GetEffectManager()->RemoveEffect(effect);
        return;
    }
    effect->AssureResource(async);
    PlayEffectImpl(static_cast<C3DEffect*>(effect), offset, loops, socket, async);
}

IEffect* Sprite::SetDurativeEffect(const std::string& name, const CPOINT& offset, const std::string& socket,
                                   bool async) {
    IEffect* const effect = mEngine->GetEffectManager()->CreateEffect(name, true);
    if (!effect) return nullptr;
    if (effect->GetType() != QVET_3D) {
        Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Error,
                                   "Sprite::SetDurativeEffect, effect is not 3D : %s", effect->GetName().c_str());
        mEngine->GetEffectManager()->RemoveEffect(effect);
        return nullptr;
    }
    effect->AssureResource(async);
    // The reference deletes the effect when the sprite does not keep it.
    return SetDurativeEffectImpl(XHardRef<C3DEffect>(static_cast<C3DEffect*>(effect)), offset, socket, async) ? effect
                                                                                                              : nullptr;
}

void Sprite::PlayEffectImpl(C3DEffect* effect, const CPOINT&, int, const std::string&, bool) {
    mEngine->GetEffectManager()->RemoveEffect(effect);
}

IEffect* Sprite::SetContinueEffect(const std::string& start, const std::string& loop, const std::string& end,
                                   int totalTime, const CPOINT& offset, unsigned flags) {
    IEffect* effect = mEngine->GetEffectManager()->CreateListEffect(
        start, loop, end, totalTime, true, (flags & QVSPREFFFLAG_ASYNC) != 0, (flags & QVSPREFFFLAG_NO_SOUND) != 0);
    if (effect) mEffects.AddPrepared(effect, effect->GetPlayState() == QVES_EMPTY, offset, flags);
    return effect;
}

IEffect* Sprite::SetTextEffect(const std::string& text, const CPOINT& offset) {
    IEffect* effect = mEngine->GetEffectManager()->CreateStaticTextEffect(text);
    mEffects.AddPrepared(effect, false, offset, 0);
    return effect;
}

void Sprite::RemoveDurativeEffect(IEffect* effect) {
    // Effects that mEffects does not know, such as those a kind hung on a socket, are passed to
    // the kind's hook. ChangeEffectOffset falls back in the same way.
    if (!mEffects.Remove(effect)) RemoveEffectImpl(effect);
}

bool Sprite::ChangeEffectOffset(IEffect* effect, const CPOINT& offset) {
    return mEffects.SetOffset(effect, offset) || ChangeEffectOffsetImpl(effect, offset);
}

bool Sprite::SetBindFile(int slot, const std::string& path) {
    mEffects.SetBindFile(slot, path);
    return true;
}

void Sprite::RenderEffectBack(Canvas* canvas) {
    if (!IsModelValid()) return;
    mEffects.RenderBack(canvas);
    RenderChildSpriteEffectBack();
}

void Sprite::RenderEffectFront(Canvas* canvas) {
    if (!IsModelValid()) return;
    mEffects.RenderFront(canvas);
    RenderChildSpriteEffectFront();
}

// ---- Teleport

void Sprite::TeleportWithBlur(const CPOINT& target, int duration, int hold) {
    StopMove();
    // Replaces a teleport still under way, for which no end is then reported. The start is taken
    // from the engine's tick, so the time given to tick must come from the same clock and not lie
    // before it.
    mTeleport = {GetLocation(), target, mEngine->GetTick(), duration, hold};
    mBlurFrames.clear();
}

void Sprite::AdvanceTeleport(unsigned now) {
    const Teleport teleport = *mTeleport;
    // The subtraction is unsigned, so it stays right when the tick counter wraps: from 4294967290
    // to 5 it gives 11.
    const double elapsed = now - teleport.startTick;
    if (elapsed < teleport.duration) {
        const auto between = [&](double from, double to) {
            // Moves evenly: from 100 to 200 in 400 ticks, 100 ticks in, this gives 125. A duration
            // of 0 never gets here, so there is no division by zero.
            return TruncateToInt(from + (to - from) * elapsed / teleport.duration);
        };
        SetLocation({between(teleport.start.x, teleport.target.x), between(teleport.start.y, teleport.target.y)});
        return;
    }
    SetLocation(teleport.target);
    // The sprite waits at the target while its ghosts fade. With a duration of 400 and a hold of
    // 300 it still waits at 700, and the first tick after that ends the teleport.
    if (elapsed - teleport.duration > teleport.hold) {
        // Cleared before the report, so that a handler may start another teleport without having
        // it wiped out here.
        mTeleport.reset();
        Report(QVUSA_TELEPORT_END);
    }
}

// ---- Drawing

void Sprite::RenderBeforeMid() {
    if (IsVisible() && mAlpha != 0) RenderEffectBack(nullptr);
}

void Sprite::RenderSpriteOnly() {
    if (IsVisible() && IsTitleVisible()) RenderSprite(false, nullptr, nullptr, false);
}

/// Answers the depth of the water in which the sprite stands.
unsigned Sprite::CheckLocation() {
    unsigned depth = 0;
    const bool invalid = !mEngine->GetWaterDepth(GetLocation(), depth);
    const bool wasInvalid = std::exchange(mLocationInvalid, invalid);
    // Reported once on entering an invalid place, not in each frame spent there. Returning to a
    // valid place arms the report again.
    if (invalid && !wasInvalid && mEngine->GetApp()) mEngine->GetApp()->OnSpriteLocationError(this);
    return depth;
}

void Sprite::RenderEntity(Canvas* canvas) {
    if (mAlpha == 0) return;
    // In screen coordinates the location is no place in the world, so the water is not asked
    // about.
    const bool inWater = !mScreenCoord && CheckLocation() != 0;
    const bool blurred = mTeleport && mEngine->GetConfigManager()->IsBlurForTeleport();
    const bool ghosts = blurred && !mBlurFrames.empty();

    // The detour through a picture is taken only for ghosts or water. A handle of 0 falls back to
    // drawing directly, without ghosts.
    if (const int picture = ghosts || inWater ? mEngine->GetSpritePictureHandle() : 0) {
        RenderThroughPicture(picture, canvas, ghosts);
    } else {
        RenderSprite(true, canvas, nullptr, mSolidMask);
    }
    // Recorded after drawing, so the present place becomes a ghost only from the next frame on.
    // The first frame of a teleport has none.
    if (blurred) mBlurFrames.push_back({GetLocation(), mEngine->GetTick()});
    RenderEffectFront(canvas);
}

void Sprite::RenderThroughPicture(int picture, Canvas* canvas, bool ghosts) {
    constexpr float kFreshGhostAlpha = 0.8f;
    Renderer& renderer = *mEngine->GetRenderer();
    FRECT rect;
    renderer.PushRenderTarget(picture);
    renderer.Clear(0);
    // Draws into the picture and gets back in rect the part of the screen that the sprite covers.
    RenderSprite(false, canvas, &rect, false);
    renderer.PopRenderTarget();

    // The picture covers the screen, which shows the viewport at the world's scale.
    const float scale = mEngine->GetWorldScale();
    const FRECT view = mEngine->GetViewport().ToFloat();
    const FPOINT size(view.Width() * scale, view.Height() * scale);
    // Clipped to the screen, so that the source below stays within the picture. When nothing is
    // left, the ghosts are not drawn either.
    rect = {std::max(rect.left, 0.0f), std::max(rect.top, 0.0f), std::min(rect.right, size.x),
            std::min(rect.bottom, size.y)};
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    // Texture coordinates from 0 to 1, with the vertical axis running upwards: on a screen 600
    // high, a top of 150 becomes 1 - 0.25 = 0.75.
    const FRECT source(rect.left / size.x, 1 - rect.top / size.y, rect.right / size.x, 1 - rect.bottom / size.y);
    const auto draw = [&](const FRECT& at, QVCOLOR color) {
        renderer.DrawPicture({.handle = picture, .pRect = &at, .pColor = &color, .colorCount = 1, .pSrcrect = &source});
    };

    if (ghosts) {
        const auto hold = static_cast<float>(mTeleport->hold);
        const auto ageOf = [&](const BlurFrame& frame) { return static_cast<float>(mEngine->GetTick() - frame.tick); };
        // Ghosts that have reached the hold time go before the division below, so life stays above
        // 0. With a hold of 0 all of them go and nothing is divided by it.
        std::erase_if(mBlurFrames, [&](const BlurFrame& frame) { return ageOf(frame) >= hold; });
        for (const BlurFrame& frame : mBlurFrames) {
            const float life = (hold - ageOf(frame)) / hold;
            // The cube makes a ghost fade quickly at first and slowly at the end. At half its life
            // and a sprite alpha of 255, it gets 255 * 0.125 * 0.8, cut to 25.
            const auto alpha = static_cast<uint8_t>(mAlpha * life * life * life * kFreshGhostAlpha);
            // Each ghost is the present picture moved to an earlier place, not the pose of that
            // time. The distance is in world pixels, hence the scale.
            draw(rect + (frame.position.ToFloat() - GetLocation().ToFloat()) * scale, kOpaqueWhite.WithAlpha(alpha));
        }
    }
    // Drawn after the ghosts, so that the sprite itself lies on top of them.
    draw(rect, kOpaqueWhite);
    Render3DFrontEffect();
}

}  // namespace Zandrel
