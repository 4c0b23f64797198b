// The multi-line edit box's settings, lines and scrolling.

#include "gui/widgets/text/MultiLineEditbox.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/text/TextUtils.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/text/Font.h"
#include "gui/text/RenderedStringParser.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using Box = MultiLineEditbox;
using Index = Box::Index;

constexpr float kWheelNotchesPerPage = 10;
/// Pixels left beside a caret that has been scrolled into view.
constexpr float kCaretMargin = 50;

/// Each is cut to the text before they are added, which could overflow.
void SelectRun(Box& box, size_t start, size_t length) {
    const size_t most = box.getText().length();
    box.setSelection(start, std::min(start, most) + std::min(length, most));
}

// Writing SelectionStart moves the whole run and keeps its length, while writing SelectionLength
// keeps the start and moves the end.
const PropertyTable<Box> kProperties{
    {"ReadOnly", "False", &Box::isReadOnly, &Box::setReadOnly},
    {"WordWrap", "True", &Box::isWordWrapped, &Box::setWordWrapping},
    {"CaratIndex", "0", &Box::getCaratIndex, &Box::setCaratIndex},
    {"SelectionStart", "0", &Box::getSelectionStartIndex,
     [](Box& box, size_t start) { SelectRun(box, start, box.getSelectionLength()); }},
    {"SelectionLength", "0", &Box::getSelectionLength,
     [](Box& box, size_t length) { SelectRun(box, box.getSelectionStartIndex(), length); }},
    {"MaxTextLength", "1073741824", &Box::getMaxTextLength, &Box::setMaxTextLength},
    {"SelectionBrushImage", "", &Box::getSelectionBrushImage, &Box::setSelectionBrushImage},
    {"ForceVertScrollbar", "False", &Box::isVertScrollbarAlwaysShown, &Box::setShowVertScrollbar},
    {"BackGroundEnable", "True", &Box::isFrameEnabled, &Box::SetFrameEnable},
};

/// The first line of what is left of a paragraph: whole words and delimiters if any fit, else at least one character.
Box::LineInfo WrapLine(const Font& font, std::u16string_view rest, Index start, float width) {
    const auto delimiters = TextUtils::DefaultWrapDelimiters.view();
    Box::LineInfo line{start, 0, 0};
    while (line.length < rest.size()) {
        const auto ahead = rest.substr(line.length);
        // Without a delimiter ahead the search gives npos and the token is all that is left. A
        // delimiter in front gives 0, raised to 1, so that it forms a token by itself: "ab cd"
        // yields "ab", " " and "cd".
        const auto token = ahead.substr(0, std::max<size_t>(ahead.find_first_of(delimiters), 1));
        // A font may give the line feed a width, which must not push it onto a line of its own.
        const float extent = token == u"\n" ? 0 : font.getExtentUpTo(token, 1, width);
        // With a width of 100 and tokens of 50, 5 and 50, the third would reach 105, so the line
        // ends after the second. A token without width never breaks a line.
        if (extent > 0 && line.extent + extent > width) break;
        line.length += static_cast<Index>(token.size());
        line.extent += extent;
    }
    if (line.length > 0) return line;

    // Reached when even the first token is too wide, so it is split at the width. Taking at least
    // one unit keeps breakLines moving forward in a box narrower than a character. The rest must
    // not be empty.
    const auto piece = rest.substr(0, std::max<size_t>(font.getUnitAtPixel(rest, 0, width, 1), 1));
    return {start, static_cast<Index>(piece.size()), font.getExtentUpTo(piece, 1)};
}

void FitBar(Scrollbar& bar, float document, float page) {
    bar.setDocumentSize(document);
    bar.setPageSize(page);
    // A page of 200 pixels gives steps of 20. The lower limit of 1 keeps scrolling possible when
    // the page has no size yet.
    bar.setStepSize(std::max(page / kWheelNotchesPerPage, 1.0f));
    // Set to itself once the new sizes are known, so that the bar can fit an old position to a
    // document that has shrunk.
    bar.setScrollPosition(bar.getScrollPosition());
}

}  // namespace

