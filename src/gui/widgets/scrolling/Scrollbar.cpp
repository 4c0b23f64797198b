/*
 * Moves a position over the range from 0 to the document size less the page size, in answer to
 * drags, flings, the wheel and direct calls. All of them end in setScrollPosition, which rounds,
 * stores and reports the change. Drag steps add up in mTarget, and HandleSlide turns the speed of
 * a slide into a Glide that updateSelf advances with time. A clamped call drops the glide; drag
 * and glide steps pass `clamp` as false, so that the content can leave the range for a while.
 * ScrollbarPair finds an owner's two bars and picks one for the wheel.
 */
#include "gui/widgets/scrolling/Scrollbar.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/widgets/Components.h"

namespace Gui {
namespace {

/// Units per second squared.
constexpr float kDeceleration = 4000;
/// The speed of a finger that was lifted at rest.
constexpr float kLeastSpeed = 0.1f;
constexpr float kSpringBackSeconds = 0.2f;
/// Beyond an end the content moves this many times slower than the finger.
constexpr float kResistance = 3;
/// A fling overshoots by the page size over this at most.
constexpr float kPagesPerOvershoot = 3;

// A position set through the table is clamped to the sizes of that moment. With the default sizes
// the range is 0 to 1, so a ScrollPosition of 50 set before DocumentSize becomes 1 and stays
// there.
const PropertyTable<Scrollbar> kProperties{
    {"DocumentSize", "1.000000", &Scrollbar::getDocumentSize, &Scrollbar::setDocumentSize},
    {"PageSize", "0.000000", &Scrollbar::getPageSize, &Scrollbar::setPageSize},
    {"StepSize", "1.000000", &Scrollbar::getStepSize, &Scrollbar::setStepSize},
    {"OverlapSize", "0.000000", &Scrollbar::getOverlapSize, &Scrollbar::setOverlapSize},
    {"ScrollPosition", "0.000000", &Scrollbar::getScrollPosition,
     [](Scrollbar& bar, float position) { bar.setScrollPosition(position); }},
};

/// The share of its way that a constantly decelerating body has covered at a share of its time.
float EaseOut(float progress) {
    return 2 * progress - progress * progress;
}

}  // namespace

const String Scrollbar::WidgetTypeName("Gui/Scrollbar");
// Also the renderer class name that validateWindowRenderer accepts, so this text ties the bar to
// its renderers as well as to its events.
const String Scrollbar::EventNamespace("Scrollbar");
const String Scrollbar::EventScrollPositionChanged("ScrollPosChanged");
const String Scrollbar::EventThumbTrackStarted("ThumbTrackStarted");
const String Scrollbar::EventThumbTrackEnded("ThumbTrackEnded");
const String Scrollbar::EventScrollConfigChanged("ScrollConfigChanged");
const String Scrollbar::EventStopped("ScrollStopped");
const String Scrollbar::ThumbNameSuffix("__auto_thumb__");
const String Scrollbar::IncreaseButtonNameSuffix("__auto_incbtn__");
const String Scrollbar::DecreaseButtonNameSuffix("__auto_decbtn__");

Scrollbar::Scrollbar(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    if (!d_autoWindow) return;
    for (const Property* property : kProperties) banPropertyFromXML(property);
    banPropertyFromXML("Visible");
}

bool Scrollbar::testClassName_impl(const String& className) const {
    return className == "Scrollbar" || Window::testClassName_impl(className);
}

// ---- Sizes and position ----

void Scrollbar::configure(float& setting, float value) {
    // std::exchange hands back the old value, so setting a size to what it already is costs no
    // layout and fires nothing.
    if (std::exchange(setting, value) != value) notify(&Scrollbar::onScrollConfigChanged);
}

void Scrollbar::setScrollPosition(float position, bool clamp) {
    if (std::isnan(position)) return;
    // Adding zero turns a negative zero into a plain one: -0.3 rounds to -0, and -0 + 0 is 0.
    position = std::round(clamp ? std::clamp(position, 0.0f, getMaxScrollPosition()) : position) + 0.0f;
    if (clamp) {
        mTarget = position;
        mGlide.reset();
    }
    // A clamped call has done its work on the target and the glide by now, even if the position
    // stays the same and no event follows.
    if (position == mPosition) return;
    mDeltaPosition = position - std::exchange(mPosition, position);
    notify(&Scrollbar::onScrollPositionChanged);
}

void Scrollbar::Stop() {
    setScrollPosition(mPosition);
    notify(&Scrollbar::onEventStopped);
}

// ---- Touch ----

bool Scrollbar::HandleDrag(const EventArgs& e) {
    const auto& drag = dynamic_cast<const MouseEventArgs&>(e);
    // The finger takes over from a fling where the content is, not where it was heading.
    if (std::exchange(mGlide, std::nullopt)) mTarget = mPosition;

    const float distance = alongAxis(drag.moveDelta);
    // The place before the step decides. From -6 a step of -9 is cut to -3 and leads to -9, while
    // a step that crosses the end counts in full. Because mTarget is not rounded, three steps of
    // 0.4 still move the content by 1.
    mTarget += isOutOfRange(mTarget) ? distance / kResistance : distance;
    setScrollPosition(mTarget, false);
    mDragging = drag.gesturePhase != kGestureEnded;
    return true;
}

bool Scrollbar::HandleSlide(const EventArgs& e) {
    if (!mSlidable) return false;
    float speed = alongAxis(dynamic_cast<const MouseEventArgs&>(e).moveDelta);
    if (speed == 0) speed = kLeastSpeed;
    // Braking from speed v takes v / a seconds and covers half of v times that: a speed of 2000
    // gives 0.5 seconds and 500 units.
    const float seconds = std::abs(speed) / kDeceleration;
    const float distance = speed * seconds / 2;

    const float end = getMaxScrollPosition();
    // At or past an end any slide becomes a spring back, whatever its direction. It also means
    // that overshoot starts strictly inside the range and has a `room` above zero to divide by.
    if (mPosition >= end || mPosition <= 0) {
        springBack();
    } else if (isOutOfRange(mPosition + distance)) {
        overshoot(distance > 0 ? end : 0, distance, seconds);
    } else {
        glideTo(mPosition + distance, seconds);
    }
    return true;
}

void Scrollbar::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (std::exchange(mGlide, std::nullopt)) setScrollPosition(mTarget, false);
}

