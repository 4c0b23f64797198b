/*
 * Measures, cuts, hit-tests and draws the pieces that lines of a rich edit box are made of. A text
 * view covers a range of code units of its component's text, and measuring, hit tests and drawing
 * read that range through getUnits. To wrap a long text, layout asks getUnitsWithin how much fits
 * and hands the count to splitUnits, which returns the head and shrinks the view itself to the
 * rest. Indices given to a view count from its own start, which is added before editing reaches
 * the component. Image and break views are not cut.
 */
#include "gui/widgets/newrichedit/NewRichEditboxViews.h"

#include <stdexcept>

#include "gui/core/system/System.h"
#include "gui/resources/Image.h"
#include "gui/text/Font.h"

namespace Gui {
namespace {

// Also stands for "no colour of its own": chooseColours lets the caller's colours replace it.
const ColourRect kWhite(colour(0xFFFFFFFF));

}  // namespace

// The range starts as the whole component, from 0 to its maxIndex. mWhole stays false here, and
// the public text constructor turns it on.
NewRichEditboxView::NewRichEditboxView(NewRichEditboxComponent& component)
    : mComponent(component), mLength(component.maxIndex()) {}

// A whole view ignores mStart and mLength and shows the text as it now is. A cut one takes its
// range: a start equal to the text's size gives an empty result, and a length past the end is
// shortened by substr, so start 3 and length 9 in five units give two.
std::u16string_view NewRichEditboxView::getUnits() const {
    const std::u16string_view text = mComponent.getText().view();
    if (mWhole) return text;
    if (mStart > text.size()) throw std::out_of_range("Index is out of range for this Gui::String");
    return text.substr(mStart, mLength);
}

String NewRichEditboxView::getText() const {
    return String(getUnits());
}

// The component gets the index before the cursor, counted in its own text: index 2 in a view that
// starts at 5 passes 6. At 0 the subtraction would wrap round, so 0 is passed.
bool NewRichEditboxView::handleBackSpace(size_t index) {
    const size_t at = index + mStart;
    return mComponent.HandleBackSpace(at > 0 ? at - 1 : 0);
}

void NewRichEditboxView::handleChar(size_t index, const String& text) {
    mComponent.HandleChar(index + mStart, text);
}

// ---- Text ----

NewRichEditboxTextView::NewRichEditboxTextView(NewRichEditboxTextComponent& component) : NewRichEditboxView(component) {
    // This must come before measure, which reads through getUnits. The size is then kept, so a
    // later change of the text or font shows in it only once a new view is made.
    mWhole = true;
    mSize = measure();
}

NewRichEditboxTextView::NewRichEditboxTextView(NewRichEditboxTextComponent& component, size_t start, size_t length)
    : NewRichEditboxView(component) {
    // mWhole stays false and mSize is not filled in, so a head measures its range whenever its
    // size is asked for.
    mStart = start;
    mLength = length;
}

const Font* NewRichEditboxTextView::font() const {
    const Font* own = text().getFont();
    return own ? own : System::getSingleton().getDefaultFont();
}

Size NewRichEditboxTextView::measure(float limit) const {
    const Font* face = font();
    // Without a font the text takes no room at all. Otherwise mExtraHeight makes the view taller
    // than the font, which getOffsetOfIndex and the selection brush do not follow.
    if (!face) return {};
    return {face->getExtentUpTo(getUnits(), 1, limit), face->getFontHeight() + mExtraHeight};
}

Size NewRichEditboxTextView::getPixelSize() {
    return mWhole ? mSize : measure();
}

Size NewRichEditboxTextView::getPixelSizeWithin(float room) {
    // The stored full width is a right answer for a whole view even beyond `room`. A cut view has
    // no stored size and may stop measuring early.
    return mWhole ? mSize : measure(room);
}

size_t NewRichEditboxTextView::getIndexAtOffset(float x) {
    const Font* face = font();
    return face ? face->getCharAtPixel(getText(), 0, x) : 0;
}

Size NewRichEditboxTextView::getOffsetOfIndex(unsigned index) {
    const Font* face = font();
    const String shown = getText();
    // Index 0, an index past the view and a missing font give a zero size, height included.
    if (index == 0 || index > shown.length() || !face) return {};
    return {face->getExtentUpTo(shown.view().substr(0, index), 1), face->getFontHeight()};
}

float NewRichEditboxTextView::getCursorMinOffset() {
    const Font* face = font();
    const String shown = getText();
    return face && !shown.empty() ? face->getExtentUpTo(shown.view().substr(0, 1), 1) : 0;
}

std::unique_ptr<NewRichEditboxView> NewRichEditboxTextView::split(float width) {
    return splitUnits(getUnitsWithin(width));
}

size_t NewRichEditboxTextView::getUnitsWithin(float width) {
    const Font* face = font();
    // Without a font nothing counts as fitting, so split returns an empty head and leaves this
    // view's range as it was.
    return face ? face->getUnitAtPixel(getUnits(), 0, width, 1) : 0;
}

std::unique_ptr<NewRichEditboxView> NewRichEditboxTextView::splitUnits(size_t units) {
    // A count beyond the range takes all of it. A view of 10 units from 4, asked for 3, returns a
    // head covering 4 to 7 and keeps 7 units from 7.
    const size_t fits = std::min(units, mLength);
    // The head is made before mStart moves, because it begins where this view began.
    auto head = std::unique_ptr<NewRichEditboxTextView>(new NewRichEditboxTextView(text(), mStart, fits));
    mStart += fits;
    mLength -= fits;
    // A view that was already cut stays cut even when nothing more fits: it must not show the whole text again.
    mWhole = mWhole && fits == 0;
    // The stored size was that of the whole text. With mWhole now false, the rest is measured on
    // request.
    if (fits != 0) mSize = {};
    return head;
}

ColourRect NewRichEditboxTextView::chooseColours(const ColourRect* given, float alpha) const {
    const ColourRect& own = text().getColor();
    // Given colours are returned untouched, since NewRichSection has already put the box's alpha
    // into them; a second modulation would fade the text twice. A component's own red under a
    // given white stays red and gets the alpha below.
    if (given && (*given == own || own == kWhite)) return *given;
    ColourRect chosen = own;
    chosen.modulateAlpha(alpha);
    return chosen;
}

void NewRichEditboxTextView::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                  float alpha, const Rect* clip, float yOffset, float spaceExtra, bool /*flag*/) {
    if (const Font* face = font()) {
        face->drawText(buffer, getText(), {position.x, position.y + yOffset}, clip, chooseColours(colours, alpha),
                       spaceExtra);
    }
}

