#pragma once

#include <cstdint>

#include "base/containers/CMap.h"
#include "render/LightData.h"

namespace Fennibar {

/// The lights that reach a place besides the scene's own: moveable lights by id, summed per vertex for surfaces
/// that light themselves on the processor. Main thread only; the descriptions may be shared with loading threads.
class MStaticLightInfo {
public:
    using LightMap = CMap<int, LightDataPtr>;

    /// False when the id is taken.
    bool AddMoveableLight(int id, LightDataPtr light);
    /// Sets the id's light, adding the entry when missing. Asserts for an empty light.
    void ReplaceMoveableLight(int id, LightDataPtr light);
    /// False when there was no such entry.
    bool RmvMoveableLight(int id);
    /// Empty when there is none.
    LightDataPtr GetMoveableLight(int id) const;
    const LightMap& GetMoveableLights() const { return mMoveableLights; }

    /// Adds what one light gives a surface at `position` facing `normal` (a unit vector): the light's colour, every
    /// channel, times its strength there. Point, spot and bounded directional lights reach; other kinds give nothing.
    void CalcMoveLight(MLinearColor& sum, const SLightData& light, const MVector3& position,
                       const MVector3& normal) const;
    /// The moveable lights summed at a surface, as 0xAARRGGBB at half intensity; the alpha is the red channel of
    /// `color`.
    uint32_t CalcPhongLighting(const MVector3& position, const MVector3& normal, const MLinearColor& color,
                               bool unused) const;

    MVector3 mDirection{0, -1, 0};

private:
    friend MStream& operator<<(MStream& stream, MStaticLightInfo& info);

    LightMap mMoveableLights;
};

/// The moveable lights: a u32 count, then each id and its optional description. Reading replaces the entries of the
/// ids read.
MStream& operator<<(MStream& stream, MStaticLightInfo& info);

}  // namespace Fennibar
