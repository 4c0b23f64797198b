// A section's editing, layout and drawing. NewRichSkeleton.cpp has its style skeleton.

#include "gui/widgets/newrichedit/NewRichSection.h"

#include <algorithm>

#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/text/Font.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "gui/widgets/newrichedit/NewRichEditbox_xmlHandler.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

/// The room of a single-line section, which never wraps.
constexpr float kUnboundedWidth = 1e10f;
/// Widths below this are no width at all.
constexpr float kNoWidth = 0.0005f;
/// Added to the scale of a section that locks the width it has measured, so that it still fits.
constexpr float kLockedWidthSlack = 0.01f;

const ColourRect kWhite(colour(0xFFFFFFFF));

// True for text held one code unit at a time, as InsertTextInCursor and the markup reader make it.
// Links fail the type test even when they are one unit long.
bool IsPlainUnit(const NewRichEditboxComponent& component) {
    return component.getType() == NewRichEditboxComponent::Text && component.size() == 1;
}

/// How InsertTextInCursor takes the units of a text: a line feed as a break, and any other unit that the face can draw
/// as a character of its own. The rest are dropped.
template <class Take>
void TakeUnits(const String& text, const Font* face, Take take) {
    for (const utf16 unit : text.view()) {
        // A line feed is never drawn, so it is not the font's to refuse; nothing after it is skipped.
        const bool lineFeed = unit == u'\n';
        // With no face to ask, nothing is dropped.
        if (!lineFeed && face && !face->isCodepointAvailable(unit)) continue;
        take(unit, lineFeed);
    }
}

// Limited to 0 to 9, so that translateEmotion can subtract u'0' to get a digit's value.
bool IsDigit(const NewRichEditboxComponent& component) {
    if (!IsPlainUnit(component)) return false;
    const utf16 unit = component.getText()[0];
    return unit >= u'0' && unit <= u'9';
}

}  // namespace

NewRichSection::NewRichSection(NewRichEditbox& owner) : NewRichSection(owner, 0) {}

NewRichSection::NewRichSection(NewRichEditbox& owner, int type) : mOwner(owner), mType(type) {}

NewRichSection::~NewRichSection() {
    // Views refer to the components.
    mViews.clear();
}

void NewRichSection::redrawOwner() const {
    mOwner.invalidate();
}

// ---- The cursor and the selection ----

void NewRichSection::setCursorPos(size_t index) {
    // The cursor is a gap between components, not a place within a text. It runs from 0 to the
    // number of components, which stands for the gap behind the last one.
    const size_t clamped = std::min(index, mComponents.size());
    // std::exchange stores the new position and returns the old, so an unmoved cursor causes
    // neither a redraw nor a new layout.
    if (std::exchange(mCursor, clamped) == clamped) return;
    mChanged = true;
    redrawOwner();
}

// The ends may come in either order, as when dragging backwards: 7 and 3 are stored as 3 and 7.
void NewRichSection::setSelection(size_t a, size_t b) {
    mSelectionStart = std::min(a, b);
    mSelectionEnd = std::max(a, b);
}

void NewRichSection::handleDrag(const MouseEventArgs& args) {
    // The end of a drag comes after the release, which has already moved the anchor.
    if (args.gesturePhase == kGestureEnded) return;
    setCursorPos(CoordConverter::screenToWindow(mOwner, args.position) - mOwner.getTextRenderArea().getPosition());
    // The cursor has to be moved first, because the selection reaches from the anchor to where it
    // lands.
    setSelection(mDragAnchor, mCursor);
}

float NewRichSection::alignmentStart(const LineInfo& line) const {
    const float room = getPixelSize().width - line.width;
    switch (mOwner.getTextHorizontalAlignment()) {
        case NewRichEditbox::AlignHorzCentre: return room / 2;
        case NewRichEditbox::AlignRight: return room;
        default: return 0;
    }
}

