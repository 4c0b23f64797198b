/*
 * Draws plain windows and image windows by building look state names from the current flags and
 * handing them to the look. A setter stores its value and asks for a redraw; the names are put
 * together anew in each render(), so there is no derived state to keep in step. The image variant
 * draws its base first and its own state after it.
 */
#include "gui/renderers/SkinStatic.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/window/Window.h"
#include "gui/looks/WidgetLookFeel.h"

namespace Gui {
namespace {

const PropertyTable<SkinStatic> kStaticProperties{
    {"FrameEnabled", "True", &SkinStatic::isFrameEnabled, &SkinStatic::setFrameEnabled},
    {"BackgroundEnabled", "True", &SkinStatic::isBackgroundEnabled, &SkinStatic::setBackgroundEnabled},
};

const PropertyTable<SkinStaticImage> kImageProperties{
    {"Image", "", &SkinStaticImage::getImage, &SkinStaticImage::setImage},
};

}  // namespace

const String SkinStatic::TypeName("Skin/Static");
const String SkinStaticImage::TypeName("Skin/StaticImage");

SkinStatic::SkinStatic(const String& type) : WindowRenderer(type) {
    registerProperties(kStaticProperties);
}

void SkinStatic::setFrameEnabled(bool enabled) {
    // exchange() returns the old value, so setting a flag to what it already is costs no redraw.
    if (std::exchange(mFrameEnabled, enabled) != enabled) invalidateWindow();
}

void SkinStatic::setBackgroundEnabled(bool enabled) {
    if (std::exchange(mBackgroundEnabled, enabled) != enabled) invalidateWindow();
}

void SkinStatic::render() {
    const WidgetLookFeel& look = getLookNFeel();
    const String state = d_window->isDisabled() ? "Disabled" : "Enabled";
    if (mFrameEnabled) look.renderState(*d_window, state + "Frame");
    if (mBackgroundEnabled)
        look.renderState(*d_window, (mFrameEnabled ? "WithFrame" : "NoFrame") + state + "Background");
    look.renderState(*d_window, state);
}

SkinStaticImage::SkinStaticImage(const String& type) : SkinStatic(type) {
    registerProperties(kImageProperties);
}

void SkinStaticImage::setImage(const Image* image) {
    // Not compared with the old image: setting the same one again still redraws.
    mImage = image;
    invalidateWindow();
}

void SkinStaticImage::render() {
    SkinStatic::render();
    if (!getImage()) return;
    // With the frame on both names are equal; the second matters only for a frameless window whose
    // look lacks "NoFrameImage".
    getLookNFeel().renderFirstState(*d_window,
                                    {isFrameEnabled() ? "WithFrameImage" : "NoFrameImage", "WithFrameImage"});
}

}  // namespace Gui
