#include "gui/looks/ImagerySection.h"

#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"

namespace Gui {

template <class Visit>
void ImagerySection::forEachComponent(Visit visit) const {
    for (const FrameComponent& frame : mFrames) visit(frame);
    for (const ImageryComponent& image : mImages) visit(image);
    for (const TextComponent& text : mTexts) visit(text);
}

void ImagerySection::initMasterColourRect(const Window& window, ColourRect& out) const {
    out = mMasterColours.resolveAsDeclared(window);
}

void ImagerySection::render(Window& window, const ColourRect* modColours, const Rect* clipper,
                            bool clipToDisplay) const {
    render(window, Rect({}, window.getPixelSize()), modColours, clipper, clipToDisplay);
}

void ImagerySection::render(Window& window, const Rect& baseRect, const ColourRect* modColours, const Rect* clipper,
                            bool clipToDisplay) const {
    ColourRect colours;
    initMasterColourRect(window, colours);
    if (modColours) colours *= *modColours;
    const ColourRect* tint = colours == ColourRect(kOpaqueWhite) ? nullptr : &colours;
    forEachComponent(
        [&](const SkinComponentBase& part) { part.render(window, baseRect, tint, clipper, clipToDisplay); });
}

Rect ImagerySection::getBoundingRect(const Window& window) const {
    return getBoundingRect(window, Rect({}, window.getPixelSize()));
}

Rect ImagerySection::getBoundingRect(const Window& window, const Rect& baseRect) const {
    Rect bounds;
    forEachComponent([&](const SkinComponentBase& part) {
        const Rect area = part.getComponentArea().getPixelRect(window, baseRect);
        bounds = {std::min(bounds.left, area.left), std::min(bounds.top, area.top), std::max(bounds.right, area.right),
                  std::max(bounds.bottom, area.bottom)};
    });
    return bounds;
}

void ImagerySection::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("ImagerySection").attribute("name", mName);
    mMasterColours.writeXMLToStream(xml);
    forEachComponent([&](const auto& part) { part.writeXMLToStream(xml); });
    xml.closeTag();
}

}  // namespace Gui