void NewRichSection::setCursorPos(const Vector2& boxPoint) {
    Vector2 point = boxPoint;
    if (const Scrollbar* bar = mOwner.getHorzScrollbar()) point.x += bar->getScrollPosition();
    const int number = getLineAtPosition(point);
    // A point above or below the lines leaves the cursor where it was.
    if (number < 0) return;
    const LineInfo& line = mLines[static_cast<size_t>(number)];
    float x = mOwner.boxToSection(point, *this).x - alignmentStart(line);
    for (unsigned i = line.firstView; i < line.firstView + line.viewCount; ++i) {
        const float width = mViews[i]->getPixelSize().width;
        // The left half of a view means "before its component", and the right half falls through
        // to the next view. With two views 10 wide, x = 4 lands before the first; x = 6 becomes -4
        // at the second and lands before that one.
        if (width / 2 > x) {
            setCursorPos(mViewComponents[i]);
            return;
        }
        x -= width;
    }
    // Past the last view of the line: behind it, or at the end of the section on the last line.
    const bool lastLine = static_cast<size_t>(number) + 1 == mLines.size();
    setCursorPos(lastLine || line.viewCount == 0 ? mComponents.size()
                                                 : mViewComponents[line.firstView + line.viewCount - 1] + 1);
}

Vector2 NewRichSection::getCursorDrawPos() const {
    if (mLines.empty()) return {};
    // Nothing stands before the cursor here, so the search below would find no match.
    if (mCursor == 0) return {alignmentStart(mLines.front()), 0};
    // The line holding the last view of the component before the cursor.
    for (const LineInfo& line : mLines) {
        float x = alignmentStart(line);
        for (unsigned i = line.firstView; i < line.firstView + line.viewCount; ++i) {
            NewRichEditboxView& view = *mViews[i];
            x += view.getPixelSize().width;
            // A wrapped text has several views in a row with the same component index. The cursor
            // behind the component belongs after the last of them, possibly some lines below the
            // first.
            const bool last = i + 1 >= mViews.size() || mViewComponents[i + 1] != mViewComponents[i];
            if (mViewComponents[i] + 1 != mCursor || !last) continue;
            const float room = line.height - view.getPixelSize().height + 2 * mOwner.getLineSpace();
            float y = line.top;
            if (mOwner.getTextVerticalAlignment() == NewRichEditbox::AlignCentre) y += room * 0.5f;
            if (mOwner.getTextVerticalAlignment() == NewRichEditbox::AlignBottom) y += room;
            return {x, y};
        }
    }
    // Reached when the component before the cursor has no view on a line, as happens behind the
    // break that ends a single-line section.
    return {alignmentStart(mLines.back()), 0};
}

// ---- Editing ----

std::unique_ptr<NewRichEditboxTextComponent> NewRichSection::makeUnit(utf16 unit, const ColourRect& colours,
                                                                      const Font* font, bool underline) const {
    // A null font is replaced with the box's here, so the unit does not depend on the GUI's
    // default.
    return std::make_unique<NewRichEditboxTextComponent>(String(1, unit), font ? font : mOwner.getFont(), colours,
                                                         underline);
}

void NewRichSection::insertAtCursor(std::unique_ptr<NewRichEditboxComponent> component) {
    // The size is read before the component is moved away.
    mCharCount += component->size();
    // Just the owning pointers shift and the components keep their addresses, so existing views
    // still refer to live ones. Their stored indices are out of date until the next format.
    mComponents.insert(mComponents.begin() + static_cast<ptrdiff_t>(mCursor), std::move(component));
    // The cursor ends up behind the new component, so repeated inserts come out in the order they
    // were made.
    ++mCursor;
    mChanged = true;
}

// `index` must be valid. The section is left without views or lines, so callers adjust the cursor
// and then call format.
void NewRichSection::eraseComponent(size_t index) {
    // Views may show the component.
    mViews.clear();
    mViewComponents.clear();
    mLines.clear();
    // The count is unsigned; the minimum stops it at 0 instead of letting it wrap.
    mCharCount -= std::min(mCharCount, mComponents[index]->size());
    mComponents.erase(mComponents.begin() + static_cast<ptrdiff_t>(index));
}

void NewRichSection::handleChar(const String& text) {
    if (mReadOnly) return;
    // The text becomes a single component however long it is, whereas InsertTextInCursor cuts it
    // into units. No layout is done here; insertAtCursor marks the section as changed.
    insertAtCursor(std::make_unique<NewRichEditboxTextComponent>(text, nullptr, kWhite, false));
}

bool NewRichSection::handleBackSpace() {
    if (mReadOnly || empty() || mCursor == 0) return false;
    // Stepping back first makes mCursor the index of the component to erase, and it is also the
    // right position afterwards. A link or an image goes in one step.
    --mCursor;
    eraseComponent(mCursor);
    mChanged = true;
    format();
    return true;
}

