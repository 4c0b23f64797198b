#pragma once

#include "gui/looks/SkinComponentBase.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// One image, aligned, stretched or tiled. Draws nothing for a window that has been destroyed.
class ImageryComponent : public SkinComponentBase {
public:
    const Image* getImage() const { return mImage; }
    void setImage(const Image* image) { mImage = image; }
    /// An unknown image leaves none.
    void setImage(const String& imageset, const String& image) { mImage = ImageRef::find(imageset, image); }

    /// A property of the window, when named, replaces the image.
    bool isImageFetchedFromProperty() const { return !mImageProperty.empty(); }
    const String& getImagePropertySource() const { return mImageProperty; }
    void setImagePropertySource(const String& property) { mImageProperty = property; }

    VerticalFormatting getVerticalFormatting() const { return mVertFormatting; }
    void setVerticalFormatting(VerticalFormatting formatting) { mVertFormatting = formatting; }
    HorizontalFormatting getHorizontalFormatting() const { return mHorzFormatting; }
    void setHorizontalFormatting(HorizontalFormatting formatting) { mHorzFormatting = formatting; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    void render_impl(Window& window, Rect destination, const ColourRect* modColours,
                     const Rect* clipper) const override;

    ImageRef mImage;
    String mImageProperty;
    VerticalFormatting mVertFormatting = VF_TOP_ALIGNED;
    HorizontalFormatting mHorzFormatting = HF_LEFT_ALIGNED;
};

}  // namespace Gui
