/*
 * Converts between images and text of the form "set:<imageset> image:<name>", loading an imageset
 * when it is first named.
 */
#include <cstdio>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Logger.h"
#include "gui/resources/ImagesetManager.h"

namespace Gui {
namespace {

/// Throws when the imageset neither is defined nor can be loaded.
const Imageset* findOrLoadImageset(const String& name) {
    ImagesetManager& imagesets = ImagesetManager::getSingleton();
    if (const Imageset* imageset = imagesets.find(name)) return imageset;
    // The name becomes part of a file name below, so one that could climb to a parent directory is
    // refused before anything is loaded.
    if (name.find("..") != String::npos) {
        logError("PropertyHelper::stringToImage - The imageset name '" + name + "' is not allowed.");
        return nullptr;
    }
    imagesets.create(name + ".imageset");
    return &imagesets.get(name);
}

}  // namespace

String PropertyHelper::imageToString(const Image* image) {
    return image ? "set:" + image->getImagesetName() + " image:" + image->getName() : String();
}

const Image* PropertyHelper::stringToImage(const String& text) {
    char imagesetName[128] = "";
    char imageName[128] = "";
    // The widths of 127 leave room for the terminating zero in each buffer. Names end at the first
    // space. Empty text gives EOF, which is below 1 as well.
    if (std::sscanf(text.toUtf8().c_str(), " set:%127s image:%127s", imagesetName, imageName) < 1) return nullptr;
    try {
        const Imageset* imageset = findOrLoadImageset(imagesetName);
        return imageset ? &imageset->getImage(imageName) : nullptr;
    } catch (const Exception&) {
        return nullptr;  // it has logged itself
    }
}

}  // namespace Gui
