#pragma once

#include "base/containers/MVector.h"
#include "base/math/MColor.h"
#include "base/math/MMatrix.h"
#include "render/RenderResource.h"
#include "render/RenderState.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

class IMAnimationController;
class IMRenderTarget;
class MModelNode;
class MSceneNode;

/// One texture as a pass binds it: empty references where the pass has no such map.
struct STextureRenderData {
    MTexturePtr mTexture;
    RSISamplerStatePtr mSamplerState;
};

/// The base of whole materials of the 3D engine.
class IMMaterialData {
public:
    virtual ~IMMaterialData() = default;
};

/// What the mesh, effect and particle renders read of one material pass: colours, UV transforms, blending and
/// clipping, the bound maps, the state descriptions and up to eight texture layers. An operation that a kind of pass
/// has no use for raises the engine assertion here; the state descriptions default to the shared ones below. Getters
/// answer references into the pass, valid as long as it lives.
class IMMaterialPassData {
public:
    virtual ~IMMaterialPassData() = default;

    virtual const MLinearColor& GetAmbientColor() const;
    virtual const MLinearColor& GetDiffuseColor() const;
    virtual const MLinearColor& GetBlendColor() const;
    virtual const MLinearColor& GetSpecularColor() const;
    virtual const float& GetSpecularExpon() const;
    virtual const MVector4& GetUVTransform0() const;
    virtual const MVector4& GetUVTransform1() const;
    virtual bool HasAlphaBlend() const;
    virtual bool HasAlphaClip() const;
    /// The reference is the first component.
    virtual const MLinearColor& GetAlphaClipRef() const;

    virtual const STextureRenderData& GetDiffuseMapRenderData() const;
    virtual const STextureRenderData& GetAlphaClipMapRenderData() const;
    virtual const STextureRenderData& GetSpecularMapRenderData() const;
    virtual const STextureRenderData& GetLightMapRenderData() const;
    virtual const STextureRenderData& GetNormalMapRenderData() const;
    virtual const STextureRenderData& GetReflectMapRenderData() const;
    virtual const STextureRenderData& GetEmissiveMapRenderData() const;
    virtual const STextureRenderData& GetColorMaskRenderData() const;

    /// Answers whether the diffuse map has a sampler state.
    virtual bool SetDifuseMipMapBias(ESamplerMipMapLODBias bias);
    virtual void SetUVTransform0(const SVector2& offset);
    virtual void SetUVTransform1(const SVector2& offset);
    virtual void SetLightMap(const STextureRenderData& map);
    virtual void SetReflectMap(const STextureRenderData& map);
    virtual void SetAlphaClipRef(float reference);
    virtual void SetBlendColor(const MLinearColor& color);

    virtual const SStencilStateData* GetStencilStateData() const;
    virtual const SBlendStateData* GetBlendStateData() const;
    virtual const SRasterizerStateData* GetRasterizerStateData() const;
    /// Null: the pass keeps the depth state of whoever draws it.
    virtual const SDepthStateData* GetDepthStateData() const;

    virtual void SetTextureLayerUVTrans(int layer, const SVector2& offset);
    virtual const MVector4& GetTextureLayerUVTrans(int layer) const;
    virtual const MMatrix& GetTextureLayerUVRotate(int layer) const;
    virtual void SetTextureLayerUVRotate(int layer, const MMatrix& rotation);
    virtual void SetTextureLayerAlphaClipRef(int layer, float reference);
    virtual void SetTextureLayerAlphaClipRef(int layer, float minimum, float maximum);
    virtual const MLinearColor& GetTextureLayerAlphaClipRef(int layer) const;
    /// 0 unless the pass has texture layers.
    virtual int GetTextureLayerCount() const;
    virtual const STextureRenderData& GetTextureLayerTextureRenderData(int layer) const;

    /// The preprocessor lines that the renderer puts before the pass's shaders.
    virtual MString GetShaderMacro(MModelNode* node, IMRenderTarget* target) const = 0;
    /// Appends the controllers of the pass's own animations for a node; none here.
    virtual void CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                           MSceneNode* node) const;
};

/// Source alpha over inverse source alpha, alpha added one to one.
const SBlendStateData& DefaultDXBlendData();
/// Solid, culling counter-clockwise triangles.
const SRasterizerStateData& DefaultRasterizerStateData();
/// No stencil test: always pass, keep, all mask bits.
const SStencilStateData& DefaultDXStencilStateData();

}  // namespace Fennibar
