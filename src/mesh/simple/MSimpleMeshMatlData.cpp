/*
 * Keeps a simple material's states and fills its diffuse slot, whose texture and sampler are set
 * independently, so either can change without the other.
 */
#include "mesh/simple/MSimpleMeshMatlData.h"

#include "render/AppSettings.h"
#include "render/RenderStatePool.h"
#include "render/textures/MImageTextureManager.h"

namespace Fennibar {

MSimpleMeshMatlData::MSimpleMeshMatlData(const MString& textureFile) {
    // Already holds the default clamp; the call is needed to put the matching pooled state into
    // the diffuse slot.
    SetSamplerState(mSampler);
    SetTexture(textureFile);
}

MSimpleMeshMatlData::MSimpleMeshMatlData(const SBlendStateData& blend, const SDepthStateData& depth,
                                         const SSamplerStateData& sampler, const SRasterizerStateData& rasterizer,
                                         const MLinearColor& color)
    : mColor(color), mBlend(blend), mDepth(depth), mRasterizer(rasterizer) {
    SetSamplerState(sampler);
}

void MSimpleMeshMatlData::SetTexture(const MString& textureFile) {
    // Has to live until the texture call returns, as its scope sets how long synchronous loading
    // lasts.
    const ScopedSynchronousLoading synchronous;
    mDiffuse.mTexture = MImageTextureManager::GetInstance()->CreateOrRetrieveTex(textureFile, 0, true);
}

void MSimpleMeshMatlData::SetSamplerState(const SSamplerStateData& state) {
    mSampler = state;
    mDiffuse.mSamplerState = GetPooledState(state);
}

MString MSimpleMeshMatlData::GetShaderMacro(MModelNode* /*node*/, IMRenderTarget* /*target*/) const {
    return {};
}

}  // namespace Fennibar
