/*
 * Composes the distorted picture as a full-screen pass over global render targets. Init fetches
 * the sampler and material once; Process then looks up its targets by slot on each run, so the
 * slots can be changed between frames. The scene and the map must have been drawn before Process
 * reads them.
 */
#include "scene/frame/MDistortPP.h"

#include "render/RenderStatePool.h"
#include "render/postprocess/MPostProcessHelper.h"
#include "render/textures/MRenderTargetTexture.h"

namespace Fennibar {
namespace {

constexpr int kSceneParameter = 0;
constexpr int kMapParameter = 1;

/// A render target makes its GPU objects on first use; one that was never drawn into is bound empty.
MSafeRefCountPtr<IMTexture> Bindable(MSafeRefCountPtr<IMTexture> texture) {
    // The cast gives null for an empty pointer and for other kinds of texture, which pass through
    // unchanged. GetTextureRSI is called for its side effect; the result is not needed.
    if (auto* const target = dynamic_cast<MRenderTargetTexture*>(texture.Get())) target->GetTextureRSI();
    return texture;
}

}  // namespace

void MDistortPP::Init() {
    mSecondInputSampler = GetPooledState(SSamplerStateData{TF_Point, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None});
    mMaterial = MaterialManager::GetInstance()->GetMaterial("/shader/matl/distort.xml");
}

void MDistortPP::PreProcess(const MModelNodeList& nodes) {
    // While disabled, the list from the last enabled call stays as it was.
    if (mEnabled) mNodes = nodes;
}

void MDistortPP::Process() {
    if (!mEnabled) return;
    MGlobalRenderTargetTextures& targets = *MGlobalRenderTargetTextures::GetInstance();
    const auto output = targets.GetRenderTargetByName(mOutput);
    // An empty surface selects the default back buffer, so an output slot without a target draws
    // to the screen.
    RSISetRenderTarget(output ? output->GetSurfaceRSI() : RSISurfacePtr());
    const auto depth = targets.GetDepthStencilBufferByName(mDepthBuffer);
    MAssert(depth);
    RSISetDepthStencilBuffer(depth->GetSurfaceRSI());

    const MPostProcessHelper& helper = *MPostProcessHelper::GetInstance();
    const MSafeRefCountPtr<IMTexture> map = Bindable(targets.GetRenderTargetByName(mSecondInput));
    if (mMaterial && mInput) {
        for (int pass = 0; pass < mMaterial->GetPassNum(); ++pass) {
            RenderPass& renderPass = *mMaterial->GetRenderPass(pass);
            renderPass.Apply();
            renderPass.SetTexParameter(kSceneParameter, Bindable(mInput->GetTexture()), helper.GetSampler());
            renderPass.SetTexParameter(kMapParameter, map, mSecondInputSampler);
        }
    }
    helper.DrawScreen();
    // Later drawing would otherwise land in the output target.
    RSISetRenderTarget(RSISurfacePtr());
}

}  // namespace Fennibar
