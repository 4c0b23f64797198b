/*
 * Draws a row of page dots and a scroll block straight from images and numbers held in the
 * renderer, with no look involved. Each constructor registers a property table whose rows lead to
 * the public getters and setters, so layout text and direct calls end in the same fields. The
 * setters store what they get without checking it and invalidate the window; odd values are dealt
 * with in render.
 */
#include "gui/renderers/SkinIndicators.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/window/Window.h"
#include "gui/resources/Image.h"
#include "gui/text/RenderedStringComponent.h"

namespace Gui {
namespace {

using Dots = SkinPagePoint;
using Bar = SkinTableScrollBar;

/// Far more than fit on any display; it bounds the geometry that one number in a layout can ask for.
constexpr int kMostDotsDrawn = 4096;

const PropertyTable<Dots> kDotProperties{
    {"UnselectedPointImage", "", &Dots::getUnselectedPointImage, &Dots::setUnselectedPointImage},
    {"SelectedPointImage", "", &Dots::getSelectedPointImage, &Dots::setSelectedPointImage},
    {"TotalPoint", "4", &Dots::getTotalPoint, &Dots::setTotalPoint},
    {"SelectPoint", "1", &Dots::getSelectPoint, &Dots::setSelectPoint},
};

/// A length that is written as a float but read as an int.
template <float (Bar::*get)() const, void (Bar::*set)(float)>
PropertyTable<Bar>::Row WholeLength(const char* name) {
    // Setting the property goes through an int, so a fraction is not kept, while calling the
    // setter directly can keep one. The accessors are template arguments, so the lambdas need no
    // captures.
    return {name, "0", [](Bar& bar) { return PropertyHelper::floatToString((bar.*get)()); },
            [](Bar& bar, const String& text) { (bar.*set)(static_cast<float>(PropertyHelper::stringToInt(text))); }};
}

const PropertyTable<Bar> kBarProperties{
    WholeLength<&Bar::getTotalLength, &Bar::setTotalLength>("TotalLength"),
    WholeLength<&Bar::getVisibleLength, &Bar::setVisibleLength>("VisibleLength"),
    WholeLength<&Bar::getVisibleOffset, &Bar::setVisibleOffset>("VisibleOffset"),
    {"BlockImage", "", &Bar::getBlockImage, &Bar::setBlockImage},
    {"IsVertical", "True", &Bar::getIsVertical, &Bar::setIsVertical},
};

void Draw(Window& window, const Image* image, const Rect& area) {
    if (image) image->draw(window.getGeometryBuffer(), area, &area, kOpaqueWhite);
}

}  // namespace

// ---- SkinPagePoint ----

const String SkinPagePoint::TypeName("Skin/PagePoint");

SkinPagePoint::SkinPagePoint(const String& type) : WindowRenderer(type) {
    registerProperties(kDotProperties);
}

void SkinPagePoint::render() {
    const Image* unselected = mUnselectedImage;
    // The unselected image sets the size of all dots, so without it nothing is drawn, not even the
    // selected dot.
    if (!unselected) return;
    const Size dot = unselected->getSize();
    const Size& room = d_window->getPixelSize();
    // N dots have N - 1 gaps of the same width between them: 4 dots 10 wide take 70, and in a
    // window 100 wide they start at 15. Doubling as a float keeps a huge total from overflowing an
    // int.
    const float rowWidth = dot.width * (2 * static_cast<float>(mTotal) - 1);

    Rect area({(room.width - rowWidth) / 2, (room.height - dot.height) / 2}, dot);
    // A total of zero or less draws nothing. The limit shortens the loop only; the row is still
    // centred for the full total.
    for (int point = 1; point <= std::min(mTotal, kMostDotsDrawn); ++point) {
        // A selected number outside the row marks no dot. Without a selected image, that dot's
        // place stays empty.
        Draw(*d_window, point == mSelected ? mSelectedImage.get() : unselected, area);
        area.offset({2 * dot.width, 0});
    }
}

// As in the other setters, the window must be invalidated after the change, since the new value
// shows only when render runs again.
void SkinPagePoint::setUnselectedPointImage(const Image* image) {
    mUnselectedImage = image;
    invalidateWindow();
}

void SkinPagePoint::setSelectedPointImage(const Image* image) {
    mSelectedImage = image;
    invalidateWindow();
}

void SkinPagePoint::setTotalPoint(int total) {
    mTotal = total;
    invalidateWindow();
}

void SkinPagePoint::setSelectPoint(int point) {
    mSelected = point;
    invalidateWindow();
}

// ---- SkinTableScrollBar ----

const String SkinTableScrollBar::TypeName("Skin/TableScrollBar");

SkinTableScrollBar::SkinTableScrollBar(const String& type) : WindowRenderer(type) {
    registerProperties(kBarProperties);
}

void SkinTableScrollBar::render() {
    // How far the content is pulled past an end: a negative offset counts in full, else whatever
    // the view reaches beyond the total. With total 100 and visible 20, offset -10 and offset 90
    // both give 10.
    const float pulled =
        mVisibleOffset < 0 ? -mVisibleOffset : std::max(mVisibleOffset + mVisibleLength - mTotalLength, 0.0f);
    // Adding the pull makes the block shrink. In those cases whole is 110, so on a bar of 220 the
    // block is 40 long instead of the 44 it has when not pulled.
    const float whole = std::max(mTotalLength, mVisibleLength) + pulled;
    // All lengths are zero, and the divisions below would be by zero.
    if (whole == 0) return;

    const Size& size = d_window->getPixelSize();
    const float barLength = mVertical ? size.height : size.width;
    // A negative offset is held at 0, so a block pulled past the start stays at that edge. With
    // offset 90 above, it runs from 180 to 220, the bar's end.
    const float start = std::max(mVisibleOffset, 0.0f) * barLength / whole;
    const float end = start + barLength * mVisibleLength / whole;
    // The block spans the window's full breadth across the scroll direction.
    Draw(*d_window, mBlockImage, mVertical ? Rect(0, start, size.width, end) : Rect(start, 0, end, size.height));
}

void SkinTableScrollBar::setTotalLength(float length) {
    mTotalLength = length;
    invalidateWindow();
}

void SkinTableScrollBar::setVisibleLength(float length) {
    mVisibleLength = length;
    invalidateWindow();
}

void SkinTableScrollBar::setVisibleOffset(float offset) {
    mVisibleOffset = offset;
    invalidateWindow();
}

void SkinTableScrollBar::setBlockImage(const Image* image) {
    mBlockImage = image;
    invalidateWindow();
}

void SkinTableScrollBar::setIsVertical(bool vertical) {
    mVertical = vertical;
    invalidateWindow();
}

}  // namespace Gui
