/*
 * Moves a container window behind a fixed view, with two hidden scrollbars holding the position,
 * the page and the document size. Drags, flings, the wheel and page scrolling all act on a bar;
 * its position event then leads to updateContainerPosition, which shifts the container and marks
 * which children need drawing. Changes of content or size go through configureScrollbars first, so
 * that the bars know the new extents before the container is placed. mHorizontalMode picks the bar
 * that touch works on, and mPageScroll holds a running page scroll that updateSelf advances.
 */
#include "gui/widgets/scrolling/ScrollablePane.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/scrolling/ScrolledContainer.h"

namespace Gui {
namespace {

using Pane = ScrollablePane;

/// Pixels past an end beyond which a pull turns the page.
constexpr float kPageTurnPull = 20;

const PropertyTable<Pane> kProperties{
    {"ForceHorzScrollbar", "False", &Pane::isHorzScrollbarAlwaysShown, &Pane::setShowHorzScrollbar},
    {"ForceVertScrollbar", "False", &Pane::isVertScrollbarAlwaysShown, &Pane::setShowVertScrollbar},
    {"ContentPaneAutoSized", "True", &Pane::isContentPaneAutoSized, &Pane::setContentPaneAutoSized},
    {"ContentArea", "l:0.000000 t:0.000000 r:0.000000 b:0.000000", &Pane::getContentPaneArea,
     &Pane::setContentPaneArea},
    {"HorzStepSize", "0.100000", &Pane::getHorizontalStepSize, &Pane::setHorizontalStepSize},
    {"HorzOverlapSize", "0.010000", &Pane::getHorizontalOverlapSize, &Pane::setHorizontalOverlapSize},
    {"HorzScrollPosition", "0.000000", &Pane::getHorizontalScrollPosition, &Pane::setHorizontalScrollPosition},
    {"VertStepSize", "0.100000", &Pane::getVerticalStepSize, &Pane::setVerticalStepSize},
    {"VertOverlapSize", "0.010000", &Pane::getVerticalOverlapSize, &Pane::setVerticalOverlapSize},
    {"VertScrollPosition", "0.000000", &Pane::getVerticalScrollPosition, &Pane::setVerticalScrollPosition},
    {"PageScrollMode", "False", &Pane::getPageScrollMode, &Pane::EnablePageScrollMode},
};

// The fraction is of the whole document, not of the way to the last position: 0.5 of a document of
// 1000 pixels asks for position 500.
void ScrollToFraction(Scrollbar& bar, float fraction) {
    bar.setScrollPosition(fraction * bar.getDocumentSize());
}

}  // namespace

const String ScrollablePane::WidgetTypeName("Gui/ScrollablePane");
const String ScrollablePane::EventNamespace("ScrollablePane");
const String ScrollablePane::ScrolledContainerNameSuffix("__auto_container__");
const String ScrollablePane::EventContentPaneChanged("ContentPaneChanged");
const String ScrollablePane::EventContentPaneScrolled("ContentPaneScrolled");
const String ScrollablePane::EventAutoSizeSettingChanged("AutoSizeSettingChanged");
const String ScrollablePane::EventVertScrollbarModeChanged("VertScrollbarModeChanged");
const String ScrollablePane::EventHorzScrollbarModeChanged("HorzScrollbarModeChanged");
const String ScrollablePane::EventPrePage("PrePage");
const String ScrollablePane::EventNextPage("NextPage");

// ---- Life ----

ScrollablePane::ScrollablePane(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    // The container has to take the auto window branch of addChild_impl, because the other branch
    // looks for a container that is already in place.
    Window* container = WindowManager::getSingleton().createWindow(ScrolledContainer::WidgetTypeName,
                                                                   name + ScrolledContainerNameSuffix);
    addChildWindow(container);
    container->setSize(kWholeExtent);

    // What no look provides is subscribed here, and so only once however often the look changes.
    subscribeEvent(EventDrag, {&Pane::HandleMouseDrag, this});
    subscribeEvent(EventSlide, {&Pane::HandleSlide, this});
    // Kept so that disconnect can end them; the handlers hold a plain pointer to this pane.
    mContainerConnections = {
        container->subscribeEvent(ScrolledContainer::EventContentChanged, {&Pane::handleContentChanged, this}),
        container->subscribeEvent(ScrolledContainer::EventAutoSizeSettingChanged,
                                  Relay(this, &Pane::onAutoSizeSettingChanged)),
    };
}

ScrollablePane::~ScrollablePane() {
    disconnect();
}

// Runs when the look has made the bars, and throws if either is missing. The mode is applied again
// here because a call of EnableHorzScrollBar before that point found no bar and could only store
// the flag.
void ScrollablePane::initialiseComponents() {
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        bar->setAlwaysOnTop(true);
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, Relay(this, &Pane::onContentPaneScrolled));
    }
    EnableHorzScrollBar(mHorizontalMode);
    configureScrollbars();
}

