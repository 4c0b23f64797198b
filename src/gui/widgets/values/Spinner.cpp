/*
 * Couples a bounded number with an edit box and two step buttons. Typed text is converted to a
 * number and passed to setCurrentValue(), which limits it and raises the change handler; that
 * handler writes the number back into the box in the notation of the current mode. The box is
 * muted during this write, so it does not come back as typed input. Text set on the spinner itself
 * is copied into the box and takes the typed path from there. The mode picks the accepted
 * characters, the number base and the output format from one table.
 */
#include "gui/widgets/values/Spinner.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/text/TextUtils.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/text/Editbox.h"

namespace Gui {

template <>
inline constexpr EnumName<Spinner::TextInputMode> kEnumNames<Spinner::TextInputMode>[] = {
    {Spinner::Integer, "Integer"},
    {Spinner::FloatingPoint, "FloatingPoint"},
    {Spinner::Hexadecimal, "Hexadecimal"},
    {Spinner::Octal, "Octal"},
};

namespace {

// The pattern limits what can be typed, the base is for reading and the format for writing.
// FloatingPoint has no integer format and does not use its base, so it must branch off before
// either is needed.
struct Notation {
    const char* validation;
    int base;
    const char* intFormat;
};

/// By TextInputMode.
constexpr Notation kNotations[] = {
    {R"(-?\d*\.?\d*)", 10, nullptr},
    {R"(-?\d*)", 10, "%d"},
    {"[0-9a-fA-F]*", 16, "%X"},
    {"[0-7]*", 8, "%o"},
};

constexpr const char* kUnknownMode = "Spinner::getValueFromText - An unknown TextInputMode was encountered.";
// Rounding noise from repeated steps disappears at this precision: 0.1 + 0.2 is shown as 0.3.
constexpr int kShownDecimals = 9;
// The longest fixed form has a sign, ten digits, a point and nine decimals, 21 characters in all.
constexpr size_t kLongestNumber = 32;

const PropertyTable<Spinner> kProperties{
    {"CurrentValue", "0.000000", &Spinner::getCurrentValue, &Spinner::setCurrentValue},
    {"StepSize", "1.000000", &Spinner::getStepSize, &Spinner::setStepSize},
    {"MaximumValue", "32767.000000", &Spinner::getMaximumValue, &Spinner::setMaximumValue},
    {"MinimumValue", "-32768.000000", &Spinner::getMinimumValue, &Spinner::setMinimumValue},
    {"TextInputMode", "Integer", &Spinner::getTextInputMode, &Spinner::setTextInputMode},
};

// The mode is used as an index, so the table must follow the order of the enum, with FloatingPoint
// first and Octal last.
const Notation& NotationOf(Spinner::TextInputMode mode, const char* complaint) {
    if (mode < Spinner::FloatingPoint || mode > Spinner::Octal) throw InvalidRequestException(complaint);
    return kNotations[mode];
}

/// Without trailing zeros, and with an exponent beyond the range of an int.
String doubleToText(double value, int decimals) {
    char buffer[kLongestNumber];
    // 2147483647 is still written out, while 2147483648 becomes "2.147484e+09".
    if (std::abs(value) > INT_MAX) {
        std::snprintf(buffer, sizeof buffer, "%e", value);
        return buffer;
    }
    // Adding 0.0 turns a negative zero into a plain one. The # flag keeps the point even without
    // decimals, so trimming zeros stops there: "10.000000000" becomes "10." and then "10", not
    // "1".
    std::snprintf(buffer, sizeof buffer, "%#.*f", decimals, value + 0.0);
    String text(buffer);
    TextUtils::trimTrailingChars(text, "0");
    TextUtils::trimTrailingChars(text, ".");
    return text;
}

// These are the texts without a digit that the patterns let through while someone is typing. They
// count as 0, since converting them would fail.
bool IsUnfinishedNumber(const String& text) {
    return text.empty() || text == "-" || text == "." || text == "-.";
}

}  // namespace

const String Spinner::WidgetTypeName("Gui/Spinner");
const String Spinner::EventNamespace("Spinner");
const String Spinner::EditboxNameSuffix("__auto_editbox__");
const String Spinner::IncreaseButtonNameSuffix("__auto_incbtn__");
const String Spinner::DecreaseButtonNameSuffix("__auto_decbtn__");
const String Spinner::EventValueChanged("ValueChanged");
const String Spinner::EventStepChanged("StepChanged");
const String Spinner::EventMaximumValueChanged("MaximumValueChanged");
const String Spinner::EventMinimumValueChanged("MinimumValueChanged");
const String Spinner::EventTextInputModeChanged("TextInputModeChanged");

Spinner::Spinner(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

bool Spinner::testClassName_impl(const String& className) const {
    return className == "Spinner" || Window::testClassName_impl(className);
}

// ---- Components ----

void Spinner::initialiseComponents() {
    getIncreaseButton()->subscribeEvent(EventMouseButtonDown, stepper(+1));
    getDecreaseButton()->subscribeEvent(EventMouseButtonDown, stepper(-1));
    getEditbox()->subscribeEvent(EventTextChanged, {&Spinner::handleEditboxChanged, this});
    mMode = kNoMode;  // A new look's edit box knows nothing of the old one's mode.
    // The mode goes first, as it gives the new box its pattern and shows the value kept so far;
    // only then is the value reset to 0.
    setTextInputMode(Integer);
    setCurrentValue(0);
    performChildWindowLayout();
}

Editbox* Spinner::getEditbox() const {
    return GetComponent<Editbox>(*this, EditboxNameSuffix);
}

// Callers test this result for null, whereas that of getEditbox() is used untested.
Editbox* Spinner::findEditbox() const {
    return FindComponent<Editbox>(*this, EditboxNameSuffix);
}

PushButton* Spinner::getIncreaseButton() const {
    return GetComponent<PushButton>(*this, IncreaseButtonNameSuffix);
}

PushButton* Spinner::getDecreaseButton() const {
    return GetComponent<PushButton>(*this, DecreaseButtonNameSuffix);
}

// Other buttons return false and leave the event unhandled. With a value of 10 and a step of 5,
// the decrease button gives 5; the limits are applied by setCurrentValue().
Event::Subscriber Spinner::stepper(double direction) {
    return [this, direction](const EventArgs& e) {
        if (dynamic_cast<const MouseEventArgs&>(e).button != LeftButton) return false;
        setCurrentValue(mValue + direction * mStepSize);
        return true;
    };
}

// ---- Settings ----

void Spinner::setCurrentValue(double value) {
    // NaN is refused because it equals nothing, not even itself, and would slip through the
    // limits.
    if (value == mValue || std::isnan(value)) return;
    // The minimum is applied last and wins if the limits cross. The handler runs even when
    // limiting gives the old value: typing 40000 at a maximum of 32767 must still put 32767 back
    // into the box.
    mValue = std::max(std::min(value, mMaxValue), mMinValue);
    notify(&Spinner::onValueChanged);
}

void Spinner::setStepSize(double step) {
    if (std::exchange(mStepSize, step) != step) notify(&Spinner::onStepChanged);
}

void Spinner::setMaximumValue(double max) {
    if (!std::isnan(max) && std::exchange(mMaxValue, max) != max) notify(&Spinner::onMaximumValueChanged);
}

void Spinner::setMinimumValue(double min) {
    if (!std::isnan(min) && std::exchange(mMinValue, min) != min) notify(&Spinner::onMinimumValueChanged);
}

void Spinner::setTextInputMode(TextInputMode mode) {
    if (mode == mMode) return;
    // An unknown mode throws here, before anything has changed.
    const Notation& notation = NotationOf(mode, "Spinner::setTextInputMode - An unknown TextInputMode was specified.");
    getEditbox()->setValidationString(notation.validation);
    // The mode must be stored before the handler runs, because the handler rewrites the number by
    // it: 255 turns into "FF" on a switch to Hexadecimal.
    mMode = mode;
    notify(&Spinner::onTextInputModeChanged);
}

// ---- Text ----

double Spinner::getValueFromText() const {
    const String& text = getEditbox()->getText();
    if (IsUnfinishedNumber(text)) return 0;
    const Notation& notation = NotationOf(mMode, kUnknownMode);

    // Both conversions saturate, so a long run of digits ends at the spinner's limit.
    const char* start = text.c_str();
    char* end = nullptr;
    // "FF" reads as 255 in Hexadecimal, and "17" as 15 in Octal.
    const double value = mMode == FloatingPoint ? std::strtod(start, &end)
                                                : static_cast<double>(std::strtoll(start, &end, notation.base));
    // Nothing was converted. A number followed by other characters does not end up here; its
    // leading part is used.
    if (end == start) {
        throw InvalidRequestException("Spinner::getValueFromText - The string '" + text +
                                      "' can not be converted to numerical representation.");
    }
    return value;
}

String Spinner::getTextFromValue() const {
    const Notation& notation = NotationOf(mMode, kUnknownMode);
    if (mMode == FloatingPoint) return doubleToText(mValue, kShownDecimals);
    char text[kLongestNumber];
    // Converting a double outside the range of an int is undefined, hence the clamp. The fraction
    // is only cut from the display: 2.7 shows as "2" while the value stays 2.7.
    std::snprintf(text, sizeof text, notation.intFormat,
                  static_cast<int>(std::clamp<double>(mValue, INT_MIN, INT_MAX)));
    return text;
}

// The earlier muted state is restored rather than cleared, so a box that was already muted stays
// so.
void Spinner::showValue() {
    Editbox* editbox = findEditbox();
    if (!editbox) return;
    const String text = getTextFromValue();
    const bool wasMuted = editbox->isMuted();
    editbox->setMutedState(true);
    editbox->setText(text);
    editbox->setMutedState(wasMuted);
}

bool Spinner::handleEditboxChanged(const EventArgs& /*e*/) {
    if (d_destructionStarted) return true;
    // The text is read before anything is changed, so a failed conversion leaves the spinner as it
    // was. Its own text is then updated ahead of the value, and value subscribers find it current.
    const double value = getValueFromText();
    setText(getEditbox()->getText());
    setCurrentValue(value);
    return true;
}

void Spinner::onTextChanged(WindowEventArgs& e) {
    Editbox* editbox = findEditbox();
    // Equal texts end the exchange between box and spinner; without this test each would keep
    // setting the other.
    if (!editbox || editbox->getText() == getText()) return;
    editbox->setText(getText());
    ++e.handled;
    Window::onTextChanged(e);
}

// ---- Events ----

void Spinner::onValueChanged(WindowEventArgs& e) {
    // "0" must not replace a box that has just been cleared, or a minus sign that waits for its digits.
    const Editbox* editbox = findEditbox();
    if (editbox && (mValue != 0 || !IsUnfinishedNumber(editbox->getText()))) showValue();
    fireEvent(EventValueChanged, e, EventNamespace);
}

void Spinner::onStepChanged(WindowEventArgs& e) {
    fireEvent(EventStepChanged, e, EventNamespace);
}

// Subscribers hear of the new limit while the old value still stands. Lowering the maximum to 20
// at a value of 50 fires this event first and then the value change to 20.
void Spinner::onMaximumValueChanged(WindowEventArgs& e) {
    fireEvent(EventMaximumValueChanged, e, EventNamespace);
    if (mValue > mMaxValue) setCurrentValue(mMaxValue);
}

void Spinner::onMinimumValueChanged(WindowEventArgs& e) {
    fireEvent(EventMinimumValueChanged, e, EventNamespace);
    if (mValue < mMinValue) setCurrentValue(mMinValue);
}

void Spinner::onTextInputModeChanged(WindowEventArgs& e) {
    showValue();
    fireEvent(EventTextInputModeChanged, e, EventNamespace);
}

void Spinner::onFontChanged(WindowEventArgs& e) {
    if (Editbox* editbox = findEditbox()) editbox->setFont(getFont());
    Window::onFontChanged(e);
}

// The first test leaves when nothing changes; the later one confirms that Window has really made
// the spinner active before the box is.
void Spinner::onActivated(ActivationEventArgs& e) {
    if (isActive()) return;
    Window::onActivated(e);
    // Only an active spinner: activating the box activates its ancestors, and would come back here.
    if (Editbox* editbox = findEditbox(); editbox && isActive() && !editbox->isActive()) editbox->activate();
}

}  // namespace Gui
