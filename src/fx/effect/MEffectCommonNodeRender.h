#pragma once

#include "render/RenderResource.h"
#include "render/materials/Material.h"
#include "scene/nodes/IMNodeRender.h"

namespace Fennibar {

class IMRenderTarget;
class MEffectCommonNode;

/// Draws one textured effect node into one render target with "/shader/matl/3deffect.xml", compiled with the
/// defines of the target's vertex inputs and of the node's texture layers. States and parameter indices are looked
/// up once; each draw only sets values. Lives as long as its node, on the main thread.
class MEffectCommonNodeRenderForwardLightening final : public IMNodeRender {
public:
    static constexpr const char* kMaterialFile = "/shader/matl/3deffect.xml";

    MEffectCommonNodeRenderForwardLightening(MEffectCommonNode* node, IMRenderTarget* target);
    ~MEffectCommonNodeRenderForwardLightening() override;

    /// Nothing while the node's present priority exceeds the engine's effect level.
    void Render() override;

    /// The text of defines the material was compiled with.
    const MString& GetMacroText() const { return mMacroText; }
    const MRefCountPtr<Material>& GetMaterial() const { return mMaterial; }

private:
    /// The four uniforms of one texture layer.
    struct SLayerParameters {
        int mSampler = -1;
        int mUVTrans = -1;
        int mAlphaClip = -1;
        int mUVRotate = -1;
    };

    MEffectCommonNode* mNode;
    IMRenderTarget* mTarget;
    MString mMacroText;
    MRefCountPtr<Material> mMaterial;
    RSIVertexDeclarationPtr mDeclaration;
    RSIRasterizerStatePtr mRasterizer;
    RSIDepthStatePtr mDepth;
    RSIBlendStatePtr mBlend;
    int mWorldViewProj = -1;
    int mVertexMask = -1;
    int mBlendColor = -1;
    MVector<SLayerParameters> mLayers;
};

}  // namespace Fennibar
