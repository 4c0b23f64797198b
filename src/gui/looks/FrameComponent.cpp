/*
 * Draws a frame from a background, four corners and four edges, each of which may be absent.
 * render_impl() settles the images and colours, then hands them to a FramePainter that tracks the
 * space left for each edge and for the background. The drawing order is fixed: corners trim the
 * edges' space, and edges trim the background's, so a step taken early would fill space that
 * belongs to another piece. For each piece the component stores an image and the name of a
 * property that can override it.
 */
#include "gui/looks/FrameComponent.h"

#include <cstdio>

#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/looks/TileGrid.h"
#include "gui/resources/Image.h"

namespace Gui {
namespace {

/// Unlike PropertyHelper::stringToImage, this loads no imageset and logs nothing.
const Image* findLoadedImage(const String& text) {
    // Text such as "set:Skin image:Top" yields "Skin" and "Top". The width of 127 leaves room for
    // the terminator, and names that are not matched stay empty.
    char imageset[128] = "";
    char image[128] = "";
    std::sscanf(text.toUtf8().c_str(), "set:%127s image:%127s", imageset, image);
    return ImageRef::find(imageset, image);
}

/// Draws the pieces of one frame. The corners shorten the edges, and the edges shrink the background.
class FramePainter {
public:
    using Images = std::array<const Image*, FIC_FRAME_IMAGE_COUNT>;

    // Only the frame is copied. The buffer, images, colours and clipper are referred to, so they
    // must outlive the painter.
    FramePainter(GeometryBuffer& buffer, const Images& images, const Rect& frame, const ColourRect& colours,
                 const Rect* clipper)
        : mBuffer(buffer), mImages(images), mFrame(frame), mColours(colours), mClipper(clipper) {}

    // Each corner shortens the two edges that meet it. A top left corner of 10 by 8 with an x
    // offset of -3 and no y offset moves the start of the top edge by 7 and that of the left edge
    // by 8. A missing corner lets both edges run to the frame's end.
    void drawCorners() {
        if (const Image* image = mImages[FIC_TOP_LEFT_CORNER]) {
            mTop.left += reachRight(*image);
            mLeft.top += reachDown(*image);
            drawCorner(*image, {mFrame.left, mFrame.top});
        }
        if (const Image* image = mImages[FIC_TOP_RIGHT_CORNER]) {
            mTop.right -= reachLeft(*image);
            mRight.top += reachDown(*image);
            drawCorner(*image, {mFrame.right - image->getWidth(), mFrame.top});
        }
        if (const Image* image = mImages[FIC_BOTTOM_LEFT_CORNER]) {
            mBottom.left += reachRight(*image);
            mLeft.bottom -= reachUp(*image);
            drawCorner(*image, {mFrame.left, mFrame.bottom - image->getHeight()});
        }
        if (const Image* image = mImages[FIC_BOTTOM_RIGHT_CORNER]) {
            mBottom.right -= reachLeft(*image);
            mRight.bottom -= reachUp(*image);
            drawCorner(*image, {mFrame.right - image->getWidth(), mFrame.bottom - image->getHeight()});
        }
    }

    void drawEdges() {
        if (const Image* image = mImages[FIC_TOP_EDGE]) {
            // The strip is as thick as the image, without its offset, while the background gives
            // way by the offset reach.
            mTop.setHeight(image->getHeight());
            mBackground.top += reachDown(*image);
            // The intersection keeps the strip inside a frame that is smaller than the image.
            place(*image, mTop.getIntersection(mFrame), HF_STRETCHED, VF_TOP_ALIGNED);
        }
        if (const Image* image = mImages[FIC_BOTTOM_EDGE]) {
            mBottom.top = mFrame.bottom - image->getHeight();
            mBackground.bottom -= reachUp(*image);
            place(*image, mBottom.getIntersection(mFrame), HF_STRETCHED, VF_BOTTOM_ALIGNED);
        }
        if (const Image* image = mImages[FIC_LEFT_EDGE]) {
            mLeft.setWidth(sideWidth(*image));
            // This takes off the full reach even when sideWidth() has halved the edge. In a frame
            // 30 wide, two sides of 20 without offsets are drawn 15 wide each, and the background
            // ends up with a width of -10, which place() skips.
            mBackground.left += reachRight(*image);
            place(*image, mLeft.getIntersection(mFrame), HF_LEFT_ALIGNED, VF_STRETCHED);
        }
        if (const Image* image = mImages[FIC_RIGHT_EDGE]) {
            mRight.left = mFrame.right - sideWidth(*image);
            mBackground.right -= reachLeft(*image);
            place(*image, mRight.getIntersection(mFrame), HF_RIGHT_ALIGNED, VF_STRETCHED);
        }
    }

