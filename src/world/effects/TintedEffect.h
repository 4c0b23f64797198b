#pragma once

#include "world/effects/IEffect.h"

namespace Zandrel {

/// Colour factors that change nothing.
inline constexpr QVVECTOR4 kNoTint{1, 1, 1, 1};

/// Blue, green, red and alpha, each from 0 to 1.
constexpr QVVECTOR4 ToFactors(QVCOLOR color) {
    return {color.B() / 255.0f, color.G() / 255.0f, color.R() / 255.0f, color.A() / 255.0f};
}

/// Each byte times its factor, kept within a byte.
QVCOLOR Modulate(QVCOLOR color, const QVVECTOR4& factors);

/// The base of the kinds that have one vertex colour, whose alpha is their transparency. They ignore a parent's
/// tint unless they override Colorate.
class TintedEffect : public IEffect {
public:
    using IEffect::IEffect;

    void SetVertexColor(QVCOLOR color) override { mColor = color; }
    QVCOLOR GetVertexColor() const override { return mColor; }
    void SetTransparent(float alpha) override;
    float GetTransparent() const override { return ToFactors(mColor).w; }
    void Colorate(const QVVECTOR4&) override {}
    QVVECTOR4 GetColorate() const override { return kNoTint; }

protected:
    /// A clip's "rel_x", "rel_y", "vertex_color" (white when missing), "play_mode" and "loop_num" or "play_time".
    void LoadPlayback(const XMLIO::CINode& clip);
    void SavePlayback(XMLIO::CONode& clip) const;

    QVCOLOR mColor = kOpaqueWhite;
};

}  // namespace Zandrel