// This works in a read-only section as well, unlike typing and backspace.
void NewRichSection::RemoveComponent(size_t index) {
    if (index >= mComponents.size()) return;
    eraseComponent(index);
    // A removal in front of the cursor shifts it. With the cursor at 3, removing 1 moves it to 2,
    // while removing 3 leaves it there, before what came next.
    if (index < mCursor) --mCursor;
    mChanged = true;
    format();
}

NewRichEditboxComponent* NewRichSection::InsertTextInCursor(const String& text, const ColourRect& colours,
                                                            const Font* font, bool underline) {
    if (text.empty()) return nullptr;
    const Font* face = font ? font : mOwner.getFont();
    // Still null at the end if the face can draw none of the units, so a null result does not mean
    // that `text` was empty.
    NewRichEditboxComponent* last = nullptr;
    TakeUnits(text, face, [&](utf16 unit, bool lineFeed) {
        std::unique_ptr<NewRichEditboxComponent> made;
        if (lineFeed) {
            made = std::make_unique<NewRichEditboxBreakComponent>();
        } else {
            made = makeUnit(unit, colours, face, underline);
        }
        // The raw pointer is taken before ownership passes to the section. It is valid until that
        // component is erased or replaced.
        last = made.get();
        insertAtCursor(std::move(made));
    });
    return last;
}

// Previews what InsertTextInCursor would leave behind, without changing the section. Both go
// through TakeUnits and so drop the same units. `cursor` counts components and can run ahead of
// the plain text: inserting "a\nb" into an empty section gives "ab" and a cursor of 3.
String NewRichSection::GetPureTextInserting(const String& text, const Font* font, size_t& cursor) const {
    const size_t at = std::min(mCursor, mComponents.size());
    String plain;
    plain.reserve(static_cast<String::size_type>(mCharCount + text.length()));
    for (size_t i = 0; i < at; ++i) plain += mComponents[i]->GetPureText();
    cursor = at;
    // A break has no plain text, but the cursor passes it as it passes a character.
    TakeUnits(text, font ? font : mOwner.getFont(), [&](utf16 unit, bool lineFeed) {
        if (!lineFeed) plain += unit;
        ++cursor;
    });
    for (size_t i = at; i < mComponents.size(); ++i) plain += mComponents[i]->GetPureText();
    return plain;
}

void NewRichSection::InsertComponentInCursor(std::unique_ptr<NewRichEditboxComponent> component) {
    if (component) insertAtCursor(std::move(component));
}

NewRichEditboxComponent* NewRichSection::InsertLinkTextInCursor(const String& text, const ColourRect& colours,
                                                                const Font* /*font*/, bool underline) {
    if (text.empty()) return nullptr;
    // The cursor passes the link in one step whatever its length, because it is one component.
    auto link = std::make_unique<NewRichEditboxLinkTextComponent>(text, mOwner.getFont(), colours);
    link->setUnderline(underline);
    NewRichEditboxComponent* made = link.get();
    insertAtCursor(std::move(link));
    return made;
}

NewRichEditboxComponent* NewRichSection::InsertBreakInCursor() {
    auto lineBreak = std::make_unique<NewRichEditboxBreakComponent>();
    NewRichEditboxComponent* made = lineBreak.get();
    insertAtCursor(std::move(lineBreak));
    return made;
}

NewRichEditboxComponent* NewRichSection::InsertImageInCursor(const String& imagesetName, const String& imageName) {
    auto picture = std::make_unique<NewRichEditboxImageComponent>(imagesetName, imageName);
    NewRichEditboxComponent* made = picture.get();
    insertAtCursor(std::move(picture));
    return made;
}

NewRichEditboxComponent* NewRichSection::InsertImageInCursor(const Image* image) {
    auto picture = std::make_unique<NewRichEditboxImageComponent>(image);
    NewRichEditboxComponent* made = picture.get();
    insertAtCursor(std::move(picture));
    return made;
}

NewRichEditboxComponent* NewRichSection::InsertEmotionInCursor(uint64_t id) {
    auto emotion = std::make_unique<NewRichEditboxEmotionComponent>(id);
    NewRichEditboxComponent* made = emotion.get();
    insertAtCursor(std::move(emotion));
    return made;
}

