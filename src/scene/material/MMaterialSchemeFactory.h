#pragma once

#include <array>
#include <unordered_map>

#include "base/text/MString.h"
#include "render/RenderState.h"

namespace Fennibar {

/// The predefined blends of sprite and model nodes, and the names of the shader functions that merge texture layers.
/// Read-only once built; any thread may read.
class MMaterialSchemeFactory {
public:
    /// The custom blends that nodes may ask for.
    enum EBlendMode : int {
        kBlendAlpha = 0,
        kBlendOpaque = 1,
        kBlendAlphaAlt = 2,
        kBlendScreen = 3,
        kBlendAdd = 4,
        kBlendColor = 5,
        kBlendAlphaAdd = 6,
        kBlendScreenAlt = 8,
    };
    /// How a texture layer merges into the colour of the layers below it.
    enum ETextureBlendMode : int {
        kTexBlendNone,
        kTexBlendPlus,
        kTexBlend2x,
        kTexBlendAverage,
        kTexBlendAlphaBlend,
        kTexBlendSuperBlend,
        kTexBlendSuperSuperBlend,
        kTexBlendBlend,
        kTexBlendDeepSuperBlend,
        kTexBlendDeepColorBlend,
        kTexBlendMultiply2x,
        kTexBlendUnnamed,  ///< has no function
        kTexBlendEqual,
    };
    /// The colour-clip operations of texture layers.
    enum ETextureClipMode : int {
        kClipNone,
        kClipRef,
        kClipHighLight,
        kClipChangeColor,
        kClipDissolve,
        kClipAlphaRef,
        kClipSqueezeColor,
        kClipBurningColor,
        kClipStreamerColor,
        kClipStreamerColorAdd,
        kClipModeCount,
    };

    static MMaterialSchemeFactory* GetInstance();

    /// Asserts for a mode that has no blend (7 among them).
    const SBlendStateData* GetBlendState(EBlendMode mode) const;
    /// The shader function of a mode; empty for mode 0 and for modes without one.
    const MString& GetTextureBlendFunction(ETextureBlendMode mode) const;

private:
    MMaterialSchemeFactory();

    std::array<SBlendStateData, 9> mBlends;
    std::unordered_map<int, MString> mTextureBlendFunctions;
};

}  // namespace Fennibar
