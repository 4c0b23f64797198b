// The edit box's settings, properties and events. EditboxEditing.cpp has what changes its text and caret.

#include "gui/widgets/text/Editbox.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

// Both patterns also accept an empty text.
constexpr const char* kAnyText = ".*";
constexpr const char* kDigits = "\\d*";

String HintFontName(const Editbox& box) {
    return box.getHintFont() ? box.getHintFont()->getName() : String();
}

// An unknown name leaves the present hint font in place.
void SetHintFontIfKnown(Editbox& box, const String& name) {
    if (FontManager::getSingleton().isDefined(name)) box.setHintFont(name);
}

// Moves the selection and keeps its length, so both ends shift: with 2 to 5 selected in a text of
// 10, a start of 4 selects 4 to 7. A start beyond the text is brought back to its end.
void SetSelectionStart(Editbox& box, Editbox::Index start) {
    const size_t from = std::min(start, box.getText().length());
    box.setSelection(from, from + box.getSelectionLength());
}

}  // namespace

const String Editbox::WidgetTypeName("Gui/Editbox");
const String Editbox::EventNamespace("Editbox");
const String Editbox::EventReadOnlyModeChanged("ReadOnlyChanged");
const String Editbox::EventMaskedRenderingModeChanged("MaskRenderChanged");
const String Editbox::EventMaskCodePointChanged("MaskCPChanged");
const String Editbox::EventValidationStringChanged("ValidatorChanged");
const String Editbox::EventMaximumTextLengthChanged("MaxTextLenChanged");
const String Editbox::EventTextInvalidated("TextInvalidated");
const String Editbox::EventInvalidEntryAttempted("InvalidInputAttempt");
const String Editbox::EventCaratMoved("TextCaratMoved");
const String Editbox::EventTextSelectionChanged("TextSelectChanged");
const String Editbox::EventEditboxFull("EditboxFull");
const String Editbox::EventTextAccepted("TextAccepted");

// The table is built at the first call and then shared by all edit boxes, so its entries must hold
// nothing that belongs to one box.
const PropertyList& Editbox::properties() {
    static const PropertyTable<Editbox> table{
        {"ReadOnly", "False", &Editbox::isReadOnly, &Editbox::setReadOnly},
        {"MaskText", "False", &Editbox::isTextMasked, &Editbox::setTextMasked},
        {"MaskCodepoint", "42", &Editbox::getMaskCodePoint, &Editbox::setMaskCodePoint},
        {"ValidationString", kAnyText, &Editbox::getValidationString, &Editbox::setValidationString},
        {"CaratIndex", "0", &Editbox::getCaratIndex, &Editbox::setCaratIndex},
        {"SelectionStart", "0", &Editbox::getSelectionStartIndex, SetSelectionStart},
        {"SelectionLength", "0", &Editbox::getSelectionLength,
         [](Editbox& box, Index length) {
             // Keeps the start and moves only the end.
             const size_t start = box.getSelectionStartIndex();
             box.setSelection(start, start + box.clampIndex(length));
         }},
        {"MaxTextLength", "1073741824", &Editbox::getMaxTextLength, &Editbox::setMaxTextLength},
        {"BackGroundEnable", "True", &Editbox::isFrameEnabled, &Editbox::SetFrameEnabled},
        {"SupportTabKey", "False", &Editbox::mTabKeyEnabled},
        {"TabOrderID", "0", &Editbox::mTabOrder},
        {"NormalTextColour", "FFFFFFFF", &Editbox::GetNormalColourRect,
         [](Editbox& box, const ColourRect& colours) { box.SetNormalColourRect(colours); }},
        {"HintText", "", &Editbox::getHintText, &Editbox::setHintText},
        {"HintFont", "", HintFontName, SetHintFontIfKnown},
    };
    return table;
}

Editbox::Editbox(const String& type, const String& name) : Window(type, name) {
    d_textParsingEnabled = false;
    d_canInput = true;
    addProperties(properties());
    // Goes through the setter so that the matcher is given the pattern as well. During
    // construction the notification can reach only this class's handler, not an override in a
    // derived class.
    setValidationString(kAnyText);
}

bool Editbox::testClassName_impl(const String& className) const {
    return className == "Editbox" || Window::testClassName_impl(className);
}

// ---- Settings ----

void Editbox::setReadOnly(bool readOnly) {
    // std::exchange stores the new value and returns the old one, so equal values mean that
    // nothing changed and no event is due. The setters below use it the same way.
    if (std::exchange(mReadOnly, readOnly) == readOnly) return;
    notify(&Editbox::onReadOnlyChanged);
    d_canInput = !mReadOnly;
}

void Editbox::setValidationString(const String& pattern) {
    if (pattern == mValidationString) return;
    mValidationString = pattern;
    // The matcher must have the new pattern before the handlers run and before the text is
    // checked. A text that no longer matches is reported, not altered.
    mMatcher.setRegexString(pattern);
    notify(&Editbox::onValidationStringChanged);
    if (!isTextValid()) notify(&Editbox::onTextInvalidatedEvent);
}

