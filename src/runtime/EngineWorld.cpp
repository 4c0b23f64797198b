/*
 * Answers the engine's questions about the world and takes a picture of it. The queries tolerate a
 * missing world, either with a neutral value such as scale 1 or count 0, or by leaving the shadow
 * parameters as the caller set them.
 */
#include "draw/Renderer.h"
#include "runtime/Engine.h"
#include "world/World.h"

namespace Zandrel {

CRECT Engine::GetViewport() const {
    return mWorld ? mWorld->GetViewport() : CRECT();
}

float Engine::GetWorldScale() const {
    return mWorld ? mWorld->GetScale() : 1.0f;
}

void Engine::UpdateSpriteAction(unsigned delta) {
    if (mWorld) mWorld->UpdateSpriteAction(delta);
}

int Engine::GetAllSpriteCount() const {
    return mWorld ? mWorld->GetAllSpriteCount() : 0;
}

void Engine::GetAllSpriteDetail(Fennibar::CMap<std::string, int>& counts) const {
    // Cleared before the test for a world, so old counts do not survive when there is none.
    counts.clear();
    if (mWorld) mWorld->GetAllSpriteDetail(counts);
}

void Engine::GetSpriteShadowParam(float& first, float& second) const {
    if (mWorld) mWorld->GetSpriteShadowParam(first, second);
}

// Returns 0 when there is no picture; otherwise the caller receives the new render target, which
// is not freed here.
int Engine::CaptureWorld() {
    // The pointers are tested first, since the later conditions use them.
    if (!mRenderer || !mWorld || mRenderer->TestDevice() != QVDS_OK || !mWorld->IsMapFull()) return 0;
    const XDisplayMode mode = mRenderer->GetDisplayMode();
    const int picture = mRenderer->CreateRenderTarget(mode.width, mode.height,
                                                      mode.bitperpix == 32 ? QVTEXFMT_A8R8G8B8 : QVTEXFMT_A4R4G4B4);
    if (picture == 0) return 0;

    mRenderer->JustBegin();
    mRenderer->PushRenderTarget(picture);
    mRenderer->SetViewportScale(mWorld->GetScale());
    mWorld->RenderCaptureWorld();
    // Undoes the scale set for the capture before the target is popped, so it does not carry over
    // into later drawing.
    mRenderer->SetViewportScale(1);
    mRenderer->PopRenderTarget();
    mRenderer->JustEnd();
    return picture;
}

}  // namespace Zandrel
