// A window's place and size, its rectangles on the screen, and hit testing.

#include <cmath>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingContext.h"
#include "gui/core/rendering/RenderingWindow.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {
namespace {

/// The clip of a window that no parent clips.
constexpr Rect kUnclipped(-10000.0f, -10000.0f, 10000.0f, 10000.0f);
/// Pixels of a dragged top-level window that stay on the sheet.
constexpr float kOnSheetMargin = 30.0f;
/// Degrees about x or y beyond which the transform cannot be undone for a hit test.
constexpr float kMaxFlatRotation = 1.0f;

const Size& DisplaySize() {
    return System::getSingleton().getRenderer()->getDisplaySize();
}

UVector2 InPixels(float x, float y) {
    return {UDim(0.0f, x), UDim(0.0f, y)};
}

/// The position against a size, without pixel alignment.
Vector2 Unaligned(const UVector2& position, const Size& base) {
    return {base.width * position.x.scale + position.x.offset, base.height * position.y.scale + position.y.offset};
}

/// The minimum wins over the maximum.
float Constrained(float length, float min, float max) {
    return length < min ? min : std::min(length, max);
}

float KeptOnSheet(float start, float length, float sheetLength) {
    const float shortfall = kOnSheetMargin - (start + length);
    return std::min(start, sheetLength - kOnSheetMargin) + std::max(shortfall, 0.0f);
}

Rect Cached(std::optional<Rect>& cache, const Window& window, Rect (Window::*compute)() const) {
    if (!cache) cache = (window.*compute)();
    return *cache;
}

}  // namespace

// ---- Area ----

void Window::setArea(const UDim& x, const UDim& y, const UDim& width, const UDim& height) {
    setArea_impl({x, y}, {width, height});
}

void Window::setArea(const UVector2& position, const UVector2& size) {
    setArea_impl(position, size);
}

void Window::setArea(const URect& area) {
    setArea_impl(area.min, area.getSize());
}

void Window::setPosition(const UVector2& position) {
    setArea_impl(position, getSize());
}

void Window::setXPosition(const UDim& x) {
    setPosition({x, getYPosition()});
}

void Window::setYPosition(const UDim& y) {
    setPosition({getXPosition(), y});
}

void Window::setSize(const UVector2& size) {
    setArea_impl(getPosition(), size);
}

void Window::setWidth(const UDim& width) {
    setSize({width, getHeight()});
}

void Window::setHeight(const UDim& height) {
    setSize({getWidth(), height});
}

void Window::setMinSize(const UVector2& size) {
    d_minSize = size;
    setArea(d_area);
}

void Window::setMaxSize(const UVector2& size) {
    d_maxSize = size;
    setArea(d_area);
}

void Window::setArea_impl(const UVector2& position, const UVector2& size, bool topLeftSizing, bool fireEvents) {
    dropCachedRects();

    const bool inClientArea = d_parent && !d_nonClientContent;
    Vector2 pixels = size.asAbsolute(inClientArea ? d_parent->getUnclippedInnerRect().getSize() : getParentPixelSize());
    if (d_maxSize != kWholeExtent) {
        const Vector2 min = d_minSize.asAbsolute(DisplaySize());
        const Vector2 max = d_maxSize.asAbsolute(DisplaySize());
        pixels = {Constrained(pixels.x, min.x, max.x), Constrained(pixels.y, min.y, max.y)};
    }

    const Size pixelSize(pixels.x, pixels.y);
    const bool sized = std::exchange(d_pixelSize, pixelSize) != pixelSize;
    const bool moved = !topLeftSizing || sized;
    const UVector2 corner = moved ? position : d_area.min;
    d_area = URect(corner, corner + size);

    if (fireEvents && moved) notify(&Window::onMoved);
    if (fireEvents && sized) notify(&Window::onSized);
    if (moved) refreshWindowUnderMouse();
    updateGeometryRenderSettings();
}

Size Window::getParentPixelSize() const {
    return d_parent ? d_parent->d_pixelSize : DisplaySize();
}

