/*
 * Draws a text into a rectangle of a window and writes the component's settings as XML. A draw
 * first resolves the font, then parses the text in that font unless the window's own rendered
 * string will do, and lets a formatter lay the string out to the size of the area. The height that
 * results decides the vertical place. Border colours go in before the layout, text colours after
 * it.
 */
#include "gui/looks/TextComponent.h"

#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"
#include "gui/looks/TextFormatting.h"
#include "gui/text/FontManager.h"
#include "gui/text/RenderedStringParser.h"

namespace Gui {

// Gives null for a name that the font manager does not know, and passes on what the window returns
// untested, so the caller must check for null. A named property is final: mFont is not tried when
// the property's value is no known font.
Font* TextComponent::resolveFont(const Window& window) const {
    if (!isFontFetchedFromProperty() && mFont.empty()) return window.getFont();
    try {
        return &FontManager::getSingleton().get(isFontFetchedFromProperty() ? window.getProperty(mFontProperty)
                                                                            : mFont);
    } catch (const UnknownObjectException&) {
        return nullptr;  // It has logged itself.
    }
}

std::optional<RenderedString> TextComponent::parseText(const Window& window, const Font& font,
                                                       const ColourRect* modColours) const {
    const auto parse = [&](const String& text) {
        return window.getRenderedStringParser().parse(text, &font, modColours);
    };
    // The test is on the property's name, not its value, so a property that holds an empty text
    // draws as empty and does not fall back to mText.
    if (isTextFetchedFromProperty()) return parse(window.getProperty(mTextProperty));
    if (!mText.empty()) return parse(mText);
    // Fonts are compared by address. A component with a font of its own needs the window's text
    // parsed again in that font.
    if (&font != window.getFont()) return parse(window.getTextVisual());
    return std::nullopt;
}

void TextComponent::InitBorderInf(const Window& window, const ColourRect* modColours, ColourRect& out) const {
    out = mBorderColourProperty.empty() ? ColourRect(kTransparentBlack)
                                        : PropertyHelper::stringToColourRect(window.getProperty(mBorderColourProperty));
    if (modColours) out *= *modColours;
}

void TextComponent::render_impl(Window& window, Rect destination, const ColourRect* modColours,
                                const Rect* clipper) const {
    const Font* font = resolveFont(window);
    if (!font) return;
    // Kept in a local because the formatter refers to the string and does not own it; this one
    // must live until the draw below.
    const std::optional<RenderedString> parsed = parseText(window, *font, modColours);
    const auto formatter = createStringFormatter(resolveFormatting(window, mHorzFormatting),
                                                 parsed ? *parsed : window.getRenderedString());

    // Before formatting, so that the pieces of a wrapped text get the border too.
    ColourRect colours;
    InitBorderInf(window, modColours, colours);
    formatter->SetBorderInf(true, colours);
    formatter->format(destination.getSize());

    // Known only after format(), since wrapping depends on the width. For an area from 10 to 110
    // and a text 30 high, centring gives a top of 10 + 35 = 45 and bottom alignment 80. A text 140
    // high, centred, starts at -10, above the area.
    const float height = formatter->getVerticalExtent();
    switch (resolveFormatting(window, mVertFormatting)) {
        case VTF_CENTRE_ALIGNED: destination.top += (destination.getHeight() - height) * 0.5f; break;
        case VTF_BOTTOM_ALIGNED: destination.top = destination.bottom - height; break;
        default: break;
    }
    initColoursRect(window, modColours, colours);
    formatter->draw(window.getGeometryBuffer(), destination.getPosition(), &colours, clipper);
}

void TextComponent::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("TextComponent");
    getComponentArea().writeXMLToStream(xml);
    if (!mFont.empty() || !mText.empty()) {
        xml.openTag("Text");
        writeOptionalAttribute(xml, "font", mFont);
        writeOptionalAttribute(xml, "string", mText);
        xml.closeTag();
    }
    writePropertyElement(xml, "TextProperty", mTextProperty);
    writePropertyElement(xml, "FontProperty", mFontProperty);
    writePropertyElement(xml, "TextBorderColourRectProperty", mBorderColourProperty);
    writePropertyElement(xml, "DefaultColourEnableProperty", mDefaultColourEnableProperty);
    writeColoursXML(xml);
    writeVertFormatXML(xml, SkinXMLHelper::vertTextFormatToString(mVertFormatting));
    writeHorzFormatXML(xml, SkinXMLHelper::horzTextFormatToString(mHorzFormatting));
    xml.closeTag();
}

}  // namespace Gui
