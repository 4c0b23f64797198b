#pragma once

#include "gui/core/text/String.h"

namespace Gui {

class RawDataContainer;
class Texture;

/// An image codec module. The System holds one, but textures are decoded by the renderer without it.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    virtual Texture* load(const RawDataContainer& data, Texture* texture) = 0;

    const String& getIdentifierString() const { return mIdentifier; }
    /// File extensions, separated by blanks.
    const String& getSupportedFormat() const { return mSupportedFormat; }

protected:
    explicit ImageCodec(const String& identifier, const String& supportedFormat = {})
        : mIdentifier(identifier), mSupportedFormat(supportedFormat) {}

private:
    String mIdentifier;
    String mSupportedFormat;
};

/// The built-in codec. It only names the formats: loading answers the texture as it is.
class ImagingImageCodec : public ImageCodec {
public:
    ImagingImageCodec() : ImageCodec("ImagingImageCodec - image codec over the image loading library", "tga jpg png") {}

    Texture* load(const RawDataContainer&, Texture* texture) override { return texture; }
};

}  // namespace Gui

/// The codec module's entry points. Destroying null does nothing.
extern "C" {
[[gnu::visibility("default")]] Gui::ImageCodec* createImageCodec();
[[gnu::visibility("default")]] void destroyImageCodec(Gui::ImageCodec* codec);
}