void ScrollablePane::destroy() {
    // Done before the base class tears the windows down, so that no event from the container or a
    // touched child reaches a pane that is half gone.
    disconnect();
    Window::destroy();
}

// Both destroy and the destructor call this, so it can run twice for one pane.
void ScrollablePane::disconnect() {
    for (const Event::Connection& connection : mContainerConnections) connection->disconnect();
    for (const auto& [window, connection] : mTouchConnections) connection->disconnect();
}

bool ScrollablePane::testClassName_impl(const String& className) const {
    return className == "ScrollablePane" || Window::testClassName_impl(className);
}

// ---- Components and content ----

ScrolledContainer* ScrollablePane::getContentPane() const {
    return GetComponent<ScrolledContainer>(*this, ScrolledContainerNameSuffix);
}

// Gives null where getContentPane throws, for the layout, touch and removal code that can run
// while there is no container.
ScrolledContainer* ScrollablePane::findContainer() const {
    return FindComponent<ScrolledContainer>(*this, ScrolledContainerNameSuffix);
}

Scrollbar* ScrollablePane::getVertScrollbar() const {
    return GetComponent<Scrollbar>(*this, ScrollbarPair::VertNameSuffix);
}

Scrollbar* ScrollablePane::getHorzScrollbar() const {
    return GetComponent<Scrollbar>(*this, ScrollbarPair::HorzNameSuffix);
}

Scrollbar* ScrollablePane::findBar() const {
    return FindComponent<Scrollbar>(*this,
                                    mHorizontalMode ? ScrollbarPair::HorzNameSuffix : ScrollbarPair::VertNameSuffix);
}

// Auto windows, such as the bars and the container, become children of the pane itself; all others
// go onto the container. EnableAllChildDrag watches only what lies below the window it is given,
// so the child itself is subscribed separately.
void ScrollablePane::addChild_impl(Window* child) {
    if (child->isAutoWindow()) {
        Window::addChild_impl(child);
    } else {
        getContentPane()->addChildWindow(child);
    }
    stopAtTouchOf(*child);
    EnableAllChildDrag(child);
}

void ScrollablePane::removeChild_impl(Window* child) {
    if (child->isAutoWindow()) {
        // With no container left there is nothing to remove the child from, and the call does
        // nothing. The touch connection stays, but its handler ignores windows outside this pane.
        Window::removeChild_impl(child);
    } else if (ScrolledContainer* container = findContainer()) {
        container->removeChildWindow(child);
    }
}

void ScrollablePane::cleanupNonAutoChildren() {
    getContentPane()->cleanupNonAutoChildren();
}

bool ScrollablePane::ExistNonAutoChildren() const {
    return getContentPane()->isExistNonAutoChildren();
}

bool ScrollablePane::isContentPaneAutoSized() const {
    return getContentPane()->isContentPaneAutoSized();
}

void ScrollablePane::setContentPaneAutoSized(bool autoSized) {
    getContentPane()->setContentPaneAutoSized(autoSized);
}

const Rect& ScrollablePane::getContentPaneArea() const {
    return getContentPane()->getContentArea();
}

void ScrollablePane::setContentPaneArea(const Rect& area) {
    getContentPane()->setContentArea(area);
}

Rect ScrollablePane::getViewableArea() const {
    return RequireRenderer<ScrollablePaneWindowRenderer>(*this, "ScrollablePane::getViewableArea:").getViewableArea();
}

// ---- Settings ----

float ScrollablePane::getVerticalScrollPosition() const {
    return getVertScrollbar()->getNormalizeScrollPosition();
}

