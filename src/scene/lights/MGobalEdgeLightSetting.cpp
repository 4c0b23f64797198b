/*
 * Applies configured strengths and colours to the edge-light tints of one process-wide instance,
 * both through the same helper.
 */
#include "scene/lights/MGobalEdgeLightSetting.h"

namespace Fennibar {
namespace {

void Configure(float strength, uint32_t argb, float& storedStrength, MLinearColor& color) {
    // Strength 0 clears only the alpha: the stored strength and the other colour channels keep
    // their earlier values.
    if (strength == 0) {
        color.a = 0;
        return;
    }
    storedStrength = strength;
    color = MLinearColor(argb);
}

}  // namespace

MGobalEdgeLightSetting& MGobalEdgeLightSetting::GetInstance() {
    static MGobalEdgeLightSetting instance;
    return instance;
}

void MGobalEdgeLightSetting::ConfigureFirst(float strength, uint32_t argb) {
    Configure(strength, argb, mFirstStrength, mFirstColor);
}

void MGobalEdgeLightSetting::ConfigureSecond(float strength, uint32_t argb) {
    Configure(strength, argb, mSecondStrength, mSecondColor);
}

}  // namespace Fennibar