void Window::onSized(WindowEventArgs& e) {
    if (RenderingWindow* own = getOwnRenderingWindow()) own->setSize(d_pixelSize);
    d_geometry->setPivot(getPivot());
    notifyScreenAreaChanged(false);
    performChildWindowLayout();
    ForEachChild(*this, d_children, [this](Window& child) {
        WindowEventArgs args(this);
        child.onParentSized(args);
    });
    invalidate();
    fireEvent(EventSized, e, EventNamespace);
}

void Window::onMoved(WindowEventArgs& e) {
    notifyScreenAreaChanged(true);
    if (d_parent) {
        d_parent->invalidateRenderingSurface();
        if (d_parent->getTargetRenderingSurface().isRenderingWindow()) System::getSingleton().signalRedraw();
    }
    fireEvent(EventMoved, e, EventNamespace);
}

void Window::onParentSized(WindowEventArgs& e) {
    setArea_impl(getPosition(), getSize(), false, false);
    notify(&Window::onMoved);
    notify(&Window::onSized);
    performChildWindowLayout();
    fireEvent(EventParentSized, e, EventNamespace);
}

// ---- Alignment, transform and clipping ----

void Window::setHorizontalAlignment(HorizontalAlignment alignment) {
    if (std::exchange(d_horzAlign, alignment) != alignment) notify(&Window::onHorizontalAlignmentChanged);
}

void Window::onHorizontalAlignmentChanged(WindowEventArgs& e) {
    notifyScreenAreaChanged(true);
    fireEvent(EventHorizontalAlignmentChanged, e, EventNamespace);
}

void Window::setVerticalAlignment(VerticalAlignment alignment) {
    if (std::exchange(d_vertAlign, alignment) != alignment) notify(&Window::onVerticalAlignmentChanged);
}

void Window::onVerticalAlignmentChanged(WindowEventArgs& e) {
    notifyScreenAreaChanged(true);
    fireEvent(EventVerticalAlignmentChanged, e, EventNamespace);
}

Vector3 Window::getPivot() const {
    return {d_pixelSize.width * 0.5f, d_pixelSize.height * 0.5f, 0.0f};
}

void Window::setRotation(const Vector3& rotation) {
    if (rotation == d_rotation) return;
    d_rotation = rotation;
    if (RenderingWindow* own = getOwnRenderingWindow()) {
        own->setRotation(rotation);
    } else {
        d_geometry->setRotation(rotation);
        d_geometry->setPivot(getPivot());
    }
    WindowEventArgs args(this);
    fireEvent(EventRotated, args, EventNamespace);
}

void Window::setScale(const Vector3& scale) {
    if (scale == d_scale) return;
    d_scale = scale;
    if (RenderingWindow* own = getOwnRenderingWindow()) {
        own->setScale(scale);
    } else {
        d_geometry->setScale(scale);
        d_geometry->setPivot(getPivot());
    }
}

void Window::setClippedByParent(bool clipped) {
    if (std::exchange(d_clippedByParent, clipped) != clipped) notify(&Window::onClippingChanged);
}

void Window::onClippingChanged(WindowEventArgs& e) {
    invalidate();
    notifyClippingChanged();
    fireEvent(EventClippedByParentChanged, e, EventNamespace);
}

void Window::setNonClientWindow(bool nonClient) {
    if (std::exchange(d_nonClientContent, nonClient) != nonClient) notify(&Window::onNonClientChanged);
}

void Window::onNonClientChanged(WindowEventArgs& e) {
    fireEvent(EventNonClientChanged, e, EventNamespace);
}

// ---- Positions for dragging ----

Vector2 Window::GetScreenPos() const {
    return d_parent ? CoordConverter::windowToScreen(*d_parent, getPosition()) : GetTopLeftPosOnParent();
}

Vector2 Window::GetScreenPosOfCenter() const {
    return GetScreenPos() + Vector2(d_pixelSize.width, d_pixelSize.height) * 0.5f;
}

float Window::GetXOffset() const {
    return GetScreenPos().x - (d_parent ? d_parent->GetScreenPos().x : 0.0f);
}

float Window::GetYOffset() const {
    return GetScreenPos().y - (d_parent ? d_parent->GetScreenPos().y : 0.0f);
}

Vector2 Window::GetTopLeftPosOnParent() const {
    return Unaligned(getPosition(), getParentPixelSize());
}