const String MultiLineEditbox::WidgetTypeName("Gui/MultiLineEditbox");
const String MultiLineEditbox::EventNamespace("MultiLineEditbox");
const String MultiLineEditbox::EventReadOnlyModeChanged("ReadOnlyChanged");
const String MultiLineEditbox::EventWordWrapModeChanged("WordWrapModeChanged");
const String MultiLineEditbox::EventMaximumTextLengthChanged("MaximumTextLengthChanged");
const String MultiLineEditbox::EventCaratMoved("CaratMoved");
const String MultiLineEditbox::EventTextSelectionChanged("TextSelectionChanged");
const String MultiLineEditbox::EventEditboxFull("EditboxFullEvent");
const String MultiLineEditbox::EventVertScrollbarModeChanged("VertScrollbarModeChanged");
const String MultiLineEditbox::EventHorzScrollbarModeChanged("HorzScrollbarModeChanged");

MultiLineEditbox::MultiLineEditbox(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    d_canInput = true;
    // With parsing off, onTextChanged takes the markup out of the text.
    d_textParsingEnabled = false;
}

void MultiLineEditbox::initialiseComponents() {
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        // Scrolling changes only what is drawn; the lines stay as they are.
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            invalidate();
            return true;
        });
    }
    // Text that was set before the scrollbars existed got no lines, because canFormat refused, so
    // they are made now.
    formatText();
    performChildWindowLayout();
}

Scrollbar* MultiLineEditbox::getVertScrollbar() const {
    return GetComponent<Scrollbar>(*this, ScrollbarPair::VertNameSuffix);
}

Scrollbar* MultiLineEditbox::getHorzScrollbar() const {
    return GetComponent<Scrollbar>(*this, ScrollbarPair::HorzNameSuffix);
}

Rect MultiLineEditbox::getTextRenderArea() const {
    return RequireRenderer<MultiLineEditboxWindowRenderer>(*this, "MultiLineEditbox::getTextRenderArea -")
        .getTextRenderArea();
}

bool MultiLineEditbox::testClassName_impl(const String& className) const {
    return className == "MultiLineEditBox" || className == "MultiLineEditbox" || Window::testClassName_impl(className);
}

void MultiLineEditbox::announce(const String& event) {
    WindowEventArgs args(this);
    fireEvent(event, args, EventNamespace);
}

// ---- Settings ----

void MultiLineEditbox::setReadOnly(bool readOnly) {
    if (std::exchange(mReadOnly, readOnly) == readOnly) return;
    d_canInput = !readOnly;
    invalidate();
    announce(EventReadOnlyModeChanged);
}

void MultiLineEditbox::setWordWrapping(bool wrap) {
    if (std::exchange(mWordWrap, wrap) == wrap) return;
    formatText();
    announce(EventWordWrapModeChanged);
}

void MultiLineEditbox::setMaxTextLength(Index length) {
    if (std::exchange(mMaxTextLength, length) == length) return;
    // Announced before the cut, so subscribers still find the longer text. The cut also takes off
    // the closing line feed, which setText brings back.
    announce(EventMaximumTextLengthChanged);
    if (getText().length() > length) setText(getText().substr(0, length));
}

void MultiLineEditbox::setShowVertScrollbar(bool shown) {
    if (std::exchange(mForceVertScrollbar, shown) == shown) return;
    formatText();
    announce(EventVertScrollbarModeChanged);
}

void MultiLineEditbox::setSelectionBrushImage(const Image* image) {
    mSelectionBrush = image;
    invalidate();
}

void MultiLineEditbox::SetFrameEnable(bool enabled) {
    if (std::exchange(mFrameEnabled, enabled) != enabled) invalidate();
}

// ---- The text ----

void MultiLineEditbox::ensureFinalLineFeed() {
    // Every paragraph thus ends in a line feed, and even an empty box has one line for the caret
    // to stand on.
    if (!d_textLogical.view().ends_with(u'\n')) d_textLogical += u'\n';
}

void MultiLineEditboxWindowRenderer::onLookNFeelAssigned() {
    // Serves a box whose text was never set. One that has been through setText already ends in a
    // line feed.
    if (!d_window->getText().view().ends_with(u'\n')) d_window->appendText("\n");
}

void MultiLineEditbox::setText(const String& text, unsigned textColour, bool fireTextChanged) {
    Window::setText(text, textColour, fireTextChanged);
    // When the change was announced, onTextChanged has already done the work below. A silent
    // change does it here and leaves caret and selection as they were.
    if (fireTextChanged) return;
    ensureFinalLineFeed();
    formatText();
}

