#pragma once

#include <cstdint>

#include "base/math/MColor.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MStream;

enum ELightType : uint32_t {
    LT_None,
    LT_Point,
    LT_Spot,
    LT_Directional,
    LT_Ambient,
    LT_RangeDirectional,  ///< A directional light that is limited to a box.
};

/// Describes one light. Angles are in radians.
struct SLightData {
    uint32_t mType = LT_None;
    MLinearColor mColor{0, 0, 0, 0};  ///< The one that lights; the other two are only carried.
    MLinearColor mSecondColor{0, 0, 0, 0};
    MLinearColor mThirdColor{0, 0, 0, 0};
    MVector3 mPosition;
    MVector3 mDirection;
    float mRange = 0;
    float mFalloff = 1;  ///< The exponent of a spot's edge.
    /// Constant, linear and quadratic; for LT_RangeDirectional the size of the box.
    float mAttenuation[3] = {1, 0, 0};
    float mTheta = 0;  ///< A spot's full inner angle.
    float mPhi = 0;    ///< A spot's full outer angle.
    float mCosHalfOuter = 1;
    float mCosHalfInner = 1;
};

using LightDataPtr = MSafeRefCountPtr<SLightData>;

// Directions are made unit length.
LightDataPtr MakeAmbientLight(const MLinearColor& color);
LightDataPtr MakeDirectionalLight(const MLinearColor& color, const MVector3& direction);
LightDataPtr MakePointLight(const MLinearColor& color, const MVector3& position, float range);
/// Keeps only the cosines of the two angles.
LightDataPtr MakeSpotLight(const MLinearColor& color, const MVector3& position, const MVector3& direction, float range,
                           float innerAngle, float outerAngle, float falloff);
LightDataPtr MakeRangeDirectionalLight(const MLinearColor& color, const MVector3& direction, const MVector3& position,
                                       float sizeX, float sizeY, float sizeZ);

/// 104 bytes: every field but the cosines, which are derived when a spot light is read.
MStream& operator<<(MStream& stream, SLightData& light);
/// A 32-bit presence flag, then the light. Reading an absent light leaves the pointer as it was.
MStream& operator<<(MStream& stream, LightDataPtr& light);

}  // namespace Fennibar
