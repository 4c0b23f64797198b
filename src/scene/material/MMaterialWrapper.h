#pragma once

#include "base/containers/CMap.h"
#include "scene/material/MStandardMaterialData.h"

// How one model instance sees shared material data: every value of a pass is read through the shared pass, except
// for those that the instance has its own copy of. Instances live on the main thread; the shared data must outlive
// them (the material manager holds them).

namespace Fennibar {

/// A value of a pass that is either shared (read-only) or the instance's own.
template <class Value>
class IMParameterWrapper {
public:
    virtual ~IMParameterWrapper() = default;
    virtual const Value& GetValue() const = 0;
    virtual void SetValue(const Value& value) = 0;
};

using IMLinearColorParameterWrapper = IMParameterWrapper<MLinearColor>;
using IMVector4ParameterWrapper = IMParameterWrapper<MVector4>;
using IMTextureParameterWrapper = IMParameterWrapper<STextureRenderData>;

/// A value of the shared pass, read through `Get`; writing it asserts.
template <class Value, const Value& (IMMaterialPassData::*Get)() const>
class MSharePassValueWrapper final : public IMParameterWrapper<Value> {
public:
    explicit MSharePassValueWrapper(const IMMaterialPassData* pass) : mPass(pass) {}
    const Value& GetValue() const override { return (mPass->*Get)(); }
    void SetValue(const Value&) override;

private:
    const IMMaterialPassData* mPass;
};

using MShareBlendColorWrapper = MSharePassValueWrapper<MLinearColor, &IMMaterialPassData::GetBlendColor>;
using MShareUVTransform0Wrapper = MSharePassValueWrapper<MVector4, &IMMaterialPassData::GetUVTransform0>;
using MShareUVTransform1Wrapper = MSharePassValueWrapper<MVector4, &IMMaterialPassData::GetUVTransform1>;

template <>
void MShareBlendColorWrapper::SetValue(const MLinearColor&);
template <>
void MShareUVTransform0Wrapper::SetValue(const MVector4&);
template <>
void MShareUVTransform1Wrapper::SetValue(const MVector4&);

/// A map of the instance's own.
class MInstanceTextureWrapper final : public IMTextureParameterWrapper {
public:
    explicit MInstanceTextureWrapper(STextureRenderData map = {}) : mMap(std::move(map)) {}
    const STextureRenderData& GetValue() const override { return mMap; }
    void SetValue(const STextureRenderData& map) override { mMap = map; }

private:
    STextureRenderData mMap;
};

/// A pass as one instance sees it. Copies share the parameter wrappers. Subclasses that give the instance values of
/// its own replace the shared wrappers, and those that know the pass's texture layers fill the layer wrappers; index
/// i is layer i.
class MMaterialPassDataWrapper : public IMMaterialPassData {
public:
    explicit MMaterialPassDataWrapper(const IMMaterialPassData* pass);

    const MLinearColor& GetAmbientColor() const override { return mPass->GetAmbientColor(); }
    const MLinearColor& GetDiffuseColor() const override { return mPass->GetDiffuseColor(); }
    const MLinearColor& GetBlendColor() const override { return mBlendColor->GetValue(); }
    const MLinearColor& GetSpecularColor() const override { return mPass->GetSpecularColor(); }
    const float& GetSpecularExpon() const override { return mPass->GetSpecularExpon(); }
    const MVector4& GetUVTransform0() const override { return mUVTransform0->GetValue(); }
    const MVector4& GetUVTransform1() const override { return mUVTransform1->GetValue(); }
    bool HasAlphaBlend() const override { return mPass->HasAlphaBlend(); }
    bool HasAlphaClip() const override { return mPass->HasAlphaClip(); }
    const MLinearColor& GetAlphaClipRef() const override { return mPass->GetAlphaClipRef(); }
    const STextureRenderData& GetDiffuseMapRenderData() const override { return mPass->GetDiffuseMapRenderData(); }
    const STextureRenderData& GetAlphaClipMapRenderData() const override { return mPass->GetAlphaClipMapRenderData(); }
    const STextureRenderData& GetSpecularMapRenderData() const override { return mPass->GetSpecularMapRenderData(); }
    const STextureRenderData& GetLightMapRenderData() const override { return mPass->GetLightMapRenderData(); }
    const STextureRenderData& GetNormalMapRenderData() const override { return mPass->GetNormalMapRenderData(); }
    const STextureRenderData& GetReflectMapRenderData() const override { return mPass->GetReflectMapRenderData(); }
    const STextureRenderData& GetEmissiveMapRenderData() const override { return mPass->GetEmissiveMapRenderData(); }
    const STextureRenderData& GetColorMaskRenderData() const override { return mPass->GetColorMaskRenderData(); }
    /// Changes the shared pass.
    bool SetDifuseMipMapBias(ESamplerMipMapLODBias bias) override;
    /// Write (x, y, 0, 0); asserts while the transform is the shared one.
    void SetUVTransform0(const SVector2& offset) override;
    void SetUVTransform1(const SVector2& offset) override;
    /// Writes (reference, 0, 0, 0); asserts without an alpha-clip wrapper.
    void SetAlphaClipRef(float reference) override;
    /// Asserts while the colour is the shared one.
    void SetBlendColor(const MLinearColor& color) override;
    const SStencilStateData* GetStencilStateData() const override { return mPass->GetStencilStateData(); }
    const SBlendStateData* GetBlendStateData() const override { return mPass->GetBlendStateData(); }
    const SRasterizerStateData* GetRasterizerStateData() const override { return mPass->GetRasterizerStateData(); }
    const SDepthStateData* GetDepthStateData() const override { return mPass->GetDepthStateData(); }

