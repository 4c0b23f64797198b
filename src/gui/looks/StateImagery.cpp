#include "gui/looks/StateImagery.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"
#include "gui/looks/WidgetLookManager.h"

namespace Gui {

// ---- SectionSpecification ----

SectionSpecification::SectionSpecification(const String& ownerLook, const String& section,
                                           const String& controlProperty)
    : mOwnerLook(ownerLook), mSection(section), mControlProperty(controlProperty) {}

SectionSpecification::SectionSpecification(const String& ownerLook, const String& section,
                                           const String& controlProperty, const ColourRect& overrideColours)
    : SectionSpecification(ownerLook, section, controlProperty) {
    setOverrideColours(overrideColours);
    setUsingOverrideColours();
}

void SectionSpecification::initColourRectForOverride(const Window& window, ColourRect& out) const {
    out = mUsesOverride ? mOverride.resolve(window) : ColourRect(kOpaqueWhite);
}

void SectionSpecification::render(Window& window, const ColourRect* modColours, const Rect* clipper,
                                  bool clipToDisplay) const {
    if (!mControlProperty.empty() && !PropertyHelper::stringToBool(window.getProperty(mControlProperty))) return;
    render(window, Rect({}, window.getPixelSize()), modColours, clipper, clipToDisplay);
}

void SectionSpecification::render(Window& window, const Rect& baseRect, const ColourRect* modColours,
                                  const Rect* clipper, bool clipToDisplay) const {
    try {
        const ImagerySection& section =
            WidgetLookManager::getSingleton().getWidgetLook(mOwnerLook).getImagerySection(mSection);
        ColourRect colours;
        initColourRectForOverride(window, colours);
        colours.modulateAlpha(window.getEffectiveAlpha());
        if (modColours) colours *= *modColours;
        section.render(window, baseRect, &colours, clipper, clipToDisplay);
    } catch (const Exception&) {
        // It has logged itself, and the state's other sections are still drawn.
    }
}

void SectionSpecification::writeXMLToStream(XMLSerializer& xml) const {
    writeOptionalAttribute(xml.openTag("Section"), "look", mOwnerLook);
    xml.attribute("section", mSection);
    writeOptionalAttribute(xml, "controlProperty", mControlProperty);
    if (mUsesOverride) mOverride.writeXMLToStream(xml);
    xml.closeTag();
}

// ---- LayerSpecification ----

void LayerSpecification::render(Window& window, const ColourRect* modColours, const Rect* clipper,
                                bool clipToDisplay) const {
    for (const SectionSpecification& section : mSections) section.render(window, modColours, clipper, clipToDisplay);
}

void LayerSpecification::render(Window& window, const Rect& baseRect, const ColourRect* modColours, const Rect* clipper,
                                bool clipToDisplay) const {
    for (const SectionSpecification& section : mSections) {
        section.render(window, baseRect, modColours, clipper, clipToDisplay);
    }
}

void LayerSpecification::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Layer");
    // Signed, as the reader takes it.
    if (mPriority != 0) xml.attribute("priority", PropertyHelper::intToString(static_cast<int>(mPriority)));
    for (const SectionSpecification& section : mSections) section.writeXMLToStream(xml);
    xml.closeTag();
}

// ---- StateImagery ----

void StateImagery::render(Window& window, const ColourRect* modColours, const Rect* clipper) const {
    for (const LayerSpecification& layer : mLayers) layer.render(window, modColours, clipper, mClippedToDisplay);
}

void StateImagery::render(Window& window, const Rect& baseRect, const ColourRect* modColours,
                          const Rect* clipper) const {
    for (const LayerSpecification& layer : mLayers) {
        layer.render(window, baseRect, modColours, clipper, mClippedToDisplay);
    }
}

void StateImagery::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("StateImagery").attribute("name", mName);
    if (mClippedToDisplay) xml.attribute("clipped", "false");
    for (const LayerSpecification& layer : mLayers) layer.writeXMLToStream(xml);
    xml.closeTag();
}

}  // namespace Gui
