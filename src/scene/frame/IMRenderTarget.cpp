/*
 * Turns a target's descriptions and buffer slots into bound render state, and draws node renders
 * that belong to the target. BuildRenderTarget has to run first, because the binding calls assert
 * on the built flag. Buffers are looked up by slot name at each bind, so a newly selected slot
 * takes effect at the next one.
 */
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

IMRenderTarget::IMRenderTarget()
    : mBlendData{BO_Add, BF_SourceAlpha, BF_InverseSourceAlpha, BO_Add, BF_One, BF_One, CF_Always, 0},
      mDepthData{CF_LessEqual, 1, 0},
      mRasterizerData{FM_Solid, CM_CCW, 0, 0},
      mSamplerData{TF_AppDefault, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None} {}

void IMRenderTarget::BuildRenderTarget() {
    if (mBuilt) return;
    Init();
    // Set only after Init returns, so an Init that calls one of the binding methods here would
    // assert.
    mBuilt = true;
}

void IMRenderTarget::TakeStatesFromPools() {
    // The descriptions are read at this moment. A concrete Init must change them before this call;
    // later changes do not reach the state objects until it runs again.
    mBlendState = GetPooledState(mBlendData);
    mDepthState = GetPooledState(mDepthData);
    mRasterizerState = GetPooledState(mRasterizerData);
    mSamplerState = GetPooledState(mSamplerData);
}

MSafeRefCountPtr<MRenderTargetTexture> IMRenderTarget::GetBufferTexture() {
    return MGlobalRenderTargetTextures::GetInstance()->GetRenderTargetByName(mBackBuffer);
}

RSISurfacePtr IMRenderTarget::GetRSIBackBuffer() {
    MAssert(mBuilt);
    const auto target = GetBufferTexture();
    MAssert(target);
    return target->GetSurfaceRSI();
}

RSISurfacePtr IMRenderTarget::GetRSIDepthBuffer() {
    MAssert(mBuilt);
    const auto buffer = MGlobalRenderTargetTextures::GetInstance()->GetDepthStencilBufferByName(mDepthBuffer);
    MAssert(buffer);
    return buffer->GetSurfaceRSI();
}

void IMRenderTarget::SetBackBuffer2RSI() {
    // The qualified call bypasses virtual dispatch: this binds the slot's surface even where a
    // derived class overrides the getter. A class that wants another surface bound must override
    // this method too.
    RSISetRenderTarget(IMRenderTarget::GetRSIBackBuffer());
}

void IMRenderTarget::SetDepthBuffer2RSI() {
    RSISetDepthStencilBuffer(IMRenderTarget::GetRSIDepthBuffer());
}

void IMRenderTarget::Render(const MVector<MModelNodePtr>& nodes) {
    for (const MModelNodePtr& node : nodes) node->Render(this);
}

void IMRenderTarget::Render(const MVector<MModelNode*>& nodes) {
    for (MModelNode* node : nodes) {
        for (const MModelNode::SNodeRenderPair& pair : node->GetNodeRenders()) {
            if (pair.mTarget != this) continue;
            if (pair.mRender) pair.mRender->Render();
            // The search ends at the first pair for this target, even when its render is empty.
            break;
        }
    }
}

void IMRenderTarget::SetDefaultBlendState() {
    MAssert(mBuilt);
    RSISetBlendState(mBlendState);
}

void IMRenderTarget::SetDefaultDepthState() {
    MAssert(mBuilt);
    RSISetDepthState(mDepthState);
}

void IMRenderTarget::SetDefaultRasterizerState() {
    MAssert(mBuilt);
    RSISetRasterizerState(mRasterizerState);
}

void IMRenderTarget::SetDefaultSamplerState(uint32_t stage) {
    MAssert(mBuilt);
    MAssert(stage < gSDeviceCaps.mTextureStageCount);
    RSISetSamplerState(stage, mSamplerState);
}

void IMRenderTarget::SetDefaultRenderState2RSI() {
    MAssert(mBuilt);
    RSISetRasterizerState(mRasterizerState);
    RSISetDepthState(mDepthState);
    RSISetBlendState(mBlendState);
    for (uint32_t stage = 0; stage < gSDeviceCaps.mTextureStageCount; ++stage) {
        // Pairing the sampler with an empty texture also clears what earlier draws left on the
        // stage.
        RSISetSamplerState(mSamplerState, stage, RSITexturePtr());
    }
}

}  // namespace Fennibar
