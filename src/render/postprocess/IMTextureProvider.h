#pragma once

#include "render/targets/MGlobalRenderTargetTextures.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// What a post-processing stage reads: a texture it was given, or a global render target looked up anew each time.
class IMTextureProvider {
public:
    virtual ~IMTextureProvider() = default;
    virtual MSafeRefCountPtr<IMTexture> GetTexture() = 0;
};

using MTextureProviderPtr = MRefCountPtr<IMTextureProvider>;

class MImageTextureProvider final : public IMTextureProvider {
public:
    /// Asserts that the texture is alive.
    explicit MImageTextureProvider(MSafeRefCountPtr<IMTexture> texture);
    MSafeRefCountPtr<IMTexture> GetTexture() override { return mTexture; }

private:
    MSafeRefCountPtr<IMTexture> mTexture;
};

class MRenderTargetTextureProvider final : public IMTextureProvider {
public:
    explicit MRenderTargetTextureProvider(MGlobalRenderTargetTextures::ETextureName name) : mName(name) {}
    /// The slot's current target, which a resize may have replaced.
    MSafeRefCountPtr<IMTexture> GetTexture() override;

private:
    MGlobalRenderTargetTextures::ETextureName mName;
};

}  // namespace Fennibar
