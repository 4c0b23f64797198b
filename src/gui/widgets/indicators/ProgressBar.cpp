/*
 * Keeps the values of three kinds of progress bar and announces their changes. Setters go through
 * changeValue, which clamps, stores and then raises ProgressChanged; the reverse value is the
 * exception and only asks for a redraw. ProgressBar raises a second event on reaching 1. The
 * property tables use the same setters, so values set by name obey the same limits.
 */
#include "gui/widgets/indicators/ProgressBar.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

/// Not-a-number, as from a division of 0 by 0, counts as 0.
float Clamped(float value, float maximum) {
    return value > 0 ? std::min(value, maximum) : 0;
}

// The index is a template argument, so the two functions need no capture and each row gets a pair
// of its own.
template <int index>
PropertyTable<ProgressBarTriValue>::Row ValueRow(const char* name) {
    return {name, "0.000000", [](ProgressBarTriValue& bar) { return bar.getProgress(index); },
            [](ProgressBarTriValue& bar, float value) { bar.setProgress(index, value); }};
}

const PropertyTable<ProgressBar> kSingleProperties{
    {"StepSize", "0.010000", &ProgressBar::getStep, &ProgressBar::setStepSize},
    {"CurrentProgress", "0.000000", &ProgressBar::getProgress, &ProgressBar::setProgress},
};

const PropertyTable<ProgressBarTwoValue> kTwoValueProperties{
    {"StepSize", "0.010000", &ProgressBarTwoValue::getStep, &ProgressBarTwoValue::setStepSize},
    {"CurrentProgress", "0.000000", &ProgressBarTwoValue::getProgress, &ProgressBarTwoValue::setProgress},
    {"FrameEnable", "False", &ProgressBarTwoValue::isFrameEnable, &ProgressBarTwoValue::SetFrameEnable},
};

const PropertyTable<ProgressBarTriValue> kTriValueProperties{
    {"FrameEnable", "False", &ProgressBarTriValue::isFrameEnable, &ProgressBarTriValue::SetFrameEnable},
    ValueRow<0>("FirstProgress"),
    ValueRow<1>("SecondProgress"),
    ValueRow<2>("ThirdProgress"),
};

}  // namespace

const String ProgressBarBase::EventProgressChanged("ProgressChanged");
const String ProgressBar::WidgetTypeName("Gui/ProgressBar");
const String ProgressBar::EventNamespace("ProgressBar");
const String ProgressBar::EventProgressDone("ProgressDone");
const String ProgressBarTwoValue::WidgetTypeName("Gui/ProgressBarTwoValue");
const String ProgressBarTwoValue::EventNamespace("ProgressBarTwoValue");
const String ProgressBarTriValue::WidgetTypeName("Gui/ProgressBarTriValue");
const String ProgressBarTriValue::EventNamespace("ProgressBarTriValue");

bool ProgressBarBase::testClassName_impl(const String& className) const {
    return className == mClassName || Window::testClassName_impl(className);
}

// Compares after clamping, so a bar at 1 that is asked for 1.5 stays silent. The value is in place
// before the event, so a handler reads the new one.
bool ProgressBarBase::changeValue(float& value, float wanted) {
    const float clamped = Clamped(wanted, 1);
    if (std::exchange(value, clamped) == clamped) return false;
    notify(&ProgressBarBase::onProgressChanged);
    return true;
}

// Fires under the class name handed to the constructor, so each kind of bar announces the shared
// event in its own namespace.
void ProgressBarBase::onProgressChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventProgressChanged, e, mClassName);
}

ProgressBar::ProgressBar(const String& type, const String& name) : ProgressBarBase(type, name, EventNamespace) {
    addProperties(kSingleProperties);
}

void ProgressBar::setProgress(float progress) {
    // mProgress is read again after the change event, so a handler that lowers the bar at once
    // prevents the second event. The exact comparison works because clamping turns anything larger
    // into 1 itself.
    if (changeValue(mProgress, progress) && mProgress == 1) notify(&ProgressBar::onProgressDone);
}

void ProgressBar::onProgressDone(WindowEventArgs& e) {
    fireEvent(EventProgressDone, e, EventNamespace);
}

void FramedProgressBar::SetFrameEnable(bool enabled) {
    if (std::exchange(mFrameEnabled, enabled) != enabled) invalidate();
}

ProgressBarTwoValue::ProgressBarTwoValue(const String& type, const String& name)
    : FramedProgressBar(type, name, EventNamespace) {
    addProperties(kTwoValueProperties);
}

void ProgressBarTwoValue::setReverseProgress(float progress) {
    // With a progress of 0.75, a wish for 0.5 is cut to 0.25.
    const float clamped = Clamped(progress, 1 - mProgress);
    if (std::exchange(mReverseProgress, clamped) != clamped) invalidate();
}

ProgressBarTriValue::ProgressBarTriValue(const String& type, const String& name)
    : FramedProgressBar(type, name, EventNamespace) {
    addProperties(kTriValueProperties);
}

size_t ProgressBarTriValue::checked(int index) const {
    // The check must come before the array access, since operator[] of std::array need not check.
    // std::ssize is signed, so a negative index compares correctly.
    if (index < 0 || index >= std::ssize(mValues)) {
        throw InvalidRequestException("ProgressBarTriValue - the index of a value must be 0, 1 or 2.");
    }
    return static_cast<size_t>(index);
}

}  // namespace Gui