    /// The layer operations assert for a layer that the wrapper has no wrapper or matrix for.
    void SetTextureLayerUVTrans(int layer, const SVector2& offset) override;
    const MVector4& GetTextureLayerUVTrans(int layer) const override;
    const MMatrix& GetTextureLayerUVRotate(int layer) const override;
    void SetTextureLayerUVRotate(int layer, const MMatrix& rotation) override;
    void SetTextureLayerAlphaClipRef(int layer, float reference) override;
    void SetTextureLayerAlphaClipRef(int layer, float minimum, float maximum) override;
    const MLinearColor& GetTextureLayerAlphaClipRef(int layer) const override;
    int GetTextureLayerCount() const override { return mPass->GetTextureLayerCount(); }
    const STextureRenderData& GetTextureLayerTextureRenderData(int layer) const override {
        return mPass->GetTextureLayerTextureRenderData(layer);
    }

    /// Empty: an instance adds no shader lines.
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return {}; }
    /// The shared pass's controllers, each made to write into this wrapper.
    void CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                   MSceneNode* node) const override;

    /// Makes the wrapper the source of UV transform 0; an empty one returns to the shared pass's.
    virtual void SetUVTransformWrapper0(const MRefCountPtr<IMVector4ParameterWrapper>& wrapper);

    const IMMaterialPassData* GetPass() const { return mPass; }

protected:
    const IMMaterialPassData* mPass;
    MRefCountPtr<IMVector4ParameterWrapper> mUVTransform0;
    MRefCountPtr<IMVector4ParameterWrapper> mUVTransform1;
    MRefCountPtr<IMLinearColorParameterWrapper> mBlendColor;
    MRefCountPtr<IMLinearColorParameterWrapper> mAlphaClipRef;
    MVector<MRefCountPtr<IMVector4ParameterWrapper>> mLayerUVTrans;
    MVector<MRefCountPtr<IMLinearColorParameterWrapper>> mLayerAlphaClipRefs;
    MVector<MMatrix> mLayerUVRotations;
};

/// A standard pass with light and reflect maps of the instance's own, which start as copies of the pass's.
class MStandardMaterialPassDataWrapper final : public MMaterialPassDataWrapper {
public:
    explicit MStandardMaterialPassDataWrapper(const MStandardMaterialPassData* pass);

    /// The pass's map while the instance has none of its own.
    const STextureRenderData& GetLightMapRenderData() const override;
    const STextureRenderData& GetReflectMapRenderData() const override;
    /// Gives the instance its own map, where the pass had none too.
    void SetLightMap(const STextureRenderData& map) override;
    void SetReflectMap(const STextureRenderData& map) override;

private:
    MRefCountPtr<IMTextureParameterWrapper> mLightMap;
    MRefCountPtr<IMTextureParameterWrapper> mReflectMap;
};

/// One instance's view of a material: a wrapper per pass.
class MInstanceStandardMaterialData {
public:
    /// The id to ReplaceLightMap that means every pass.
    static constexpr int kAllPasses = -1;

    explicit MInstanceStandardMaterialData(const MStandardMaterialData* shared);

    /// Null for an id that the material lacks.
    MStandardMaterialPassDataWrapper* GetPassData(int id);
    /// A light map without a sampler state for the pass `id`, or for every pass; a missing id asserts.
    void ReplaceLightMap(const MTexturePtr& texture, int id);
    /// The same with the texture of a file, which is loaded on a miss.
    void ReplaceLightMap(const MString& file, int id);
    void ReplaceReflectMap(const MTexturePtr& texture);
    void ReplaceReflectMap(const MString& file);
    /// The map of the first pass; empty without passes.
    MTexturePtr GetLightMap() const;
    MTexturePtr GetReflectMap() const;

private:
    const MStandardMaterialData* mShared;
    MTreeMap<int, MStandardMaterialPassDataWrapper> mPasses;
};

/// One level of an instance's material.
struct SInstanceLodMaterialData {
    float mLodMetric;
    MInstanceStandardMaterialData mMaterial;
};

/// One instance's view of every level of a material.
class MInstanceFullLodMaterialData {
public:
    explicit MInstanceFullLodMaterialData(const MFullLodMaterialData* shared);

    /// Both assert for a level that the material lacks.
    const SInstanceLodMaterialData& GetLodMetric(int level) const;
    MStandardMaterialPassDataWrapper* GetPassData(int level, int id);
    int GetLodCount() const { return static_cast<int>(mLevels.size()); }

    void ReplaceLightMap(const MTexturePtr& texture, int id);
    void ReplaceLightMap(const MString& file, int id);
    void ReplaceReflectMap(const MTexturePtr& texture);
    void ReplaceReflectMap(const MString& file);
    /// The maps of level 0; empty without levels.
    MTexturePtr GetLightMap() const;
    MTexturePtr GetReflectMap() const;

private:
    const MFullLodMaterialData* mShared;
    MVector<SInstanceLodMaterialData> mLevels;
};

}  // namespace Fennibar
