#pragma once

#include "base/math/MColor.h"

namespace Fennibar {

/// The two edge-light tints of the whole process, which the renders of edge-lit nodes read. The game's configuration
/// sets them at start-up; main thread only.
class MGobalEdgeLightSetting {
public:
    static MGobalEdgeLightSetting& GetInstance();

    /// A configured strength of 0 turns the pair off (its colour's alpha becomes 0); otherwise the strength is set and
    /// the colour taken from 0xAARRGGBB.
    void ConfigureFirst(float strength, uint32_t argb);
    void ConfigureSecond(float strength, uint32_t argb);

    float mFirstStrength = 1.2f;
    float mFirstValue = 0;
    MLinearColor mFirstColor{1.0f, 0.6f, 0.1f, 1.0f};
    float mSecondStrength = 0.9f;
    float mSecondValue = 1.0f;
    MLinearColor mSecondColor{0.5f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Fennibar
