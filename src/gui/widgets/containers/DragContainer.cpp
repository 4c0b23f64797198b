/*
 * Lets a finger carry a window across the screen and drop it on a target. A press stores the
 * holding point, onDrag starts the drag past the threshold, doDragging moves the carried window
 * and looks for the target below, and onDragEnded offers the drop and restores what
 * initialiseDragging saved in mCarried. pickUp enters the same path without a gesture. mDragging
 * decides how alpha, clipping and rendering behave, so the order in which it changes relative to
 * those setters matters.
 */
#include "gui/widgets/containers/DragContainer.h"

#include <cmath>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/RenderingContext.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/MouseCursor.h"
#include "gui/resources/ImagesetManager.h"

namespace Gui {
namespace {

// DragCursorImage needs a lambda to choose among the overloads of setDragCursorImage.
const PropertyTable<DragContainer> kProperties{
    {"DraggingEnabled", "True", &DragContainer::isDraggingEnabled, &DragContainer::setDraggingEnabled},
    {"DragAlpha", "0.500000", &DragContainer::getDragAlpha, &DragContainer::setDragAlpha},
    {"DragThreshold", "8.000000", &DragContainer::getPixelDragThreshold, &DragContainer::setPixelDragThreshold},
    {"DragCursorImage", "", &DragContainer::getDragCursorImage,
     [](DragContainer& container, const Image* image) { container.setDragCursorImage(image); }},
    {"StickyMode", "True", &DragContainer::isStickyModeEnabled, &DragContainer::setStickyModeEnabled},
    {"FixedDragOffset", "{{0,0},{0,0}}", &DragContainer::getFixedDragOffset, &DragContainer::setFixedDragOffset},
    {"UseFixedDragOffset", "False", &DragContainer::isUsingFixedDragOffset, &DragContainer::setUsingFixedDragOffset},
};

UVector2 InPixels(const Vector2& point) {
    return {{0, point.x}, {0, point.y}};
}

// Answers the window itself if it is a target, else its closest ancestor that is one, or null past
// the root.
Window* NearestDropTarget(Window* window) {
    while (window && !window->isDragDropTarget()) window = window->getParent();
    return window;
}

}  // namespace

const String DragContainer::WidgetTypeName("DragContainer");
const String DragContainer::EventNamespace("DragContainer");
const String DragContainer::EventDragStarted("DragStarted");
const String DragContainer::EventDragEnded("DragEnded");
const String DragContainer::EventDragPositionChanged("DragPositionChanged");
const String DragContainer::EventDragEnabledChanged("DragEnabledChanged");
const String DragContainer::EventDragAlphaChanged("DragAlphaChanged");
const String DragContainer::EventDragMouseCursorChanged("DragMouseCursorChanged");
const String DragContainer::EventDragThresholdChanged("DragThresholdChanged");
const String DragContainer::EventDragDropTargetChanged("DragDropTargetChanged");

DragContainer::DragContainer(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    // Touches only become drags where the event is present.
    addEvent(EventDrag);
}

// No drop is offered and EventDragEnded is not fired. The flag is cleared before putBack, as in
// onDragEnded.
void DragContainer::destroy() {
    // The touch loses its target, so the end of the gesture will never arrive.
    if (std::exchange(mDragging, false)) putBack();
    Window::destroy();
}

bool DragContainer::testClassName_impl(const String& className) const {
    return className == "DragContainer" || Window::testClassName_impl(className);
}

// ---- Settings ----

void DragContainer::setDraggingEnabled(bool enabled) {
    if (std::exchange(mDraggingEnabled, enabled) != enabled) notify(&DragContainer::onDragEnabledChanged);
}

void DragContainer::onDragEnabledChanged(WindowEventArgs& e) {
    fireEvent(EventDragEnabledChanged, e, EventNamespace);
    // Giving up the input does not end the drag by itself, since onCaptureLost is empty here:
    // mDragging stays set until onDrag sees the end of the gesture.
    if (!mDraggingEnabled && mDragging) releaseInput();
}

void DragContainer::setPixelDragThreshold(float pixels) {
    if (std::exchange(mThreshold, pixels) != pixels) notify(&DragContainer::onDragThresholdChanged);
}

void DragContainer::onDragThresholdChanged(WindowEventArgs& e) {
    fireEvent(EventDragThresholdChanged, e, EventNamespace);
}

void DragContainer::setDragAlpha(float alpha) {
    if (std::exchange(mDragAlpha, alpha) != alpha) notify(&DragContainer::onDragAlphaChanged);
}

void DragContainer::onDragAlphaChanged(WindowEventArgs& e) {
    fireEvent(EventDragAlphaChanged, e, EventNamespace);
    if (mDragging && mCarried.window) mCarried.window->setAlpha(mDragAlpha);
}

const Image* DragContainer::getDragCursorImage() const {
    return mDragCursor ? mDragCursor->get() : System::getSingleton().getDefaultMouseCursor();
}

void DragContainer::setDragCursorImage(MouseCursorImage image) {
    // Two kinds of "none" must stay apart: no ImageRef at all means the System's default cursor,
    // while an ImageRef without an image means the blank one.
    setDragCursor(image == DefaultMouseCursor ? std::nullopt : std::optional(ImageRef()));
}

void DragContainer::setDragCursorImage(const String& imageset, const String& image) {
    setDragCursorImage(&ImagesetManager::getSingleton().get(imageset).getImage(image));
}

void DragContainer::setDragCursor(const std::optional<ImageRef>& cursor) {
    if (std::exchange(mDragCursor, cursor) != cursor) notify(&DragContainer::onDragMouseCursorChanged);
}

void DragContainer::onDragMouseCursorChanged(WindowEventArgs& e) {
    fireEvent(EventDragMouseCursorChanged, e, EventNamespace);
    if (mDragging) updateActiveMouseCursor();
}

void DragContainer::updateActiveMouseCursor() const {
    MouseCursor::getSingleton().setImage(mDragging ? getDragCursorImage() : getMouseCursor());
}

// ---- Starting a drag ----

void DragContainer::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    // Kept relative to the container, as it serves both as the start for the threshold and as the
    // point by which the container is held.
    mDragPoint = InPixels(CoordConverter::screenToWindow(*this, e.position));
    mWasPressed = true;
    ++e.handled;
}

