#pragma once

#include "render/textures/MRenderTargetTexture.h"

namespace Zandrel {

/// An off-screen colour texture with its own depth buffer. The GPU objects are made at the first begin.
class MMRenderTarget {
public:
    MMRenderTarget(int width, int height);

    /// Binds the target and clears it to transparent white.
    void begin();

    Fennibar::MTexturePtr GetColorTexture() const { return mColor; }

private:
    Fennibar::MSafeRefCountPtr<Fennibar::MRenderTargetTexture> mColor;
    Fennibar::MSafeRefCountPtr<Fennibar::MRenderTargetTexture> mDepth;
};

}  // namespace Zandrel
