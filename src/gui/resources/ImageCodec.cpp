/*
 * Creates and destroys the built-in codec; the caller owns what it creates.
 */
#include "gui/resources/ImageCodec.h"

Gui::ImageCodec* createImageCodec() {
    return new Gui::ImagingImageCodec;
}

void destroyImageCodec(Gui::ImageCodec* codec) {
    delete codec;
}
