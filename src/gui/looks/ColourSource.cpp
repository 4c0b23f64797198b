/*
 * Supplies colours either from the fixed rectangle or by parsing the text of a window property,
 * and writes the one that applies to XML. The two resolve functions differ only in how they choose
 * between reading one colour and reading four.
 */
#include "gui/looks/ColourSource.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"

namespace Gui {
namespace {

ColourRect readColours(const String& text, bool asRect) {
    return asRect ? PropertyHelper::stringToColourRect(text) : ColourRect(PropertyHelper::stringToColour(text));
}

}  // namespace

ColourRect ColourSource::resolve(const Window& window) const {
    if (property.empty()) return colours;
    const String text = window.getProperty(property);
    // Text that contains "tl" is parsed as four colours even when propertyIsRect is false.
    return readColours(text, propertyIsRect || text.find("tl") != String::npos);
}

ColourRect ColourSource::resolveAsDeclared(const Window& window) const {
    return property.empty() ? colours : readColours(window.getProperty(property), propertyIsRect);
}

void ColourSource::writeXMLToStream(XMLSerializer& xml) const {
    // Once a property is written, the fixed colours are left out, since resolving would ignore
    // them anyway.
    if (writePropertyElement(xml, propertyIsRect ? "ColourRectProperty" : "ColourProperty", property)) return;
    if (colours == ColourRect(kOpaqueWhite)) return;
    xml.openTag("Colours")
        .attribute("topLeft", PropertyHelper::colourToString(colours.topLeft))
        .attribute("topRight", PropertyHelper::colourToString(colours.topRight))
        .attribute("bottomLeft", PropertyHelper::colourToString(colours.bottomLeft))
        .attribute("bottomRight", PropertyHelper::colourToString(colours.bottomRight))
        .closeTag();
}

}  // namespace Gui
