#pragma once

#include <cstdint>

// The descriptions from which state objects are made. None has padding: the pools compare them as bytes.

namespace Fennibar {

enum ESamplerFilter : uint8_t {
    TF_Point,
    TF_Linear,
    TF_LinearAlt,   ///< Drawn as TF_Linear.
    TF_AppDefault,  ///< Whatever gSAppSettings.mDefaultSamplerFilter says when the state object is made.
};
enum ESamplerAddressMode : uint8_t { TA_Wrap, TA_Clamp, TA_Mirror };
enum ESamplerMipMapLODBias : uint8_t { MIPBIAS_None };
enum EFillMode : uint8_t { FM_Point, FM_Wireframe, FM_Solid };
/// Names the winding, as seen on the screen, of the triangles that are removed.
enum ECullMode : uint8_t { CM_None, CM_CW, CM_CCW };
enum ECompareFunction : uint8_t {
    CF_Less,
    CF_LessEqual,
    CF_Greater,
    CF_GreaterEqual,
    CF_Equal,
    CF_NotEqual,
    CF_Never,
    CF_Always,
};
enum EStencilOp : uint8_t {
    SO_Keep,
    SO_Zero,
    SO_Replace,
    SO_IncrementWrap,
    SO_DecrementWrap,
    SO_Invert,
    SO_Increment,
    SO_Decrement,
};
/// OpenGL ES 2 has no minimum or maximum: both add.
enum EBlendOperation : uint8_t { BO_Add, BO_Subtract, BO_RevSubstract, BO_Min, BO_Max };
enum EBlendFactor : uint8_t {
    BF_Zero,
    BF_One,
    BF_SourceColor,
    BF_InverseSourceColor,
    BF_SourceAlpha,
    BF_InverseSourceAlpha,
    BF_DestAlpha,
    BF_InverseDestAlpha,
    BF_DestColor,
    BF_InverseDestColor,
};

/// OpenGL ES 2 applies neither mAddressW nor mMipLODBias.
struct SSamplerStateData {
    uint8_t mFilter = TF_Point;
    uint8_t mAddressU = TA_Wrap;
    uint8_t mAddressV = TA_Wrap;
    uint8_t mAddressW = TA_Wrap;
    uint8_t mMipLODBias = MIPBIAS_None;

    bool operator==(const SSamplerStateData&) const = default;
};

/// OpenGL ES 2 applies only mCullMode.
struct SRasterizerStateData {
    uint32_t mFillMode = FM_Point;
    uint32_t mCullMode = CM_None;
    float mDepthBias = 0;
    float mSlopeBias = 0;

    bool operator==(const SRasterizerStateData&) const = default;
};

/// The driver ignores mDepthEnable: it tests depth unless the function is CF_Always and nothing is written.
struct SDepthStateData {
    uint32_t mCompareFunction = CF_Less;
    uint32_t mDepthWrite = 0;
    uint32_t mDepthEnable = 0;

    bool operator==(const SDepthStateData&) const = default;
};

/// Functions are ECompareFunction, operations EStencilOp. Either enable switches the test on for both faces.
struct SStencilStateData {
    uint32_t mFrontEnable = 0;
    uint32_t mFrontFunc = CF_Less;
    uint32_t mFrontFailOp = SO_Keep;
    uint32_t mFrontDepthFailOp = SO_Keep;
    uint32_t mFrontPassOp = SO_Keep;
    uint32_t mBackEnable = 0;
    uint32_t mBackFunc = CF_Less;
    uint32_t mBackFailOp = SO_Keep;
    uint32_t mBackDepthFailOp = SO_Keep;
    uint32_t mBackPassOp = SO_Keep;
    uint32_t mStencilOtherMask = 0;  ///< Not applied.
    uint32_t mStencilMask = 0;       ///< The compare mask.
    uint32_t mStencilRef = 0;

    bool operator==(const SStencilStateData&) const = default;
};

/// OpenGL ES 2 has no alpha test: the last two fields are not applied.
struct SBlendStateData {
    uint8_t mBlendOp = BO_Add;
    uint8_t mSrcBlend = BF_Zero;
    uint8_t mDstBlend = BF_Zero;
    uint8_t mAlphaBlendOp = BO_Add;
    uint8_t mSrcAlphaBlend = BF_Zero;
    uint8_t mDstAlphaBlend = BF_Zero;
    uint8_t mAlphaTestFunc = CF_Less;
    uint8_t mAlphaTestRef = 0;

    bool operator==(const SBlendStateData&) const = default;
};

static_assert(sizeof(SSamplerStateData) == 5 && sizeof(SRasterizerStateData) == 16 && sizeof(SDepthStateData) == 12 &&
              sizeof(SStencilStateData) == 52 && sizeof(SBlendStateData) == 8);

// clang-format off
inline constexpr SDepthStateData sDepthLessEqualWrite{CF_LessEqual, 1, 0};
inline constexpr SDepthStateData sDepthLessEqual     {CF_LessEqual, 0, 0};
inline constexpr SDepthStateData sDepthOff           {CF_Always,    0, 0};

inline constexpr SBlendStateData sBlendAdditive       {BO_Add, BF_One,         BF_One,                BO_Add, BF_One, BF_One,  CF_Always, 0};
inline constexpr SBlendStateData sBlendAlpha          {BO_Add, BF_SourceAlpha, BF_InverseSourceAlpha, BO_Add, BF_One, BF_One,  CF_Always, 0};
inline constexpr SBlendStateData sBlendPremultiplied  {BO_Add, BF_One,         BF_InverseSourceAlpha, BO_Add, BF_One, BF_One,  CF_Always, 0};
inline constexpr SBlendStateData sBlendOpaque         {BO_Add, BF_One,         BF_Zero,               BO_Add, BF_One, BF_Zero, CF_Always, 0};
inline constexpr SBlendStateData sBlendAlphaAdditive  {BO_Add, BF_SourceAlpha, BF_One,                BO_Add, BF_One, BF_One,  CF_Always, 0};
inline constexpr SBlendStateData sBlendModulate       {BO_Add, BF_DestColor,   BF_Zero,               BO_Add, BF_One, BF_One,  CF_Always, 0};
inline constexpr SBlendStateData sBlendOpaqueAlphaTest{BO_Add, BF_One,         BF_Zero,               BO_Add, BF_One, BF_Zero, CF_GreaterEqual, 128};

inline constexpr SRasterizerStateData sRasterSolidCullCCW   {FM_Solid,     CM_CCW,  0,      0};
inline constexpr SRasterizerStateData sRasterSolidNoCull    {FM_Solid,     CM_None, 0,      0};
inline constexpr SRasterizerStateData sRasterWireCullCCW    {FM_Wireframe, CM_CCW,  0,      0};
inline constexpr SRasterizerStateData sRasterWireCullCCW2   {FM_Wireframe, CM_CCW,  0,      0};
inline constexpr SRasterizerStateData sRasterWireCullCCWBias{FM_Wireframe, CM_CCW,  -0.05f, 0};

inline constexpr SSamplerStateData sSamplerDefaultClamp{TF_AppDefault, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None};
// clang-format on

}  // namespace Fennibar