void ScrollablePane::setVerticalScrollPosition(float position) {
    ScrollToFraction(*getVertScrollbar(), position);
}

float ScrollablePane::getHorizontalScrollPosition() const {
    return getHorzScrollbar()->getNormalizeScrollPosition();
}

void ScrollablePane::setHorizontalScrollPosition(float position) {
    ScrollToFraction(*getHorzScrollbar(), position);
}

// The setting is a reference into mVertical or mHorizontal. It is stored even while the pane has
// no look, and the configureScrollbars call in initialiseComponents applies it later.
void ScrollablePane::configure(float& setting, float value) {
    setting = value;
    configureScrollbars();
}

void ScrollablePane::setShowVertScrollbar(bool shown) {
    // Stores the new value and compares the old one in a single step; setting the same value again
    // causes neither layout nor event.
    if (std::exchange(mVertical.alwaysShown, shown) == shown) return;
    configureScrollbars();
    notify(&Pane::onVertScrollbarModeChanged);
}

void ScrollablePane::setShowHorzScrollbar(bool shown) {
    if (std::exchange(mHorizontal.alwaysShown, shown) == shown) return;
    configureScrollbars();
    notify(&Pane::onHorzScrollbarModeChanged);
}

void ScrollablePane::EnableHorzScrollBar(bool horizontal) {
    // Must be set before findBar, which uses it to choose the bar. The children are then checked
    // again, since their spans are now measured along the other axis.
    mHorizontalMode = horizontal;
    if (Scrollbar* bar = findBar()) bar->setVerticalAxis(!horizontal);
    UpdateChildsShow();
}

// ---- Layout ----

void ScrollablePane::BarSettings::applyTo(Scrollbar& bar, float document, float page) const {
    bar.setDocumentSize(std::abs(document));
    bar.setPageSize(page);
    // Steps and overlaps are fractions of the page but at least one pixel: a page of 300 with step
    // 0.1 moves by 30, and a page of 5 by 1 instead of 0.5.
    bar.setStepSize(std::max(page * step, 1.0f));
    bar.setOverlapSize(std::max(page * overlap, 1.0f));
    // Set again last, so that the bar takes its position once more with the new document and page
    // sizes in place.
    bar.setScrollPosition(bar.getScrollPosition());
}

void ScrollablePane::configureScrollbars() {
    const ScrollbarPair bars(*this);
    if (!bars || d_destructionStarted) return;
    // The bars are hidden and the children laid out before the viewable area is read, so the page
    // sizes below are those of a view without bars.
    bars.vertical->hide();
    bars.horizontal->hide();
    performChildWindowLayout();

    const Rect view = getViewableArea();
    mVertical.applyTo(*bars.vertical, mContentArea.getHeight(), view.getHeight());
    mHorizontal.applyTo(*bars.horizontal, mContentArea.getWidth(), view.getWidth());
    UpdateChildsShow();
}

void ScrollablePane::updateContainerPosition() {
    const ScrollbarPair bars(*this);
    Window* container = findContainer();
    if (!bars || !container) return;
    // Scrolling forward moves the container back, and the content's own origin is taken out as
    // well. With the bar at 120 and content starting at -40, the container goes to -80, and a
    // child at -40 appears at -120.
    const Vector2 corner = -bars.getPosition() - mContentArea.getPosition();
    container->setPosition({UDim(0, corner.x), UDim(0, corner.y)});
    UpdateChildsShow();
}

ScrollablePane::Span ScrollablePane::spanOf(const Window& child) const {
    // Subtracting the content's origin makes 0 the start of the content, as it is for the bar:
    // with content starting at -40, a child at -40 has its span start at 0.
    const Vector2 start = child.GetTopLeftPosOnParent() - mContentArea.getPosition();
    const Size& size = child.getPixelSize();
    return mHorizontalMode ? Span{start.x, size.width} : Span{start.y, size.height};
}

void ScrollablePane::UpdateChildsShow() {
    const Scrollbar* bar = findBar();
    const Window* container = findContainer();
    if (!bar || !container) return;

    const float viewStart = bar->getScrollPosition();
    const float viewEnd = viewStart + bar->getPageSize();
    for (size_t i = 0; Window* child = container->getChildAtIdx(i); ++i) {
        const Span span = spanOf(*child);
        // Both ends are inclusive, so a child that just touches the view is still drawn. For a
        // view from 100 to 300, a child from 50 to 100 is drawn and one starting at 301 is not.
        // Only the scrolling axis counts.
        child->setNeedRender(span.start + span.extent >= viewStart && span.start <= viewEnd);
    }
    invalidate();
}

