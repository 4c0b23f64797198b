// Attaching, detaching and finding windows.

#include <algorithm>
#include <cstdio>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingWindow.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/WindowManager.h"

namespace Gui {
namespace {

/// Ends the clean-up when handlers keep adding children.
constexpr int kMaxNonAutoRemovals = 10000;

// The lambda holds a reference to the name, so use it only while that string lives; WithId copies
// its number.
auto Named(const String& name) {
    return [&name](const Window* window) { return window->getName() == name; };
}

auto WithId(unsigned id) {
    return [id](const Window* window) { return window->getID() == id; };
}

bool IsNotAuto(const Window* window) {
    return !window->isAutoWindow();
}

bool IsShown(const Window* window) {
    return window->isVisible(true);
}

template <typename Test>
Window* FindIn(const std::vector<Window*>& windows, Test test) {
    const auto found = std::find_if(windows.begin(), windows.end(), test);
    return found == windows.end() ? nullptr : *found;
}

// Depth first: a child is tested, then everything below it, before the next child. With children A
// and B, and X below A, the order is A, X, B, so a match deep under A is returned before B.
template <typename Test>
Window* FindBelow(const Window& parent, Test test) {
    for (size_t i = 0; i < parent.getChildCount(); ++i) {
        Window* child = parent.getChildAtIdx(i);
        if (test(child)) return child;
        if (Window* found = FindBelow(*child, test)) return found;
    }
    return nullptr;
}

template <typename Test>
bool AnyAbove(const Window& window, Test test) {
    for (const Window* above = window.getParent(); above; above = above->getParent()) {
        if (test(above)) return true;
    }
    return false;
}

}  // namespace

// ---- Attaching ----

bool Window::canAdopt(const Window& child) const {
    // Refuses the window itself and its ancestors, which would close the tree into a loop that
    // getRootWindow never leaves, and refuses when either side has begun its destruction.
    return &child != this && !isAncestor(&child) && !child.d_destructionStarted && !d_destructionStarted;
}

void Window::addChildWindow(Window* child) {
    if (!child || !canAdopt(*child)) return;
    addChild_impl(child);
    WindowEventArgs args(child);
    onChildAdded(args);
    child->onZChange_impl();
}

void Window::addChildWindow(const String& name) {
    addChildWindow(WindowManager::getSingleton().getWindow(name));
}

// The order matters: the child leaves its old parent first, so that it is in one child list at a
// time, and its parent is set before onParentSized, since relative sizes are worked out against
// the parent. The touches count added here is what removeChild_impl takes off again.
void Window::addChild_impl(Window* child) {
    if (child->d_parent) child->d_parent->removeChildWindow(child);
    // The old parent's handlers may have destroyed or moved either window.
    if (child->d_parent || !canAdopt(*child)) return;

    addToTouchesCount(child->d_touchesCount);
    addWindowToDrawList(*child);
    d_children.push_back(child);
    child->setParent(this);
    WindowEventArgs args(this);
    child->onParentSized(args);
}

void Window::onChildAdded(WindowEventArgs& e) {
    System::getSingleton().signalRedraw();
    fireEvent(EventChildAdded, e, EventNamespace);
}

void Window::setParent(Window* parent) {
    d_parent = parent;
    // A window with a rendering window of its own draws untransformed into its texture.
    d_geometry->setParent(parent && !d_autoRenderingWindow ? parent->d_geometry : nullptr);

    // Without a surface of its own the window passes on the surfaces of its children. With a
    // rendering window it moves that one to the parent's target surface, or to the default root
    // once it has no parent.
    if (!d_surface) {
        transferChildSurfaces();
    } else if (RenderingWindow* own = getOwnRenderingWindow()) {
        RenderingSurface& screen = System::getSingleton().getRenderer()->getDefaultRenderingRoot();
        (parent ? parent->getTargetRenderingSurface() : screen).transferRenderingWindow(*own);
    }
}

// ---- Detaching ----

void Window::removeChildWindow(Window* child) {
    if (!child) return;
    removeChild_impl(child);
    WindowEventArgs args(child);
    onChildRemoved(args);
    child->onZChange_impl();
}

void Window::removeChildWindow(const String& name) {
    removeChildWindow(FindIn(d_children, Named(name)));
}

void Window::removeChildWindow(unsigned id) {
    removeChildWindow(FindIn(d_children, WithId(id)));
}

// A window that is not a child is left alone, which lets discardChild call this a second time.
void Window::removeChild_impl(Window* child) {
    if (!isChild(child)) return;
    addToTouchesCount(-child->d_touchesCount);
    removeWindowFromDrawList(*child);
    std::erase(d_children, child);
    child->setParent(nullptr);
}

void Window::onChildRemoved(WindowEventArgs& e) {
    System::getSingleton().signalRedraw();
    fireEvent(EventChildRemoved, e, EventNamespace);
}

// Destroys only a child with d_destroyedByParent set; any other lives on without a parent. The
// qualified call skips overrides, and does nothing if the first removal has already detached the
// child.
void Window::discardChild(Window& child) {
    removeChildWindow(&child);
    // A widget may redirect removals, but this child has to go.
    Window::removeChild_impl(&child);
    if (child.d_destroyedByParent) WindowManager::getSingleton().destroyWindow(&child);
}

// Takes the front again each round instead of iterating, because a removal shortens the list and
// runs handlers that may change it too.
void Window::cleanupChildren() {
    while (!d_children.empty()) discardChild(*d_children.front());
}

void Window::cleanupNonAutoChildren() {
    // Searches afresh each round, for the same reason as cleanupChildren. Exactly 10000 removals
    // can still finish; if another non-auto child turns up after them, the loop logs and leaves it
    // attached.
    for (int removals = 0; Window* child = FindIn(d_children, IsNotAuto); ++removals) {
        if (removals == kMaxNonAutoRemovals) {
            logMessage("Window::cleanupNonAutoChildren overlow", Informative);
            return;
        }
        discardChild(*child);
    }
}

bool Window::isExistNonAutoChildren() const {
    return FindIn(d_children, IsNotAuto) != nullptr;
}

void Window::setDestroyedByParent(bool destroyed) {
    if (std::exchange(d_destroyedByParent, destroyed) != destroyed) notify(&Window::onParentDestroyChanged);
}

void Window::onParentDestroyChanged(WindowEventArgs& e) {
    fireEvent(EventDestroyedByParentChanged, e, EventNamespace);
}

// ---- Finding ----

Window* Window::getRootWindow() {
    return d_parent ? d_parent->getRootWindow() : this;
}

const Window* Window::getRootWindow() const {
    return const_cast<Window*>(this)->getRootWindow();
}

// Looks at direct children only and throws if none matches, whereas getChildRecursive returns
// null.
Window* Window::getChild(const String& name) const {
    if (Window* child = FindIn(d_children, Named(name))) return child;
    throw UnknownObjectException("Window::getChild - The Window object named '" + name +
                                 "' is not attached to Window '" + d_name + "'.");
}

Window* Window::getChild(unsigned id) const {
    if (Window* child = FindIn(d_children, WithId(id))) return child;
    // Two hex digits for each byte and the terminator: 9 characters for a 4-byte unsigned. An id
    // of 255 appears as FF.
    char hex[2 * sizeof id + 1];
    std::snprintf(hex, sizeof hex, "%X", id);
    throw UnknownObjectException(String("Window::getChild: A Window with ID: '") + hex +
                                 "' is not attached to Window '" + d_name + "'.");
}

Window* Window::getChildRecursive(const String& name) const {
    return FindBelow(*this, Named(name));
}

Window* Window::getChildRecursive(unsigned id) const {
    return FindBelow(*this, WithId(id));
}

bool Window::isChild(const String& name) const {
    return FindIn(d_children, Named(name)) != nullptr;
}

bool Window::isChild(unsigned id) const {
    return FindIn(d_children, WithId(id)) != nullptr;
}

// Reads the window's own parent link instead of searching d_children, so the two have to be kept
// in step, as addChild_impl and removeChild_impl do.
bool Window::isChild(const Window* window) const {
    return window && window->d_parent == this;
}

bool Window::isAncestor(const String& name) const {
    return AnyAbove(*this, Named(name));
}

bool Window::isAncestor(unsigned id) const {
    return AnyAbove(*this, WithId(id));
}

bool Window::isAncestor(const Window* window) const {
    return AnyAbove(*this, [window](const Window* above) { return above == window; });
}

bool Window::isAllChildrenShow() const {
    // True for a window without children, and so is isAllChildrenHide, because both tests hold for
    // an empty list.
    return std::all_of(d_children.begin(), d_children.end(), IsShown);
}

bool Window::isAllChildrenHide() const {
    return std::none_of(d_children.begin(), d_children.end(), IsShown);
}

void Window::SetAllChildrenVis(bool visible) {
    ForEachChild(*this, d_children, [visible](Window& child) { child.setVisible(visible); });
}

}  // namespace Gui
