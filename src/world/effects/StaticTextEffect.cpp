/*
 * Shows a text at a world position by handing it to the font renderer at each Render, using the
 * size measured when the font was set.
 */
#include "world/effects/StaticTextEffect.h"

#include "base/text/StringUtil.h"
#include "draw/IFontRenderer.h"
#include "engine/EngineBase.h"

using namespace Fennibar;

namespace Zandrel {

StaticTextEffect::StaticTextEffect(const std::string& text) : TintedEffect(nullptr), mText(s2ws(text)) {
    mState = QVES_PLAYING;
}

std::string StaticTextEffect::GetText() const {
    return ws2s(mText);
}

std::string StaticTextEffect::GetFont() const {
    return ws2s(mFont);
}

void StaticTextEffect::SetFont(const std::string& font) {
    mFont = s2ws(font);
    if (IFontRenderer* fonts = GetEngine()->GetFontRenderer()) {
        // Until this has run the width is 0, and the text begins at its place instead of being
        // centred on it.
        mWidth = fonts->GetTextWidth(mText, mFont);
        mHeight = fonts->GetTextHeight(mText, mFont);
    }
}

bool StaticTextEffect::Render(Canvas*) {
    const EngineBase& engine = *GetEngine();
    IFontRenderer* const fonts = engine.GetFontRenderer();
    if (mState == QVES_PAUSE || mState == QVES_STOP || !fonts) return false;
    // World to screen: location x 500, viewport left 400 and scale 2 give 200; a width of 60 then
    // starts the text at 170.
    const FPOINT at = (mLocation.ToFloat() - engine.GetViewport().LeftTop().ToFloat()) * engine.GetWorldScale();
    fonts->AddText(mText, mFont, at.x - mWidth * 0.5f, at.y, mColor, 0, mTopMost);
    return true;
}

}  // namespace Zandrel