bool ScrollablePane::handleContentChanged(const EventArgs& /*e*/) {
    const Rect area = getContentPaneArea();
    // The shift is new minus old, and the exchange stores the new area at once because
    // configureScrollbars reads it for the document sizes.
    const Vector2 shift = area.getPosition() - std::exchange(mContentArea, area).getPosition();
    configureScrollbars();
    // Content that grows towards the top or the left leaves in view what was in view.
    if (const ScrollbarPair bars(*this); bars && shift != Vector2()) {
        // If the content's top moves from 0 to -50, the shift is -50 and a position of 100 becomes
        // 150, which is where the same children now lie. This follows configureScrollbars so that
        // the bar already has the larger document.
        bars.horizontal->setScrollPosition(bars.horizontal->getScrollPosition() - shift.x);
        bars.vertical->setScrollPosition(bars.vertical->getScrollPosition() - shift.y);
        // The container's place depends on the content's origin as well as on the bars, so it is
        // worked out here and not left to the bars' position events.
        updateContainerPosition();
    }
    notify(&Pane::onContentPaneChanged);
    return true;
}

void ScrollablePane::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    configureScrollbars();
    updateContainerPosition();
    ++e.handled;
}

// ---- Touch ----

void ScrollablePane::stopAtTouchOf(Window& window) {
    // Creates an empty entry for a window not seen before. A live connection is kept, so a window
    // is subscribed only once; an ended one is replaced, which also covers a new window at the
    // address of a dead one.
    Event::Connection& connection = mTouchConnections[&window];
    if (connection && connection->connected()) return;
    connection = window.subscribeEvent(EventMouseButtonDown, [this, &window](const EventArgs& e) {
        // A window that has since moved out of this pane keeps its subscription, but the handler
        // then returns false and leaves the scrolling alone.
        return window.isAncestor(this) && HandleChildMouseButtonDown(e);
    });
}

void ScrollablePane::EnableAllChildDrag(Window* window) {
    // Drops the entries whose connections have ended, so the map does not grow as children come
    // and go.
    std::erase_if(mTouchConnections, [](const auto& entry) { return !entry.second->connected(); });
    const Window* container = findContainer();
    // The lambda receives itself as an argument in order to recurse. An auto window is skipped
    // with all that is below it, except for the container, so a call with the pane itself still
    // reaches the content.
    const auto watchBelow = [&](const auto& self, const Window& parent) -> void {
        for (size_t i = 0; Window* child = parent.getChildAtIdx(i); ++i) {
            if (child->isAutoWindow() && child != container) continue;
            stopAtTouchOf(*child);
            self(self, *child);
        }
    };
    if (window) watchBelow(watchBelow, *window);
}

// Ends a page scroll as well as the bar's own motion. The touch counts as handled only if there is
// a bar to stop.
bool ScrollablePane::HandleChildMouseButtonDown(const EventArgs& /*e*/) {
    mPageScroll.reset();
    Scrollbar* bar = findBar();
    if (bar) bar->Stop();
    return bar != nullptr;
}

void ScrollablePane::onMouseButtonDown(MouseEventArgs& e) {
    if (Scrollbar* bar = findBar()) bar->Stop();
    Window::onMouseButtonDown(e);
}

void ScrollablePane::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    if (const ScrollbarPair bars{*this}) bars.scrollByWheel(e.wheelChange);
    ++e.handled;
}

bool ScrollablePane::HandleMouseDrag(const EventArgs& e) {
    Scrollbar* bar = findBar();
    const Window* container = findContainer();
    // With no children there is nothing to scroll, yet the drag is still reported as handled.
    if (!bar || !container || container->getChildCount() == 0) return true;

    const auto& drag = dynamic_cast<const MouseEventArgs&>(e);
    mPageScroll.reset();  // It would pull against the finger.
    // The bar takes the last movement before finishDrag judges where the drag ended.
    bar->HandleDrag(drag);
    if (drag.gesturePhase == kGestureEnded) finishDrag(*bar, drag);
    return true;
}

