#include "gui/looks/ImageryComponent.h"

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/LookSupport.h"
#include "gui/looks/TileGrid.h"
#include "gui/resources/Image.h"

namespace Gui {

void ImageryComponent::render_impl(Window& window, Rect destination, const ColourRect* modColours,
                                   const Rect* clipper) const {
    if (!WindowManager::getSingleton().isWindowPresent(window.getName())) return;
    const Image* image =
        isImageFetchedFromProperty() ? PropertyHelper::stringToImage(window.getProperty(mImageProperty)) : mImage.get();
    if (!image) return;

    const TileGrid grid(image->getSize(), destination, resolveFormatting(window, mHorzFormatting),
                        resolveFormatting(window, mVertFormatting), "ImageryComponent::render - ");
    ColourRect colours;
    initColoursRect(window, modColours, colours);
    const Rect inside = clipTo(destination, clipper);
    grid.forEachTile([&](const Rect& tile, bool mayOverhang) {
        image->draw(window.getGeometryBuffer(), tile, mayOverhang ? &inside : clipper, colours);
    });
}

void ImageryComponent::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("ImageryComponent");
    getComponentArea().writeXMLToStream(xml);
    const Image* image = mImage;
    if (!writePropertyElement(xml, "ImageProperty", mImageProperty) && image) {
        xml.openTag("Image").attribute("imageset", image->getImagesetName()).attribute("image", image->getName());
        xml.closeTag();
    }
    writeColoursXML(xml);
    writeVertFormatXML(xml, SkinXMLHelper::vertFormatToString(mVertFormatting));
    writeHorzFormatXML(xml, SkinXMLHelper::horzFormatToString(mHorzFormatting));
    xml.closeTag();
}

}  // namespace Gui
