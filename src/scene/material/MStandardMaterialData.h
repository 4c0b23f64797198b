#pragma once

#include "base/containers/CMap.h"
#include "base/containers/CSet.h"
#include "base/containers/MArray.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/material/IMMaterialData.h"

namespace Fennibar {

/// One texture slot of a standard pass as a material file stores it.
struct SImageTextureDesc {
    static constexpr int kUnused = -1;

    /// Relative to the material's folder while the material says so.
    MString mName;
    /// Filter and the three addresses are what the slot's sampler is made of; the bias is replaced by the pass's.
    SSamplerStateData mSampler{TF_AppDefault, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None};
    /// The mesh's UV set, or kUnused.
    int mUVIndex = kUnused;
};

/// One pass of a material read from an "MM.MAT" file: textures and their samplers, colours, blend, stencil and
/// rasterizer descriptions and material animations. Read on a loading thread and shared read-only afterwards, but for
/// CreateRenderInfo, which binds the diffuse map on the render thread.
class MStandardMaterialPassData final : public IMMaterialPassData {
public:
    /// The bits of GetFlags.
    enum EFlag : uint32_t {
        kAlphaClip = 1u << 0,
        kNormalMap = 1u << 1,   ///< slot 2
        kDiffuseMap = 1u << 2,  ///< slot 0; every pass that is drawn has one
        kSlot3 = 1u << 3,       ///< slot 3
        kLightMap = 1u << 4,    ///< slot 4
        kReflectMap = 1u << 5,  ///< slot 5
        kColorMask = 1u << 6,   ///< slot 1, counted only with the diffuse map
        kSlot6 = 1u << 7,       ///< slot 6
        kAlphaBlend = 1u << 8,  ///< not stored: set on reading for any blend but the default one
    };
    enum ESlot { kSlotDiffuse, kSlotColorMask, kSlotNormal, kSlot3Index, kSlotLight, kSlotReflect, kSlot6Index };
    static constexpr int kSlotCount = 7;
    static constexpr int kTableSize = 256;

    MStandardMaterialPassData();

    const MLinearColor& GetAmbientColor() const override { return mAmbient; }
    const MLinearColor& GetDiffuseColor() const override { return mDiffuse; }
    const MLinearColor& GetSpecularColor() const override { return mSpecular; }
    const float& GetSpecularExpon() const override { return mSpecularExpon; }
    bool HasAlphaBlend() const override { return mFlags & kAlphaBlend; }
    bool HasAlphaClip() const override { return mFlags & kAlphaClip; }
    const MLinearColor& GetAlphaClipRef() const override { return mAlphaClipRef; }
    const STextureRenderData& GetDiffuseMapRenderData() const override { return mDiffuseMap; }
    const STextureRenderData& GetSpecularMapRenderData() const override { return mSpecularMap; }
    const STextureRenderData& GetLightMapRenderData() const override { return mLightMap; }
    const STextureRenderData& GetNormalMapRenderData() const override { return mNormalMap; }
    const STextureRenderData& GetReflectMapRenderData() const override { return mReflectMap; }
    const STextureRenderData& GetEmissiveMapRenderData() const override { return mEmissiveMap; }
    const STextureRenderData& GetColorMaskRenderData() const override { return mColorMaskMap; }
    /// Gives the diffuse, normal and colour-mask maps that have a sampler one with this bias.
    bool SetDifuseMipMapBias(ESamplerMipMapLODBias bias) override;
    /// Sets the reference and switches clipping on.
    void SetAlphaClipRef(float reference) override;
    const SStencilStateData* GetStencilStateData() const override { return &mStencil; }
    const SBlendStateData* GetBlendStateData() const override { return &mBlend; }
    const SRasterizerStateData* GetRasterizerStateData() const override { return &mRasterizer; }
    /// What CreateRenderInfo made.
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return mShaderMacro; }

    /// On the render thread: binds the diffuse map, `directory` and a backslash before its name unless `directory`
    /// is empty, and makes the shader lines. Asserts for a pass without a diffuse map or whose texture cannot be had.
    void CreateRenderInfo(const MString& directory);
    /// Adds the names of the slots in use, as stored.
    void GetImageTexFiles(MSet<MString>& names) const;
    /// Renames the texture of every slot in use; a name that the map lacks asserts.
    void ReplaceTexture(const MTreeMap<MString, MString>& names);

    uint32_t GetFlags() const { return mFlags; }
    const SImageTextureDesc& GetSlot(int slot) const { return mSlots[slot]; }
    const MAnimationDataList& GetAnimations() const { return mAnimations; }

