/*
 * Forwards effect calls to HeldEffects and animation collection calls to AniManager. Both are made
 * in the first frame and destroyed by Exit; outside that time getters answer null or 0, and
 * settings are dropped, not stored for later.
 */
#include "runtime/Engine.h"
#include "runtime/HeldEffects.h"
#include "world/anim/AniManager.h"
#include "world/effects/IEffect.h"

namespace Zandrel {

IEffect* Engine::CreateEffect(const std::string& name, bool async) {
    return mHeldEffects ? mHeldEffects->Create(name, async) : nullptr;
}

void Engine::DrawEffect(IEffect* effect) {
    // Goes straight to the effect, without HeldEffects, and draws at once, so call it while a
    // frame is being drawn.
    if (effect) effect->Render(nullptr);
}

void Engine::ReleaseEffect(IEffect* effect) {
    if (mHeldEffects) mHeldEffects->Release(effect);
}

void Engine::HoldEffect(const std::string& name) {
    if (mHeldEffects) mHeldEffects->Hold(name);
}

void Engine::ReleaseEffect(const std::string& name) {
    if (mHeldEffects) mHeldEffects->Release(name);
}

void Engine::OpenEffectLog() {
    // A static flag shared by all objects, not one per effect. Engine::Render clears it after
    // ending the frame.
    GUObject::s_effectLog = true;
}

int Engine::GetAniPicGCTime() const {
    return mAnimations ? mAnimations->GetAniPicGCTime() : 0;
}

void Engine::SetAniPicGCTime(int milliseconds) {
    if (mAnimations) mAnimations->SetAniPicGCTime(milliseconds);
}

int Engine::GetAniVumGCTime() const {
    return mAnimations ? mAnimations->GetAniVumGCTime() : 0;
}

void Engine::SetAniVumGCTime(int milliseconds) {
    if (mAnimations) mAnimations->SetAniVumGCTime(milliseconds);
}

void Engine::setGCCooldown(int milliseconds) {
    if (mAnimations) mAnimations->SetGCCooldown(milliseconds);
}

void Engine::GCNow() {
    if (mAnimations) mAnimations->GarbageCollectionAll();
}

}  // namespace Zandrel