// The event that crosses the threshold only starts the drag; the container first moves with the
// next one. A gesture that ends before the threshold has no effect here. A drag begun by pickUp
// skips the first branch, because mDragging is already set.
void DragContainer::onDrag(MouseEventArgs& e) {
    const bool lifted = e.gesturePhase == kGestureEnded;
    if (!mDragging) {
        if (!lifted && mDraggingEnabled && mWasPressed && isThresholdExceeded(e.position))
            notify(&DragContainer::onDragStarted);
    } else if (lifted) {
        mPickedUp = false;
        notify(&DragContainer::onDragEnded);
    } else {
        doDragging(e.position);
    }
}

bool DragContainer::isThresholdExceeded(const Vector2& point) const {
    // With a threshold of 8 and a press at (10, 10), a finger at (18, 10) has moved exactly 8 and
    // starts nothing, while (19, 10) does. The axes are tested separately, so (17, 17) is not
    // enough either.
    const Vector2 moved = CoordConverter::screenToWindow(*this, point) - mDragPoint.asAbsolute(d_pixelSize);
    return std::abs(moved.x) > mThreshold || std::abs(moved.y) > mThreshold;
}

bool DragContainer::pickUp(bool forceSticky) {
    if (mPickedUp || !mDraggingEnabled) return true;
    // forceSticky is not limited to this call: sticky mode stays on afterwards.
    mSticky = mSticky || forceSticky;
    if (!mSticky) return false;

    if (Window* captor = getCaptureWindow(); captor && captor != this) captor->releaseInput();
    activate();
    // Without the capture nothing has been changed by the drag yet, so there is nothing to put
    // back.
    if (!captureInput()) return false;
    // Replaces any earlier press point: a container of 80 by 40 is held at (40, 20). This start
    // calls initialiseDragging directly, so EventDragStarted is not fired and the parent is not
    // told.
    mDragPoint = InPixels({d_pixelSize.width / 2, d_pixelSize.height / 2});
    initialiseDragging();
    doDragging(MouseCursor::getSingleton().getPosition());
    mPickedUp = true;
    return true;
}

void DragContainer::onDragStarted(WindowEventArgs& e) {
    initialiseDragging();
    if (d_parent) d_parent->notifyChildDragDropItemStart(this);
    fireEvent(EventDragStarted, e, EventNamespace);
}

void DragContainer::initialiseDragging() {
    // A second start during a drag would save the translucent, unclipped state as the one to
    // restore.
    if (!mDraggingEnabled || mDragging) return;
    if (!mMoveWindow) mMoveWindow = this;
    Window& carried = mMoveWindow ? *mMoveWindow : *this;
    // The saved values must be read before the setters below. mDragging in turn must follow the
    // setters, or onClippingChanged would take the drag's own false for a new setting and store it
    // over the saved one.
    mCarried = {&carried, carried.getPosition(), carried.getAlpha(), carried.isClippedByParent()};
    carried.setClippedByParent(false);
    carried.setAlpha(mDragAlpha);
    mDragging = true;
    // mDropTarget may still name the target of the previous drag; it does not count until a
    // position has been examined.
    mDropTargetIsCurrent = false;
    notifyScreenAreaChanged();
    updateActiveMouseCursor();
}

// ---- On the way ----

void DragContainer::doDragging(const Vector2& point) {
    if (Window* carried = mCarried.window) {
        const UVector2 held = mUsesFixedOffset ? mFixedOffset : mDragPoint;
        // Moves by the distance between the finger and the holding point. With the window at x =
        // 100, held at 10 and the finger now at 25 within the container, the new x is 100 - 10 +
        // 25 = 115, which brings the holding point under the finger again.
        carried->setPosition(carried->getPosition() - held + InPixels(CoordConverter::screenToWindow(*this, point)));
    }
    WindowEventArgs args(this);
    onDragPositionChanged(args, point);
}