    /// One pass record of a material file, in the stream's direction.
    friend MStream& operator<<(MStream& stream, MStandardMaterialPassData& pass);

private:
    uint32_t mFlags = 0;
    SBlendStateData mBlend;
    SStencilStateData mStencil;
    SRasterizerStateData mRasterizer;
    MArray<SImageTextureDesc, kSlotCount> mSlots;
    MLinearColor mAmbient{1, 1, 1, 1};
    MLinearColor mDiffuse{1, 1, 1, 1};
    MLinearColor mSpecular{1, 1, 1, 1};
    float mSpecularExpon = 0;
    MArray<float, 3> mFurther{0, 0, 1};  ///< carried, not used
    MLinearColor mAlphaClipRef{1, 1, 1, 1};
    MAnimationDataList mAnimations;
    MArray<unsigned char, kTableSize> mTable{};  ///< carried, not used
    MString mShaderMacro;
    STextureRenderData mDiffuseMap;
    STextureRenderData mSpecularMap;
    STextureRenderData mNormalMap;
    STextureRenderData mLightMap;
    STextureRenderData mReflectMap;
    STextureRenderData mColorMaskMap;
    STextureRenderData mEmissiveMap;
};

/// The passes of one material by material id, and the folder of its file.
class MStandardMaterialData final : public IMMaterialData {
public:
    using Passes = MTreeMap<int, MStandardMaterialPassData>;

    /// Asserts for an id that the material lacks.
    MStandardMaterialPassData& GetPassData(int id);
    const MStandardMaterialPassData& GetPassData(int id) const;
    /// Stores a copy, replacing the pass of that id.
    void AddPassData(int id, const MStandardMaterialPassData& pass);
    /// Appends the ids in ascending order.
    void GetMatIDs(MVector<int>& ids) const;
    /// Asserts for an empty folder.
    void SetMatDir(const MString& directory);
    const MString& GetMatDir() const { return mMatDir; }
    /// CreateRenderInfo of every pass, with the folder when `useDirectory` and without otherwise.
    void CreateRenderInfo(bool useDirectory);
    void GetImageTexFiles(MSet<MString>& names) const;
    void RelpaceTexture(const MTreeMap<MString, MString>& names);
    MString GetShaderMacros(int id, MModelNode* node, IMRenderTarget* target) const;

    const Passes& GetPasses() const { return mPasses; }

    /// The pass map alone: a count, then the id and record of each pass. Reading adds to the passes.
    friend MStream& operator<<(MStream& stream, MStandardMaterialData& data);

private:
    Passes mPasses;
    MString mMatDir;
};

/// One level of detail of a material.
struct SLodMaterialData {
    float mLodMetric = 0;
    MStandardMaterialData mMaterial;
};

/// What an "MM.MAT" file holds: a material in levels of detail. Shared read-only through the material manager.
class MFullLodMaterialData {
public:
    static const MCString mSignature;
    /// Two levels whose metrics differ by less than this are one level.
    static constexpr float kNearMetric = 5;

    /// Appends a copy of the level unless one is near its metric; false then.
    bool AddLodMaterialData(float metric, const MStandardMaterialData& data);
    bool HasLodNearMaterialData(float metric) const;
    /// Asserts for a level that the material lacks.
    MStandardMaterialData& GetMaterialData(int level);
    const SLodMaterialData& GetLevel(int level) const;
    int GetLodCount() const { return static_cast<int>(mLods.size()); }
    MString GetShaderMacros(int level, int id, MModelNode* node, IMRenderTarget* target) const;

    /// Keeps the folder and gives it to every level; an empty folder asserts where there are levels.
    void SetMatDir(const MString& directory);
    const MString& GetMatDir() const { return mDir; }
    void CreateRenderInfo(bool useDirectory);
    void GetImageTexFiles(MSet<MString>& names) const;
    /// Whether slot names are relative to the folder.
    bool IsMaterialTextureInMatDir() const { return mTexturesInMatDir != 0; }
    /// Renames the textures of every level, whose names are then taken as they stand. Once only.
    void RelpaceTexture(const MTreeMap<MString, MString>& names);

    /// The levels and the flag, in the stream's direction, without the header.
    friend MStream& operator<<(MStream& stream, MFullLodMaterialData& data);

private:
    MString mDir;
    MVector<SLodMaterialData> mLods;
    int mTexturesInMatDir = 1;
};

using MFullLodMaterialDataPtr = MSafeRefCountPtr<MFullLodMaterialData>;

/// A whole "MM.MAT" file. Reading checks header and version and fills the material, made anew when the pointer is
/// empty or its object gone; writing asserts that there is one.
MStream& operator<<(MStream& stream, MFullLodMaterialDataPtr& data);
/// The pass map of a material; reading makes the material when there is none.
MStream& operator<<(MStream& stream, MSafeRefCountPtr<MStandardMaterialData>& data);

}  // namespace Fennibar
