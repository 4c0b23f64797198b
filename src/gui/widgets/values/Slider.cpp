/*
 * Keeps a number between 0 and a maximum in step with a child thumb, whose geometry is left to the
 * window renderer. Drags, touches on the track, wheel steps and calls from code all pass through
 * setCurrentValue() and showValue(), which store the number, place the thumb and announce a
 * change. A tap on the thumb bypasses that path and writes the value directly. One flag, cleared
 * when tracking starts and set when the thumb moves, tells a tap from the end of a drag.
 */
#include "gui/widgets/values/Slider.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/values/Thumb.h"

namespace Gui {
namespace {

const PropertyTable<Slider> kProperties{
    {"CurrentValue", "0.000000", &Slider::getCurrentValue, &Slider::setCurrentValue},
    {"ClickStepSize", "0.010000", &Slider::getClickStep, &Slider::setClickStep},
    {"MaximumValue", "1.000000", &Slider::getMaxValue, &Slider::setMaxValue},
};

}  // namespace

const String Slider::WidgetTypeName("Gui/Slider");
const String Slider::EventNamespace("Slider");
const String Slider::ThumbNameSuffix("__auto_thumb__");
const String Slider::EventValueChanged("ValueChanged");
const String Slider::EventThumbTrackStarted("ThumbTrackStarted");
const String Slider::EventThumbTrackEnded("ThumbTrackEnded");

Slider::Slider(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

void Slider::initialiseComponents() {
    Thumb* thumb = getThumb();
    thumb->subscribeEvent(Thumb::EventThumbPositionChanged, {&Slider::handleThumbMoved, this});
    thumb->subscribeEvent(Thumb::EventThumbTrackStarted, Relay(this, &Slider::onThumbTrackStarted));
    thumb->subscribeEvent(Thumb::EventThumbTrackEnded, Relay(this, &Slider::onThumbTrackEnded));
    thumb->subscribeEvent(EventMouseClick, {&Slider::handleThumbClicked, this});
    performChildWindowLayout();
}

Thumb* Slider::getThumb() const {
    return GetComponent<Thumb>(*this, ThumbNameSuffix);
}

bool Slider::testClassName_impl(const String& className) const {
    return className == "Slider" || Window::testClassName_impl(className);
}

// ---- The value ----

void Slider::setCurrentValue(float value) {
    // With a maximum of 1, 1.4 becomes 1 and -0.3 becomes 0; NaN fails the comparison and becomes
    // 0 too.
    showValue(value >= 0 ? std::min(value, mMaxValue) : 0);
}

// Lowering the maximum from 1 to 0.5 pulls a value of 0.8 down to 0.5 and announces it. Raising it
// only gives the thumb its new range.
void Slider::setMaxValue(float max) {
    mMaxValue = max;
    showValue(std::min(mValue, max));
}

// The value is stored first because the renderer places the thumb by it. The thumb is updated even
// for an equal value, as its range may have changed.
void Slider::showValue(float value) {
    const bool changed = std::exchange(mValue, value) != value;
    updateThumb();
    if (changed) notify(&Slider::onValueChanged);
}

void Slider::updateThumb() {
    RequireRenderer<SliderWindowRenderer>(*this, "Slider::updateThumb -").updateThumb();
}

float Slider::getValueFromThumb() const {
    return RequireRenderer<SliderWindowRenderer>(*this, "Slider::getValueFromThumb -").getValueFromThumb();
}

float Slider::getAdjustDirectionFromPoint(const Vector2& point) const {
    return RequireRenderer<SliderWindowRenderer>(*this, "Slider::getAdjustDirectionFromPoint -")
        .getAdjustDirectionFromPoint(point);
}

// ---- Input ----

bool Slider::handleThumbMoved(const EventArgs& /*e*/) {
    mThumbMoved = true;
    // Reading the thumb needs the renderer, so it is not attempted once destruction has begun.
    if (!d_destructionStarted) setCurrentValue(getValueFromThumb());
    return true;
}

bool Slider::handleThumbClicked(const EventArgs& /*e*/) {
    // The thumb stays under the finger, so the end of a drag arrives as a click too.
    if (mThumbMoved) return true;
    // With a maximum of 1, a tap at 0.4 gives 1 and the next one gives 0.
    mValue = mValue < mMaxValue ? mMaxValue : 0;
    notify(&Slider::onThumbTrackEnded);
    return true;
}

void Slider::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton || d_destructionStarted) return;
    // A touch level with the thumb changes nothing but still counts as handled. Otherwise 0.5 with
    // a step of 0.01 becomes 0.51 or 0.49.
    if (const float direction = getAdjustDirectionFromPoint(e.position); direction != 0) {
        setCurrentValue(mValue + direction * mClickStep);
    }
    ++e.handled;
}

void Slider::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    // The sign of the wheel change gives the direction, and setCurrentValue() keeps the result in
    // range.
    if (!d_destructionStarted) setCurrentValue(mValue + mClickStep * e.wheelChange);
    ++e.handled;
}

// ---- Events ----

void Slider::onValueChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventValueChanged, e, EventNamespace);
}

// An override has to call this, or the flag stays set after a drag and later taps are ignored.
void Slider::onThumbTrackStarted(WindowEventArgs& e) {
    mThumbMoved = false;
    fireEvent(EventThumbTrackStarted, e, EventNamespace);
}

void Slider::onThumbTrackEnded(WindowEventArgs& e) {
    fireEvent(EventThumbTrackEnded, e, EventNamespace);
}

}  // namespace Gui
