// Sizing a frame window by its border.

#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/MouseCursor.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/widgets/containers/FrameWindow.h"

namespace Gui {
namespace {

using Location = FrameWindow::SizingLocation;

/// The border by row and column: near edge, between the edges, far edge.
constexpr Location kLocations[3][3] = {
    {FrameWindow::SizingTopLeft, FrameWindow::SizingTop, FrameWindow::SizingTopRight},
    {FrameWindow::SizingLeft, FrameWindow::SizingNone, FrameWindow::SizingRight},
    {FrameWindow::SizingBottomLeft, FrameWindow::SizingBottom, FrameWindow::SizingBottomRight},
};
// The values index the rows and columns of kLocations, so their order has to stay near, middle,
// far.
enum Side { kNear, kMiddle, kFar };

// The near edge is tested first, so it wins where a frame is too small to keep its two borders
// apart. With edges 0 and 200 and a thickness of 8, position 7 is near, 8 and 191 are middle, and
// 192 is far.
Side SideOf(float position, float nearEdge, float farEdge, float thickness) {
    if (position < nearEdge + thickness) return kNear;
    return position >= farEdge - thickness ? kFar : kMiddle;
}

// SizingNone lies in the middle row and the middle column, so it matches neither kNear nor kFar
// here or in IsInColumn. sizeTowards then moves no edge for it.
bool IsInRow(Location location, Side row) {
    return std::ranges::count(kLocations[row], location) != 0;
}

bool IsInColumn(Location location, Side column) {
    return std::ranges::any_of(kLocations, [&](const auto& row) { return row[column] == location; });
}

Size DisplaySize() {
    return System::getSingleton().getRenderer()->getDisplaySize();
}

}  // namespace

/// The window along one axis, in pixels, with the offsets of the area that is being worked out.
struct FrameWindow::Axis {
    // The three references point into the caller's area and into mDragPoint, so the moves below
    // write straight through to them. An Axis must not outlive the area it was made for.
    float& minOffset;
    float& maxOffset;
    float& dragPoint;
    float extent, minExtent, maxExtent;
    Side alignment;

    // Clamps a change of size to the limits, a negative one being a shrink. At extent 100 with
    // limits 80 and 120, a wanted 50 gives 20 and a wanted -50 gives -20. A window already above
    // its maximum is pulled back to it even when 0 is wanted.
    float allowedGrowth(float wanted) const {
        if (extent + wanted > maxExtent) return PixelAligned(maxExtent - extent);
        return PixelAligned(std::max(wanted, minExtent - extent));
    }

    /// Grows by moving one edge. The position is that of the edge or centre which the window is aligned by.
    bool grow(Side edge, float growth) const {
        // Offsets are relative to the aligned edge or centre, so the position shifts only by the
        // share of the growth that this point moves. When the right edge grows by 10, a
        // left-aligned window gets 0 on min and 10 on max, a centred one 5 and 15, a right-aligned
        // one 10 and 20. The size grows by 10 each time.
        const float share = alignment == edge ? 1.0f : alignment == kMiddle ? 0.5f : 0.0f;
        const float shift = share * (edge == kNear ? -growth : growth);
        minOffset += shift;
        maxOffset += shift + growth;
        return alignment == edge;
    }

    // Moving this edge by a negative delta enlarges the window, hence the changed sign. The drag
    // point stays as it is, because it is measured from this very edge and travels with it.
    bool moveNearEdge(float delta) const { return grow(kNear, allowedGrowth(-delta)); }

