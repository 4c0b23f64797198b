#include "gui/looks/SkinComponentBase.h"

#include "gui/core/window/Window.h"
#include "gui/looks/LookSupport.h"

namespace Gui {

void SkinComponentBase::render(Window& window, const ColourRect* modColours, const Rect* clipper, bool) const {
    render_impl(window, mArea.getPixelRect(window), modColours, clipper);
}

void SkinComponentBase::render(Window& window, const Rect& baseRect, const ColourRect* modColours, const Rect* clipper,
                               bool) const {
    render_impl(window, mArea.getPixelRect(window, baseRect), modColours, clipper);
}

void SkinComponentBase::initColoursRect(const Window& window, const ColourRect* modColours, ColourRect& out) const {
    out = mColours.resolve(window);
    if (modColours) out *= *modColours;
}

VerticalFormatting SkinComponentBase::resolveFormatting(const Window& window, VerticalFormatting own) const {
    if (mVertFormatProperty.empty()) return own;
    return SkinXMLHelper::stringToVertFormat(window.getProperty(mVertFormatProperty));
}

HorizontalFormatting SkinComponentBase::resolveFormatting(const Window& window, HorizontalFormatting own) const {
    if (mHorzFormatProperty.empty()) return own;
    return SkinXMLHelper::stringToHorzFormat(window.getProperty(mHorzFormatProperty));
}

VerticalTextFormatting SkinComponentBase::resolveFormatting(const Window& window, VerticalTextFormatting own) const {
    if (mVertFormatProperty.empty()) return own;
    return SkinXMLHelper::stringToVertTextFormat(window.getProperty(mVertFormatProperty));
}

HorizontalTextFormatting SkinComponentBase::resolveFormatting(const Window& window,
                                                              HorizontalTextFormatting own) const {
    if (mHorzFormatProperty.empty()) return own;
    return SkinXMLHelper::stringToHorzTextFormat(window.getProperty(mHorzFormatProperty));
}

void SkinComponentBase::writeVertFormatXML(XMLSerializer& xml, const String& own) const {
    if (!writePropertyElement(xml, "VertFormatProperty", mVertFormatProperty)) writeTypeElement(xml, "VertFormat", own);
}

void SkinComponentBase::writeHorzFormatXML(XMLSerializer& xml, const String& own) const {
    if (!writePropertyElement(xml, "HorzFormatProperty", mHorzFormatProperty)) writeTypeElement(xml, "HorzFormat", own);
}

}  // namespace Gui
