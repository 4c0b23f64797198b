#pragma once

#include "base/math/MMatrix.h"
#include "render/RenderStatePool.h"
#include "render/targets/MGlobalRenderTargetTextures.h"
#include "scene/camera/MCameraNode.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

/// One way of drawing the scene: the colour and depth buffers it draws into (global render-target slots), its
/// default states, the view and projection its node renders read, and the shader framework and vertex inputs those
/// renders need. Every drawable node keeps one node render per target it is drawn into. Render thread only.
class IMRenderTarget {
public:
    using ETextureName = MGlobalRenderTargetTextures::ETextureName;
    using EDepthStencilBufferName = MGlobalRenderTargetTextures::EDepthStencilBufferName;

    /// The view matrix, then the projection matrix.
    struct SRenderParameters {
        MMatrix mView;
        MMatrix mProjection;
    };

    /// Blending of source alpha, depth test less-or-equal with writes, solid fill culling counter-clockwise, and the
    /// application's filter clamped; no state objects until Init.
    IMRenderTarget();
    IMRenderTarget(const IMRenderTarget&) = delete;
    IMRenderTarget& operator=(const IMRenderTarget&) = delete;
    virtual ~IMRenderTarget() = default;

    /// What kind of drawing it does; node renders are made per usage.
    virtual int GetUsage() = 0;
    /// The vertex inputs its node renders read (EVertexInputMask).
    virtual uint32_t GetVertexDelcarationInfo() = 0;
    /// Binds the selected global target's surface; asserts unbuilt or when the slot has none.
    virtual void SetBackBuffer2RSI();
    /// Binds the selected global depth-stencil buffer; asserts unbuilt or when the slot has none.
    virtual void SetDepthBuffer2RSI();
    virtual RSISurfacePtr GetRSIBackBuffer();
    virtual RSISurfacePtr GetRSIDepthBuffer();
    /// The selected global target, made on first use.
    virtual MSafeRefCountPtr<MRenderTargetTexture> GetBufferTexture();
    /// Each node draws every render it keeps for this target.
    virtual void Render(const MVector<MModelNodePtr>& nodes);
    /// Each node's first render for this target, when there is one.
    virtual void Render(const MVector<MModelNode*>& nodes);
    virtual MString GetShaderFrameworkName() = 0;
    virtual const MVector<MString>& GetVertexShaderSlots() { return mVertexShaderSlots; }
    virtual const MVector<MString>& GetPixelShaderSlots() { return mPixelShaderSlots; }
    virtual SRenderParameters* GetRenderParameters() { return &mRenderParameters; }
    virtual bool ForceRenderState() { return false; }
    /// Makes the four state objects and selects the buffers.
    virtual void Init() = 0;

    /// Runs Init the first time only.
    void BuildRenderTarget();
    bool IsBuilt() const { return mBuilt; }

    void SelectBackBuffer(ETextureName name) { mBackBuffer = name; }
    void SelectDepthBuffer(EDepthStencilBufferName name) { mDepthBuffer = name; }
    ETextureName GetBackBufferName() const { return mBackBuffer; }
    EDepthStencilBufferName GetDepthBufferName() const { return mDepthBuffer; }

    // Each asserts on an unbuilt target.
    void SetDefaultBlendState();
    void SetDefaultDepthState();
    void SetDefaultRasterizerState();
    /// Also asserts on a stage beyond the device's.
    void SetDefaultSamplerState(uint32_t stage);
    /// Rasterizer, depth and blend, then on every stage the sampler with no texture.
    void SetDefaultRenderState2RSI();

    void SetCamera(const MCameraNodePtr& camera) { mCamera = camera; }
    const MCameraNodePtr& GetCamera() const { return mCamera; }

    const SBlendStateData& GetBlendData() const { return mBlendData; }
    const SDepthStateData& GetDepthData() const { return mDepthData; }
    const SRasterizerStateData& GetRasterizerData() const { return mRasterizerData; }
    const SSamplerStateData& GetSamplerData() const { return mSamplerData; }

protected:
    /// Makes the state objects of the four descriptions, as a concrete Init may.
    void TakeStatesFromPools();

    SRenderParameters mRenderParameters;
    MCameraNodePtr mCamera;
    ETextureName mBackBuffer = MGlobalRenderTargetTextures::RT_None;
    EDepthStencilBufferName mDepthBuffer = MGlobalRenderTargetTextures::DSB_None;
    MVector<MString> mVertexShaderSlots;
    MVector<MString> mPixelShaderSlots;
    SBlendStateData mBlendData;
    RSIBlendStatePtr mBlendState;
    SDepthStateData mDepthData;
    RSIDepthStatePtr mDepthState;
    SRasterizerStateData mRasterizerData;
    RSIRasterizerStatePtr mRasterizerState;
    SSamplerStateData mSamplerData;
    RSISamplerStatePtr mSamplerState;
    bool mBuilt = false;
};

}  // namespace Fennibar