std::vector<NewRichEditboxComponent*> NewRichSection::InsertParseTextInCursor(const String& markup) {
    if (markup.empty()) return {};
    const uint64_t held = mOwner.GetCharCount();
    // The sizes are compared before subtracting, as the unsigned difference would wrap in a box
    // that is already over its limit: a maximum of 100 with 120 held gives 0.
    const uint64_t room = mOwner.getMaxTextLength() > held ? mOwner.getMaxTextLength() - held : 0;
    // XML needs a single root, so the fragment is wrapped in one. An unknown font or imageset
    // throws from here, before the section has been touched.
    NewRichEditbox_xmlHandler handler("<content>" + markup + "</content>",
                                      static_cast<size_t>(std::min<uint64_t>(room, SIZE_MAX)));
    auto components = handler.collect();
    // All or nothing: markup beyond the room inserts no part of itself, and the box reports that
    // it is full.
    if (handler.isOverSize()) {
        mOwner.onEditboxFullEvent();
        return {};
    }
    const Font* defaultFont = System::getSingleton().getDefaultFont();
    std::vector<NewRichEditboxComponent*> inserted;
    for (auto& component : components) {
        const int type = component->getType();
        if (type == NewRichEditboxComponent::Text || type == NewRichEditboxComponent::LinkText ||
            type == NewRichEditboxComponent::GoToLink) {
            auto& text = static_cast<NewRichEditboxTextComponent&>(*component);
            // The handler gives the GUI's default font to text that names none, and the box's font
            // takes its place here. Only pointers are compared, so a text that asked for the
            // default font by name is switched too.
            if (text.getFont() == defaultFont) text.setFont(mOwner.getFont());
        }
        inserted.push_back(component.get());
        insertAtCursor(std::move(component));
    }
    return inserted;
}

void NewRichSection::Clear() {
    // The views go before the components they refer to. The width, area and vertical offset are
    // not reset.
    mViews.clear();
    mViewComponents.clear();
    mLines.clear();
    mComponents.clear();
    mCharCount = 0;
    mCursor = 0;
    mChanged = true;
}

// ---- Content ----

std::vector<NewRichEditboxComponent*> NewRichSection::getComponents() const {
    std::vector<NewRichEditboxComponent*> list;
    list.reserve(mComponents.size());
    for (const auto& component : mComponents) list.push_back(component.get());
    return list;
}

String NewRichSection::GetPureText() const {
    String text;
    text.reserve(static_cast<String::size_type>(mCharCount));  // what plain text needs, so it grows only once
    for (const auto& component : mComponents) text += component->GetPureText();
    return text;
}

std::vector<NewRichEditboxComponent*> NewRichSection::foldComponents(
    const std::vector<NewRichEditboxComponent*>& list, std::vector<std::unique_ptr<NewRichEditboxComponent>>& merged) {
    std::vector<NewRichEditboxComponent*> folded;
    for (size_t i = 0; i < list.size();) {
        // Plain texts are replaced by merged runs, even one that stands alone, and other
        // components pass through as they are. `merged` owns the runs, so it has to live as long
        // as the returned list is used.
        NewRichEditboxComponent* component = list[i++];
        if (component->getType() != NewRichEditboxComponent::Text) {
            folded.push_back(component);
            continue;
        }
        auto run =
            std::make_unique<NewRichEditboxMergedTextComponent>(static_cast<NewRichEditboxTextComponent&>(*component));
        // The run takes the texts that follow in its colours, its text made at once rather than a unit at a time.
        const size_t next = i;
        size_t units = run->size();
        while (i < list.size() && run->accepts(*list[i])) units += list[i++]->size();
        // A run of one text already holds what it needs, so the joining is skipped.
        if (i > next) {
            String text;
            text.reserve(static_cast<String::size_type>(units));
            text += run->getText();
            for (size_t k = next; k < i; ++k) text += list[k]->getText();
            run->setText(text);
        }
        folded.push_back(run.get());
        merged.push_back(std::move(run));
    }
    return folded;
}

