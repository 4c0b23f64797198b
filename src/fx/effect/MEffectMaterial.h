#pragma once

#include "scene/material/MMaterialWrapper.h"
#include "scene/material/MTextureLayer.h"

namespace Fennibar {

class MAssetEffectCommonData;

/// A value that animation controllers write and a node's material reads when it draws: one UV translation of a
/// texture layer.
class MAnimationUVTransformWrapper final : public IMVector4ParameterWrapper {
public:
    explicit MAnimationUVTransformWrapper(const MVector4& value) : mValue(value) {}
    const MVector4& GetValue() const override { return mValue; }
    void SetValue(const MVector4& value) override { mValue = value; }

private:
    MVector4 mValue;
};

/// The same for a colour: a blend colour or an alpha-clip reference.
class MAnimationLinearColorWrapper final : public IMLinearColorParameterWrapper {
public:
    explicit MAnimationLinearColorWrapper(const MLinearColor& value) : mValue(value) {}
    const MLinearColor& GetValue() const override { return mValue; }
    void SetValue(const MLinearColor& value) override { mValue = value; }

private:
    MLinearColor mValue;
};

/// The material of one textured effect element, shared by all of its nodes: depth, blend and rasterizer states, the
/// runtime texture layers, the animations of the material and the shader macro text that selects what the effect
/// shader does for each layer. Built by the element on the main thread; read-only afterwards.
class MEffectCommonMaterialPassData final : public IMMaterialPassData {
public:
    /// Depth compare functions: on with a depth test, always without one.
    static constexpr uint32_t kDepthTestOn = 1;
    static constexpr uint32_t kDepthTestOff = 7;
    static constexpr uint32_t kFillSolid = 2;

    MEffectCommonMaterialPassData() = default;

    const STextureRenderData& GetDiffuseMapRenderData() const override { return mDiffuseMap; }
    const SBlendStateData* GetBlendStateData() const override { return &mBlend; }
    const SRasterizerStateData* GetRasterizerStateData() const override { return &mRasterizer; }
    const SDepthStateData* GetDepthStateData() const override { return &mDepth; }
    int GetTextureLayerCount() const override { return static_cast<int>(mLayers.size()); }
    /// Asserts for a layer that was not built.
    const STextureRenderData& GetTextureLayerTextureRenderData(int layer) const override;
    MString GetShaderMacro(MModelNode* node, IMRenderTarget* target) const override;
    /// One controller per animation of the material, bound to the node.
    void CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                   MSceneNode* node) const override;

    /// Appends an animation; asserts on an empty one.
    void AddAnimationData(const MAnimationDataPtr& data);
    /// Builds the runtime layers and the macro text. A description without a texture file is skipped with a log
    /// line; the layers built are numbered without gaps. Nothing happens for no descriptions.
    void SetTextureLayers(const MVector<STextureLayerData>& layers);

    void SetDepthState(const SDepthStateData& state) { mDepth = state; }
    void SetBlendState(const SBlendStateData& state) { mBlend = state; }
    void SetRasterizerState(const SRasterizerStateData& state) { mRasterizer = state; }
    const MVector<STextureLayer>& GetTextureLayers() const { return mLayers; }
    const MAnimationDataList& GetAnimationData() const { return mAnimations; }
    const MString& GetMacroText() const { return mMacroText; }

private:
    STextureRenderData mDiffuseMap;
    SDepthStateData mDepth;
    SBlendStateData mBlend;
    SRasterizerStateData mRasterizer;
    MAnimationDataList mAnimations;
    MVector<STextureLayer> mLayers;
    MString mMacroText;
    /// What the layers hand out: their textures and samplers, in layer order.
    MVector<STextureRenderData> mLayerMaps;
};

/// One node's view of its element's shared material: the UV translation, alpha-clip reference and UV rotation of
/// each texture layer and, with a colour animation, the blend colour belong to the node; everything else is read
/// through the shared pass. Owned by its node; main thread only.
class MEffectCommonMaterialPassWrapper final : public MMaterialPassDataWrapper {
public:
    MEffectCommonMaterialPassWrapper(MSafeRefCountPtr<MEffectCommonMaterialPassData> shared, bool colorAnimated);

    /// The shared pass's macro text.
    MString GetShaderMacro(MModelNode* node, IMRenderTarget* target) const override;

    /// Appends n UV translations of (0, 0, 0, 1).
    void SetTextureLayerUVTransWrapper(int n);
    /// Appends n alpha-clip references of (0, 0, 0, 0).
    void SetTextureLayerAlphaClipRefWrapper(int n);
    /// n identity UV rotations.
    void SetTextureLayerUVRotations(int n);
    /// Installs the holder when it is set and not installed already; otherwise the shared pass's colour.
    void SetBlendColorWrapper(const MRefCountPtr<IMLinearColorParameterWrapper>& holder);

    bool IsColorAnimated() const { return mColorAnimated; }
    const MSafeRefCountPtr<MEffectCommonMaterialPassData>& GetShared() const { return mShared; }

private:
    MSafeRefCountPtr<MEffectCommonMaterialPassData> mShared;
    bool mColorAnimated;
};

}  // namespace Fennibar