void Window::CenterInParent() {
    setXPosition(UDim(0.0f, (getParentPixelWidth() - d_pixelSize.width) * 0.5f));
    setYPosition(UDim(0.0f, (getParentPixelHeight() - d_pixelSize.height) * 0.5f));
}

void Window::offsetPixelPosition(const Vector2& delta) {
    setPosition(getPosition() + InPixels(PixelAligned(delta.x), PixelAligned(delta.y)));
    CheckLeftTopPos();
}

void Window::CheckLeftTopPos() {
    if (!d_parent || d_parent != System::getSingleton().getGUISheet()) return;
    const Vector2 position = GetScreenPos();
    const Vector2 kept(KeptOnSheet(position.x, d_pixelSize.width, d_parent->d_pixelSize.width),
                       KeptOnSheet(position.y, d_pixelSize.height, d_parent->d_pixelSize.height));
    if (kept != position) setPosition(InPixels(kept.x, kept.y));
}

// ---- Rectangles ----

Rect Window::getUnclippedOuterRect() const {
    return Cached(d_outerUnclippedRect, *this, &Window::getUnclippedOuterRect_impl);
}

Rect Window::getUnclippedInnerRect() const {
    return Cached(d_innerUnclippedRect, *this, &Window::getUnclippedInnerRect_impl);
}

Rect Window::getOuterRectClipper() const {
    return Cached(d_outerRectClipper, *this, &Window::getOuterRectClipper_impl);
}

Rect Window::getInnerRectClipper() const {
    return Cached(d_innerRectClipper, *this, &Window::getInnerRectClipper_impl);
}

Rect Window::getHitTestRect() const {
    return Cached(d_hitTestRect, *this, &Window::getHitTestRect_impl);
}

Rect Window::getUnclippedOuterRect_impl() const {
    return CoordConverter::windowToScreen(*this, Rect(Vector2(), d_pixelSize));
}

Rect Window::getUnclippedInnerRect_impl() const {
    return d_windowRenderer ? d_windowRenderer->getUnclippedInnerRect() : getUnclippedOuterRect();
}

Rect Window::getOuterRectClipper_impl() const {
    const Rect area = getUnclippedOuterRect();
    return getOwnRenderingWindow() ? area : getParentElementClipIntersection(area);
}

Rect Window::getInnerRectClipper_impl() const {
    const Rect area = getUnclippedInnerRect();
    return getOwnRenderingWindow() ? area : getParentElementClipIntersection(area);
}

Rect Window::getHitTestRect_impl() const {
    const Rect area = getUnclippedOuterRect();
    if (!d_parent || !d_clippedByParent) return area;
    return area.getIntersection(d_parent->getHitTestRect().getIntersection(getParentClip()));
}

Rect Window::getParentClip() const {
    return d_parent && d_clippedByParent ? d_parent->getClipRect(d_nonClientContent) : kUnclipped;
}

Rect Window::getParentElementClipIntersection(const Rect& area) const {
    return area.getIntersection(getParentClip());
}

bool Window::isInnerRectSizeChanged() const {
    const Size oldSize = std::exchange(d_innerUnclippedRect, std::nullopt).value_or(Rect()).getSize();
    return oldSize != getUnclippedInnerRect().getSize();
}

void Window::dropCachedRects() {
    d_outerUnclippedRect = d_innerUnclippedRect = std::nullopt;
    d_outerRectClipper = d_innerRectClipper = d_hitTestRect = std::nullopt;
}

void Window::notifyScreenAreaChanged(bool recursive) {
    dropCachedRects();
    updateGeometryRenderSettings();
    WindowEventArgs args(this);
    fireEvent(EventScreenAreaChange, args, EventNamespace);
    if (recursive) ForEachChild(*this, d_children, [](Window& child) { child.notifyScreenAreaChanged(true); });
}

void Window::notifyClippingChanged() {
    d_outerRectClipper = d_innerRectClipper = d_hitTestRect = std::nullopt;
    // The geometry would otherwise keep its old clip until the window next moves.
    RenderingContext context;
    getRenderingContext(context);
    initialiseClippers(context);
    for (Window* child : d_children) {
        if (child->d_clippedByParent) child->notifyClippingChanged();
    }
}

// ---- What the geometry is told ----

