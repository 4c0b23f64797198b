/*
 * Keeps moveable lights by id and works out what they add to a surface point. CalcPhongLighting
 * runs CalcMoveLight over the map, each light adding to one running sum, and packs the result into
 * 32 bits. The stream operator saves and restores the same map.
 */
#include "scene/lights/MStaticLightInfo.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

/// An id, then the presence flag.
constexpr size_t kMinEntrySize = 2 * sizeof(uint32_t);

// Clamped before the cast, because converting an out-of-range float to an unsigned integer is
// undefined. The fraction is dropped: 0.5 gives 127.
uint32_t Channel(float value) {
    return static_cast<uint32_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

}  // namespace

bool MStaticLightInfo::AddMoveableLight(int id, LightDataPtr light) {
    return mMoveableLights.try_emplace(id, std::move(light)).second;
}

void MStaticLightInfo::ReplaceMoveableLight(int id, LightDataPtr light) {
    MAssert(light, "moveable light %d replaced by none", id);
    mMoveableLights[id] = std::move(light);
}

bool MStaticLightInfo::RmvMoveableLight(int id) {
    return mMoveableLights.erase(id) != 0;
}

LightDataPtr MStaticLightInfo::GetMoveableLight(int id) const {
    const auto found = mMoveableLights.find(id);
    return found == mMoveableLights.end() ? LightDataPtr() : found->second;
}

void MStaticLightInfo::CalcMoveLight(MLinearColor& sum, const SLightData& light, const MVector3& position,
                                     const MVector3& normal) const {
    float k = 0;
    const float alpha = light.mColor.a;
    switch (light.mType) {
        case LT_Point:
        case LT_Spot: {
            const MVector3 toLight = light.mPosition - position;
            const float distance = toLight.Size();
            // A point exactly at the light is left out too, as the division below would give no
            // direction.
            if (distance > light.mRange || distance <= 0) return;
            const MVector3 l = toLight / distance;
            const float facing = l | normal;
            if (light.mType == LT_Point) {
                if (facing <= 0) return;
                // Falls linearly to 0 at the range: with range 10, distance 4, facing 0.5 and
                // alpha 1, attenuation is 0.6 and k is 0.3.
                const float attenuation = std::clamp(1 - distance / light.mRange, 0.0f, 1.0f);
                k = attenuation * facing * alpha;
                break;
            }
            // Negated because l points towards the light while mDirection points away from it;
            // larger values lie nearer the cone's axis.
            const float q = -(l | light.mDirection);
            if (q <= light.mCosHalfOuter || facing <= 0) return;
            // Between the cones the strength is a power curve: outer 0.5, inner 0.9, q 0.7 and
            // falloff 1 give 0.5. Equal cones never reach the division, since q is already above
            // the outer cosine.
            const float spot =
                q >= light.mCosHalfInner
                    ? 1.0f
                    : std::pow((q - light.mCosHalfOuter) / (light.mCosHalfInner - light.mCosHalfOuter), light.mFalloff);
            const float attenuation =
                light.mAttenuation[0] + light.mAttenuation[1] * distance + light.mAttenuation[2] * distance * distance;
            k = spot / attenuation * facing * alpha;
            break;
        }
        case LT_RangeDirectional: {
            for (int axis = 0; axis < 3; ++axis) {
                // Here mAttenuation holds the full box size per axis, centred on the light: a size
                // of 10 admits offsets below 5, not 5 itself.
                if (!(std::fabs(position[axis] - light.mPosition[axis]) * 2 < light.mAttenuation[axis])) return;
            }
            const float q = -(normal | light.mDirection);
            if (q <= 0) return;
            k = q * alpha;
            break;
        }
        default: return;
    }
    sum.r += light.mColor.r * k;
    sum.g += light.mColor.g * k;
    sum.b += light.mColor.b * k;
    sum.a += light.mColor.a * k;
}

uint32_t MStaticLightInfo::CalcPhongLighting(const MVector3& position, const MVector3& normal,
                                             const MLinearColor& color, bool /*unused*/) const {
    MLinearColor sum{0, 0, 0, 1};
    for (const auto& [id, light] : mMoveableLights) {
        // Entries can be empty, because AddMoveableLight does not require a light.
        if (light) CalcMoveLight(sum, *light, position, normal);
    }
    // Halving leaves headroom for sums up to 2. With color.r at 1 and sums of 1, 2 and 0, the
    // result is 0xFF7FFF00.
    return Channel(color.r) << 24 | Channel(sum.r * 0.5f) << 16 | Channel(sum.g * 0.5f) << 8 | Channel(sum.b * 0.5f);
}

MStream& operator<<(MStream& stream, MStaticLightInfo& info) {
    const unsigned count = stream.SerializeCount(info.mMoveableLights.size(), kMinEntrySize);
    if (!stream.IsReading()) {
        for (auto& [id, light] : info.mMoveableLights) {
            // Map keys are const, while the stream operator works in both directions and needs a
            // variable it could write to.
            int key = id;
            stream << key << light;
        }
        return stream;
    }
    for (unsigned i = 0; i < count; ++i) {
        int id = 0;
        LightDataPtr light;
        stream << id << light;
        info.mMoveableLights[id] = std::move(light);
    }
    return stream;
}

}  // namespace Fennibar