void Editbox::setMaxTextLength(Index length) {
    if (std::exchange(mMaxTextLength, length) == length) return;
    notify(&Editbox::onMaximumTextLengthChanged);
    if (getText().length() <= mMaxTextLength) return;
    // Keeps the leading characters: a limit of 4 leaves "abcd" of "abcdef".
    setText(getText().substr(0, mMaxTextLength));
    notify(&Editbox::onTextChanged);
    // A cut can break a pattern that the whole text met: "abab" matches "(ab)*", but its first
    // three characters, "aba", do not.
    if (!isTextValid()) notify(&Editbox::onTextInvalidatedEvent);
}

// Replaces the validation pattern either way, so switching the mode off brings back the pattern
// for any text, not one that was set before. The text already in the box stays; if it does not
// fit, setValidationString() reports it.
void Editbox::SetOnlyNumberMode(bool on, int64_t maximum, bool keepAsTyped) {
    mNumbersOnly = on;
    setValidationString(on ? kDigits : kAnyText);
    mMaxNumber = maximum;
    mKeepAsTyped = keepAsTyped;
}

void Editbox::setTextMasked(bool masked) {
    if (std::exchange(mMasked, masked) != masked) notify(&Editbox::onMaskedRenderingModeChanged);
}

void Editbox::setMaskCodePoint(utf16 unit) {
    if (std::exchange(mMaskCodePoint, unit) != unit) notify(&Editbox::onMaskCodePointChanged);
}

void Editbox::SetFrameEnabled(bool enabled) {
    if (std::exchange(mFrameEnabled, enabled) != enabled) invalidate();
}

void Editbox::SetNormalColourRect(const ColourRect& colours) {
    if (std::exchange(mNormalColours, colours) != colours) invalidate();
}

void Editbox::setHintText(const String& text) {
    mHintText = text;
    invalidate();
}

void Editbox::setHintFont(const String& name) {
    // Only a pointer is kept, so the font must exist for as long as this box refers to it.
    mHintFont = &FontManager::getSingleton().get(name);
    invalidate();
}

// ---- Tab order ----

void Editbox::activate() {
    Window::activate();
    // Puts the caret behind the last character, wherever it stood when the box was last in use.
    setCaratIndex(getText().length());
}

std::optional<int> Editbox::getTabStop() const {
    // A read-only box has no tab stop, whatever its tab order.
    return mReadOnly ? std::nullopt : std::optional(mTabOrder);
}

Editbox* Editbox::FindNextInputBox() const {
    // Null without a parent, and also when the parent answers null or a window that is not an
    // Editbox.
    return d_parent ? dynamic_cast<Editbox*>(d_parent->GetNextEditBox(mTabOrder)) : nullptr;
}

// Whether Tab moves on is decided by this box's own settings, not by those of the next. Without a
// next box the keyboard target stays as it is.
void Editbox::HandleTab() {
    Editbox* next = !mReadOnly && mTabKeyEnabled ? FindNextInputBox() : nullptr;
    if (!next) return;
    // The next box becomes the keyboard target first; activating it then also moves its caret to
    // the end.
    System::getSingleton().setKeyboardTargetWindow(next);
    next->activate();
}

// ---- Events ----

void Editbox::onShown(WindowEventArgs& e) {
    Window::onShown(e);
    // The same caret position as after activate(), for a box that is shown without being
    // activated.
    setCaratIndex(getText().length());
}

void Editbox::onReadOnlyChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventReadOnlyModeChanged, e, EventNamespace);
}

void Editbox::onMaskedRenderingModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventMaskedRenderingModeChanged, e, EventNamespace);
}

void Editbox::onMaskCodePointChanged(WindowEventArgs& e) {
    // The mask character is seen only while the text is masked, so otherwise no redraw is needed.
    // The event fires in both cases.
    if (mMasked) invalidate();
    fireEvent(EventMaskCodePointChanged, e, EventNamespace);
}

void Editbox::onCaratMoved(WindowEventArgs& e) {
    // The caret and the selection are part of the picture, so moving either needs a redraw even
    // though the text is the same.
    invalidate();
    fireEvent(EventCaratMoved, e, EventNamespace);
}

void Editbox::onTextSelectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventTextSelectionChanged, e, EventNamespace);
}

void Editbox::onValidationStringChanged(WindowEventArgs& e) {
    // Unlike the caret and selection handlers, this one and those below only fire their event.
    // Where the text itself has to change, as with a shorter maximum length, the setter sees to
    // that.
    fireEvent(EventValidationStringChanged, e, EventNamespace);
}

void Editbox::onMaximumTextLengthChanged(WindowEventArgs& e) {
    fireEvent(EventMaximumTextLengthChanged, e, EventNamespace);
}

void Editbox::onTextInvalidatedEvent(WindowEventArgs& e) {
    fireEvent(EventTextInvalidated, e, EventNamespace);
}

void Editbox::onInvalidEntryAttempted(WindowEventArgs& e) {
    fireEvent(EventInvalidEntryAttempted, e, EventNamespace);
}

void Editbox::onEditboxFullEvent(WindowEventArgs& e) {
    fireEvent(EventEditboxFull, e, EventNamespace);
}

void Editbox::onTextAcceptedEvent(WindowEventArgs& e) {
    fireEvent(EventTextAccepted, e, EventNamespace);
}

}  // namespace Gui
