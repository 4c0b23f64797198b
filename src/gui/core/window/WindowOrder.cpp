// The z-order, activation and input capture.

#include <algorithm>

#include "gui/core/system/System.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/WindowManager.h"

namespace Gui {
namespace {

using DrawList = std::vector<Window*>;

bool IsMessageTip(const Window* window) {
    return window->getType() == "DefaultLook/MessageTip";
}

bool IsAboveOrdinary(const Window* window) {
    return window->isAlwaysOnTop() || window->isTopMost();
}

/// Whether `sibling` stays in front when `window` comes to the front of its layer.
bool StaysInFront(const Window* sibling, const Window& window) {
    // Tested from the highest layer down, so a window that is both topmost and always on top is
    // placed as topmost. Only message tips stay in front of it.
    if (window.isTopMost()) return IsMessageTip(sibling);
    if (window.isAlwaysOnTop()) return IsMessageTip(sibling) || sibling->isTopMost();
    if (window.isAlwaysOnBottom()) return !sibling->isAlwaysOnBottom();
    return IsAboveOrdinary(sibling);
}

/// Whether `sibling` stays behind when `window` goes to the back of its layer.
bool StaysBehind(const Window* sibling, const Window& window) {
    // Sending the frontmost of two always-on-top windows back stops above the ordinary ones: A, B,
    // T1, T2, listed from the back, becomes A, B, T2, T1.
    if (window.isTopMost()) return !sibling->isTopMost();
    if (window.isAlwaysOnTop()) return !IsAboveOrdinary(sibling);
    return sibling->isAlwaysOnBottom();
}

}  // namespace

// ---- Z-order ----

void Window::addWindowToDrawList(Window& child, bool atBack) {
    // The list runs from back to front. Bringing A forward in A, B, T, where T is always on top,
    // first leaves B, T; the search starts at the end, steps over T and gives B, A, T.
    auto place = atBack ? d_drawList.begin() : d_drawList.end();
    if (atBack) {
        while (place != d_drawList.end() && StaysBehind(*place, child)) ++place;
    } else {
        while (place != d_drawList.begin() && StaysInFront(place[-1], child)) --place;
    }
    d_drawList.insert(place, &child);
}

void Window::removeWindowFromDrawList(const Window& child) {
    std::erase(d_drawList, &child);
}

bool Window::isTopOfZOrder() const {
    if (!d_parent) return true;
    const DrawList& siblings = d_parent->d_drawList;
    // A window above the ordinary layers has to be the very last entry to count as top.
    if (IsAboveOrdinary(this)) return siblings.back() == this;
    // Ordinary windows compete only with what lies below the raised layers. The search finds an
    // entry because this window is itself ordinary and in its parent's list.
    return *std::find_if_not(siblings.rbegin(), siblings.rend(), IsAboveOrdinary) == this;
}

// Needs a parent, which callers check. The removal comes first, or the window would be listed
// twice.
void Window::restack(bool atBack) {
    d_parent->removeWindowFromDrawList(*this);
    d_parent->addWindowToDrawList(*this, atBack);
    onZChange_impl();
}

bool Window::moveToFront_impl(bool wasClicked) {
    if (!d_parent) {
        if (isActive()) return false;
        ActivationEventArgs args(this);
        onActivated(args);
        return true;
    }

    // Ancestors go first, because a window counts as active only when its whole parent chain is.
    bool changed = d_parent->moveToFront_impl(wasClicked);
    if (Window* active = getActiveSibling(); active != this) {
        // The former active sibling was looked up before this call, and each of the two windows is
        // told of the other. The gain is announced before the loss.
        ActivationEventArgs gained(this, active);
        onActivated(gained);
        if (active) {
            ActivationEventArgs lost(active, this);
            active->onDeactivated(lost);
        }
        changed = true;
    }
    // A click raises the window only if it is set to rise on click, though it is activated either
    // way. The last test avoids needless restacking and events.
    if (d_zOrderingEnabled && (!wasClicked || d_riseOnClick) && !isTopOfZOrder()) {
        restack(false);
        changed = true;
    }
    return changed;
}

void Window::moveToBack() {
    if (isActive()) deactivate();
    if (d_parent && d_zOrderingEnabled) restack(true);
    // Asked again: the handlers above may have detached the window.
    if (d_parent) d_parent->moveToBack();
}

void Window::onZChange_impl() {
    if (d_parent) {
        ForEachChild(*d_parent, d_parent->d_children, [](Window& sibling) { sibling.notify(&Window::onZChanged); });
    } else {
        notify(&Window::onZChanged);
    }
    refreshWindowUnderMouse();
}

void Window::onZChanged(WindowEventArgs& e) {
    System::getSingleton().signalRedraw();
    fireEvent(EventZOrderChanged, e, EventNamespace);
}

void Window::reattachToParent() {
    // Kept in a local because detaching may clear `d_parent`. Adding the window again places it by
    // its new flags, so callers change the flag first.
    Window* parent = d_parent;
    parent->removeChild_impl(this);
    parent->addChild_impl(this);
}

void Window::setAlwaysOnTop(bool onTop) {
    if (std::exchange(d_alwaysOnTop, onTop) == onTop) return;
    if (d_parent) {
        reattachToParent();
        onZChange_impl();
    }
    notify(&Window::onAlwaysOnTopChanged);
}

void Window::onAlwaysOnTopChanged(WindowEventArgs& e) {
    System::getSingleton().signalRedraw();
    fireEvent(EventAlwaysOnTopChanged, e, EventNamespace);
}

void Window::setAlwaysOnBottom(bool onBottom) {
    if (std::exchange(d_alwaysOnBottom, onBottom) == onBottom || !d_parent) return;
    reattachToParent();
    onZChange_impl();
}

void Window::setTopMost(bool topMost) {
    const Window* sheet = System::getSingleton().getGUISheet();
    // The flag belongs to the ancestor directly below the GUI sheet: for a button in a dialog on
    // the sheet, the dialog is raised.
    Window* topLevel = this;
    while (topLevel->d_parent && topLevel->d_parent != sheet) topLevel = topLevel->d_parent;
    if (topLevel->d_topMost == topMost) return;

    if (topLevel->d_parent) {
        topLevel->d_topMost = topMost;
        topLevel->reattachToParent();
        onZChange_impl();
    }
    notify(&Window::onTopMostChanged);
}

void Window::onTopMostChanged(WindowEventArgs& e) {
    System::getSingleton().signalRedraw();
    fireEvent(EventTopMostChanged, e, EventNamespace);
}

// ---- Activation ----

void Window::activate() {
    if (!isVisible()) return;
    if (d_captureWindow && d_captureWindow != this) {
        WindowEventArgs args(nullptr);
        // The capture is cleared before the old holder is told, so its handler already sees no
        // capturing window.
        std::exchange(d_captureWindow, nullptr)->onCaptureLost(args);
    }
    moveToFront();
}

void Window::deactivate() {
    ActivationEventArgs args(this);
    onDeactivated(args);
}

bool Window::isActive() const {
    // `d_active` alone is not enough: it can stay set in a window whose parent is inactive.
    return d_active && (!d_parent || d_parent->isActive());
}

Window* Window::getActiveChild() {
    if (!isActive()) return nullptr;
    const auto active =
        std::find_if(d_drawList.rbegin(), d_drawList.rend(), [](const Window* child) { return child->d_active; });
    // Descends through the frontmost active child at each level and gives the deepest active
    // window, or this one when no child is active.
    return active == d_drawList.rend() ? this : (*active)->getActiveChild();
}

const Window* Window::getActiveChild() const {
    return const_cast<Window*>(this)->getActiveChild();
}

Window* Window::getActiveSibling() {
    if (isActive()) return this;
    if (!d_parent) return nullptr;
    const DrawList& siblings = d_parent->d_drawList;
    // Searches from the front; null means that the parent has no active child.
    const auto active =
        std::find_if(siblings.rbegin(), siblings.rend(), [](const Window* sibling) { return sibling->isActive(); });
    return active == siblings.rend() ? nullptr : *active;
}

void Window::onActivated(ActivationEventArgs& e) {
    d_active = true;
    invalidate();
    fireEvent(EventActivated, e, EventNamespace);
}

void Window::onDeactivated(ActivationEventArgs& e) {
    // Children are deactivated while this window's flag is still set. Clearing it first would make
    // their isActive() false, and they would be skipped with their own flags left on.
    ForEachChild(*this, d_children, [&e](Window& child) {
        if (!child.isActive()) return;
        ActivationEventArgs args(&child, e.otherWindow);
        child.onDeactivated(args);
    });
    d_active = false;
    invalidate();
    fireEvent(EventDeactivated, e, EventNamespace);
}

// ---- Input capture ----

bool Window::captureInput() {
    // Refuses inactive windows and those no longer registered, such as one being destroyed.
    if (!isActive() || !WindowManager::getSingleton().isRegistered(*this)) return false;
    if (isCapturedByThis()) return true;

    Window* previous = std::exchange(d_captureWindow, this);
    WindowEventArgs args(this);
    if (d_restoreOldCapture) {
        // With restoring on, the previous holder is remembered and not told of a loss, since it
        // may get the capture back.
        d_oldCapture = previous;
    } else if (previous) {
        previous->onCaptureLost(args);
    }
    onCaptureGained(args);
    return true;
}

void Window::releaseInput() {
    if (!isCapturedByThis()) return;
    // Emptying `d_oldCapture` here also matters for the onCaptureLost below, which would otherwise
    // tell the restored window that it had lost the capture.
    d_captureWindow = d_restoreOldCapture ? std::exchange(d_oldCapture, {}).get() : nullptr;
    if (d_captureWindow) d_captureWindow->moveToFront();
    notify(&Window::onCaptureLost);
}

void Window::setRestoreCapture(bool restore) {
    d_restoreOldCapture = restore;
    for (Window* child : d_children) child->setRestoreCapture(restore);
}

void Window::onCaptureGained(WindowEventArgs& e) {
    fireEvent(EventInputCaptureGained, e, EventNamespace);
}

void Window::onCaptureLost(WindowEventArgs& e) {
    if (d_restoreOldCapture) {
        // Forgotten before it is told, because two windows may be waiting on each other.
        if (Window* waiting = std::exchange(d_oldCapture, {})) waiting->onCaptureLost(e);
    }
    if (!isParentMousePassThroughEnabled()) System::getSingleton().injectMouseMove(0.0f, 0.0f);
    fireEvent(EventInputCaptureLost, e, EventNamespace);
}

}  // namespace Gui
