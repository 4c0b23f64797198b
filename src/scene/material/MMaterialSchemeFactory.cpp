/*
 * Looks up material settings by mode: a blend mode gives a blend state record, a texture blend
 * mode gives a string. Both tables are filled when the single instance is built, on the first
 * GetInstance call. The results point into that instance or to a static string, so callers must
 * not free them.
 */
#include "scene/material/MMaterialSchemeFactory.h"

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

// Only the first pair of factors varies; the other fields are the same for all records built here.
constexpr SBlendStateData Blend(uint8_t source, uint8_t destination) {
    return {BO_Add, source, destination, BO_Add, BF_One, BF_One, CF_Always, 0};
}

}  // namespace

MMaterialSchemeFactory* MMaterialSchemeFactory::GetInstance() {
    static MMaterialSchemeFactory instance;
    return &instance;
}

MMaterialSchemeFactory::MMaterialSchemeFactory()
    : mBlends{
          Blend(BF_SourceAlpha, BF_InverseSourceAlpha), Blend(BF_SourceAlpha, BF_InverseSourceAlpha),
          Blend(BF_One, BF_Zero),                       Blend(BF_One, BF_InverseSourceColor),
          Blend(BF_One, BF_One),                        Blend(BF_SourceColor, BF_InverseSourceColor),
          Blend(BF_SourceAlpha, BF_One),                Blend(BF_SourceAlpha, BF_InverseSourceAlpha),
          Blend(BF_One, BF_InverseSourceColor),
      },
      mTextureBlendFunctions{
          {kTexBlendNone, ""},
          {kTexBlendPlus, "colorPlus"},
          {kTexBlend2x, "color2x"},
          {kTexBlendAverage, "colorAverage"},
          {kTexBlendAlphaBlend, "colorAlphaBlend"},
          {kTexBlendSuperBlend, "colorSuperBlend"},
          {kTexBlendSuperSuperBlend, "colorSuperSuperBlend"},
          {kTexBlendBlend, "colorBlend"},
          {kTexBlendDeepSuperBlend, "colorDeepSuperBlend"},
          {kTexBlendDeepColorBlend, "colorDeepColorBlend"},
          {kTexBlendMultiply2x, "colorMultiplyx2"},
          {kTexBlendEqual, "colorEqual"},
      } {}

const SBlendStateData* MMaterialSchemeFactory::GetBlendState(EBlendMode mode) const {
    // Mode 1 and 2 swap their records; record 7 has no mode.
    constexpr int kRecordOfMode[] = {0, 2, 1, 3, 4, 5, 6, -1, 8};
    // The range test must come before the lookup it protects. Mode 7 passes the range test but
    // holds -1, so it asserts too; mode 1 yields record 2, which is One and Zero.
    MAssert(mode >= 0 && mode < std::ssize(kRecordOfMode) && kRecordOfMode[mode] >= 0);
    return &mBlends[kRecordOfMode[mode]];
}

const MString& MMaterialSchemeFactory::GetTextureBlendFunction(ETextureBlendMode mode) const {
    // Static because the function returns a reference, which must outlive the call when the mode
    // is not in the map.
    static const MString kNone;
    const auto function = mTextureBlendFunctions.find(mode);
    return function == mTextureBlendFunctions.end() ? kNone : function->second;
}

}  // namespace Fennibar
