// The multi-line edit box's caret, selection and edits, and the keys and touches that make them.

#include "gui/core/text/TextUtils.h"
#include "gui/text/Font.h"
#include "gui/widgets/text/MultiLineEditbox.h"

namespace Gui {
namespace {

using Index = MultiLineEditbox::Index;

/// With this many lines on the screen, the return key does nothing.
constexpr size_t kMaxLineCount = 999;

// Needs a line of at least one character, or the unsigned sum falls one short of the start. A
// start of 10 and a length of 5 give 14, which is the line feed itself where the line ends at one.
Index LastIndexOf(const MultiLineEditbox::LineInfo& line) {
    return line.start + line.length - 1;
}

}  // namespace

// ---- Caret and selection ----

void MultiLineEditbox::setCaratIndex(size_t index) {
    const Index caret = clampIndex(index);
    // An unmoved caret neither scrolls nor fires, so callers may set it freely, even past the end.
    if (std::exchange(mCaret, caret) == caret) return;
    ensureCaratIsVisible();
    invalidate();
    announce(EventCaratMoved);
}

// Orders the ends and then clamps both. In "abcde\n" the last index is 5, so ends of 9 and 3 are
// stored as 3 and 5. As the end is exclusive, the final line feed cannot be selected.
void MultiLineEditbox::setSelection(size_t start, size_t end) {
    const Index first = clampIndex(std::min(start, end));
    const Index last = clampIndex(std::max(start, end));
    if (first == mSelectionStart && last == mSelectionEnd) return;
    mSelectionStart = first;
    mSelectionEnd = last;
    invalidate();
    announce(EventTextSelectionChanged);
}

void MultiLineEditbox::clearSelection() {
    // Where nothing is selected the getters answer with the caret, so the zeros are never read as
    // a position. The test keeps one empty selection from replacing another with an event.
    if (hasSelection()) setSelection(0, 0);
}

void MultiLineEditbox::selectTo(Index index) {
    // The caret goes first because it clamps the index, and the clamped value then serves as the
    // moving end. mAnchor must have been set before.
    setCaratIndex(index);
    setSelection(mAnchor, mCaret);
}

// ---- Editing ----

void MultiLineEditbox::replaceRange(Index start, Index length, const String& replacement) {
    // Clamping keeps insertions in front of the final line feed: with "abc\n", a start of 9
    // becomes 3.
    start = clampIndex(start);
    d_textLogical.replace(start, length, replacement);
    d_renderedStringValid = false;
    // Stored directly, without EventCaratMoved from here, and before the notification, so that
    // whatever onTextChanged runs finds the caret behind the replacement.
    mCaret = start + replacement.length();
    notify(&MultiLineEditbox::onTextChanged);
}

void MultiLineEditbox::eraseSelectedText(bool modifyText) {
    if (mReadOnly || !hasSelection()) return;
    // Both are read before the selection is cleared, since afterwards they would describe an empty
    // range at the caret. A selection from 2 to 5 gives a start of 2 and a length of 3.
    const Index start = getSelectionStartIndex();
    const Index length = getSelectionLength();
    setCaratIndex(start);
    clearSelection();
    if (modifyText) replaceRange(start, length, {});
}

void MultiLineEditbox::InsertText(const String& text) {
    if (mReadOnly || text.empty()) return;
    const String inserted = text;  // It may be the box's own.
    eraseSelectedText();
    replaceRange(mCaret, 0, inserted);
}

void MultiLineEditbox::handleBackspace() {
    if (mReadOnly) return;
    if (hasSelection()) {
        eraseSelectedText();
    } else if (const Index caret = getCaratIndex(); caret > 0) {
        // Stepping back first announces the move. With the caret at 3 it goes to 2, and the
        // character at 2 is then removed.
        setCaratIndex(caret - 1);
        replaceRange(caret - 1, 1, {});
    }
}

void MultiLineEditbox::handleDelete() {
    if (mReadOnly) return;
    if (hasSelection()) {
        // Stops in front of the final line feed, which therefore cannot be deleted.
        eraseSelectedText();
    } else if (mCaret < getLastIndex()) {
        replaceRange(mCaret, 1, {});
    }
    ensureCaratIsVisible();
}

void MultiLineEditbox::handleNewLine() {
    if (mReadOnly) return;
    eraseSelectedText();
    // Tested after the selection has gone, so what it held makes room. If a limit still refuses
    // the line feed, the selection stays erased.
    if (getLastIndex() < mMaxTextLength && mLines.size() < kMaxLineCount) replaceRange(mCaret, 0, "\n");
}

void MultiLineEditbox::onCharacter(KeyEventArgs& e) {
    fireEvent(EventCharacterKey, e, Window::EventNamespace);
    const Font* font = getFont();
    // Subscribers have run by now, and one that marked the event as handled keeps the character
    // out of the text.
    if (e.handled != 0 || mReadOnly || !font || !font->isCodepointAvailable(e.codepoint)) return;

    eraseSelectedText();
    if (getLastIndex() < mMaxTextLength) {
        replaceRange(mCaret, 0, String(1, e.codepoint));
        ++e.handled;
    } else {
        announce(EventEditboxFull);
    }
}

// ---- Keys ----

void MultiLineEditbox::onKeyDown(KeyEventArgs& e) {
    fireEvent(EventKeyDown, e, Window::EventNamespace);
    if (e.handled == 0 && !mReadOnly && handleKey(e.scancode, e.sysKeys)) ++e.handled;
}

bool MultiLineEditbox::handleKey(Key::Scan key, unsigned sysKeys) {
    const bool shift = (sysKeys & Shift) != 0;
    switch (key) {
        case Key::LeftShift:
        case Key::RightShift:
            // Plants the anchor for the navigation keys that follow. An existing selection keeps
            // its anchor, so that it can be extended further.
            if (!hasSelection()) mAnchor = getCaratIndex();
            return true;
        case Key::Backspace: handleBackspace(); return true;
        case Key::Delete: handleDelete(); return true;
        case Key::Return:
        case Key::NumpadEnter: handleNewLine(); return true;
        case Key::PageUp:
        case Key::PageDown: movePage(key == Key::PageDown, shift); return true;
        default: break;
    }

    const std::optional<Index> destination = getKeyDestination(key, (sysKeys & Control) != 0);
    if (!destination) return false;
    if (shift) {
        selectTo(*destination);
    } else {
        setCaratIndex(*destination);
        clearSelection();
    }
    return true;
}

std::optional<Index> MultiLineEditbox::getKeyDestination(Key::Scan key, bool control) const {
    const Index caret = getCaratIndex();
    const size_t line = getLineNumberFromIndex(caret);
    const bool hasLines = !mLines.empty() && getFont();
    switch (key) {
        case Key::ArrowLeft:
            // The index is unsigned, so raising 0 to 1 before subtracting keeps the caret at 0. On
            // the right, caret + 1 may pass the end, which setCaratIndex clamps.
            return control ? TextUtils::getWordStartIdx(getText(), caret) : std::max<Index>(caret, 1) - 1;
        case Key::ArrowRight: return control ? TextUtils::getNextWordStartIdx(getText(), caret) : caret + 1;
        case Key::ArrowUp: return hasLines && line > 0 ? getIndexInLine(line - 1, getCaratOffset().x) : caret;
        case Key::ArrowDown:
            return hasLines && line + 1 < mLines.size() ? getIndexInLine(line + 1, getCaratOffset().x) : caret;
        case Key::Home: return control || !hasLines ? 0 : mLines[line].start;
        case Key::End: return control || !hasLines ? getLastIndex() : LastIndexOf(mLines[line]);
        default: return std::nullopt;
    }
}

void MultiLineEditbox::movePage(bool down, bool shift) {
    if (mLines.empty() || !canFormat()) return;
    const float height = getTextRenderArea().getHeight();
    const float linesInView = height > 0 ? height / getFont()->getLineSpacing() : 0;
    // Capping by the number of lines keeps the conversion in range. A height of 100 with a spacing
    // of 16 gives 6.25, so a page of 6 lines.
    const auto page = static_cast<size_t>(std::min(linesInView, static_cast<float>(mLines.size())));
    const size_t line = getLineNumberFromIndex(getCaratIndex());
    // Read before the caret moves, because without a selection both ends are the caret. Paging
    // down extends from the selection's start, paging up from its end.
    const Index fixedEnd = down ? getSelectionStartIndex() : getSelectionEndIndex();

    setCaratIndex(down ? LastIndexOf(mLines[std::min(line + page, mLines.size() - 1)])
                       : mLines[line - std::min(line, page)].start);
    shift ? setSelection(fixedEnd, mCaret) : clearSelection();
    ensureCaratIsVisible();
}

// ---- The pointer ----

void MultiLineEditbox::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    // A drag starts only with the capture, since onCaptureLost is where mDragging is cleared.
    if (captureInput()) {
        clearSelection();
        mDragging = true;
        mAnchor = getTextIndexFromPosition(e.position);
        setCaratIndex(mAnchor);
    }
    ++e.handled;
}

