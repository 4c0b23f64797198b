/*
 * Makes imagesets from XML files, ready textures or picture files and registers them by name. For
 * an XML file the handler's constructor runs the whole parse: the Imageset element creates the
 * object and the Image elements then add to it, so their order matters. Objects from all three
 * sources end up in doExistingObjectAction, which settles name clashes.
 */
#include "gui/resources/ImagesetManager.h"

#include "gui/core/support/Logger.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLSerializer.h"

namespace Gui {
namespace {

// The native resolution of a file that does not give its own.
constexpr int kFileNativeWidth = 640;
constexpr int kFileNativeHeight = 480;

// Positions, sizes, offsets and the rotation of an image are thus read as integers, and count as 0
// when absent.
float wholeNumber(const XMLAttributes& attributes, const char* name, int def = 0) {
    return static_cast<float>(attributes.getValueAsInteger(name, def));
}

}  // namespace

Imageset_xmlHandler::Imageset_xmlHandler(const String& filename, const String& resourceGroup)
    : XMLResourceHandler("Imageset_xmlHandler") {
    parseResourceFile(*this, filename, "Imageset.xsd", resourceGroup, Imageset::getDefaultResourceGroup());
}

void Imageset_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    if (element == "Image") return startImage(attributes);
    if (element == "Imageset") return startImageset(attributes);
    // Only logged, so an unknown element does not end the parse.
    logError("Imageset_xmlHandler::elementStart: Unknown element encountered: " + element);
}

void Imageset_xmlHandler::elementEnd(const String& element) {
    if (element == "Imageset") requireObject("elementImagesetEnd");
}

void Imageset_xmlHandler::startImageset(const XMLAttributes& attributes) {
    // Runs at the opening tag, so that the object is there for the Image elements inside. The
    // picture file is not read yet.
    mObject = std::make_unique<Imageset>(attributes.getValueAsString("Name"), attributes.getValueAsString("Imagefile"),
                                         attributes.getValueAsString("ResourceGroup"));
    mObject->setNativeResolution({wholeNumber(attributes, "NativeHorzRes", kFileNativeWidth),
                                  wholeNumber(attributes, "NativeVertRes", kFileNativeHeight)});
    mObject->setAutoScalingEnabled(attributes.getValueAsBool("AutoScaled"));
}

void Imageset_xmlHandler::startImage(const XMLAttributes& attributes) {
    Imageset& imageset = requireObject("elementImageStart");
    const Vector2 position{wholeNumber(attributes, "XPos"), wholeNumber(attributes, "YPos")};
    const Size size{wholeNumber(attributes, "Width"), wholeNumber(attributes, "Height")};
    const Vector2 offset{wholeNumber(attributes, "XOffset"), wholeNumber(attributes, "YOffset")};
    // XPos 10, YPos 20, Width 32 and Height 16 give an area from (10, 20) to (42, 36). A name used
    // twice in one file throws AlreadyExistsException.
    imageset.defineImage(attributes.getValueAsString("Name"), Rect(position, size), offset,
                         wholeNumber(attributes, "Rotation"));
}

ImagesetManager::ImagesetManager() : NamedXMLResourceManager("Imageset") {
    logMessage("Gui::ImagesetManager singleton created " + addressText(this));
}

ImagesetManager::~ImagesetManager() {
    logMessage("---- Begining cleanup of Imageset system ----");
    // Done here and not left to the base destructor, so that subscribers to the destroyed events
    // still meet a whole ImagesetManager.
    destroyAll();
    logMessage("Gui::ImagesetManager singleton destroyed " + addressText(this));
}

Imageset& ImagesetManager::create(const String& name, Texture& texture, XMLResourceExistsAction action) {
    // Neither the imageset that is turned down nor the one that is replaced may take the texture with it.
    if (Imageset* existing = find(name)) {
        // Asked before an Imageset is built around the texture, since its destructor would destroy
        // the texture. XREA_THROW leaves from here too, for the same reason.
        if (!shouldReplace(name, action)) return *existing;
        // The registered imageset may already be using this very texture.
        existing->forgetTexture(texture);
    }
    return doExistingObjectAction(name, std::make_unique<Imageset>(name, texture), action);
}

Imageset& ImagesetManager::createFromImageFile(const String& name, const String& filename, const String& resourceGroup,
                                               XMLResourceExistsAction action) {
    // The new imageset is built even if it is then turned down. That costs little, as its texture
    // is only created when first needed.
    return doExistingObjectAction(name, std::make_unique<Imageset>(name, filename, resourceGroup), action);
}

void ImagesetManager::notifyDisplaySizeChanged(const Size& size) {
    for (const auto& [name, imageset] : getIterator()) imageset->notifyDisplaySizeChanged(size);
}

void ImagesetManager::writeImagesetToStream(const String& name, std::ostream& out) const {
    // Throws for an unknown name before anything is written to the stream.
    const Imageset& imageset = get(name);
    XMLSerializer xml(out);
    imageset.writeXMLToStream(xml);
}

}  // namespace Gui
