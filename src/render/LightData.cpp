/*
 * Builds the kinds of light and streams them, with the same operators for reading and writing. The
 * Make functions get the shared fields from MakeLight and then add what their kind needs. SetCone
 * serves both new and loaded spots.
 */
#include "render/LightData.h"

#include <cmath>

#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

constexpr float kDirectionTolerance = 1e-8f;

LightDataPtr MakeLight(ELightType type, const MLinearColor& color, const MVector3& position = {},
                       const MVector3& direction = {}) {
    auto light = MakeSafeRefCounted<SLightData>();
    light->mType = type;
    light->mColor = light->mSecondColor = light->mThirdColor = color;
    light->mPosition = position;
    light->mDirection = direction.SafeNormal(kDirectionTolerance);
    return light;
}

// Takes full cone angles in radians and stores cosines of their halves: pi/2 gives cos(pi/4),
// about 0.707. Up to 2 pi, a wider cone has the smaller cosine.
void SetCone(SLightData& light, double innerAngle, double outerAngle) {
    light.mCosHalfInner = static_cast<float>(std::cos(innerAngle * 0.5));
    light.mCosHalfOuter = static_cast<float>(std::cos(outerAngle * 0.5));
}

}  // namespace

LightDataPtr MakeAmbientLight(const MLinearColor& color) {
    return MakeLight(LT_Ambient, color);
}

LightDataPtr MakeDirectionalLight(const MLinearColor& color, const MVector3& direction) {
    return MakeLight(LT_Directional, color, {}, direction);
}

LightDataPtr MakePointLight(const MLinearColor& color, const MVector3& position, float range) {
    auto light = MakeLight(LT_Point, color, position);
    light->mRange = range;
    return light;
}

LightDataPtr MakeSpotLight(const MLinearColor& color, const MVector3& position, const MVector3& direction, float range,
                           float innerAngle, float outerAngle, float falloff) {
    auto light = MakeLight(LT_Spot, color, position, direction);
    light->mRange = range;
    light->mFalloff = falloff;
    SetCone(*light, innerAngle, outerAngle);
    return light;
}

LightDataPtr MakeRangeDirectionalLight(const MLinearColor& color, const MVector3& direction, const MVector3& position,
                                       float sizeX, float sizeY, float sizeZ) {
    auto light = MakeLight(LT_RangeDirectional, color, position, direction);
    // This kind keeps its sizes in the attenuation slots, so check mType before using them as
    // factors.
    light->mAttenuation[0] = sizeX;
    light->mAttenuation[1] = sizeY;
    light->mAttenuation[2] = sizeZ;
    return light;
}

MStream& operator<<(MStream& stream, SLightData& light) {
    stream << light.mType << light.mColor << light.mSecondColor << light.mThirdColor;
    stream << light.mPosition << light.mDirection << light.mRange << light.mFalloff;
    for (float& factor : light.mAttenuation) stream << factor;
    stream << light.mTheta << light.mPhi;
    // The cosines are not streamed, so they are derived again once both angles have been read.
    if (stream.IsReading() && light.mType == LT_Spot) SetCone(light, light.mTheta, light.mPhi);
    return stream;
}

MStream& operator<<(MStream& stream, LightDataPtr& light) {
    bool present = static_cast<bool>(light);
    // Writing stores whether there is a light; reading overwrites the flag with the stored one. An
    // empty pointer is written as the flag alone.
    stream << present;
    if (!present) return stream;
    if (!stream.IsReading()) return stream << *light;

    // Reading fills a new object, so other holders of the previous light see no change, and an
    // exception midway leaves the pointer as it was.
    auto loaded = MakeSafeRefCounted<SLightData>();
    stream << *loaded;
    light = loaded;
    return stream;
}

}  // namespace Fennibar