String NewRichSection::GenerateParseText() const {
    std::vector<std::unique_ptr<NewRichEditboxComponent>> merged;
    std::vector<String> elements;
    size_t units = 0;
    // `merged` is declared outside the loop because the list walked here points into it.
    for (const NewRichEditboxComponent* component : foldComponents(getComponents(), merged)) {
        elements.push_back(component->GenerateParseText());
        units += elements.back().length();
    }
    // Joined into a buffer of the whole length, which grows once.
    String markup;
    markup.reserve(static_cast<String::size_type>(units));
    for (const String& element : elements) markup += element;
    return markup;
}

// ---- Geometry ----

void NewRichSection::setWidth(const UDim& width) {
    // Setting the width it already has does not call for a new layout; the other geometry setters
    // work the same way.
    if (std::exchange(mWidth, width) != width) mChanged = true;
}

void NewRichSection::updateWidth(float width) {
    Rect area = mArea;
    area.right = area.left + width;
    setArea(area);
}

void NewRichSection::setArea(const Rect& area) {
    if (std::exchange(mArea, area) != area) mChanged = true;
}

void NewRichSection::setVerticalOffset(float offset) {
    if (std::exchange(mVerticalOffset, offset) != offset) mChanged = true;
}

void NewRichSection::setSingleLineMode(bool singleLine) {
    if (std::exchange(mSingleLine, singleLine) != singleLine) mChanged = true;
}

void NewRichSection::setWordWrap(bool wrap) {
    if (std::exchange(mWordWrap, wrap) != wrap) mChanged = true;
}

Size NewRichSection::getPixelSize() const {
    // A zero width means that none has been set, so the area's own size applies. Otherwise an
    // offset of 10 and a scale of 0.5 in a text area 200 wide give 110.
    if (std::abs(mWidth.scale) < kNoWidth && std::abs(mWidth.offset) < kNoWidth) return mArea.getSize();
    return {mWidth.offset + mWidth.scale * mOwner.textAreaWidth(), mArea.getHeight()};
}

void NewRichSection::setWidthLocked(bool locked) {
    mWidthLocked = locked;
    if (!locked) return;
    // Without a layout there is no extent to lock, so one is made at the width of the text area.
    // mWidthLocked is already set by then, which stops format from replacing that width with the
    // area's.
    if (mExtent == Size() && !empty()) {
        setWidth({0, mOwner.textAreaWidth()});
        format();
    }
    // A width that is already set is kept. An unset one becomes a share of the text area: an
    // extent of 150 in 300 gives 0.5 plus the slack, 0.51, or 153 pixels. The test on `base`
    // avoids dividing by zero.
    if (mWidth == UDim()) {
        const float base = mOwner.textAreaWidth();
        setWidth({base > 0 ? mExtent.width / base + kLockedWidthSlack : kLockedWidthSlack, 0});
    }
}

Size NewRichSection::getLineSize(size_t line) const {
    if (line >= mLines.size()) return {};
    return {mLines[line].width, mLines[line].height};
}

int NewRichSection::getLineAtPosition(const Vector2& boxPoint) const {
    const float y = mOwner.boxToSection(boxPoint, *this).y;
    for (size_t i = 0; i < mLines.size(); ++i) {
        // The top edge belongs to the line and the bottom edge to the next one, so a point on a
        // shared edge finds one line and not two.
        if (y >= mLines[i].top && y < mLines[i].top + mLines[i].height) return static_cast<int>(i);
    }
    return -1;
}

NewRichEditboxView* NewRichSection::getViewAtPosition(const Vector2& screenPoint) const {
    const Vector2 boxPoint =
        CoordConverter::screenToWindow(mOwner, screenPoint) - mOwner.getTextRenderArea().getPosition();
    const int number = getLineAtPosition(boxPoint);
    if (number < 0) return nullptr;
    const LineInfo& line = mLines[static_cast<size_t>(number)];
    float x = mOwner.boxToSection(boxPoint, *this).x - alignmentStart(line);
    for (unsigned i = line.firstView; i < line.firstView + line.viewCount; ++i) {
        const float width = mViews[i]->getPixelSize().width;
        // The view's full width counts, whereas setCursorPos divides it in the middle: this asks
        // which view was hit, not which gap is nearer. Behind the last view the result is null.
        if (width > x) return mViews[i].get();
        x -= width;
    }
    return nullptr;
}

