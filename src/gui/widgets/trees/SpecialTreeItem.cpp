/*
 * Holds one row of a special tree: its text, font, colours, icon and a list of owned rich-text
 * components. The row's size comes from parsing the text, and the result is kept until the text,
 * font or colours are set again. The components are a separate path: markup is handed to
 * SpecialTreeItem_xmlHandler, which calls back into addChildCompent for each element it
 * understands. The item also keeps a pointer to its owning tree, used for the fallback font and
 * for the goodbye in the destructor.
 */
#include <algorithm>

#include "gui/core/system/System.h"
#include "gui/resources/Image.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/RenderedStringParser.h"
#include "gui/widgets/richedit/RichEditboxComponents.h"
#include "gui/widgets/trees/SpecialTree.h"
#include "gui/widgets/trees/SpecialTreeItem_xmlHandler.h"

namespace Gui {
namespace {

BasicRenderedStringParser& Parser() {
    // One parser is shared by all items and built on first use.
    static BasicRenderedStringParser parser;
    return parser;
}

}  // namespace

const colour SpecialTreeItem::DefaultTextColour(0xFFFFFFFF);
const colour SpecialTreeItem::DoneTextColour(0xFF00FF00);
const colour SpecialTreeItem::FailTextColour(0xFFFF0000);

SpecialTreeItem::SpecialTreeItem(const String& text, unsigned itemId, int64_t time, Font* font, void* userData)
    : mText(text), mItemId(itemId), mUserData(userData), mTime(time), mFont(font) {}

SpecialTreeItem::~SpecialTreeItem() {
    // Deleted by its maker while the tree held it: the tree lets go.
    if (mOwner) mOwner->forgetItem(this);
}

void SpecialTreeItem::setText(const String& text) {
    mText = text;
    mRenderedStringValid = false;
}

void SpecialTreeItem::setTime(int64_t time) {
    mTime = time;
}

// The item's own font wins, then the tree's, then the system default. The result can still be
// null, and both getPixelSize and draw check for that.
Font* SpecialTreeItem::getFont() const {
    if (mFont) return mFont;
    if (mOwner) {
        if (Font* font = mOwner->getFont(false)) return font;
    }
    return System::getSingleton().getDefaultFont();
}

void SpecialTreeItem::setFont(Font* font) {
    mFont = font;
    mRenderedStringValid = false;
}

void SpecialTreeItem::setFont(const String& name) {
    // The lookup throws on an unknown name before anything is assigned, so the old font stays.
    setFont(&FontManager::getSingleton().get(name));
}

void SpecialTreeItem::setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight) {
    mTextColours = ColourRect(topLeft, topRight, bottomLeft, bottomRight);
    mRenderedStringValid = false;
}

void SpecialTreeItem::addChildCompent(RichEditboxComponent* component) {
    // The item takes ownership of the pointer. Null is dropped and uses up no index.
    if (component) mComponents.emplace_back(component);
}

RichEditboxComponent* SpecialTreeItem::getCompentFromIndex(size_t index) const {
    return index < mComponents.size() ? mComponents[index].get() : nullptr;
}

void SpecialTreeItem::ParseChildrenCompentText(const String& markup) {
    // Old components go first, even when the new markup is empty. The handler does its whole work
    // in its constructor, so the local is not used again.
    mComponents.clear();
    if (markup.empty()) return;
    SpecialTreeItem_xmlHandler handler("<content>" + markup + " </content>", this);
}

Size SpecialTreeItem::getPixelSize() const {
    const Font* font = getFont();
    if (!font) return {0, 0};
    if (!mRenderedStringValid) {
        mRenderedString = Parser().parse(mText, font, &mTextColours);
        mPixelSize = {};
        for (size_t line = 0; line < mRenderedString.getLineCount(); ++line) {
            const Size extent = mRenderedString.getPixelSize(line);
            // Lines stack, so widths take the maximum and heights add up: lines of 80x14 and
            // 120x14 give 120x28.
            mPixelSize = {std::max(mPixelSize.width, extent.width), mPixelSize.height + extent.height};
        }
        mRenderedStringValid = true;
    }
    return mPixelSize;
}

void SpecialTreeItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    Vector2 textStart = target.getPosition();
    if (mIcon) {
        ColourRect white(colour(0xFFFFFFFF));
        white.modulateAlpha(alpha);
        const float side = target.getHeight();
        mIcon->draw(buffer, Rect(target.getPosition(), Size(side, side)), clipper, white);
        // The icon is a square as high as the row, so in a row 16 high the text starts 16 further
        // right.
        textStart.x += side;
    }
    if (const Font* font = getFont()) font->drawText(buffer, mText, textStart, clipper, mTextColours);
}

}  // namespace Gui