void MultiLineEditbox::onTextChanged(WindowEventArgs& e) {
    if (!d_textParsingEnabled) {
        // Written straight into the stored text, since setText would lead back into this method.
        if (String plain; EditboxStringParser().parse(d_textLogical, plain)) d_textLogical = std::move(plain);
    }
    ensureFinalLineFeed();
    // Before the subscribers hear of it, so that they find lines that fit the text.
    formatText();
    Window::onTextChanged(e);
    clearSelection();
    // Asked again after the subscribers have run, as they may have changed the font or the look.
    if (canFormat()) performChildWindowLayout();
    // The stored caret may lie beyond the new text, so it is passed through the setter before the
    // view scrolls to it.
    setCaratIndex(mCaret);
    ensureCaratIsVisible();
    ++e.handled;
}

bool MultiLineEditbox::isEmpty() const {
    // Text made only of spaces and line feeds counts as empty, as the closing line feed is part of
    // it anyway.
    return mLines.empty() || getText().find_first_not_of(" \n") == String::npos;
}

// ---- Lines ----

bool MultiLineEditbox::canFormat() const {
    // Guards the code that uses the font, the text area and both bars without checking them one by
    // one.
    return d_windowRenderer && !d_lookName.empty() && getFont() && ScrollbarPair(*this);
}

void MultiLineEditbox::formatText() {
    // Cleared before the check, so a box that cannot be formatted has no lines at all instead of
    // stale ones. Other methods take an empty list as the sign of that.
    mLines.clear();
    mWidestExtent = 0;
    if (!canFormat()) return;

    const float width = getTextRenderArea().getWidth();
    breakLines(width);
    configureScrollbars();
    // A bar that has come or gone changes the room for the lines.
    if (mWordWrap && canFormat() && getTextRenderArea().getWidth() != width) {
        // If a bar 15 pixels wide appears in a width of 200, the lines are broken anew for 185.
        // This happens at most once per call, so bars that keep changing cannot cause an endless
        // loop. Unwrapped lines do not depend on the width.
        breakLines(getTextRenderArea().getWidth());
        configureScrollbars();
    }
    invalidate();
}

void MultiLineEditbox::breakLines(float width) {
    const Font& font = *getFont();
    const std::u16string_view text = getText().view();
    mLines.clear();
    mWidestExtent = 0;
    for (Index start = 0; start < text.size();) {
        // The end lies just past the line feed, which belongs to its line: "ab\ncd\n" gives the
        // ranges 0 to 3 and 3 to 6. Taking the minimum before adding 1 keeps npos from wrapping to
        // 0 when no line feed is left.
        const size_t end = std::min(text.find(u'\n', start), text.size() - 1) + 1;
        while (start < end) {
            const auto rest = text.substr(start, end - start);
            // A box that has no width yet gets whole paragraphs as lines.
            const LineInfo line = mWordWrap && width > 0
                                      ? WrapLine(font, rest, start, width)
                                      : LineInfo{start, static_cast<Index>(rest.size()), font.getExtentUpTo(rest, 1)};
            mLines.push_back(line);
            mWidestExtent = std::max(mWidestExtent, line.extent);
            // Each line starts where the last one ended, so the lines cover the text without gaps,
            // which the search in getLineNumberFromIndex needs.
            start += line.length;
        }
    }
}

void MultiLineEditbox::onFontChanged(WindowEventArgs& e) {
    formatText();
    Window::onFontChanged(e);
}

void MultiLineEditbox::onSized(WindowEventArgs& e) {
    // Done before Window::onSized, so its subscribers find lines that fit the new size.
    formatText();
    Window::onSized(e);
    ++e.handled;
}

size_t MultiLineEditbox::getLineNumberFromIndex(size_t index) const {
    if (mLines.empty()) return 0;
    if (index >= getLastIndex()) return mLines.size() - 1;
    const auto line = std::partition_point(mLines.begin(), mLines.end(),
                                           [index](const LineInfo& l) { return l.start + l.length <= index; });
    // Happens only when the lines do not reach as far as the index, as when they were made for a
    // shorter text.
    if (line == mLines.end()) {
        throw InvalidRequestException(
            "MultiLineEditbox::getLineNumberFromIndex - Unable to identify a line from the given, invalid, index.");
    }
    return static_cast<size_t>(line - mLines.begin());
}