// Takes the arguments by value because fireEvent needs them writable and the handler has them as
// const. With a last position of 800, ending at -25 asks for the previous page and ending at 830
// for the next one. Content that fits the view has a last position of 0 and so never asks for the
// next page.
void ScrollablePane::finishDrag(Scrollbar& bar, MouseEventArgs drag) {
    // The bar is asked anew at each step, because turning a page changes the content.
    const auto pastEnd = [&bar] { return bar.getScrollPosition() - bar.getMaxScrollPosition(); };
    if (bar.getScrollPosition() < -kPageTurnPull) fireEvent(EventPrePage, drag, EventNamespace);
    if (bar.getMaxScrollPosition() > 0 && pastEnd() > kPageTurnPull) fireEvent(EventNextPage, drag, EventNamespace);
    // Page scrolling starts only strictly between the two ends. At an end or past it, the bar is
    // left to itself.
    if (mPageScrollMode && bar.getScrollPosition() > 0 && pastEnd() < 0) {
        bar.Stop();
        StartPageScroll();
    }
}

bool ScrollablePane::HandleSlide(const EventArgs& e) {
    // A fling would fight the page scroll that the drag's end has just started.
    if (Scrollbar* bar = findBar(); bar && !mPageScroll) bar->HandleSlide(e);
    return true;
}

// ---- Page scrolling ----

void ScrollablePane::StartPageScroll() {
    const Scrollbar* bar = findBar();
    const Window* container = findContainer();
    if (!bar || !container) return;

    const float viewEnd = bar->getScrollPosition() + bar->getPageSize();
    for (size_t i = 0; const Window* child = container->getChildAtIdx(i); ++i) {
        const Span span = spanOf(*child);
        // Takes the first child, in index order, that ends beyond the view, so the children are
        // expected to be added in their order along the axis. If none ends there, no page scroll
        // starts.
        if (span.start + span.extent <= viewEnd) continue;
        // Example with position 100 and page 200, so the view ends at 300. A child from 240 to 340
        // shows 60 of its 100 pixels, and target 140 brings its end to the view's end. A child
        // from 260 to 360 shows only 40, and target 60 puts its start there, just out of view.
        const bool mostlyShown = viewEnd - span.start > span.extent / 2;
        const float target = span.start - bar->getPageSize() + (mostlyShown ? span.extent : 0);
        const float distance = target - bar->getScrollPosition();
        // The speed carries the direction: 40 pixels forward in 0.5 seconds gives 80, and 40 back
        // gives -80. A time of zero or less gives speed 0, and the next update jumps straight to
        // the target.
        mPageScroll = PageScroll{target, mPageScrollSeconds > 0 ? distance / mPageScrollSeconds : 0};
        return;
    }
}

void ScrollablePane::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    Scrollbar* bar = mPageScroll ? findBar() : nullptr;
    if (!bar) return;

    // Measured back from the target: steps added to the bar's rounded position would drift, or not move it at all.
    mPageScroll->elapsed += elapsed;
    const float secondsLeft = std::max(mPageScrollSeconds - mPageScroll->elapsed, 0.0f);
    // With target 140, speed 80 and 0.4 seconds left the position is 108. At zero seconds left it
    // is the target exactly, however long the last frame was.
    const float position = mPageScroll->target - secondsLeft * mPageScroll->speed;
    // Cleared after its last use above but before the bar moves, so that handlers of the scroll
    // event find the page scroll finished.
    if (secondsLeft == 0) mPageScroll.reset();
    bar->setScrollPosition(position);
}

// ---- Events ----

void ScrollablePane::onContentPaneScrolled(WindowEventArgs& e) {
    // The container is moved before the event goes out, so subscribers see the children at their
    // new places.
    updateContainerPosition();
    fireEvent(EventContentPaneScrolled, e, EventNamespace);
}

void ScrollablePane::onContentPaneChanged(WindowEventArgs& e) {
    fireEvent(EventContentPaneChanged, e, EventNamespace);
}

void ScrollablePane::onVertScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void ScrollablePane::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

void ScrollablePane::onAutoSizeSettingChanged(WindowEventArgs& e) {
    fireEvent(EventAutoSizeSettingChanged, e, EventNamespace);
}

}  // namespace Gui
