/*
 * Keeps named rectangles of one texture, draws them, and lets their sizes follow the display while
 * auto-scaling is on. An Imageset hands its scaling factors to its images, which derive their size
 * and offset from them; drawing goes from the image back to its imageset. The texture is loaded on
 * the first call of getTexture. Texture and imageset point at each other, so both links must
 * change together. The constructors need a System with a renderer, since they ask for the display
 * size.
 */
#include "gui/resources/Imageset.h"

#include <cstdio>

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLSerializer.h"

namespace Gui {
namespace {

constexpr Size kInitialNativeResolution(800, 600);
constexpr float kLoadAtOnce = 1;
constexpr float kLoadInBackground = 0;

Renderer& renderer() {
    return *System::getSingleton().getRenderer();
}

String wholeNumber(float value) {
    char text[48];  // the largest float has 39 digits
    // Fractions are cut off, not rounded: 2.9 gives "2". Adding 0.0f turns a negative zero into
    // zero, so -0.4 gives "0" and not "-0".
    std::snprintf(text, sizeof text, "%.0f", std::trunc(value) + 0.0f);
    return text;
}

float ratio(float display, float native) {
    return native > 0 ? display / native : 1;
}

}  // namespace

Image::Image(const Imageset* owner, const String& name, const Rect& area, const Vector2& renderOffset,
             float horzScaling, float vertScaling, float rotation)
    : mOwner(owner), mArea(area), mOffset(renderOffset), mRotation(rotation), mName(name) {
    if (!owner) throw NullObjectException("Image::Image - Imageset pointer passed to Image constructor must be valid.");
    setHorzScaling(horzScaling);
    setVertScaling(vertScaling);
}

Image::~Image() {
    withdrawFromScripts(this, "Image");
}

const String& Image::getImagesetName() const {
    return mOwner->getName();
}

// Both results come from the unscaled area and offset, so repeated calls do not add up: a width of
// 20 becomes 40 with factor 2, then 30 with a later factor of 1.5, not 60.
void Image::setHorzScaling(float factor) {
    mScaledSize.width = PixelAligned(mArea.getWidth() * factor);
    mScaledOffset.x = PixelAligned(mOffset.x * factor);
}

void Image::setVertScaling(float factor) {
    mScaledSize.height = PixelAligned(mArea.getHeight() * factor);
    mScaledOffset.y = PixelAligned(mOffset.y * factor);
}

void Image::draw(GeometryBuffer& buffer, const Rect& destination, const Rect* clip, const ColourRect& colours,
                 QuadSplitMode splitMode) const {
    mOwner->draw(buffer, mArea, Rect(destination).offset(mScaledOffset), clip, colours, splitMode, mRotation);
}

void Image::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Image")
        .attribute("Name", mName)
        .attribute("XPos", wholeNumber(mArea.left))
        .attribute("YPos", wholeNumber(mArea.top))
        .attribute("Width", wholeNumber(mArea.getWidth()))
        .attribute("Height", wholeNumber(mArea.getHeight()));
    if (mOffset.x != 0) xml.attribute("XOffset", wholeNumber(mOffset.x));
    if (mOffset.y != 0) xml.attribute("YOffset", wholeNumber(mOffset.y));
    if (mRotation != 0) xml.attribute("Rotation", wholeNumber(mRotation));
    xml.closeTag();
}

String Imageset::d_defaultResourceGroup;

Imageset::Imageset(const String& name, Texture& texture) : Imageset(name, {}, {}) {
    setTexture(&texture);
}

Imageset::Imageset(const String& name, const String& filename, const String& resourceGroup)
    : mName(name),
      mTextureFilename(filename),
      mResourceGroup(resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup) {
    setNativeResolution(kInitialNativeResolution);
}

Imageset::~Imageset() {
    unload();
}

