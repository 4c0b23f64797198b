/*
 * Turns the mouse input on one column heading into clicks, resizing and dragging, and reports them
 * as events. A left press captures the input and chooses by position between a push and a sizing
 * drag. Later moves then size the segment, drag it or update its hover flags, and losing the
 * capture ends what the press began. mDragPoint, in the segment's own coordinates, ties these
 * steps together: the press sets it and the drag steps carry it along. A move drag only records an
 * offset here and leaves the segment's area alone.
 */
#include "gui/widgets/lists/ListHeaderSegment.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/MouseCursor.h"
#include "gui/resources/Image.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"

namespace Gui {
namespace {

using Segment = ListHeaderSegment;

// The texts in the second column agree with the initial values of the fields in the header, so
// keep the two in step. The cursor setters are overloaded, so the lambdas pick the overload that
// takes an image pointer.
const PropertyTable<Segment> kProperties{
    {"Clickable", "True", &Segment::isClickable, &Segment::setClickable},
    {"Sizable", "True", &Segment::isSizingEnabled, &Segment::setSizingEnabled},
    {"Dragable", "True", &Segment::isDragMovingEnabled, &Segment::setDragMovingEnabled},
    {"SortDirection", "None", &Segment::getSortDirection, &Segment::setSortDirection},
    {"SizingCursorImage", "", [](const Segment& s) { return s.getSizingCursorImage(); },
     [](Segment& s, const Image* image) { s.setSizingCursorImage(image); }},
    {"MovingCursorImage", "", [](const Segment& s) { return s.getMovingCursorImage(); },
     [](Segment& s, const Image* image) { s.setMovingCursorImage(image); }},
};

// Does nothing while no MouseCursor exists.
void ShowCursor(const Image* image) {
    if (MouseCursor* cursor = MouseCursor::getSingletonPtr()) cursor->setImage(image);
}

/// A limit of the segment's width, in pixels: its scale against the display, aligned, plus its offset.
float WidthLimit(const UDim& limit) {
    // With a scale of 0.5 and an offset of 10 on a display 800 pixels wide, the limit is 400 + 10
    // = 410.
    return PixelAligned(limit.scale * System::getSingleton().getRenderer()->getDisplaySize().width) + limit.offset;
}

}  // namespace

const String ListHeaderSegment::WidgetTypeName("Gui/ListHeaderSegment");
const String ListHeaderSegment::EventNamespace("ListHeaderSegment");
const String ListHeaderSegment::EventSegmentClicked("SegmentClicked");
const String ListHeaderSegment::EventSplitterDoubleClicked("SplitterDoubleClicked");
const String ListHeaderSegment::EventSizingSettingChanged("SizingSettingChanged");
const String ListHeaderSegment::EventSortDirectionChanged("SortDirectionChanged");
const String ListHeaderSegment::EventMovableSettingChanged("MovableSettingChanged");
const String ListHeaderSegment::EventSegmentDragStart("SegmentDragStart");
const String ListHeaderSegment::EventSegmentDragStop("SegmentDragStop");
const String ListHeaderSegment::EventSegmentDragPositionChanged("SegmentDragPositionChanged");
const String ListHeaderSegment::EventSegmentSized("SegmentSized");
const String ListHeaderSegment::EventClickableSettingChanged("ClickableSettingChanged");

ListHeaderSegment::ListHeaderSegment(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

bool ListHeaderSegment::testClassName_impl(const String& className) const {
    return className == "ListHeaderSegment" || Window::testClassName_impl(className);
}

// ---- Settings ----

void ListHeaderSegment::setSizingEnabled(bool enabled) {
    // The new value is stored before the comparison, and an equal one ends the call. A handler
    // that sets the same value again therefore raises no further event. The other setters work
    // alike.
    if (std::exchange(mSizingEnabled, enabled) == enabled) return;
    // A sizing drag under way must not outlive the setting. Giving up the capture ends it, as
    // onCaptureLost clears mDragSizing.
    if (!enabled && mDragSizing) releaseInput();
    notify(&Segment::onSizingSettingChanged);
}

void ListHeaderSegment::setDragMovingEnabled(bool enabled) {
    if (std::exchange(mMovingEnabled, enabled) == enabled) return;
    notify(&Segment::onMovableSettingChanged);
}

void ListHeaderSegment::setClickable(bool clickable) {
    if (std::exchange(mClickable, clickable) == clickable) return;
    notify(&Segment::onClickableSettingChanged);
}

void ListHeaderSegment::setSortDirection(SortDirection direction) {
    if (std::exchange(mSortDirection, direction) == direction) return;
    notify(&Segment::onSortDirectionChanged);
}

void ListHeaderSegment::setSizingCursorImage(const String& imageset, const String& image) {
    // The lookup comes before the assignment, so when it throws the former cursor stays.
    mSizingCursor = &ImagesetManager::getSingleton().get(imageset).getImage(image);
}

void ListHeaderSegment::setMovingCursorImage(const String& imageset, const String& image) {
    mMovingCursor = &ImagesetManager::getSingleton().get(imageset).getImage(image);
}

// ---- Hover states ----

void ListHeaderSegment::initSplitterHover() {
    // A pushed segment does not take the splitter state, so the cursor does not change when a
    // press that began on the heading strays over the right edge.
    if (!mSplitterHover && !mSegmentPushed) {
        mSplitterHover = true;
        ShowCursor(mSizingCursor);
        invalidate();
    }
    if (std::exchange(mSegmentHover, false)) invalidate();
}

// Leaves the splitter state first, which puts the window's own cursor back. A segment that is not
// clickable gets no hover mark, but its cursor is still restored.
void ListHeaderSegment::initSegmentHoverState() {
    if (std::exchange(mSplitterHover, false)) {
        ShowCursor(getMouseCursor());
        invalidate();
    }
    if (!mSegmentHover && mClickable) {
        mSegmentHover = true;
        invalidate();
    }
}

// Turns a push into a move drag. While moving is disabled the push stays as it is, and onMouseMove
// asks again on later moves. The offset is zeroed before the event, so listeners to the start do
// not see that of the last drag.
void ListHeaderSegment::initDragMoving() {
    if (!mMovingEnabled) return;
    mSegmentPushed = false;
    mDragMoving = true;
    mSegmentHover = false;
    mDragPosition = {0, 0};
    ShowCursor(mMovingCursor);
    notify(&Segment::onSegmentDragStart);
}

// ---- Dragging ----

void ListHeaderSegment::doDragSizing(const Vector2& local) {
    // The pointer's travel is cut to what the limits allow. A segment 100 wide with a minimum of
    // 20 and a delta of -90 would shrink to 10, so delta becomes 20 - 100 = -80. The maximum is
    // tested last and wins if the two limits conflict.
    float delta = local.x - mDragPoint.x;
    const float width = getPixelSize().width;
    const float least = WidthLimit(getMinSize().x);
    const float most = WidthLimit(getMaxSize().x);
    if (width + delta < least) delta = least - width;
    if (width + delta > most) delta = most - width;

    URect area = getArea();
    area.max.x.offset += delta;
    setArea_impl(area.min, area.getSize());
    // The point follows the change in width that took effect, not the pointer, which keeps the
    // grip at the same distance from the right edge. Gripped at 96 of 100 with a maximum of 105, a
    // pointer at 106 moves the point only to 101, and the segment does not shrink until the
    // pointer is back below that.
    mDragPoint.x += getPixelSize().width - width;
    notify(&Segment::onSegmentSized);
}

void ListHeaderSegment::doDragMoving(const Vector2& local) {
    const Vector2 delta = local - mDragPoint;
    mDragPosition += delta;
    // Moving the point along makes the next delta count from here, so mDragPosition sums up the
    // steps without counting any twice.
    mDragPoint += delta;
    notify(&Segment::onSegmentDragPositionChanged);
}

// ---- Input ----

void ListHeaderSegment::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    // Without the capture no drag starts, as the moves outside the segment could not be followed.
    // With a width of 100 and the default strip of 8, a press at x above 92 is on the splitter.
    // With sizing disabled such a press starts neither a drag nor a push.
    if (captureInput()) {
        mDragPoint = CoordConverter::screenToWindow(*this, e.position);
        if (!isOverSplitter(mDragPoint)) {
            mSegmentPushed = true;
        } else if (mSizingEnabled) {
            mDragSizing = true;
        }
    }
    ++e.handled;
}

void ListHeaderSegment::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    const Vector2 local = CoordConverter::screenToWindow(*this, e.position);
    // The drags are tested before the hit test, so they go on while the pointer is outside the
    // segment.
    if (mDragSizing) {
        doDragSizing(local);
    } else if (mDragMoving) {
        doDragMoving(local);
    } else if (isHit(e.position)) {
        if (isOverSplitter(local) && mSizingEnabled) {
            initSplitterHover();
        } else {
            initSegmentHoverState();
            const Vector2 moved = local - mDragPoint;
            // mDragPoint is still where the press was. Either axis can start the drag, and it
            // takes more than the threshold: 12 pixels do not, 13 do. That distance is not lost,
            // as the next move adds it to the offset.
            if (mSegmentPushed && !mDragMoving &&
                (std::abs(moved.x) > SegmentMoveThreshold || std::abs(moved.y) > SegmentMoveThreshold)) {
                initDragMoving();
            }
        }
    } else {
        if (std::exchange(mSplitterHover, false)) {
            ShowCursor(getMouseCursor());
            invalidate();
        }
        if (std::exchange(mSegmentHover, false)) invalidate();
    }
    ++e.handled;
}

