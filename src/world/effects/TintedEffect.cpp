/*
 * Does the colour arithmetic for effects with a single vertex colour, and reads and writes their
 * placement, colour and play mode as clip attributes.
 */
#include "world/effects/TintedEffect.h"

#include "xml/XMLIO.h"

namespace Zandrel {
namespace {

uint8_t Scaled(uint8_t byte, float factor) {
    // Clamped before the cast, which would otherwise wrap: 200 times 1.5 is 300 and becomes 255,
    // and a negative factor gives 0.
    return static_cast<uint8_t>(std::clamp(TruncateToInt(byte * factor), 0, 255));
}

/// The attribute that holds the play value; null for a mode without one.
const char* PlayValueName(QVPLAY_MODE mode) {
    if (mode == QVPM_LOOPNUM) return "loop_num";
    return mode == QVPM_TIME ? "play_time" : nullptr;
}

}  // namespace

QVCOLOR Modulate(QVCOLOR color, const QVVECTOR4& factors) {
    // The factors run blue, green, red, alpha from x to w, while the colour is built from alpha
    // down to blue, hence the reversed order.
    return {Scaled(color.A(), factors.w), Scaled(color.R(), factors.z), Scaled(color.G(), factors.y),
            Scaled(color.B(), factors.x)};
}

void TintedEffect::SetTransparent(float alpha) {
    // The fraction is cut off, so 0.5 gives 127; values outside 0 to 1 end at 0 or 255.
    mColor = mColor.WithAlpha(Scaled(255, alpha));
}

void TintedEffect::LoadPlayback(const XMLIO::CINode& clip) {
    mLocation = {clip.GetAttributeInteger("rel_x"), clip.GetAttributeInteger("rel_y")};
    mColor = clip.GetAttributeUnsignedInteger("vertex_color", kOpaqueWhite);
    mPlayMode = static_cast<QVPLAY_MODE>(clip.GetAttributeInteger("play_mode"));
    // For a mode without a value attribute, mPlayValue keeps what it had.
    if (const char* name = PlayValueName(mPlayMode)) mPlayValue = clip.GetAttributeInteger(name);
}

void TintedEffect::SavePlayback(XMLIO::CONode& clip) const {
    clip.SetAttribute("rel_x", mLocation.x);
    clip.SetAttribute("rel_y", mLocation.y);
    clip.SetAttribute("vertex_color", mColor.data);
    clip.SetAttribute("play_mode", static_cast<int>(mPlayMode));
    if (const char* name = PlayValueName(mPlayMode)) clip.SetAttribute(name, mPlayValue);
}

}  // namespace Zandrel
