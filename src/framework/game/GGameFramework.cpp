/*
 * Answers the host from the static pointers of GCamera and GGame, read anew on each call. The
 * facade stores nothing itself, so it can be made before the game, when GetGame still answers
 * null.
 */
#include "framework/game/GGameFramework.h"

#include "framework/camera/GCamera.h"
#include "framework/effect/GEffect.h"
#include "framework/game/GGame.h"
#include "framework/sprite/GSprite.h"
#include "render/RSI.h"

namespace Fennibar {

ICamera* GGameFramework::GetCamera() {
    return GCamera::mCamera;
}

GGame* GGameFramework::GetGame() {
    return GGame::mGame;
}

ISprite* GGameFramework::CreateSprite() {
    return new GSprite;
}

void GGameFramework::DestroySprite(ISprite* sprite) {
    delete sprite;
}

IEffect* GGameFramework::CreateEffect() {
    return new GEffect;
}

void GGameFramework::DestroyEffect(IEffect* effect) {
    delete effect;
}

MString GGameFramework::GetDisplayDeviceName() {
    return MString(RSIGetDeviceName());
}

}  // namespace Fennibar