void Window::updateGeometryRenderSettings() {
    RenderingContext context;
    getRenderingContext(context);
    const Vector2 topLeft = getUnclippedOuterRect().getPosition();

    Vector2 translation;
    if (RenderingWindow* own = getOwnRenderingWindow(context)) {
        own->setPosition(topLeft);
        own->setPivot(getPivot());
    } else {
        translation = topLeft - context.offset;
    }
    d_geometry->setTranslation({translation.x, translation.y, 0.0f});
    initialiseClippers(context);
    invalidate();
}

void Window::initialiseClippers(const RenderingContext& context) {
    if (RenderingWindow* own = getOwnRenderingWindow(context)) {
        d_geometry->setClippingRegion(Rect(Vector2(), own->getSize()));
        own->setClippingRegion(getSurfaceClip(*own));
        return;
    }

    Rect clip = getParentClip();
    if (d_parent) clip.offset(-getUnclippedOuterRect().getPosition());
    if (clip == d_geometry->getClippingRegion()) return;
    d_geometry->setClippingRegion(clip);
    invalidate(true);
}

Rect Window::getSurfaceClip(const RenderingWindow& surface) const {
    if (!d_parent || !d_clippedByParent) return Rect(Vector2(), DisplaySize());
    return surface.getOwner().isRenderingWindow() ? d_parent->getUnclippedRect(!d_nonClientContent) : getParentClip();
}

// ---- Hit testing ----

bool Window::isHit(const Vector2& position, bool allowDisabled) const {
    if (!allowDisabled && isDisabled()) return false;
    Rect area = getHitTestRect();
    if (area.getWidth() == 0.0f || area.getHeight() == 0.0f) return false;
    if (std::abs(d_rotation.x) > kMaxFlatRotation || std::abs(d_rotation.y) > kMaxFlatRotation) {
        return area.isPointInRect(position);
    }

    RenderingContext context;
    getRenderingContext(context);
    if (context.surface->isRenderingWindow()) area.offset(-context.offset);
    return area.isPointInRect(d_geometry->unprojectPoint(position - context.offset));
}

Vector2 Window::unprojectThroughOwnSurface(const Vector2& position) const {
    Vector2 result = position;
    if (const RenderingWindow* own = getOwnRenderingWindow()) own->unprojectPoint(position, result);
    return result;
}

Window* Window::getChildAtPosition(const Vector2& position) const {
    const Vector2 point = unprojectThroughOwnSurface(position);
    for (auto it = d_drawList.rbegin(); it != d_drawList.rend(); ++it) {
        Window* child = *it;
        if (!child->isVisible()) continue;
        if (Window* deeper = child->getChildAtPosition(point)) return deeper;
        if (child->isHit(point, false)) return child;
    }
    return nullptr;
}

Window* Window::getTargetChildAtPosition(const Vector2& position, bool allowDisabled) const {
    for (auto it = d_drawList.rbegin(); it != d_drawList.rend(); ++it) {
        Window* child = *it;
        if (!child->isVisible()) continue;
        const Vector2 point = child->unprojectThroughOwnSurface(position);
        if (Window* deeper = child->getTargetChildAtPosition(point, allowDisabled)) return deeper;
        if (!child->d_mousePassThroughEnabled && child->isHit(point, allowDisabled)) return child;
    }
    return nullptr;
}

Vector2 Window::getUnprojectedPosition(const Vector2& position) const {
    Vector2 result = position;
    for (const RenderingWindow* surface = getTargetRenderingSurface().asRenderingWindow(); surface;
         surface = surface->getOwner().asRenderingWindow()) {
        surface->unprojectPoint(Vector2(result), result);
    }
    return result;
}

void Window::setAllChildrenMousePassThroughEnabled(bool enabled) {
    d_mousePassThroughEnabled = enabled;
    for (Window* child : d_children) child->d_mousePassThroughEnabled = enabled;
}

bool Window::isParentMousePassThroughEnabled() const {
    if (d_mousePassThroughEnabled) return true;
    return d_parent && d_parent != System::getSingleton().getGUISheet() && d_parent->isParentMousePassThroughEnabled();
}

void Window::refreshWindowUnderMouse() const {
    if (!isParentMousePassThroughEnabled()) System::getSingleton().updateWindowContainingMouse();
}

}  // namespace Gui