void ListHeaderSegment::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    notify(&Segment::onSegmentClicked);
    releaseInput();
    ++e.handled;
}

void ListHeaderSegment::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    // The hover flag stems from an earlier move over the strip with sizing enabled, so the
    // position is not tested again.
    if (e.button != LeftButton || !mSplitterHover) return;
    notify(&Segment::onSplitterDoubleClicked);
    ++e.handled;
}

// A sizing drag ends here, while a push or a move drag lasts until the capture is lost.
void ListHeaderSegment::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    mSplitterHover = false;
    mDragSizing = false;
    mSegmentHover = false;
    invalidate();
}

// The one place that ends a push and both kinds of drag together. mDragPosition keeps its last
// value until the next drag starts.
void ListHeaderSegment::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    mDragSizing = false;
    mSegmentPushed = false;
    mDragMoving = false;
    ++e.handled;
}

// ---- Events ----

void ListHeaderSegment::onSegmentClicked(WindowEventArgs& e) {
    fireEvent(EventSegmentClicked, e, EventNamespace);
}

void ListHeaderSegment::onSplitterDoubleClicked(WindowEventArgs& e) {
    fireEvent(EventSplitterDoubleClicked, e, EventNamespace);
}

void ListHeaderSegment::onSizingSettingChanged(WindowEventArgs& e) {
    fireEvent(EventSizingSettingChanged, e, EventNamespace);
}

// The direction is part of what is drawn, so this handler repaints before it tells the listeners.
void ListHeaderSegment::onSortDirectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSortDirectionChanged, e, EventNamespace);
}

void ListHeaderSegment::onMovableSettingChanged(WindowEventArgs& e) {
    fireEvent(EventMovableSettingChanged, e, EventNamespace);
}

void ListHeaderSegment::onSegmentDragStart(WindowEventArgs& e) {
    fireEvent(EventSegmentDragStart, e, EventNamespace);
}

void ListHeaderSegment::onSegmentDragStop(WindowEventArgs& e) {
    fireEvent(EventSegmentDragStop, e, EventNamespace);
}

void ListHeaderSegment::onSegmentDragPositionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSegmentDragPositionChanged, e, EventNamespace);
}

void ListHeaderSegment::onSegmentSized(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSegmentSized, e, EventNamespace);
}

void ListHeaderSegment::onClickableSettingChanged(WindowEventArgs& e) {
    fireEvent(EventClickableSettingChanged, e, EventNamespace);
}

}  // namespace Gui
