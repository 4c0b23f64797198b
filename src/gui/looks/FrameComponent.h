#pragma once

#include <array>

#include "gui/looks/SkinComponentBase.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// Four corners, four stretched edges and a background, each of which may be missing.
/// A piece outside FrameImageComponent throws InvalidRequestException.
class FrameComponent : public SkinComponentBase {
public:
    const Image* getImage(FrameImageComponent piece) const { return mPieces[indexOf(piece)].image; }
    void setImage(FrameImageComponent piece, const Image* image) { mPieces[indexOf(piece)].image = image; }
    /// An unknown image leaves the piece empty.
    void setImage(FrameImageComponent piece, const String& imageset, const String& image);

    /// A piece can take its image from a property of the window, but only while the background does. It keeps its own
    /// image when the property names none that is loaded.
    bool isImageFetchedFromAutoProperty(FrameImageComponent piece) const;
    const String& getImageAutoPropertSource(FrameImageComponent piece) const;
    void setImageAutoPropertySource(FrameImageComponent piece, const String& property);

    VerticalFormatting getBackgroundVerticalFormatting() const { return mVertFormatting; }
    void setBackgroundVerticalFormatting(VerticalFormatting formatting) { mVertFormatting = formatting; }
    HorizontalFormatting getBackgroundHorizontalFormatting() const { return mHorzFormatting; }
    void setBackgroundHorizontalFormatting(HorizontalFormatting formatting) { mHorzFormatting = formatting; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    struct Piece {
        ImageRef image;
        String property;
    };

    static size_t indexOf(FrameImageComponent piece);
    const Image* resolveImage(const Window& window, FrameImageComponent piece) const;
    void render_impl(Window& window, Rect destination, const ColourRect* modColours,
                     const Rect* clipper) const override;

    std::array<Piece, FIC_FRAME_IMAGE_COUNT> mPieces;
    VerticalFormatting mVertFormatting = VF_STRETCHED;
    HorizontalFormatting mHorzFormatting = HF_STRETCHED;
};

}  // namespace Gui