Texture* Imageset::getTexture() const {
    if (mTexture || mTextureFilename.empty()) return mTexture;
    const float priority = System::getSingleton().IsLoadAsyncEnable() ? kLoadInBackground : kLoadAtOnce;
    try {
        // If this throws, mTexture stays null: the caller gets null, and the next call tries
        // again.
        mTexture = &renderer().createTexture(mTextureFilename, mResourceGroup, priority);
        mTexture->setImageSet(this);
    } catch (const Exception&) {
        // It has logged itself. One missing picture must not end the drawing of the whole frame.
    }
    return mTexture;
}

void Imageset::setTexture(Texture* texture) {
    if (!texture) {
        throw NullObjectException(
            "Imageset::setTexture - Texture object supplied for Imageset creation must be valid.");
    }
    // The old link is cut before the new one is made. In the reverse order, setting the same
    // texture again would leave it without its imageset.
    if (mTexture) mTexture->setImageSet(nullptr);
    mTexture = texture;
    mTexture->setImageSet(this);
}

void Imageset::forgetTexture(const Texture& texture) const {
    // The comparison keeps the current texture when the call is about another one. After a match,
    // the next getTexture loads the file again if there is a file name.
    if (mTexture == &texture) mTexture = nullptr;
}

void Imageset::unload() {
    undefineAllImages();
    // The member is emptied and the back link cut before the texture is destroyed, so neither
    // refers to the other by then.
    if (Texture* texture = std::exchange(mTexture, nullptr)) {
        texture->setImageSet(nullptr);
        renderer().destroyTexture(*texture);
    }
}

const Image& Imageset::defineImage(const String& name, const Rect& area, const Vector2& renderOffset, float rotation) {
    const Vector2 scaling = getImageScaling();
    // try_emplace builds the image only when the name is free; on a duplicate the existing image
    // stays as it was.
    const auto [entry, added] =
        mImages.try_emplace(name, this, name, area, renderOffset, scaling.x, scaling.y, rotation);
    if (!added) {
        throw AlreadyExistsException("Imageset::defineImage - An image with the name '" + name +
                                     "' already exists in Imageset '" + mName + "'.");
    }
    return entry->second;
}

const Image& Imageset::getImage(const String& name) const {
    const auto found = mImages.find(name);
    if (found == mImages.end()) {
        throw UnknownObjectException("Imageset::getImage - The Image named '" + name +
                                     "' could not be found in Imageset '" + mName + "'.");
    }
    return found->second;
}

void Imageset::setAutoScalingEnabled(bool enabled) {
    // exchange returns the former setting, so the sizes are recalculated only on a real change, in
    // either direction.
    if (std::exchange(mAutoScaled, enabled) != enabled) updateImageScaling();
}

void Imageset::setNativeResolution(const Size& size) {
    mNativeResolution = size;
    notifyDisplaySizeChanged(renderer().getDisplaySize());
}

void Imageset::notifyDisplaySizeChanged(const Size& size) {
    // A display of 1600 by 1200 with a native 800 by 600 gives the factors 2 and 2. They are kept
    // up to date even while auto-scaling is off, ready for when it is turned on.
    mDisplayScaling = {ratio(size.width, mNativeResolution.width), ratio(size.height, mNativeResolution.height)};
    if (mAutoScaled) updateImageScaling();
}

void Imageset::updateImageScaling() {
    const Vector2 scaling = getImageScaling();
    for (auto& [name, image] : mImages) {
        image.setHorzScaling(scaling.x);
        image.setVertScaling(scaling.y);
    }
}

void Imageset::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Imageset").attribute("Name", mName).attribute("Imagefile", mTextureFilename);
    // Compared with the default at the time of writing, which may no longer be the one that the
    // constructor used.
    if (mResourceGroup != d_defaultResourceGroup) xml.attribute("ResourceGroup", mResourceGroup);
    // Always written: a file without them does not get the resolution that a new imageset starts with.
    xml.attribute("NativeHorzRes", wholeNumber(mNativeResolution.width));
    xml.attribute("NativeVertRes", wholeNumber(mNativeResolution.height));
    if (mAutoScaled) xml.attribute("AutoScaled", "true");
    for (const auto& [name, image] : mImages) image.writeXMLToStream(xml);
    xml.closeTag();
}

}  // namespace Gui