    bool moveFarEdge(float delta) const {
        const float growth = allowedGrowth(delta);
        // The held point follows the far edge by the growth really applied. Without this the next
        // move would count the same distance again, and the point would drop out of the border
        // that sizeTowards looks up. Using the clamped growth keeps the edge from running ahead of
        // a pointer that went past a limit.
        dragPoint += growth;
        return grow(kFar, growth);
    }
};

FrameWindow::Axis FrameWindow::horizontalAxis(URect& area) {
    const float display = DisplaySize().width;
    // Whatever is neither left nor centre counts as right-aligned. The relative part of the size
    // limits is resolved against the display, not against the parent.
    const Side alignment = d_horzAlign == HA_LEFT ? kNear : d_horzAlign == HA_CENTRE ? kMiddle : kFar;
    return {area.min.x.offset,
            area.max.x.offset,
            mDragPoint.x,
            d_pixelSize.width,
            d_minSize.x.asAbsolute(display),
            d_maxSize.x.asAbsolute(display),
            alignment};
}

FrameWindow::Axis FrameWindow::verticalAxis(URect& area) {
    const float display = DisplaySize().height;
    const Side alignment = d_vertAlign == VA_TOP ? kNear : d_vertAlign == VA_CENTRE ? kMiddle : kFar;
    return {area.min.y.offset,
            area.max.y.offset,
            mDragPoint.y,
            d_pixelSize.height,
            d_minSize.y.asAbsolute(display),
            d_maxSize.y.asAbsolute(display),
            alignment};
}

bool FrameWindow::moveLeftEdge(float delta, URect& area) {
    return horizontalAxis(area).moveNearEdge(delta);
}

bool FrameWindow::moveRightEdge(float delta, URect& area) {
    return horizontalAxis(area).moveFarEdge(delta);
}

bool FrameWindow::moveTopEdge(float delta, URect& area) {
    return verticalAxis(area).moveNearEdge(delta);
}

bool FrameWindow::moveBottomEdge(float delta, URect& area) {
    return verticalAxis(area).moveFarEdge(delta);
}

// The row comes from y and the column from x. In a 200 x 100 window with a border of 8, point (3,
// 50) is middle row and near column, so SizingLeft. The interior, points outside and a window that
// can't be sized all give SizingNone.
Location FrameWindow::getSizingBorderAtPoint(const Vector2& point) const {
    const Rect frame = getSizingRect();
    if (!isSizingEnabled() || !frame.isPointInRect(point)) return SizingNone;
    return kLocations[SideOf(point.y, frame.top, frame.bottom, mBorderThickness)]
                     [SideOf(point.x, frame.left, frame.right, mBorderThickness)];
}

void FrameWindow::sizeTowards(const Vector2& point) {
    // The held edge is not stored but looked up again from mDragPoint on each move, which is why
    // that point must stay within the border while the window changes size.
    const Location held = getSizingBorderAtPoint(mDragPoint);
    const Vector2 delta = point - mDragPoint;
    // Works on a copy, so that a corner can change both axes before the window is updated once.
    // The flag turns true when at least one moved edge is the one the window is aligned by.
    URect area = d_area;
    bool topLeftSizing = false;
    if (IsInColumn(held, kNear)) topLeftSizing |= moveLeftEdge(delta.x, area);
    if (IsInColumn(held, kFar)) topLeftSizing |= moveRightEdge(delta.x, area);
    if (IsInRow(held, kNear)) topLeftSizing |= moveTopEdge(delta.y, area);
    if (IsInRow(held, kFar)) topLeftSizing |= moveBottomEdge(delta.y, area);
    setArea_impl(area.getPosition(), area.getSize(), topLeftSizing);
}

// ---- Cursors ----

void FrameWindow::setCursor(Cursor cursor, const String& imageset, const String& image) {
    // The assignment comes after both lookups, so a name that throws leaves the former cursor in
    // place.
    mCursors[cursor] = &ImagesetManager::getSingleton().get(imageset).getImage(image);
}

// Opposite edges and opposite corners share a cursor. Away from the border the window's own cursor
// is used, which also restores it when the pointer moves inwards.
const Image* FrameWindow::getCursorFor(SizingLocation location) const {
    switch (location) {
        case SizingTop:
        case SizingBottom: return mCursors[kNS];
        case SizingLeft:
        case SizingRight: return mCursors[kEW];
        case SizingTopLeft:
        case SizingBottomRight: return mCursors[kNWSE];
        case SizingTopRight:
        case SizingBottomLeft: return mCursors[kNESW];
        default: return getMouseCursor();
    }
}

// ---- The pointer ----

void FrameWindow::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    const Vector2 point = CoordConverter::screenToWindow(*this, e.position);
    // The capture is asked for only once the point is known to be on the border, so a press inside
    // the frame doesn't take it. If it is refused, no sizing begins.
    if (getSizingBorderAtPoint(point) == SizingNone || !captureInput()) return;
    mBeingSized = true;
    mDragPoint = point;
    notify(&FrameWindow::onDragSizingStarted);
    ++e.handled;
}

void FrameWindow::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    // No window ever contains a finger, so one that holds the border counts wherever it is.
    const bool hasPointer = mBeingSized || System::getSingleton().getWindowContainingMouse() == this;
    // Switching sizing off during a drag stops the window from following, while mBeingSized stays
    // set until the capture is lost.
    if (!hasPointer || !isSizingEnabled()) return;

    const Vector2 point = CoordConverter::screenToWindow(*this, e.position);
    if (mBeingSized) {
        sizeTowards(point);
    } else {
        MouseCursor::getSingleton().setImage(getCursorFor(getSizingBorderAtPoint(point)));
    }
    ++e.handled;
}

void FrameWindow::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    // Tests the capture rather than mBeingSized. The state of the drag is not touched here but
    // cleared in onCaptureLost.
    if (e.button != LeftButton || !isCapturedByThis()) return;
    releaseInput();
    ++e.handled;
}

void FrameWindow::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    // Cleared here and nowhere else, so a drag ends the same way whether the button was released
    // or the capture was lost otherwise. It comes before the event, so handlers find the sizing
    // already over.
    mBeingSized = false;
    notify(&FrameWindow::onDragSizingEnded);
    ++e.handled;
}

void FrameWindow::onDragSizingStarted(WindowEventArgs& e) {
    fireEvent(EventDragSizingStarted, e, EventNamespace);
}

void FrameWindow::onDragSizingEnded(WindowEventArgs& e) {
    fireEvent(EventDragSizingEnded, e, EventNamespace);
}

}  // namespace Gui
