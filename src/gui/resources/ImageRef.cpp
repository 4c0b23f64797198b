/*
 * Remembers an image by its two names and looks it up anew at each use, so no pointer is kept that
 * could go stale.
 */
#include "gui/resources/ImageRef.h"

#include "gui/resources/ImagesetManager.h"

namespace Gui {

ImageRef::ImageRef(const Image* image) : mIsSet(image != nullptr) {
    if (!image) return;
    mImageset = image->getImagesetName();
    mImage = image->getName();
}

const Image* ImageRef::find(const String& imageset, const String& image) {
    const ImagesetManager* manager = ImagesetManager::getSingletonPtr();
    const Imageset* set = manager ? manager->find(imageset) : nullptr;
    // isImageDefined is asked first because getImage throws for an unknown name.
    return set && set->isImageDefined(image) ? &set->getImage(image) : nullptr;
}

}  // namespace Gui
