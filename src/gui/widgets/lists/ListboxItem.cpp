/*
 * Stores the state of list entries, measures their text and paints them. A text item parses its
 * string only when a size or a drawing is first asked for, then reuses the result until its text,
 * own font or colours are set again. Setters that can alter the size pass the news to an owner
 * that is a multi-column list. Drawing lays the brush down first and the lines of text over it.
 * The brush images are looked up during construction, so their imagesets must be available before
 * a text item is made.
 */
#include "gui/widgets/lists/ListboxItem.h"

#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/resources/Image.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/lists/ListMetrics.h"
#include "gui/widgets/lists/MultiColumnList.h"

namespace Gui {
namespace {

/// A text that has any height is given this much room beneath it.
constexpr float kTextMargin = 13;
/// Text lies this far below the top of its row.
constexpr float kTextDrop = 8;
/// The brush reaches beyond the item on the left and the right, and has a height of its own.
constexpr float kBrushLeftReach = 3;
constexpr float kBrushRightReach = 1;
constexpr float kBrushHeight = 29;

const Image& FindImage(const String& imageset, const String& image) {
    return ImagesetManager::getSingleton().get(imageset).getImage(image);
}

}  // namespace

// ---- ListboxItem ----

ListboxItem::ListboxItem(const String& text, unsigned itemId, void* userData, bool disabled, bool autoDelete)
    : mItemId(itemId), mUserData(userData), mDisabled(disabled), mAutoDelete(autoDelete) {
    // Not through the virtual setter: a derived item does not exist yet.
    mText = text;
}

void ListboxItem::setText(const String& text) {
    mText = text;
    noteSizeChange();
    if (mOwner) mOwner->invalidate();
}

void ListboxItem::setOwnerWindow(Window* owner, bool /*centre*/) {
    mOwner = owner;
}

// The cast yields null both for an item without an owner and for an owner of another kind, so
// neither is told anything.
void ListboxItem::noteSizeChange() const {
    if (auto* grid = dynamic_cast<MultiColumnList*>(mOwner)) grid->notifyItemSizeChanged();
}

// The exchange stores the new state and hands back the old one: turning hover on twice answers
// true, then false.
bool ListboxItem::SetMouseOn(bool on) {
    return std::exchange(mMouseOn, on) != on;
}

void ListboxItem::setSelectionBrushImage(const String& imageset, const String& image) {
    mSelectionBrush = &FindImage(imageset, image);
}

// Works on a copy, so the caller's colours keep their alpha.
ColourRect ListboxItem::getModulateAlphaColourRect(const ColourRect& colours, float alpha) {
    ColourRect result = colours;
    result.modulateAlpha(alpha);
    return result;
}

// ---- ListboxTextItem ----

BasicRenderedStringParser ListboxTextItem::d_stringParser;

ListboxTextItem::ListboxTextItem(const String& text, unsigned itemId, void* userData, bool disabled, bool autoDelete)
    : ListboxItem(text, itemId, userData, disabled, autoDelete),
      mMouseOnImage(&FindImage("component", "ListBoxItemMouseOn")),
      mBrushLeft(&FindImage("component5", "SelectionBrushLeft")),
      mBrushMiddle(&FindImage("component5", "SelectionBrushMiddle")),
      mBrushRight(&FindImage("component5", "SelectionBrushRight")) {}

void ListboxTextItem::setText(const String& text) {
    ListboxItem::setText(text);
    mRenderedStringValid = false;
}

// Without `centre` the format stays as it was; letting go of the item does not undo an earlier
// centring.
void ListboxTextItem::setOwnerWindow(Window* owner, bool centre) {
    ListboxItem::setOwnerWindow(owner, centre);
    if (centre) mHorzFormat = 1;
}

Font* ListboxTextItem::getFont() const {
    if (Font* own = mFont) return own;
    if (mOwner) {
        if (Font* inherited = mOwner->getFont()) return inherited;
    }
    return System::getSingleton().getDefaultFont();
}

void ListboxTextItem::setFont(Font* font) {
    mFont = font;
    mRenderedStringValid = false;
    noteSizeChange();
}

void ListboxTextItem::setFont(const String& name) {
    setFont(&FontManager::getSingleton().get(name));
}

void ListboxTextItem::setTextColours(const ColourRect& colours) {
    mTextColours = colours;
    mRenderedStringValid = false;
    noteSizeChange();
}

// Callers check first that there is a font. It is const because it fills only the mutable cache.
void ListboxTextItem::parseTextString() const {
    mRenderedString = d_stringParser.parse(getText(), getFont(), &mTextColours);
    mRenderedStringValid = true;
    mPixelSize = {0, 0};
    for (size_t line = 0; line < mRenderedString.getLineCount(); ++line) {
        const Size extent = mRenderedString.getPixelSize(line);
        mPixelSize.width = std::max(mPixelSize.width, extent.width);
        mPixelSize.height += extent.height;
    }
    // Added once per item, not per line: two lines of 16 pixels give 32 + 13 = 45. Text without
    // height stays at 0.
    if (mPixelSize.height > 0.5f) mPixelSize.height += kTextMargin;
}

Size ListboxTextItem::getPixelSize() const {
    if (!getFont()) return {0, 0};
    if (!mRenderedStringValid) parseTextString();
    return mPixelSize;
}

void ListboxTextItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clip,
                           bool drawBrush) const {
    // Comes before the font check, so an item without a font still shows its brush.
    if ((mSelected || mMouseOn) && drawBrush) {
        // A target from x 10 to 110 with its top at 50 gives a brush from 7 to 111, and from 50 to
        // 79 whatever the target's height.
        const Rect brush(target.left - kBrushLeftReach, target.top, target.right + kBrushRightReach,
                         target.top + kBrushHeight);
        // A given clip is widened by the same reach, or the brush's ends would be cut off at its
        // edges. Without one, the target itself bounds the brush.
        const Rect brushClip =
            clip ? Rect(clip->left - kBrushLeftReach, clip->top, clip->right + kBrushRightReach, clip->bottom + 1)
                 : target;
        drawSelectBrush(buffer, brush, brushClip, alpha);
    }

    const Font* font = getFont();
    if (!font) return;
    if (!mRenderedStringValid) parseTextString();

    Vector2 origin(target.left, target.top + kTextDrop);
    const float textWidth = getPixelSize().width;
    // The widest line sets the shift for all lines, so the block is centred and shorter lines
    // share its left edge. A target of 100 and a text of 40 shift it by 30.
    if (mHorzFormat == 1) origin.x += (target.getWidth() - textWidth) * 0.5f;
    if (mHorzFormat == 2) origin.x += textWidth;
    // Half of the spacing that the glyphs leave over goes above the text: spacing 20, ascender 12
    // and descender -4 leave 4, so 2 pixels.
    origin.y +=
        static_cast<float>(RoundToInt((font->getLineSpacing() - (font->getAscender() - font->getDescender())) * 0.5f));

    const ColourRect colours = getModulateAlphaColourRect(ColourRect(colour(0xFFFFFFFF)), alpha);
    for (size_t line = 0; line < mRenderedString.getLineCount(); ++line) {
        mRenderedString.draw(line, buffer, origin, &colours, clip, 0);
        origin.y += mRenderedString.getPixelSize(line).height;
    }
}

void ListboxTextItem::drawSelectBrush(GeometryBuffer& buffer, const Rect& area, const Rect& clip, float alpha) const {
    const Image* left = mBrushLeft;
    const Image* middle = mBrushMiddle;
    const Image* right = mBrushRight;
    if (!left || !middle || !right) return;
    const ColourRect colours = getModulateAlphaColourRect(ColourRect(colour(0xFFFFFFFF)), alpha);
    // The end pieces keep their own widths and the middle takes the rest: an area 104 wide with
    // ends of 10 leaves it 84.
    const float middleLeft = area.left + left->getWidth();
    const float middleRight = area.right - right->getWidth();
    left->draw(buffer, Rect(area.left, area.top, middleLeft, area.bottom), &clip, colours, TopLeftToBottomRight);
    middle->draw(buffer, Rect(middleLeft, area.top, middleRight, area.bottom), &clip, colours, TopLeftToBottomRight);
    right->draw(buffer, Rect(middleRight, area.top, area.right, area.bottom), &clip, colours, TopLeftToBottomRight);
}

}  // namespace Gui
