/*
 * Draws an effect node with work split between set-up and drawing. The constructor derives the
 * shader defines from the vertex inputs and the material, fetches the matching material and pooled
 * states, and looks up the parameter indices. Render then walks the material's passes: it
 * overrides states, applies the pass, uploads the node's current values and draws the mesh. The
 * node's material wrapper feeds both stages, so its layer count must match the layers found at
 * construction.
 */
#include "fx/effect/MEffectCommonNodeRender.h"

#include "base/log/MAssert.h"
#include "fx/effect/MEffectMaterial.h"
#include "fx/effect/MEffectNode.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "render/AppSettings.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "render/RenderStatePool.h"
#include "render/vertex/MVertexDeclaration.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

MEffectCommonNodeRenderForwardLightening::MEffectCommonNodeRenderForwardLightening(MEffectCommonNode* node,
                                                                                   IMRenderTarget* target)
    : mNode(node), mTarget(target) {
    MAssert(node && target);
    // The cast is unchecked: the node's pass data must already be an
    // MEffectCommonMaterialPassWrapper when this renderer is made.
    const auto* const wrapper = static_cast<const MEffectCommonMaterialPassWrapper*>(
        static_cast<const IMMaterialPassData*>(node->GetMaterialPassData2(0, 0, 0)));

    MVector<MString> defines;
    // This call also fills the defines from which the macro text below is made, so it has to come
    // first.
    const MVertexElementList elements = MVertexDeclarationSplitter::GetDeclaration(
        target->GetVertexDelcarationInfo(), false, node->GetVertexDeclarationData(), defines);
    mDeclaration = MVertexDeclarationPool::GetInstance()->GetRSIVertexDeclaration(elements);

    mMacroText = MVertexDeclarationSplitter::GetMacroText(defines);
    // The same flag guards the upload of the blend colour in Render, so the define and the upload
    // go together.
    if (wrapper->IsColorAnimated()) mMacroText += "#define PS_ColorBlendFactor\n";
    mMacroText += wrapper->GetShaderMacro(node, target);
    mMaterial = MaterialManager::GetInstance()->GetMaterial(kMaterialFile, mMacroText);

    mRasterizer = GetPooledState(*wrapper->GetRasterizerStateData());
    mDepth = GetPooledState(*wrapper->GetDepthStateData());
    mBlend = GetPooledState(*wrapper->GetBlendStateData());

    // Without a usable material the indices stay -1 and mLayers stays empty; the pass loop in
    // Render then does not run.
    if (!mMaterial || mMaterial->GetPassNum() == 0) return;
    // The indices are looked up in pass 0 only, and Render uses them for each pass.
    const RenderPass& pass = *mMaterial->GetRenderPass(0);
    mWorldViewProj = pass.GetParameterIndex("gWorldViewProjMatrix_EP");
    mVertexMask = pass.GetParameterIndex("gVertexMask");
    mBlendColor = pass.GetParameterIndex("gBlendColor_CBF");
    for (int j = 0; j < wrapper->GetTextureLayerCount(); ++j) {
        mLayers.push_back({pass.GetParameterIndex(MString::Printf("gSampler%d", j)),
                           pass.GetParameterIndex(MString::Printf("gUVTransDML%d", j)),
                           pass.GetParameterIndex(MString::Printf("gAlphaClip%d", j)),
                           pass.GetParameterIndex(MString::Printf("gUVRotate%d", j))});
    }
}

MEffectCommonNodeRenderForwardLightening::~MEffectCommonNodeRenderForwardLightening() = default;

void MEffectCommonNodeRenderForwardLightening::Render() {
    // Higher values are dropped first: at level 1 a node of priority 1 is drawn and one of
    // priority 2 is not. Skipped nodes are not counted in the statistics.
    if (mNode->GetPresentPriority() > MEngineSettings::GetInstance()->mEffectPresentPriority.Get()) return;
    ++gSAppStats.mEffectComponentCount;

    const uint32_t blendMode = mNode->GetBlendMode();
    MLinearColor mask = mNode->GetVertexColorMask();
    if (blendMode != MMaterialSchemeFactory::kBlendAlpha && blendMode != MMaterialSchemeFactory::kBlendAlphaAlt) {
        // Outside the two alpha modes the alpha is multiplied into the colour, so fading a node
        // also darkens it: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
        mask.r *= mask.a;
        mask.g *= mask.a;
        mask.b *= mask.a;
    }
    const auto* const wrapper = static_cast<const MEffectCommonMaterialPassWrapper*>(mNode->GetMaterialWrapper());
    // The pass keeps its own blend state only for kBlendAlpha with a mask alpha of at most 1.
    // kBlendAlphaAlt skips the multiplication above but still sets the pooled state.
    const bool ownBlend = mask.a > 1.0f || blendMode != MMaterialSchemeFactory::kBlendAlpha;

    RSISetVertexDeclaration(mDeclaration);
    for (int p = 0; mMaterial && p < mMaterial->GetPassNum(); ++p) {
        RenderPass& pass = *mMaterial->GetRenderPass(p);
        pass.SetRuntimeRasterizerState(mRasterizer);
        pass.SetRuntimeDepthState(mDepth);
        if (ownBlend) pass.SetRuntimeBlendState(mBlend);
        pass.Apply();
        // Asked for each pass: kinds that build their vertices for the view (particles) do it here.
        const MMatrix wvp = mNode->GetWorldViewProjMatrix(mTarget);
        pass.SetNumParameter(mWorldViewProj, wvp.Data());
        pass.SetNumParameter(mVertexMask, &mask);
        if (wrapper->IsColorAnimated()) pass.SetNumParameter(mBlendColor, &wrapper->GetBlendColor());
        for (int j = 0; j < std::ssize(mLayers); ++j) {
            const SLayerParameters& layer = mLayers[j];
            const STextureRenderData& map = wrapper->GetTextureLayerTextureRenderData(j);
            pass.SetTexParameter(layer.mSampler, map.mTexture, map.mSamplerState);
            pass.SetNumParameter(layer.mUVTrans, &wrapper->GetTextureLayerUVTrans(j));
            pass.SetNumParameter(layer.mAlphaClip, &wrapper->GetTextureLayerAlphaClipRef(j));
            pass.SetNumParameter(layer.mUVRotate, wrapper->GetTextureLayerUVRotate(j).Data());
        }
        mNode->DrawMesh();
        // The material comes from a manager and may serve other nodes, so the overrides must not
        // outlast this draw. The blend state is restored even when it was not overridden.
        pass.RestoreRasterizerState();
        pass.RestoreDepthState();
        pass.RestoreBlendState();
    }

    // Outside the pass loop, so the box appears even for a node whose material is missing.
    if (gSAppSettings.mShowBoundingBoxes || mNode->GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox)) {
        MBoundBoxRender::GetInstance()->Render2(mNode->GetWorldBoundingBox(), mTarget);
    }
}

}  // namespace Fennibar