Index MultiLineEditbox::getIndexInLine(size_t number, float x) const {
    const LineInfo& line = mLines[number];
    const size_t hit = getFont()->getUnitAtPixel(getText().view().substr(line.start, line.length), 0, x, 1);
    // A point right of the text stops before the line's last unit: in "ab\n" a hit of 3 becomes 2.
    // Index 3 would already belong to the next line. No line is empty, so the subtraction cannot
    // wrap.
    return line.start + std::min(static_cast<Index>(hit), line.length - 1);
}

Index MultiLineEditbox::getTextIndexFromPosition(const Vector2& point) const {
    if (mLines.empty() || !canFormat()) return 0;
    // Goes from the screen to the window, then to the text area, and adds the scroll position to
    // reach coordinates within the whole text.
    const Vector2 inText = CoordConverter::screenToWindow(*this, point) - getTextRenderArea().getPosition() +
                           ScrollbarPair(*this).getPosition();
    const float line = inText.y > 0 ? inText.y / getFont()->getLineSpacing() : 0;
    return getIndexInLine(static_cast<size_t>(std::min(line, static_cast<float>(mLines.size() - 1))), inText.x);
}

// Measured from the top left of the whole text, regardless of scrolling, so ensureCaratIsVisible
// has to subtract the bars' position.
Vector2 MultiLineEditbox::getCaratOffset() const {
    const Font* font = getFont();
    if (mLines.empty() || !font) return {};
    const size_t number = getLineNumberFromIndex(getCaratIndex());
    const Index start = mLines[number].start;
    return {font->getExtentUpTo(getText().view().substr(start, getCaratIndex() - start), 1),
            static_cast<float>(number) * font->getLineSpacing()};
}

// ---- Scrolling ----

void MultiLineEditbox::configureScrollbars() {
    if (!canFormat()) return;
    const ScrollbarPair bars(*this);
    const float height = static_cast<float>(mLines.size()) * getFont()->getLineSpacing();
    // Showing or hiding a bar calls handlers, which may destroy the box.
    const auto view = [this] { return canFormat() ? getTextRenderArea().getSize() : Size(); };
    // Both tests measure the text area anew at each call, because the answer changes once a bar is
    // shown.
    const auto needsVertical = [&] { return mForceVertScrollbar || height > view().height; };
    const auto needsHorizontal = [&] { return mWidestExtent > view().width; };

    // Each bar takes room from the text, which may call for the other.
    if (needsVertical()) {
        bars.vertical->show();
        bars.horizontal->setVisible(needsHorizontal());
    } else if (needsHorizontal()) {
        bars.horizontal->show();
        bars.vertical->setVisible(needsVertical());
    } else {
        bars.vertical->hide();
        bars.horizontal->hide();
    }

    // The pages are measured last, when it is settled which bars take up room.
    FitBar(*bars.vertical, height, view().height);
    FitBar(*bars.horizontal, mWidestExtent, view().width);
}

void MultiLineEditbox::ensureCaratIsVisible() {
    if (mLines.empty() || !canFormat()) return;
    const ScrollbarPair bars(*this);
    const Size view = getTextRenderArea().getSize();
    const float spacing = getFont()->getLineSpacing();
    const Vector2 caret = getCaratOffset();
    const Vector2 inView = caret - bars.getPosition();

    if (inView.y < 0) {
        bars.vertical->setScrollPosition(caret.y);
    } else if (inView.y + spacing > view.height) {
        // With the caret at 200, a spacing of 20 and a view 100 high, the position becomes 140.
        // The caret's line then fills 60 to 80 of the view and the next one 80 to 100.
        bars.vertical->setScrollPosition(caret.y + 2 * spacing - view.height);  // The next line shows too.
    }
    if (inView.x < 0) {
        bars.horizontal->setScrollPosition(caret.x - kCaretMargin);
    } else if (inView.x > view.width) {
        // A caret at 500 in a view 200 wide scrolls to 350 and shows at 150, with the margin of 50
        // to its right.
        bars.horizontal->setScrollPosition(caret.x - view.width + kCaretMargin);
    }
}

void MultiLineEditbox::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    // Without its bars the box cannot scroll, yet the wheel event still counts as handled.
    if (const ScrollbarPair bars{*this}) bars.scrollByWheel(e.wheelChange);
    ++e.handled;
}

}  // namespace Gui
