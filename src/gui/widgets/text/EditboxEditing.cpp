// What changes an edit box's text, caret and selection: edits, keys and the pointer.

#include <cstdlib>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/text/TextUtils.h"
#include "gui/text/Font.h"
#include "gui/text/RenderedStringParser.h"
#include "gui/widgets/text/Editbox.h"

namespace Gui {

// ---- Caret and selection ----

void Editbox::setCaratIndex(size_t index) {
    // Out-of-range indices are cut to the text's length here, and callers such as handleCharRight
    // lean on that: at the end of "abc" the caret asks for 4 and stays at 3, and since nothing
    // changed no event fires.
    const Index caret = clampIndex(index);
    if (std::exchange(mCaret, caret) != caret) notify(&Editbox::onCaratMoved);
}

// Stores the ends in ascending order, so getSelectionLength can subtract them without going below
// zero. Setting the same range again is silent.
void Editbox::setSelection(size_t start, size_t end) {
    const Index low = clampIndex(std::min(start, end)), high = clampIndex(std::max(start, end));
    if (low == mSelectionStart && high == mSelectionEnd) return;
    mSelectionStart = low;
    mSelectionEnd = high;
    notify(&Editbox::onTextSelectionChanged);
}

void Editbox::clearSelection() {
    if (hasSelection()) setSelection(0, 0);
}

Editbox::Index Editbox::getTextIndexFromPosition(const Vector2& point) const {
    // The cast gives null both for a box without a renderer and for a renderer of another type, so
    // either case throws.
    const auto* renderer = dynamic_cast<const EditboxWindowRenderer*>(d_windowRenderer);
    if (!renderer) {
        throw InvalidRequestException(
            "Editbox::getTextIndexFromPosition: This function must be implemented by the window renderer");
    }
    return clampIndex(renderer->getTextIndexFromPosition(point));
}

// The caret has to move first, because the selection is then taken from the stored, already
// clamped caret. With the anchor at 5, an index of 2 selects 2 to 5 and leaves the caret at its
// left end.
void Editbox::selectTo(Index index) {
    setCaratIndex(index);
    setSelection(mCaret, mAnchor);
}

void Editbox::moveCaret(Index index, unsigned sysKeys) {
    // The anchor is not set here. handleKey placed it when the Shift key itself went down.
    if (sysKeys & Shift) return selectTo(index);
    setCaratIndex(index);
    clearSelection();
}

void Editbox::handleCharLeft(unsigned sysKeys) {
    // Index is unsigned, so the maximum is taken before the subtraction: a caret at 0 gives 1 - 1
    // = 0 instead of wrapping round.
    moveCaret(std::max<Index>(getCaratIndex(), 1) - 1, sysKeys);
}

void Editbox::handleWordLeft(unsigned sysKeys) {
    moveCaret(TextUtils::getWordStartIdx(getText(), getCaratIndex()), sysKeys);
}

void Editbox::handleCharRight(unsigned sysKeys) {
    moveCaret(getCaratIndex() + 1, sysKeys);
}

void Editbox::handleWordRight(unsigned sysKeys) {
    moveCaret(TextUtils::getNextWordStartIdx(getText(), getCaratIndex()), sysKeys);
}

// ---- Edits ----

bool Editbox::isStringValid(const String& text) const {
    // Keyboards send emoji as pairs of surrogates, which the matcher takes for broken text and throws at.
    constexpr utf16 kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF, kReplacement = 0xFFFD;
    String matched = text;
    // Each half of a pair is replaced by one unit in a copy. The text itself is untouched, and the
    // pattern sees two characters for such a pair.
    for (Index i = 0; i < matched.length(); ++i) {
        if (matched[i] >= kFirstSurrogate && matched[i] <= kLastSurrogate) matched[i] = kReplacement;
    }
    return mMatcher.matchRegex(matched);
}

// Tries the edit on a copy, so a refused one leaves text, caret and selection alone. Callers must
// test the optional and not the string, since an accepted edit may well leave an empty text.
std::optional<String> Editbox::validateEdit(Index start, Index length, const String& replacement) {
    String edited = getText();
    edited.replace(start, length, replacement);
    if (isStringValid(edited)) return edited;
    notify(&Editbox::onInvalidEntryAttempted);
    return std::nullopt;
}

bool Editbox::replaceSelection(const String& text) {
    const Index start = getSelectionStartIndex();
    const auto edited = validateEdit(start, getSelectionLength(), text);
    if (!edited) return false;
    // Worked out before the selection is collapsed, while its start is still known.
    const Index caret = start + text.length();
    eraseSelectedText(false);
    // Written directly, because setCaratIndex would clamp to the old text: inserting "de" at the
    // end of "abc" needs 5, which the old length would cut to 3. onTextChanged clamps it once the
    // new text is in place.
    mCaret = caret;
    setText(*edited);
    return true;
}

void Editbox::eraseSelectedText(bool modifyText) {
    // Both are read before the calls below, which move the caret and forget the range.
    const Index start = getSelectionStartIndex(), length = getSelectionLength();
    if (length == 0) return;
    setCaratIndex(start);
    clearSelection();
    // The caret and selection events have run by now and a subscriber may have shortened the text,
    // so the start is clamped again.
    if (modifyText) setText(String(getText()).erase(clampIndex(start), length));
}

void Editbox::InsertStringInCarat(const String& text) {
    // An empty string is ignored instead of deleting the selection, so pasting from an empty
    // clipboard changes nothing.
    if (!mReadOnly && !text.empty()) replaceSelection(text);
}

// A selection is removed by itself, without the character before it. At index 0 there is nothing
// to validate, so no refusal is announced either.
void Editbox::handleBackspace() {
    if (mReadOnly) return;
    const Index caret = getCaratIndex();
    if (getSelectionLength() != 0) {
        replaceSelection({});
    } else if (const auto edited = caret > 0 ? validateEdit(caret - 1, 1, {}) : std::nullopt) {
        // Moved before the text is set, so that subscribers to the text change already find the
        // caret in its new place.
        setCaratIndex(caret - 1);
        setText(*edited);
    }
}

void Editbox::handleDelete() {
    if (mReadOnly) return;
    const Index caret = getCaratIndex();
    if (getSelectionLength() != 0) {
        replaceSelection({});
    } else if (const auto edited = caret < getText().length() ? validateEdit(caret, 1, {}) : std::nullopt) {
        setText(*edited);
    }
}

void Editbox::HandleCopyToClipBoard() {
    const auto copy = System::getSingleton().getHooks().copyToClipboard;
    if (copy && !mMasked && getSelectionLength() != 0) copy(GetSelectText());
}

void Editbox::HandlePasteFromClipBoard() {
    String pasted;
    if (const auto paste = System::getSingleton().getHooks().pasteFromClipboard) paste(pasted);
    InsertStringInCarat(pasted);
}

// Markup and number rules are applied before Window::onTextChanged, so subscribers get the final
// text. Selection and caret come last, as they must be fitted to whatever text results.
void Editbox::onTextChanged(WindowEventArgs& e) {
    if (!d_textParsingEnabled) stripMarkup();
    // An empty text is left out because it would read as 0, and the user could not clear the box.
    if (mNumbersOnly && !getText().empty()) normaliseNumber();
    Window::onTextChanged(e);
    clearSelection();
    setCaratIndex(mCaret);
    ++e.handled;
}

void Editbox::stripMarkup() {
    static const EditboxStringParser parser;
    String plain;
    // Set without notification, as onTextChanged is the caller and would otherwise be entered
    // again.
    if (parser.parse(getText(), plain, mMasked)) setText(plain, 0, false);
}

void Editbox::normaliseNumber() {
    // Too many digits read as the largest number.
    const int64_t value = std::strtoll(getText().c_str(), nullptr, 10);
    // With a maximum of 99, "150" becomes "99" and "007" becomes "7", or stays "007" when
    // mKeepAsTyped is set. A negative maximum switches the limit off.
    if (mMaxNumber >= 0 && value > mMaxNumber) {
        setText(PropertyHelper::int64_tToString(mMaxNumber));
    } else if (!mKeepAsTyped) {
        setText(PropertyHelper::int64_tToString(value));
    }
}

// ---- Keys ----

void Editbox::onCharacter(KeyEventArgs& e) {
    if (mShieldSpace && e.codepoint == u' ') return;
    fireEvent(EventCharacterKey, e, Window::EventNamespace);
    const Font* font = getFont();
    if (e.handled != 0 || mReadOnly || !font || !font->isCodepointAvailable(e.codepoint)) return;

    // The selection is about to be replaced, so it does not count: with a maximum of 5, a full
    // text with 2 units selected counts as 3 and still takes a character.
    if (getText().length() - getSelectionLength() >= mMaxTextLength) {
        notify(&Editbox::onEditboxFullEvent);
    } else if (replaceSelection(String(1, e.codepoint))) {
        ++e.handled;
    }
}

void Editbox::onKeyDown(KeyEventArgs& e) {
    fireEvent(EventKeyDown, e, Window::EventNamespace);
    // Subscribers come first and can claim the key. A read-only box uses no keys at all, not even
    // those that only move the caret.
    if (e.handled == 0 && !mReadOnly && handleKey(e.scancode, e.sysKeys)) ++e.handled;
}

bool Editbox::handleKey(Key::Scan key, unsigned sysKeys) {
    const bool byWord = sysKeys & Control;
    switch (key) {
        case Key::Backspace: handleBackspace(); break;
        case Key::Delete: handleDelete(); break;
        case Key::Tab: HandleTab(); break;
        case Key::Return:
        case Key::NumpadEnter: notify(&Editbox::onTextAcceptedEvent); break;
        case Key::LeftShift:
        case Key::RightShift:
            // An existing selection keeps its anchor, so pressing Shift again goes on extending it
            // from the same end.
            if (getSelectionLength() == 0) mAnchor = getCaratIndex();
            break;
        case Key::Home: handleHome(sysKeys); break;
        case Key::End: handleEnd(sysKeys); break;
        case Key::ArrowLeft: byWord ? handleWordLeft(sysKeys) : handleCharLeft(sysKeys); break;
        case Key::ArrowRight: byWord ? handleWordRight(sysKeys) : handleCharRight(sysKeys); break;
        case Key::C:
        case Key::V:
        // These do nothing here but still count as used, so the key press is marked as handled.
        case Key::Space: break;
        default: return false;
    }
    return true;
}

// ---- The pointer ----

void Editbox::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    // A drag starts only with the capture, since losing the capture is what ends it in
    // onCaptureLost.
    if (captureInput()) {
        mDragging = true;
        mAnchor = getTextIndexFromPosition(e.position);
        clearSelection();
        setCaratIndex(mAnchor);
    }
    ++e.handled;
}

void Editbox::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    if (mDragging) selectTo(getTextIndexFromPosition(e.position));
    ++e.handled;
}

void Editbox::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    releaseInput();
    ++e.handled;
}

void Editbox::onCaptureLost(WindowEventArgs& e) {
    // Cleared here and not on button release, so a drag also stops when the capture is lost in
    // some other way.
    mDragging = false;
    Window::onCaptureLost(e);
    ++e.handled;
}

void Editbox::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    if (e.button != LeftButton) return;
    // The words of a masked text are as secret as its letters.
    const Index caret = getCaratIndex();
    // The search starts one past the caret, as handleWordLeft uses the same search from the caret
    // itself to go back. The anchor must be set before selectTo uses it.
    mAnchor = mMasked ? 0 : TextUtils::getWordStartIdx(getText(), clampIndex(caret + 1));
    selectTo(mMasked ? getText().length() : TextUtils::getNextWordStartIdx(getText(), caret));
    ++e.handled;
}

void Editbox::onMouseTripleClicked(MouseEventArgs& e) {
    Window::onMouseTripleClicked(e);
    if (e.button != LeftButton) return;
    mAnchor = 0;
    selectTo(getText().length());
    ++e.handled;
}

}  // namespace Gui
