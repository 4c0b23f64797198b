#pragma once

#include "base/math/MColor.h"
#include "render/RenderState.h"
#include "scene/material/IMMaterialData.h"

namespace Fennibar {

/// The small material of code-built geometry: a diffuse texture, clamped, over fixed states (blending as the default
/// pass, depth compared less-or-equal and written, solid counter-clockwise culling). Main thread only.
class MSimpleMeshMatlData : public IMMaterialPassData {
public:
    /// Loads the texture at once, even while loading is otherwise kept off the render thread.
    explicit MSimpleMeshMatlData(const MString& textureFile);
    /// No texture, over the given states and colour.
    MSimpleMeshMatlData(const SBlendStateData& blend, const SDepthStateData& depth, const SSamplerStateData& sampler,
                        const SRasterizerStateData& rasterizer, const MLinearColor& color);

    void SetTexture(const MString& textureFile);
    void SetSamplerState(const SSamplerStateData& state);
    bool HasDiffsueTexture() const { return static_cast<bool>(mDiffuse.mTexture); }

    bool HasAlphaClip() const override { return mAlphaClip.r != 0; }
    const MLinearColor& GetAlphaClipRef() const override { return mAlphaClip; }
    const SBlendStateData* GetBlendStateData() const override { return &mBlend; }
    const SRasterizerStateData* GetRasterizerStateData() const override { return &mRasterizer; }
    const SDepthStateData* GetDepthStateData() const override { return &mDepth; }
    const SSamplerStateData& GetSamplerStateData() const { return mSampler; }
    const STextureRenderData& GetDiffuseMapRenderData() const override { return mDiffuse; }
    MString GetShaderMacro(MModelNode* node, IMRenderTarget* target) const override;

    MLinearColor mColor{1, 1, 1, 1};

private:
    SBlendStateData mBlend = DefaultDXBlendData();
    SDepthStateData mDepth{CF_LessEqual, 1, 0};
    SSamplerStateData mSampler = sSamplerDefaultClamp;
    SRasterizerStateData mRasterizer = DefaultRasterizerStateData();
    MLinearColor mAlphaClip{0, 0, 0, 0};  ///< The reference, then three values kept with it.
    STextureRenderData mDiffuse;
};

}  // namespace Fennibar
