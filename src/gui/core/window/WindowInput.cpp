// What a plain window does with pointer, gesture, key and drag-and-drop input; touch counts, tab order and tooltips.

#include <cstdio>

#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/window/TooltipBase.h"
#include "gui/core/window/WindowManager.h"

namespace Gui {

// Fires the event on this window first and climbs only while `handled` stays 0, so a subscriber
// that claims it stops the climb. The parent's own handler is called through the member pointer,
// which bubbles in its turn until the root is reached. Unlike bubbleKey, it leaves `e.window`
// untouched.
template <typename Args>
void Window::bubble(const String& event, void (Window::*handler)(Args&), Args& e) {
    fireEvent(event, e, EventNamespace);
    if (e.handled == 0 && d_parent) (d_parent->*handler)(e);
}

// ---- Pointer ----

void Window::onMouseEnters(MouseEventArgs& e) {
    // A window inside the tip must not become the tip's target, or the tip would start describing
    // its own parts.
    if (TooltipBase* tip = getTooltip(); tip && !isAncestor(tip)) tip->setTargetWindow(this);
    fireEvent(EventMouseEnters, e, EventNamespace);
}

void Window::onMouseLeaves(MouseEventArgs& e) {
    if (TooltipBase* tip = getTooltip()) {
        const Window* entered = System::getSingleton().getWindowContainingMouse();
        // Moving onto the tip or one of its descendants keeps the target. A null `entered`, with
        // no window under the pointer, counts as having left.
        const bool enteredTip = entered && (entered == tip || entered->isAncestor(tip));
        if (!enteredTip) tip->setTargetWindow(nullptr);
    }
    fireEvent(EventMouseLeaves, e, EventNamespace);
    // Does nothing unless this window holds the capture.
    releaseInput();
}

void Window::onMouseMove(MouseEventArgs& e) {
    if (TooltipBase* tip = getTooltip()) tip->resetTimer();
    fireEvent(EventMouseMove, e, EventNamespace);
    ++e.handled;
}

void Window::onMouseWheel(MouseEventArgs& e) {
    fireEvent(EventMouseWheel, e, EventNamespace);
    ++e.handled;
}

void Window::onMouseButtonDown(MouseEventArgs& e) {
    std::printf("Window::onMouseButtonDown : %s %p\n", d_name.c_str(), static_cast<void*>(this));
    if (TooltipBase* tip = getTooltip()) tip->setTargetWindow(nullptr);
    if (e.button == LeftButton) {
        // Raising comes before capturing because captureInput refuses a window that is not active,
        // and moveToFront_impl is what activates it.
        if (moveToFront_impl(true)) ++e.handled;
        captureInput();
    }
    if (!d_clickSound.empty()) {
        SoundEventArgs sound(this, d_clickSound);
        System::getSingleton().fireEvent(System::EventPlaySound, sound, System::EventNamespace);
    }

    // With drag moving enabled, a right press is not fired here directly: OnRightButtonClose picks
    // the window that fires it. The press still counts as handled below, even if no window fired
    // it.
    if (e.button == RightButton && d_dragMoveEnable) {
        OnRightButtonClose();
    } else {
        fireEvent(EventMouseButtonDown, e, EventNamespace);
    }
    ++e.handled;
}

// Climbs to the nearest window that has both drag flags and fires a button-down there with fresh
// arguments, so position or other details of the original press are not carried over. If no
// ancestor qualifies, nothing is fired.
void Window::OnRightButtonClose() {
    if (d_dragMoveEnable && d_handleDragMove) {
        MouseEventArgs args(this);
        args.button = RightButton;
        fireEvent(EventMouseButtonDown, args, EventNamespace);
    } else if (d_parent) {
        d_parent->OnRightButtonClose();
    }
}

void Window::onMouseButtonUp(MouseEventArgs& e) {
    if (e.button == LeftButton) releaseInput();
    fireEvent(EventMouseButtonUp, e, EventNamespace);
    ++e.handled;
}

void Window::onMouseClicked(MouseEventArgs& e) {
    fireEvent(EventMouseClick, e, EventNamespace);
    ++e.handled;
}

void Window::onMouseDoubleClicked(MouseEventArgs& e) {
    fireEvent(EventMouseDoubleClick, e, EventNamespace);
    // The amount added depends on the system setting: from 0, `handled` becomes 1 with click event
    // generation enabled and 2 without it. A triple click adds 2 either way.
    e.handled += System::getSingleton().isMouseClickEventGenerationEnabled() ? 1 : 2;
}

void Window::onMouseTripleClicked(MouseEventArgs& e) {
    fireEvent(EventMouseTripleClick, e, EventNamespace);
    e.handled += 2;
}

// ---- Gestures ----

void Window::on3DTouch(MouseEventArgs& e) {
    fireEvent(Event3DTouch, e, EventNamespace);
    ++e.handled;
}

// Neither marks the event as handled nor passes it to the parent; `handled` is left as the
// subscribers set it.
void Window::onLongPress(MouseEventArgs& e) {
    fireEvent(EventLongPress, e, EventNamespace);
}

void Window::onSlide(MouseEventArgs& e) {
    bubble(EventSlide, &Window::onSlide, e);
}

void Window::onDrag(MouseEventArgs& e) {
    bubble(EventDrag, &Window::onDrag, e);
}

void Window::onGestureZoom(MouseEventArgs& e) {
    bubble(EventGestureZoom, &Window::onGestureZoom, e);
}

void Window::onGestureRotation(MouseEventArgs& e) {
    bubble(EventGestureRotation, &Window::onGestureRotation, e);
}

// Only one window moves: the nearest one, starting here, with both drag flags. Its ancestors are
// not asked, and the delta is dropped when none qualifies.
void Window::onDragMove(const Vector2& delta) {
    if (d_dragMoveEnable && d_handleDragMove) {
        offsetPixelPosition(delta);
    } else if (d_parent) {
        d_parent->onDragMove(delta);
    }
}

// Each window's count includes the touches of its descendants: adding 1 to a button in a panel
// raises the button, the panel and all above them by 1. Each addition needs a matching negative
// one while the parent chain is the same, or the ancestors' counts drift.
void Window::addToTouchesCount(int count) {
    for (Window* window = this; window; window = window->d_parent) window->d_touchesCount += count;
}

// Every level must have room. A child with 0 of 2 touches is still refused when its parent already
// has 1 of 1.
bool Window::moreTouchEnable() const {
    return d_touchesCount < d_maxTouches && (!d_parent || d_parent->moreTouchEnable());
}

// ---- Keys ----

void Window::bubbleKey(const String& event, void (Window::*handler)(KeyEventArgs&), KeyEventArgs& e) {
    fireEvent(event, e, EventNamespace);
    if (e.handled != 0 || !d_parent) return;
    // Retargeted before the call so that the parent's subscribers see the parent as the event's
    // window. Once the climb ends, `e.window` names the last window reached, not the first.
    e.window = d_parent;
    (d_parent->*handler)(e);
}

void Window::onKeyDown(KeyEventArgs& e) {
    bubbleKey(EventKeyDown, &Window::onKeyDown, e);
}

void Window::onKeyUp(KeyEventArgs& e) {
    bubbleKey(EventKeyUp, &Window::onKeyUp, e);
}

void Window::onCharacter(KeyEventArgs& e) {
    bubbleKey(EventCharacterKey, &Window::onCharacter, e);
}

bool Window::isInputFocus() const {
    return d_canInput && System::getSingleton().getKeyboardTargetWindow() == this;
}

// Wraps around: with stops 1, 2 and 3 in child order, 1 leads to 2, and 3 leads back to 1.
// Children without a stop, disabled or hidden are passed over, and the result is null when none is
// left. A sole eligible child can be returned as its own successor.
Window* Window::GetNextEditBox(int currentTabStop) const {
    Window* lowest = nullptr;
    for (Window* child : d_children) {
        const std::optional<int> stop = child->getTabStop();
        if (!stop || child->isDisabled() || !child->isVisible()) continue;
        if (*stop > currentTabStop) return child;
        if (!lowest || stop < lowest->getTabStop()) lowest = child;
    }
    return lowest;
}

// ---- Drag and drop ----

unsigned Window::notifyDragDrop(void (Window::*handler)(DragDropEventArgs&), DragContainer* item) {
    // A null item reaches no handler and counts as unhandled. The arguments live on this stack
    // frame, so handlers must not keep a reference to them. The count returned is the one left
    // after all bubbling.
    if (!item) return 0;
    DragDropEventArgs args(this, item);
    (this->*handler)(args);
    return args.handled;
}

void Window::notifyDragDropItemEnters(DragContainer* item) {
    notifyDragDrop(&Window::onDragDropItemEnters, item);
}

void Window::onDragDropItemEnters(DragDropEventArgs& e) {
    bubble(EventDragDropItemEnters, &Window::onDragDropItemEnters, e);
}

void Window::notifyDragDropItemMove(DragContainer* item) {
    notifyDragDrop(&Window::onDragDropItemMove, item);
}

void Window::onDragDropItemMove(DragDropEventArgs& e) {
    bubble(EventDragDropItemMove, &Window::onDragDropItemMove, e);
}

void Window::notifyDragDropItemLeaves(DragContainer* item) {
    notifyDragDrop(&Window::onDragDropItemLeaves, item);
}

void Window::onDragDropItemLeaves(DragDropEventArgs& e) {
    bubble(EventDragDropItemLeaves, &Window::onDragDropItemLeaves, e);
}

unsigned Window::notifyDragDropItemDropped(DragContainer* item) {
    return notifyDragDrop(&Window::onDragDropItemDropped, item);
}

void Window::onDragDropItemDropped(DragDropEventArgs& e) {
    bubble(EventDragDropItemDropped, &Window::onDragDropItemDropped, e);
}

void Window::notifyChildDragDropItemStart(DragContainer* item) {
    notifyDragDrop(&Window::onChildDragDropItemStart, item);
}

void Window::onChildDragDropItemStart(DragDropEventArgs& e) {
    bubble(EventChildDragDropItemStart, &Window::onChildDragDropItemStart, e);
}

void Window::notifyChildDragDropItemMove(DragContainer* item) {
    notifyDragDrop(&Window::onChildDragDropItemMove, item);
}

void Window::onChildDragDropItemMove(DragDropEventArgs& e) {
    bubble(EventChildDragDropItemMove, &Window::onChildDragDropItemMove, e);
}

void Window::notifyChildDragDropItemEnd(DragContainer* item) {
    notifyDragDrop(&Window::onChildDragDropItemEnd, item);
}

void Window::onChildDragDropItemEnd(DragDropEventArgs& e) {
    bubble(EventChildDragDropItemEnd, &Window::onChildDragDropItemEnd, e);
}

// ---- Tooltips ----

TooltipBase* TooltipBase::create(const String& type, const String& name) {
    if (type.empty()) return nullptr;
    WindowManager& manager = WindowManager::getSingleton();
    try {
        Window* window = manager.createWindow(type, name);
        auto* tooltip = dynamic_cast<TooltipBase*>(window);
        if (!tooltip) manager.destroyWindow(window);
        return tooltip;
    } catch (const UnknownObjectException&) {
        return nullptr;
    }
}

TooltipBase* Window::getTooltip() const {
    // The static cast relies on `d_customTip` being set only from a TooltipBase, as setTooltip and
    // setTooltipType do.
    return isUsingDefaultTooltip() ? System::getSingleton().getDefaultTooltip()
                                   : static_cast<TooltipBase*>(d_customTip.get());
}

void Window::setTooltip(TooltipBase* tooltip) {
    Window* previous = std::exchange(d_customTip, tooltip);
    // Setting the same tip again keeps the ownership flag as it was and destroys nothing.
    if (previous == tooltip) return;
    // The flag is cleared before the destruction, so a nested call cannot destroy the old tip
    // twice. A tip passed in by a caller is not owned and is left alive.
    if (std::exchange(d_weOwnTip, false)) WindowManager::getSingleton().destroyWindow(previous);
}

void Window::setTooltipType(const String& type) {
    // The old tip goes first because an owned one holds the very name that the new one is about to
    // take.
    setTooltip(nullptr);
    d_customTip = TooltipBase::create(type, d_name + TooltipNameSuffix);
    d_weOwnTip = !isUsingDefaultTooltip();
}

String Window::getTooltipType() const {
    // The empty string stands for the default tooltip, and passing it to setTooltipType selects
    // that default again.
    return isUsingDefaultTooltip() ? String() : d_customTip->getType();
}

const String& Window::getTooltipText() const {
    // Follows the parents up to the first window that does not inherit, or to the root. The
    // reference is to that window's own text.
    return d_inheritsTipText && d_parent ? d_parent->getTooltipText() : d_tooltipText;
}

}  // namespace Gui