void Scrollbar::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    // A position can also lie outside because a size was changed under it. While the last drag
    // step did not end its gesture, mDragging holds this back.
    if (!mDragging && isOutOfRange(mPosition)) springBack();
}

void Scrollbar::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    setScrollPosition(mPosition - e.wheelChange * mStepSize);
    ++e.handled;
}

// ---- Gliding ----

void Scrollbar::glideTo(float target, float seconds) {
    mTarget = target;
    mGlide = Glide{mPosition, seconds};
}

void Scrollbar::springBack() {
    glideTo(std::clamp(mPosition, 0.0f, getMaxScrollPosition()), kSpringBackSeconds);
}

void Scrollbar::overshoot(float end, float distance, float seconds) {
    const float room = std::abs(end - mPosition);
    const float cap = std::max(mPageSize, 0.0f) / kPagesPerOvershoot;
    float way = std::abs(distance);
    // The whole way is `room` out to the end, `beyond` past it and `beyond` back again. With 100
    // to the end, a fling of 500 would go 200 too far; a page of 300 caps that at 100, which
    // leaves a way of 300 and 0.5 * sqrt(200 / 500), about 0.32 seconds.
    float beyond = (way - room) / 2;
    if (beyond > cap) {
        seconds *= std::sqrt((room + cap) / way);
        beyond = cap;
        way = room + 2 * cap;
    }
    mTarget = end;
    // The turn comes where EaseOut has covered all but `beyond` of the way, which solves to 1 -
    // sqrt(beyond / way). For 100 of 300 that is a progress of about 0.42, and the stretch is 3.
    mGlide = Glide{mPosition, seconds, 1 - std::sqrt(beyond / way), way / room};
}

void Scrollbar::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    if (!mGlide) return;

    Glide& glide = *mGlide;
    glide.progress = glide.seconds > 0 ? glide.progress + elapsed / glide.seconds : 1;
    if (glide.progress >= 1) {
        // Cleared before the position is reported, so that a glide started by a handler is not
        // wiped out afterwards.
        mGlide.reset();
        setScrollPosition(mTarget, false);
        return;
    }
    const float covered = EaseOut(glide.progress);
    // After the turn the share shrinks by what it would have gained. With two thirds covered at
    // the turn, it ends at 4/3 - 1 = 1/3, which times the stretch of 3 lands exactly on the
    // target.
    const float share = glide.progress <= glide.turn ? covered : 2 * EaseOut(glide.turn) - covered;
    setScrollPosition(glide.start + (mTarget - glide.start) * glide.stretch * share, false);
}

// ---- Events. A look may draw the position and the sizes. ----

void Scrollbar::onScrollPositionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventScrollPositionChanged, e, EventNamespace);
}

void Scrollbar::onScrollConfigChanged(WindowEventArgs& e) {
    performChildWindowLayout();
    invalidate();
    fireEvent(EventScrollConfigChanged, e, EventNamespace);
}

void Scrollbar::onThumbTrackStarted(WindowEventArgs& e) {
    fireEvent(EventThumbTrackStarted, e, EventNamespace);
}

void Scrollbar::onThumbTrackEnded(WindowEventArgs& e) {
    fireEvent(EventThumbTrackEnded, e, EventNamespace);
}

void Scrollbar::onEventStopped(WindowEventArgs& e) {
    fireEvent(EventStopped, e, EventNamespace);
}

// ---- ScrollbarPair ----

const String ScrollbarPair::VertNameSuffix("__auto_vscrollbar__");
const String ScrollbarPair::HorzNameSuffix("__auto_hscrollbar__");

ScrollbarPair::ScrollbarPair(const Window& owner)
    : vertical(FindComponent<Scrollbar>(owner, VertNameSuffix)),
      horizontal(FindComponent<Scrollbar>(owner, HorzNameSuffix)) {}

void ScrollbarPair::scrollByWheel(float notches) const {
    for (Scrollbar* bar : {vertical, horizontal}) {
        // Both pointers must be set here. A bar whose document fits its page is passed over, but
        // one that already stands at its end still takes the notch.
        if (!bar->isVisible() || bar->getMaxScrollPosition() == 0) continue;
        bar->setScrollPosition(bar->getScrollPosition() - notches * bar->getStepSize());
        return;
    }
}

String ScrollbarPair::getAreaName(const String& area) const {
    const bool across = horizontal && horizontal->isVisible(true);
    const bool down = vertical && vertical->isVisible(true);
    // Missing bars count as hidden here. With just the vertical bar showing, "TextArea" becomes
    // "TextAreaVScroll".
    return across || down ? area + (across ? "H" : "") + (down ? "V" : "") + "Scroll" : area;
}

}  // namespace Gui
