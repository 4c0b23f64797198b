/*
 * Keeps the pointer's position inside a constraint area and draws its image there. The area is
 * stored as fractions of the display and turned into pixels at every use, so it follows a change
 * of resolution. Both constraint setters lead to setPosition, which clamps the position and moves
 * the geometry by translation alone. The image itself is drawn at the origin, and again only when
 * it or the display size changes.
 */
#include "gui/input/MouseCursor.h"

#include <algorithm>
#include <utility>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/values/Colour.h"
#include "gui/resources/Image.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"

namespace Gui {
namespace {

/// `end` itself lies outside.
float Constrained(float value, float start, float end) {
    // The lower bound is applied last, so it wins when the range is empty: start 5, end 5 and
    // value 9 give 4, then 5. With an end of 800, 800 becomes 799.
    return std::max(value >= end ? end - 1.0f : value, start);
}

UDim AsFraction(float pixels, float base) {
    return {UDim(0.0f, pixels).asRelative(base), 0.0f};
}

}  // namespace

const String MouseCursor::EventNamespace("MouseCursor");
const String MouseCursor::EventImageChanged("ImageChanged");

MouseCursor::MouseCursor(Renderer& renderer) : mRenderer(renderer), mGeometry(renderer.createGeometryBuffer()) {
    const Size& display = renderer.getDisplaySize();
    // Must come before setConstraintArea, which clamps this position and gives the geometry its
    // translation.
    mPosition = Vector2(display.width, display.height) * 0.5f;
    notifyDisplaySizeChanged(display);
    setConstraintArea(nullptr);
}

MouseCursor::~MouseCursor() {
    mRenderer.destroyGeometryBuffer(mGeometry);
}

void MouseCursor::setImage(const Image* image) {
    if (std::exchange(mImage, image).get() == image) return;
    drawImageIntoGeometry();
    MouseCursorEventArgs args(this, image);
    onImageChanged(args);
}

void MouseCursor::setImage(const String& imageset, const String& image) {
    setImage(&ImagesetManager::getSingleton().get(imageset).getImage(image));
}

void MouseCursor::onImageChanged(MouseCursorEventArgs& e) {
    fireEvent(EventImageChanged, e, EventNamespace);
}

void MouseCursor::drawImageIntoGeometry() {
    // Without an image the old geometry stays in the buffer; draw() skips it because it tests
    // mImage too.
    if (!mImage) return;
    mGeometry.reset();
    const Rect area(0.0f, 0.0f, mImage->getWidth(), mImage->getHeight());
    mImage->draw(mGeometry, area, nullptr, ColourRect(colour(1.0f, 1.0f, 1.0f)));
}

void MouseCursor::draw() const {
    if (mVisible && mImage) mGeometry.draw();
}

void MouseCursor::setPosition(const Vector2& position) {
    const Rect area = getConstraintArea();
    mPosition = {Constrained(position.x, area.left, area.right), Constrained(position.y, area.top, area.bottom)};
    mGeometry.setTranslation({mPosition.x, mPosition.y, 0.0f});
}

Vector2 MouseCursor::getDisplayIndependantPosition() const {
    const Size& display = mRenderer.getDisplaySize();
    return {mPosition.x / (display.width - 1.0f), mPosition.y / (display.height - 1.0f)};
}

void MouseCursor::setConstraintArea(const Rect* area) {
    if (!area) {
        setUnifiedConstraintArea(nullptr);
        return;
    }
    const Size& display = mRenderer.getDisplaySize();
    // Cutting comes before the conversion: an area from 400 to 1000 on a width of 800 is stored as
    // 0.5 to 1.
    const Rect shown = area->getIntersection(Rect(Vector2(), display));
    const URect fractions(AsFraction(shown.left, display.width), AsFraction(shown.top, display.height),
                          AsFraction(shown.right, display.width), AsFraction(shown.bottom, display.height));
    setUnifiedConstraintArea(&fractions);
}

void MouseCursor::setUnifiedConstraintArea(const URect* area) {
    constexpr URect kWholeDisplay(UDim(), UDim(), UDim(1.0f, 0.0f), UDim(1.0f, 0.0f));
    mConstraints = area ? *area : kWholeDisplay;
    // Pulls the cursor into the new area at once.
    setPosition(mPosition);
}

Rect MouseCursor::getConstraintArea() const {
    return mConstraints.asAbsolute(mRenderer.getDisplaySize());
}

void MouseCursor::notifyDisplaySizeChanged(const Size& size) {
    mGeometry.setClippingRegion(Rect(Vector2(), size));
    drawImageIntoGeometry();
}

}  // namespace Gui