void DragContainer::onDragPositionChanged(WindowEventArgs& e, const Vector2& point) {
    if (d_parent) d_parent->notifyChildDragDropItemMove(this);
    fireEvent(EventDragPositionChanged, e, EventNamespace);
    // The handlers above may have destroyed the container or removed the sheet, which
    // findDropTarget uses without a check.
    if (d_destructionStarted || !System::getSingleton().getGUISheet()) return;

    Window* target = findDropTarget(point);
    mDropTargetIsCurrent = true;
    // If the first target of a drag is the one where the last drag ended, it is told of a move,
    // not of an entry.
    if (target != mDropTarget) {
        DragDropEventArgs args(target, this);
        onDragDropTargetChanged(args);
    } else if (target) {
        target->notifyDragDropItemMove(this);
    }
}

Window* DragContainer::findDropTarget(const Vector2& point) const {
    Window* sheet = System::getSingleton().getGUISheet();
    Window* carried = mCarried.window;
    if (!carried) return nullptr;

    // What is carried lies under the finger itself. Through the bare flag it is passed over without any events.
    bool& enabled = carried->*(&DragContainer::d_enabled);
    // The flag is protected in Window; naming it through DragContainer gives a pointer to member
    // that also works on another Window. It must be restored before returning, since this is the
    // carried window's real state.
    const bool wasEnabled = std::exchange(enabled, false);
    Window* below = sheet->getChildAtPosition(point);
    enabled = wasEnabled;
    // A point over no child counts as the sheet, which may itself be a target.
    return NearestDropTarget(below ? below : sheet);
}

void DragContainer::onDragDropTargetChanged(DragDropEventArgs& e) {
    // Handlers run before the switch, so getCurrentDropTarget still answers the old target while
    // the event's window is the new one.
    fireEvent(EventDragDropTargetChanged, e, EventNamespace);
    if (mDropTarget) mDropTarget->notifyDragDropItemLeaves(this);
    // The search is repeated so that mDropTarget is a real target or null, whatever window the
    // caller passed.
    mDropTarget = NearestDropTarget(e.window);
    if (mDropTarget) mDropTarget->notifyDragDropItemEnters(this);
}

void DragContainer::onAlphaChanged(WindowEventArgs& e) {
    // Also called for the parent's alpha, which leaves the own one as it is.
    const float dragAlpha = std::clamp(mDragAlpha, 0.0f, 1.0f);
    // An alpha set during the drag is saved for putBack and the drag alpha reinstated: with a drag
    // alpha of 0.5, setting 0.8 shows only after the drop. The comparison uses the clamped value
    // because mDragAlpha is stored as given.
    if (isCarryingItself() && d_alpha != dragAlpha) mCarried.alpha = std::exchange(d_alpha, dragAlpha);
    Window::onAlphaChanged(e);
}

void DragContainer::onClippingChanged(WindowEventArgs& e) {
    // A clipping change during the drag likewise waits for putBack, while the container stays
    // unclipped.
    if (isCarryingItself()) mCarried.clipped = std::exchange(d_clippedByParent, false);
    Window::onClippingChanged(e);
}

// While dragged, the container draws straight into the root's target surface, in the overlay
// queue, past any surface of the windows between. The offset is the root's position only if the
// root owns that surface, otherwise zero.
void DragContainer::getRenderingContext_impl(RenderingContext& context) const {
    if (!mDragging) return Window::getRenderingContext_impl(context);
    const Window* root = getRootWindow();
    RenderingSurface* surface = &root->getTargetRenderingSurface();
    const Window* owner = root->getRenderingSurface() == surface ? root : nullptr;
    context = {surface, owner, owner ? root->getOuterRectClipper().getPosition() : Vector2(), RQ_OVERLAY};
}

// ---- Dropping ----

void DragContainer::onDragEnded(WindowEventArgs& e) {
    // Must come first: while it is set, onAlphaChanged and onClippingChanged would undo what
    // putBack restores, and the drag cursor would stay.
    mDragging = false;
    // A drag that is lifted before any move has examined no position, so it must not drop on the
    // previous drag's target.
    if (mDropTarget && mDropTargetIsCurrent) {
        mDropping = true;
        e.handled += mDropTarget->notifyDragDropItemDropped(this);
        mDropping = false;
    }
    putBack();
    // Fired after putBack, so handlers see the container at its final position.
    fireEvent(EventDragEnded, e, EventNamespace);
    if (d_parent) d_parent->notifyChildDragDropItemEnd(this);
}

void DragContainer::putBack() {
    if (Window* carried = mCarried.window) {
        carried->setPosition(mCarried.position);
        carried->setClippedByParent(mCarried.clipped);
        carried->setAlpha(mCarried.alpha);
    }
    updateActiveMouseCursor();
}

void DragContainer::onMoved(WindowEventArgs& e) {
    Window::onMoved(e);
    // If the target moves the container while it handles the drop, that place becomes the one
    // putBack restores. Moves made at other times of the drag do not alter the saved position.
    if (mDropping && mCarried.window == this) mCarried.position = getPosition();
}

}  // namespace Gui
