/*
 * Pairs a colour texture with a depth texture of equal size and makes both the current target,
 * cleared.
 */
#include "draw/MMRenderTarget.h"

#include "render/RSI.h"

namespace Zandrel {

using namespace Fennibar;

MMRenderTarget::MMRenderTarget(int width, int height)
    : mColor(new MRenderTargetTexture(width, height, EF_RGBA8, 1)),
      mDepth(new MRenderTargetTexture(width, height, EF_Depth16, 1)) {}

void MMRenderTarget::begin() {
    constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
    RSISetRenderTarget(mColor->GetSurfaceRSI());
    RSISetDepthStencilBuffer(mDepth->GetSurfaceRSI());
    // Comes last, as it clears whatever is bound.
    RSIClear(true, kTransparentWhite, true, 1.0f, false, 0);
}

}  // namespace Zandrel
