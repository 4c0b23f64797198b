/*
 * Wraps whichever kind of input a stage is given in a provider, so that a slot name is turned into
 * a texture only when the provider is asked, while a texture passed in directly stays fixed.
 */
#include "render/postprocess/IMPostProcess.h"

namespace Fennibar {

void MImagePostProcess::SetInput(const MSafeRefCountPtr<IMTexture>& texture) {
    MAssert(texture);
    mInput = MakeRefCounted<MImageTextureProvider>(texture);
}

void MImagePostProcess::SetInput(ETextureName name) {
    mInput = MakeRefCounted<MRenderTargetTextureProvider>(name);
}

void MImagePostProcess::SetInput(const MTextureProviderPtr& provider) {
    MAssert(provider);
    mInput = provider;
}

MSafeRefCountPtr<MRenderTargetTexture> MImagePostProcess::GetOutput() {
    return MGlobalRenderTargetTextures::GetInstance()->GetRenderTargetByName(mOutput);
}

}  // namespace Fennibar