void NewRichEditboxTextView::drawUnderline(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                           float alpha, const Rect* clip, float yOffset, float spaceExtra,
                                           bool /*flag*/) {
    const Font* face = font();
    if (!face || !text().isUnderline()) return;
    face->drawTextUnderline(buffer, getText(), {position.x, position.y + yOffset}, clip, chooseColours(colours, alpha),
                            spaceExtra);
}

void NewRichEditboxTextView::DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                            const Rect* clip, const Image* brush, unsigned start, unsigned length) {
    const Font* face = font();
    if (!brush || !face) return;
    const String shown = getText();
    const auto units = shown.view();
    // substr throws for a start past the end, so the start is clamped; it shortens an excessive
    // length itself. In "hello", start 3 and length 9 mark "lo".
    const size_t from = std::min<size_t>(start, units.size());
    const float left = face->getExtentUpTo(units.substr(0, from), 1);
    const float width = face->getExtentUpTo(units.substr(from, length), 1);
    brush->draw(buffer, Rect(Vector2(position.x + left, position.y), Size(width, face->getFontHeight())), clip,
                colours ? *colours : kWhite);
}

// ---- Images ----

NewRichEditboxImageView::NewRichEditboxImageView(NewRichEditboxImageComponent& component)
    : NewRichEditboxView(component) {}

Size NewRichEditboxImageView::getPixelSize() {
    const Image* picture = image().getImage();
    // Layout still places a view without a picture, at zero size, so its component keeps its
    // index.
    if (!picture) return {};
    const float ratio = image().getSizeRatio();
    return {picture->getWidth() * ratio, picture->getHeight() * ratio};
}

Size NewRichEditboxImageView::getOffsetOfIndex(unsigned index) {
    // An image is a single position: its left edge is index 0, and any higher index is its right
    // edge.
    return index == 0 ? Size() : Size(getPixelSize().width, 0);
}

bool NewRichEditboxImageView::update(float elapsed) {
    // This test also guards the cast below, because pictures share this view class with emotions.
    if (image().getType() != NewRichEditboxComponent::Emotion) return false;
    // The component is given the total time since the view was made, not the single step. The
    // answer is true for an emotion on every call.
    mElapsed += elapsed;
    static_cast<NewRichEditboxEmotionComponent&>(mComponent).update(mElapsed);
    return true;
}

void NewRichEditboxImageView::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* /*colours*/,
                                   float alpha, const Rect* clip, float yOffset, float /*spaceExtra*/, bool /*flag*/) {
    const Image* picture = image().getImage();
    if (!picture) return;
    // Pictures are not tinted by the given colours; they take just the alpha.
    ColourRect white = kWhite;
    white.setAlpha(alpha);
    picture->draw(buffer, Rect(Vector2(position.x, position.y + yOffset), getPixelSize()), clip, white);
}

void NewRichEditboxImageView::DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                             const Rect* clip, const Image* brush, unsigned /*start*/,
                                             unsigned /*length*/) {
    // An image cannot be selected in part, so the brush covers it whole whatever range was asked
    // for.
    if (brush) brush->draw(buffer, Rect(position, getPixelSize()), clip, colours ? *colours : kWhite);
}

// ---- The factory ----

std::unique_ptr<NewRichEditboxView> createView(NewRichEditboxComponent& component) {
    // The case taken decides the static_cast as well as the view class, so a type listed here must
    // really derive from the component class it is cast to. NewRichSection::format gives a
    // component without a view no place on a line.
    switch (component.getType()) {
        case NewRichEditboxComponent::Text:
        case NewRichEditboxComponent::LinkText:
        case NewRichEditboxComponent::GoToLink:
            return std::make_unique<NewRichEditboxTextView>(static_cast<NewRichEditboxTextComponent&>(component));
        case NewRichEditboxComponent::Picture:
        case NewRichEditboxComponent::Emotion:
            return std::make_unique<NewRichEditboxImageView>(static_cast<NewRichEditboxImageComponent&>(component));
        case NewRichEditboxComponent::Break: return std::make_unique<NewRichEditboxBreakView>(component);
        default: return nullptr;
    }
}

}  // namespace Gui