void NewRichSection::updateVisibleLines(const Rect& visible) {
    if (mLines.empty()) {
        // First 0 and last -1 make an empty range, which update recognises by the last line being
        // smaller than the first.
        mFirstVisibleLine = 0;
        mLastVisibleLine = -1;
        return;
    }
    const int count = static_cast<int>(mLines.size());
    int first = count - 1;
    for (int i = 0; i < count; ++i) {
        if (mLines[static_cast<size_t>(i)].top >= visible.top) {
            first = i;
            break;
        }
    }
    // Stays -1 if no line starts inside the visible range, which again makes the range empty.
    int last = -1;
    for (int i = first; i < count && mLines[static_cast<size_t>(i)].top < visible.bottom; ++i) {
        if (mLines[static_cast<size_t>(i)].top >= visible.top) last = i;
    }
    mFirstVisibleLine = first;
    mLastVisibleLine = last;
}

void NewRichBreakSection::updateVisibleLines(const Rect& /*visible*/) {
    // Never visible, so never updated.
}

// ---- Layout ----

void NewRichSection::translateEmotion() {
    // The most digits an emotion id may have, which bounds the search behind a '#'.
    const int most = NewRichEditboxEmotionComponent::getEmotionDigitNum();
    if (most < 1) return;
    for (size_t mark = 0; mark < mComponents.size(); ++mark) {
        const NewRichEditboxComponent& candidate = *mComponents[mark];
        if (!IsPlainUnit(candidate) || candidate.getText()[0] != u'#') continue;
        size_t digits = 0;
        // The bounds test comes before the component is read, so a '#' at the very end is not
        // followed past the list.
        while (digits < static_cast<size_t>(most) && mark + 1 + digits < mComponents.size() &&
               IsDigit(*mComponents[mark + 1 + digits])) {
            ++digits;
        }
        // The player may still be typing digits.
        if (digits == 0 || (mark + 1 + digits == mCursor && digits < static_cast<size_t>(most))) continue;
        // The longest id that exists wins. If "#123" has no emotion 123 but there is a 12, the
        // result is emotion 12 followed by the character 3.
        for (size_t length = digits; length >= 1; --length) {
            unsigned id = 0;
            for (size_t d = 0; d < length; ++d) id = id * 10 + (mComponents[mark + 1 + d]->getText()[0] - u'0');
            if (!NewRichEditboxEmotionComponent::emotionExist(static_cast<int>(id))) continue;
            // Views refer to the components that are about to be destroyed; the indices and lines
            // are cleared along with them.
            mViews.clear();
            mViewComponents.clear();
            mLines.clear();
            auto emotion = std::make_unique<NewRichEditboxEmotionComponent>(id);
            mCharCount = mCharCount - mComponents[mark]->size() + emotion->size();
            // The emotion takes the place of the '#', so just the digits remain to be erased.
            mComponents[mark] = std::move(emotion);
            for (size_t d = 0; d < length; ++d) mCharCount -= std::min<size_t>(mCharCount, 1);
            mComponents.erase(mComponents.begin() + static_cast<ptrdiff_t>(mark + 1),
                              mComponents.begin() + static_cast<ptrdiff_t>(mark + 1 + length));
            // A cursor behind the digits moves left by their number and stays behind the emotion,
            // while one among them lands in front of it. With the mark at 2 and two digits, 5
            // becomes 3 and 4 becomes 2.
            const size_t after = mCursor > mark ? mCursor - mark : 0;
            mCursor -= std::min(length, after);
            break;
        }
    }
}

void NewRichSection::format() {
    // This has to run first, because it changes the list that the views and their indices are
    // built from.
    translateEmotion();
    // A section that is not locked takes its area's width again at each layout, which discards a
    // width set through setWidth.
    if (!mWidthLocked) setWidth({0, mArea.getWidth()});
    mViews.clear();
    mViewComponents.clear();
    mLines.clear();
    mViews.reserve(mComponents.size());
    mViewComponents.reserve(mComponents.size());
    // Counted afresh, so the running count kept by the editing methods is replaced with the exact
    // sum.
    mCharCount = 0;
    for (size_t i = 0; i < mComponents.size(); ++i) {
        mCharCount += mComponents[i]->size();
        // A component that gets no view is still counted. View and component positions can
        // therefore differ, which is why the index is stored beside the view.
        if (auto view = createView(*mComponents[i])) {
            mViews.push_back(std::move(view));
            mViewComponents.push_back(i);
        }
    }
    layoutViews();

    float top = mVerticalOffset;
    float widest = 0;
    for (LineInfo& line : mLines) {
        line.top = top;
        top += line.height;
        widest = std::max(widest, line.width);
    }
    // The height includes the vertical offset, because `top` started from it: an offset of 5 and
    // two lines of 20 give 45.
    mExtent = {widest, top};
    // Cleared last, since setWidth above may have set it again.
    mChanged = false;
}