    // The caller must have checked that there is a background image, as it is dereferenced here.
    void drawBackground(HorizontalFormatting horz, VerticalFormatting vert) const {
        place(*mImages[FIC_BACKGROUND], mBackground, horz, vert);
    }

private:
    // How far a piece, moved by its offset, reaches into the frame from the side that it is aligned with.
    static float reachRight(const Image& image) { return image.getWidth() + image.getOffsetX(); }
    // Positive offsets point right and down, so they lengthen the reach from the left and top and
    // shorten it from the right and bottom: a width of 10 with an offset of 2 reaches 12 from the
    // left but 8 from the right.
    static float reachLeft(const Image& image) { return image.getWidth() - image.getOffsetX(); }
    static float reachDown(const Image& image) { return image.getHeight() + image.getOffsetY(); }
    static float reachUp(const Image& image) { return image.getHeight() - image.getOffsetY(); }

    /// Side edges that would overlap get half of the frame each.
    float sideWidth(const Image& side) const {
        // Both sides must be present for the halving. A single side that is too wide keeps its
        // width and is cut by the intersection with the frame.
        const Image* left = mImages[FIC_LEFT_EDGE];
        const Image* right = mImages[FIC_RIGHT_EDGE];
        const bool overlap = left && right && left->getWidth() + right->getWidth() > mFrame.getWidth();
        return overlap ? mFrame.getWidth() * 0.5f : side.getWidth();
    }

    /// The part of the frame's colours that falls on the piece: a gradient spans the frame, wherever it lies.
    ColourRect coloursOf(const Image& image, const Rect& piece) const {
        if (mColours.isMonochromatic()) return mColours;
        // Positions become fractions of the frame. For a frame at 100 that is 200 wide, a piece at
        // 150 that is 50 wide, with no offset, takes the colours from 0.25 to 0.5.
        const float left = (piece.left - mFrame.left + image.getOffsetX()) / mFrame.getWidth();
        const float top = (piece.top - mFrame.top + image.getOffsetY()) / mFrame.getHeight();
        return mColours.getSubRectangle(left, left + piece.getWidth() / mFrame.getWidth(), top,
                                        top + piece.getHeight() / mFrame.getHeight());
    }

    // Negative sizes, which arise when pieces take more than the frame has, count as empty. The
    // negated form makes NaN count as empty as well.
    static bool isEmpty(const Rect& piece) { return !(piece.getWidth() > 0 && piece.getHeight() > 0); }

    void drawCorner(const Image& image, const Vector2& position) const {
        const Rect piece = Rect(position, image.getSize()).getIntersection(mFrame);
        if (!isEmpty(piece)) image.draw(mBuffer, piece, mClipper, coloursOf(image, piece));
    }

    void place(const Image& image, const Rect& piece, HorizontalFormatting horz, VerticalFormatting vert) const {
        // The grid is built before the test for an empty piece, so its constructor has to cope
        // with zero and negative sizes.
        const TileGrid grid(image.getSize(), piece, horz, vert, "");
        if (isEmpty(piece)) return;
        const ColourRect colours = coloursOf(image, piece);
        // The clip starts from the piece, so that tiles reaching past its border do not cover the
        // neighbouring pieces.
        const Rect clip = clipTo(piece, mClipper);
        grid.forEachTile([&](const Rect& tile, bool) { image.draw(mBuffer, tile, &clip, colours); });
    }

