/*
 * Supplies a stage's input, either from the one texture it holds or by asking the global table on
 * each call.
 */
#include "render/postprocess/IMTextureProvider.h"

namespace Fennibar {

MImageTextureProvider::MImageTextureProvider(MSafeRefCountPtr<IMTexture> texture) : mTexture(std::move(texture)) {
    MAssert(mTexture);
}

MSafeRefCountPtr<IMTexture> MRenderTargetTextureProvider::GetTexture() {
    return MGlobalRenderTargetTextures::GetInstance()->GetRenderTargetByName(mName);
}

}  // namespace Fennibar