void NewRichSection::layoutViews() {
    const float room = mSingleLine ? kUnboundedWidth : getPixelSize().width;
    std::vector<std::unique_ptr<NewRichEditboxView>> placed;
    std::vector<size_t> placedComponents;
    placed.reserve(mViews.size());
    placedComponents.reserve(mViews.size());

    LineInfo line;
    float left = room;
    // Puts a view at the end of the current line and takes its width off the room left. The caller
    // passes the size it has already measured, which spares a cut text another measurement.
    const auto place = [&](std::unique_ptr<NewRichEditboxView> view, size_t component, const Size& size) {
        line.width += size.width;
        line.height = std::max(line.height, size.height);
        left -= size.width;
        ++line.viewCount;
        placed.push_back(std::move(view));
        placedComponents.push_back(component);
    };
    const auto endLine = [&] {
        mLines.push_back(line);
        // Lines refer to views by position in `placed`, so the next line begins at the next view
        // to be added. `placed` must become mViews in this same order.
        line = LineInfo{static_cast<unsigned>(placed.size())};
        left = room;
    };

    bool stopped = false;
    for (size_t i = 0; i < mViews.size() && !stopped; ++i) {
        // The slot left behind is null; the loop at the end uses that to tell which views were not
        // reached.
        std::unique_ptr<NewRichEditboxView> view = std::move(mViews[i]);
        const size_t component = mViewComponents[i];
        // Each pass places the view or a piece of it, or ends a line that holds something. An
        // empty line takes at least one unit, so the loop comes to an end even with no width at
        // all.
        while (view) {
            // Measured once, and only as far as the room left: a cut view measures its text on every call, and the
            // rest of a long text would otherwise be measured whole for every line it fills.
            const Size size = view->getPixelSizeWithin(std::max(left, 0.0f));
            if (view->getComponent().getType() == NewRichEditboxComponent::Break) {
                // The break is placed on the line it ends, so that the cursor can be found behind
                // it.
                place(std::move(view), component, size);
                endLine();
                // A single-line section stops at its first break.
                stopped = mSingleLine;
                break;
            }
            // Testing `left` too keeps a full line from taking a view of zero width, which would
            // otherwise pass the comparison.
            if (size.width <= left && left > 0) {
                place(std::move(view), component, size);
                break;
            }
            // It does not fit: the part that does ends the line, and the rest goes on the next. A head of nothing
            // is not cut off at all.
            const size_t fits = view->getUnitsWithin(std::max(left, 0.0f));
            std::unique_ptr<NewRichEditboxView> head = fits > 0 ? view->splitUnits(fits) : nullptr;
            if (head && head->getLength() > 0) {
                // Cutting gave the head its own range, so `size`, measured for the uncut view,
                // does not apply to it.
                const Size headSize = head->getPixelSize();
                place(std::move(head), component, headSize);
                endLine();
                // When the head took everything, an empty remainder would otherwise go on to the
                // next line as a view of its own.
                if (view->getLength() == 0) view.reset();
                continue;
            }
            // The view may still fit on a line of its own, so the current one is ended and the
            // view is tried again with the full room.
            if (line.viewCount > 0) {
                endLine();
                continue;
            }
            // Not even an empty line has room for it. So that the layout still moves on, the line takes one code
            // unit of a text, or a whole image, however wide.
            if (view->getLength() > 1 && (head = view->splitUnits(1))) {
                const Size headSize = head->getPixelSize();
                place(std::move(head), component, headSize);
            } else {
                // Measured again in full, because `size` may come from a measurement that stopped
                // just past the room left.
                const Size whole = view->getPixelSize();
                place(std::move(view), component, whole);
            }
            endLine();
        }
    }
    // A text that ends in a break leaves `line` empty at this point, so no further line is added
    // for it.
    if (line.viewCount > 0) mLines.push_back(line);
    // Views past a single line's end are not shown, but stay so that indices still find their components.
    for (size_t i = 0; i < mViews.size(); ++i) {
        if (mViews[i]) {
            placed.push_back(std::move(mViews[i]));
            placedComponents.push_back(mViewComponents[i]);
        }
    }
    mViews = std::move(placed);
    mViewComponents = std::move(placedComponents);
}

