#pragma once

#include <optional>

#include "gui/looks/SkinComponentBase.h"

namespace Gui {

class Font;
class RenderedString;

/// A text in a font. For each, a property of the window wins when named, then the component's own, then the window's.
/// The text always has a border, transparent by default, and so lies one pixel right of and below its formatted place.
class TextComponent : public SkinComponentBase {
public:
    const String& getText() const { return mText; }
    const String& getTextVisual() const { return mText; }
    void setText(const String& text) { mText = text; }
    bool isTextFetchedFromProperty() const { return !mTextProperty.empty(); }
    const String& getTextPropertySource() const { return mTextProperty; }
    void setTextPropertySource(const String& property) { mTextProperty = property; }

    /// With an unknown font nothing is drawn.
    const String& getFont() const { return mFont; }
    void setFont(const String& font) { mFont = font; }
    bool isFontFetchedFromProperty() const { return !mFontProperty.empty(); }
    const String& getFontPropertySource() const { return mFontProperty; }
    void setFontPropertySource(const String& property) { mFontProperty = property; }

    VerticalTextFormatting getVerticalFormatting() const { return mVertFormatting; }
    void setVerticalFormatting(VerticalTextFormatting formatting) { mVertFormatting = formatting; }
    HorizontalTextFormatting getHorizontalFormatting() const { return mHorzFormatting; }
    void setHorizontalFormatting(HorizontalTextFormatting formatting) { mHorzFormatting = formatting; }

    const String& getBorderColourPropertySource() const { return mBorderColourProperty; }
    void setBorderColourPropertySource(const String& property) { mBorderColourProperty = property; }
    /// The colours of the border for this window.
    void InitBorderInf(const Window& window, const ColourRect* modColours, ColourRect& out) const;
    /// Kept for the look file; drawing does not read it.
    const String& getDefaultColourEnablePropertySource() const { return mDefaultColourEnableProperty; }
    void setDefaultColourEnablePropertySource(const String& property) { mDefaultColourEnableProperty = property; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    Font* resolveFont(const Window& window) const;
    /// Empty where the window's own rendered string is the one to draw.
    std::optional<RenderedString> parseText(const Window& window, const Font& font, const ColourRect* modColours) const;
    void render_impl(Window& window, Rect destination, const ColourRect* modColours,
                     const Rect* clipper) const override;

    String mText;
    String mFont;
    String mTextProperty;
    String mFontProperty;
    String mBorderColourProperty;
    String mDefaultColourEnableProperty;
    VerticalTextFormatting mVertFormatting = VTF_TOP_ALIGNED;
    HorizontalTextFormatting mHorzFormatting = HTF_LEFT_ALIGNED;
};

}  // namespace Gui