void MultiLineEditbox::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    if (mDragging) selectTo(getTextIndexFromPosition(e.position));
    ++e.handled;
}

void MultiLineEditbox::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    releaseInput();
    ++e.handled;
}

void MultiLineEditbox::onCaptureLost(WindowEventArgs& e) {
    mDragging = false;
    Window::onCaptureLost(e);
    ++e.handled;
}

void MultiLineEditbox::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    if (e.button != LeftButton) return;
    const Index caret = getCaratIndex();
    mAnchor = TextUtils::getWordStartIdx(getText(), caret + 1);
    selectTo(TextUtils::getNextWordStartIdx(getText(), caret));
    ++e.handled;
}

void MultiLineEditbox::onMouseTripleClicked(MouseEventArgs& e) {
    Window::onMouseTripleClicked(e);
    if (e.button != LeftButton || mLines.empty()) return;
    const Index lineStart = mLines[getLineNumberFromIndex(getCaratIndex())].start;
    const Index feedBefore = getText().rfind(u'\n', lineStart);
    mAnchor = feedBefore == String::npos ? 0 : feedBefore;
    // Searches for the next line feed rather than stopping at the end of the line on screen, so
    // the rest of a wrapped paragraph is selected too.
    selectTo(getText().find(u'\n', lineStart));
    ++e.handled;
}

}  // namespace Gui
