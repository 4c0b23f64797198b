#include "gui/core/values/CoordConverter.h"

#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"

namespace Gui {
namespace {

const Size& displaySize() {
    return System::getSingleton().getRenderer()->getDisplaySize();
}

Rect parentArea(const Window& window) {
    const Window* parent = window.getParent();
    return parent ? parent->getUnclippedRect(!window.isNonClientWindow()) : Rect({}, displaySize());
}

}  // namespace

Vector2 CoordConverter::getBaseValue(const Window& window) {
    const Rect parent = parentArea(window);
    const float spareWidth = parent.getWidth() - window.getPixelSize().width;
    const float spareHeight = parent.getHeight() - window.getPixelSize().height;
    Vector2 base = parent.getPosition() + window.getArea().min.asAbsolute(parent.getSize());

    // Centring drops the x position but keeps the y position.
    if (window.getHorizontalAlignment() == HA_CENTRE) base.x = parent.left + spareWidth * 0.5f;
    if (window.getHorizontalAlignment() == HA_RIGHT) base.x += spareWidth;
    if (window.getVerticalAlignment() == VA_CENTRE) base.y += spareHeight * 0.5f;
    if (window.getVerticalAlignment() == VA_BOTTOM) base.y += spareHeight;
    return {PixelAligned(base.x), PixelAligned(base.y)};
}

float CoordConverter::getBaseXValue(const Window& window) {
    return getBaseValue(window).x;
}

float CoordConverter::getBaseYValue(const Window& window) {
    return getBaseValue(window).y;
}

float CoordConverter::windowToScreenX(const Window& window, float x) {
    return getBaseXValue(window) + x;
}

float CoordConverter::windowToScreenX(const Window& window, const UDim& x) {
    return windowToScreenX(window, x.asAbsolute(window.getPixelSize().width));
}

float CoordConverter::windowToScreenY(const Window& window, float y) {
    return getBaseYValue(window) + y;
}

float CoordConverter::windowToScreenY(const Window& window, const UDim& y) {
    return windowToScreenY(window, y.asAbsolute(window.getPixelSize().height));
}

Vector2 CoordConverter::windowToScreen(const Window& window, const Vector2& point) {
    return getBaseValue(window) + point;
}

Vector2 CoordConverter::windowToScreen(const Window& window, const UVector2& point) {
    return windowToScreen(window, point.asAbsolute(window.getPixelSize()));
}

Rect CoordConverter::windowToScreen(const Window& window, const Rect& area) {
    return Rect(area).offset(getBaseValue(window));
}

Rect CoordConverter::windowToScreen(const Window& window, const URect& area) {
    return windowToScreen(window, area.asAbsolute(window.getPixelSize()));
}

float CoordConverter::screenToWindowX(const Window& window, float x) {
    return x - getBaseXValue(window);
}

float CoordConverter::screenToWindowX(const Window& window, const UDim& x) {
    return screenToWindowX(window, x.asAbsolute(displaySize().width));
}

float CoordConverter::screenToWindowY(const Window& window, float y) {
    return y - getBaseYValue(window);
}

float CoordConverter::screenToWindowY(const Window& window, const UDim& y) {
    return screenToWindowY(window, y.asAbsolute(displaySize().height));
}

Vector2 CoordConverter::screenToWindow(const Window& window, const Vector2& point) {
    return point - getBaseValue(window);
}

Vector2 CoordConverter::screenToWindow(const Window& window, const UVector2& point) {
    return screenToWindow(window, point.asAbsolute(displaySize()));
}

Rect CoordConverter::screenToWindow(const Window& window, const Rect& area) {
    return Rect(area).offset(-getBaseValue(window));
}

Rect CoordConverter::screenToWindow(const Window& window, const URect& area) {
    return screenToWindow(window, area.asAbsolute(displaySize()));
}

}  // namespace Gui
