/*
 * Keeps the content area of a scrolled pane in step with its children. Adding a child subscribes
 * to its size, position and visibility events, and these, like additions and removals, lead to
 * onContentChanged, which measures the children again while auto-sizing is on and then tells the
 * listeners. The rectangle overrides borrow from the parent, so that moving the container does not
 * move the window through which its content is seen and touched. ClippedContainer, at the end,
 * stores clip settings and announces their changes.
 */
#include "gui/widgets/scrolling/ScrolledContainer.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/RenderingSurface.h"
#include "gui/widgets/Components.h"

namespace Gui {
namespace {

using Container = ScrolledContainer;

constexpr const char* kEmptyArea = "l:0.000000 t:0.000000 r:0.000000 b:0.000000";

// ChildExtentsArea has no setter and is read-only. ContentPaneAutoSized has to be off before
// ContentArea is set, or the new area is ignored.
const PropertyTable<Container> kProperties{
    {"ContentPaneAutoSized", "True", &Container::isContentPaneAutoSized, &Container::setContentPaneAutoSized},
    {"ContentArea", kEmptyArea, &Container::getContentArea, &Container::setContentArea},
    {"ChildExtentsArea", kEmptyArea, &Container::getChildExtentsArea, nullptr},
};

}  // namespace

const String ScrolledContainer::WidgetTypeName("ScrolledContainer");
const String ScrolledContainer::EventNamespace("ScrolledContainer");
const String ScrolledContainer::EventContentChanged("ContentChanged");
const String ScrolledContainer::EventAutoSizeSettingChanged("AutoSizeSettingChanged");

ScrolledContainer::ScrolledContainer(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

ScrolledContainer::~ScrolledContainer() {
    // The relays hold a pointer to this container, and a child that outlives it would otherwise
    // call into a destroyed object.
    for (const auto& [child, connection] : mChildConnections) connection->disconnect();
}

bool ScrolledContainer::testClassName_impl(const String& className) const {
    return className == "ScrolledContainer" || Window::testClassName_impl(className);
}

// ---- The content area ----

void ScrolledContainer::setContentPaneAutoSized(bool autoSized) {
    if (std::exchange(mAutoSized, autoSized) != autoSized) notify(&Container::onAutoSizeSettingChanged);
}

void ScrolledContainer::onAutoSizeSettingChanged(WindowEventArgs& e) {
    // Listeners to this event still see the old content area, as measuring comes after it.
    // Switching auto-sizing off keeps the last measured area until another is set.
    fireEvent(EventAutoSizeSettingChanged, e, EventNamespace);
    if (mAutoSized) notify(&Container::onContentChanged);
}

void ScrolledContainer::setContentArea(const Rect& area) {
    if (mAutoSized) return;
    mContentArea = area;
    notify(&Container::onContentChanged);
}

Rect ScrolledContainer::getChildExtentsArea() const {
    Rect extents;
    for (const Window* child : d_children) {
        if (!child->isVisible(true)) continue;
        // Relative parts of a child's area are resolved against this container's pixel size. A
        // lone child from (20, 30) to (120, 80) gives extents from (0, 0) to (120, 80), because
        // the origin is part of them.
        const Rect area = child->getArea().asAbsolute(d_pixelSize);
        extents = {std::min(extents.left, area.left), std::min(extents.top, area.top),
                   std::max(extents.right, area.right), std::max(extents.bottom, area.bottom)};
    }
    return extents;
}

void ScrolledContainer::onContentChanged(WindowEventArgs& e) {
    // Stored before the event, so that a listener can read the new area at once. The event is
    // fired even if the area comes out the same.
    if (mAutoSized) mContentArea = getChildExtentsArea();
    fireEvent(EventContentChanged, e, EventNamespace);
}

// ---- Following the children ----

void ScrolledContainer::onChildAdded(WindowEventArgs& e) {
    Window* child = e.window;
    Window::onChildAdded(e);
    if (!isChild(child)) return;  // A handler has taken it away again.

    for (const String* event : {&EventSized, &EventMoved, &EventShown, &EventHidden}) {
        // One entry for each of the four events, all under the same child, so that onChildRemoved
        // finds them together.
        mChildConnections.emplace(child, child->subscribeEvent(*event, Relay(this, &Container::onContentChanged)));
    }
    child->notifyScreenAreaChanged();
    notify(&Container::onContentChanged);
}

void ScrolledContainer::onChildRemoved(WindowEventArgs& e) {
    const auto [first, last] = mChildConnections.equal_range(e.window);
    // Disconnected before the base class tells others of the removal, so that whatever they do to
    // the child no longer changes this container's content.
    for (auto entry = first; entry != last; ++entry) entry->second->disconnect();
    // A child that was out of view would otherwise stay undrawn wherever it goes.
    if (first != last) e.window->setNeedRender(true);
    mChildConnections.erase(first, last);

    Window::onChildRemoved(e);
    // Once destruction has begun, measuring the children and calling listeners is left out.
    if (!d_destructionStarted) notify(&Container::onContentChanged);
}

// ---- Rectangles ----

Rect ScrolledContainer::getUnclippedInnerRect_impl() const {
    if (!d_parent) return Window::getUnclippedInnerRect_impl();
    // The position is the container's own, but the size is that of the parent's inner area: moved
    // to -200 in a parent 300 wide, it spans -200 to 100, however long the content is.
    return {getUnclippedOuterRect().getPosition(), d_parent->getUnclippedInnerRect().getSize()};
}

Rect ScrolledContainer::getInnerRectClipper_impl() const {
    if (!d_parent) return Window::getInnerRectClipper_impl();
    // With a rendering window as its surface the container clips to its own rectangle. Otherwise
    // the parent's clipper applies, and content scrolled past the parent's edge is cut off there.
    return d_surface && d_surface->isRenderingWindow() ? getUnclippedInnerRect() : d_parent->getInnerRectClipper();
}

Rect ScrolledContainer::getHitTestRect_impl() const {
    return d_parent ? d_parent->getHitTestRect() : Window::getHitTestRect_impl();
}

// ---- ClippedContainer ----

const String ClippedContainer::WidgetTypeName("ClippedContainer");
const String ClippedContainer::EventNamespace("ClippedContainer");

bool ClippedContainer::testClassName_impl(const String& className) const {
    return className == "ClippedContainer" || Window::testClassName_impl(className);
}

void ClippedContainer::setClipArea(const Rect& area) {
    // The new area is in place before refreshClipping runs, and setting an equal one does nothing.
    if (std::exchange(mClipArea, area) != area) refreshClipping();
}

void ClippedContainer::setClipperWindow(Window* window) {
    if (std::exchange(mClipperWindow, window) != window) refreshClipping();
}

void ClippedContainer::refreshClipping() {
    invalidate();
    notifyClippingChanged();
}

}  // namespace Gui