    GeometryBuffer& mBuffer;
    const Images& mImages;
    // Must stay declared before the rectangles below, whose initialisers copy it.
    const Rect mFrame;
    const ColourRect& mColours;
    const Rect* mClipper;
    // What is left of the frame for each edge and for the background.
    Rect mTop = mFrame, mBottom = mFrame, mLeft = mFrame, mRight = mFrame, mBackground = mFrame;
};

}  // namespace

// Guards the accessors' use of mPieces. The count itself is out of range, being one past the last
// piece.
size_t FrameComponent::indexOf(FrameImageComponent piece) {
    if (piece < FIC_BACKGROUND || piece >= FIC_FRAME_IMAGE_COUNT) {
        throw InvalidRequestException("FrameComponent - An unknown FrameImageComponent value was specified.");
    }
    return piece;
}

void FrameComponent::setImage(FrameImageComponent piece, const String& imageset, const String& image) {
    // The names are looked up now, not at drawing time; the piece keeps the image that was found.
    setImage(piece, ImageRef::find(imageset, image));
}

bool FrameComponent::isImageFetchedFromAutoProperty(FrameImageComponent piece) const {
    return !getImageAutoPropertSource(piece).empty();
}

const String& FrameComponent::getImageAutoPropertSource(FrameImageComponent piece) const {
    return mPieces[indexOf(piece)].property;
}

void FrameComponent::setImageAutoPropertySource(FrameImageComponent piece, const String& property) {
    mPieces[indexOf(piece)].property = property;
}

// A piece's property counts only if the background has one too: a top edge with a property beside
// a background without one uses its fixed image. The fixed image also steps in when the property
// names no loaded image.
const Image* FrameComponent::resolveImage(const Window& window, FrameImageComponent piece) const {
    if (isImageFetchedFromAutoProperty(FIC_BACKGROUND) && isImageFetchedFromAutoProperty(piece)) {
        if (const Image* image = findLoadedImage(window.getProperty(mPieces[piece].property))) return image;
    }
    return mPieces[piece].image;
}

void FrameComponent::render_impl(Window& window, Rect destination, const ColourRect* modColours,
                                 const Rect* clipper) const {
    ColourRect colours;
    initColoursRect(window, modColours, colours);
    FramePainter::Images images;
    // All images are needed before the first is drawn, because the width of one side edge depends
    // on the other.
    for (size_t i = 0; i < images.size(); ++i) images[i] = resolveImage(window, static_cast<FrameImageComponent>(i));

    FramePainter painter(window.getGeometryBuffer(), images, destination, colours, clipper);
    painter.drawCorners();
    painter.drawEdges();
    // Formatting is resolved only when there is a background, as corners and edges have fixed
    // formatting.
    if (images[FIC_BACKGROUND]) {
        painter.drawBackground(resolveFormatting(window, mHorzFormatting), resolveFormatting(window, mVertFormatting));
    }
}

void FrameComponent::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("FrameComponent");
    getComponentArea().writeXMLToStream(xml);
    for (size_t i = 0; i < mPieces.size(); ++i) {
        const String piece = SkinXMLHelper::frameImageComponentToString(static_cast<FrameImageComponent>(i));
        // A piece may write both elements, since the image remains the fallback for its property.
        if (const Image* image = mPieces[i].image) {
            xml.openTag("Image").attribute("imageset", image->getImagesetName()).attribute("image", image->getName());
            xml.attribute("type", piece).closeTag();
        }
        if (const String& property = mPieces[i].property; !property.empty()) {
            xml.openTag("ImageProperty").attribute("name", property).attribute("component", piece).closeTag();
        }
    }
    writeColoursXML(xml);
    writeVertFormatXML(xml, SkinXMLHelper::vertFormatToString(mVertFormatting));
    writeHorzFormatXML(xml, SkinXMLHelper::horzFormatToString(mHorzFormatting));
    xml.closeTag();
}

}  // namespace Gui
