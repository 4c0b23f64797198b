#pragma once

#include "world/effects/TintedEffect.h"

namespace Zandrel {

/// A line of text, centred on a place in the world. It shows from its construction until it is stopped or released.
/// Texts and font names are UTF-8.
class StaticTextEffect : public TintedEffect {
public:
    explicit StaticTextEffect(const std::string& text);

    std::string GetText() const;
    std::string GetFont() const;
    /// Also measures the text.
    void SetFont(const std::string& font);
    /// Draws it with the user interface, above the world.
    void SetTopMost(bool on) { mTopMost = on; }
    float getTextWidth() const { return mWidth; }
    float getTextHeight() const { return mHeight; }

    bool Render(Canvas* canvas) override;
    void Release() override { mState = QVES_STOP; }

    int GetType() const override { return QVET_ANI; }
    int AssureResource(bool) override { return QVEARR_RESREADY; }
    int LoadAttribute(const XMLIO::CINode&) override { return 0; }
    bool OnUpdate(unsigned) override { return true; }
    int GetPlayOnceTime() const override { return 0; }
    void SetScreenCrood(bool) override {}
    bool IsScreenCrood() const override { return true; }
    void SetScaleType(QVEFFECT_SCALE_TYPE) override {}
    QVEFFECT_SCALE_TYPE GetScaleType() const override { return QVEST_NOSCALE; }
    bool GetBase(QVBase&) override { return true; }
    void SetEffectBindType(QVEFFECT_BIND_TYPE) override {}
    QVEFFECT_BIND_TYPE GetEffectBindType() const override { return QVEBT_NULL; }

private:
    std::wstring mText;
    std::wstring mFont;
    bool mTopMost = false;
    float mWidth = 0;
    float mHeight = 0;
};

}  // namespace Zandrel