bool NewRichSection::update(float elapsed) {
    // A section with no visible lines does not advance its animations.
    if (mLastVisibleLine < mFirstVisibleLine) return false;
    bool changedAny = false;
    // The call stands to the left of ||. The other way round, the first view that changed would
    // keep the later ones from being updated.
    for (const auto& view : mViews) changedAny = view->update(elapsed) || changedAny;
    return changedAny;
}

// ---- Drawing ----

float NewRichSection::viewTopInLine(const LineInfo& line, NewRichEditboxView& view) const {
    // The height of the line that the view leaves free. A view 20 high in a line of 30 moves down
    // 5 when centred and 10 at the bottom.
    const float room = line.height - view.getPixelSize().height;
    switch (mOwner.getTextVerticalAlignment()) {
        case NewRichEditbox::AlignCentre: return room * 0.5f;
        case NewRichEditbox::AlignBottom: return room;
        default: return 0;
    }
}

void NewRichSection::getDrawList(const Rect& area, const ColourRect& colours, const Rect& clip, const Vector2& scroll,
                                 DrawList& drawList, DrawList& underlineList) const {
    ColourRect shaded = colours;
    // The alpha goes into the shared colours once, here. Views apply the separate alpha argument
    // to colours that come from their component.
    shaded.modulateAlpha(mOwner.getEffectiveAlpha());
    DrawList texts;
    for (const LineInfo& line : mLines) {
        float x = area.left + alignmentStart(line) - scroll.x;
        for (unsigned i = line.firstView; i < line.firstView + line.viewCount; ++i) {
            NewRichEditboxView& view = *mViews[i];
            // The entry holds a plain pointer to the view, so the lists have to be used before the
            // next layout or edit replaces the views.
            const DrawEntry entry{
                &view, {x, area.top + mVerticalOffset + line.top + viewTopInLine(line, view)}, shaded, clip};
            const int type = view.getComponent().getType();
            if (type == NewRichEditboxComponent::Picture || type == NewRichEditboxComponent::Emotion) {
                drawList.push_back(entry);
            } else if (type != NewRichEditboxComponent::Break) {
                texts.push_back(entry);
                // The cast holds because pictures, emotions and breaks are sorted out above, and
                // createView gives the remaining viewed types a text view.
                if (static_cast<const NewRichEditboxTextComponent&>(view.getComponent()).isUnderline()) {
                    underlineList.push_back(entry);
                }
            }
            x += view.getPixelSize().width;
        }
    }
    // Every text is drawn before every image.
    drawList.insert(drawList.begin(), texts.begin(), texts.end());
}

void NewRichSection::draw(GeometryBuffer& buffer, const Rect& area, const ColourRect& colours, const Rect* clip) {
    DrawList entries, underlines;
    // Without a clip the section is clipped to its own area. The empty vector means no scrolling.
    getDrawList(area, colours, clip ? *clip : area, {}, entries, underlines);
    for (const DrawEntry& entry : entries) {
        entry.view->draw(buffer, entry.position, &entry.colours, mOwner.getEffectiveAlpha(), &entry.clip, 0, 0, false);
    }
    // Underlines come after the entries, so they lie on top of both texts and images.
    for (const DrawEntry& entry : underlines) {
        entry.view->drawUnderline(buffer, entry.position, &entry.colours, mOwner.getEffectiveAlpha(), &entry.clip, 0, 0,
                                  false);
    }
}

void NewRichSection::OnMouseClick(MouseEventArgs& args) {
    // The component hears of the click before the selection is dropped and the cursor moves. A
    // click beside the views still does both of those.
    if (NewRichEditboxView* view = getViewAtPosition(args.position)) view->OnMouseClicked(args);
    clearSelection();
    setCursorPos(CoordConverter::screenToWindow(mOwner, args.position) - mOwner.getTextRenderArea().getPosition());
}

}  // namespace Gui
