/*
 * Implements the three kinds of piece that make up a line of rendered text: text runs, images and
 * windows. Each finds its corner through `place`, which turns line height, alignment and padding
 * into a position and a vertical scale, and measures itself through `padded`. Text can be cut:
 * `split` copies the front into a new component and advances an offset here, and measuring and
 * counting read only what lies past that offset. Images and windows throw when asked to split.
 * Text and images draw into the geometry buffer, while a window only has a move requested for it.
 */
#include "gui/text/RenderedStringComponent.h"

#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/EmbeddedWindowMoves.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

constexpr const char* kTextClass = "RenderedStringTextComponent";
constexpr const char* kImageClass = "RenderedStringImageComponent";
constexpr const char* kWidgetClass = "RenderedStringWidgetComponent";

// Being [[noreturn]], this lets the split overrides that only call it do without a return
// statement.
[[noreturn]] void throwUnsplittable(const char* className) {
    throw InvalidRequestException(String(className) + "::split: this component does not support being split.");
}

}  // namespace

// Given an empty size, this yields the padding alone, which is how `getWidthUpTo` uses it.
Size RenderedStringComponent::padded(const Size& content) const {
    return Size(mPadding.left + mPadding.right, mPadding.top + mPadding.bottom) + content;
}

// Aligns the padded height, then steps inside the padding. Content 20 high with padding 2 above
// and 3 below counts as 25; in a line of 45, centring lowers it by (45 - 25) * 0.5 = 10 and bottom
// alignment by 20, and the top padding then adds 2 to either.
RenderedStringComponent::Placement RenderedStringComponent::place(VerticalFormatting formatting,
                                                                  const Vector2& position, float contentHeight,
                                                                  float verticalSpace, const char* className) const {
    const float height = padded({0, contentHeight}).height;
    const auto lowered = [&](float by) { return position + Vector2(0, by) + mPadding.getPosition(); };
    switch (formatting) {
        case VF_TOP_ALIGNED: return {lowered(0), 1};
        case VF_CENTRE_ALIGNED: return {lowered((verticalSpace - height) * 0.5f), 1};
        case VF_BOTTOM_ALIGNED: return {lowered(verticalSpace - height), 1};
        // Content without any height would otherwise divide by zero.
        case VF_STRETCHED: return {lowered(0), height != 0 ? verticalSpace / height : 1};
        default:
            throw InvalidRequestException(String(className) + "::draw: unknown VerticalFormatting option specified.");
    }
}

// ---- Text ----

RenderedStringTextComponent::RenderedStringTextComponent(const String& text, const String& fontName) : mText(text) {
    // With an empty name `mFont` stays null and the run follows whatever the default font is at
    // each use. An unknown name instead stores the font that is the default right now.
    if (fontName.empty()) return;
    const Font* font = FontManager::getSingleton().find(fontName);
    mFont = font ? font : System::getSingleton().getDefaultFont();
}

const String& RenderedStringTextComponent::getText() const {
    // The exchange resets the offset as it hands over the count, so a second call erases nothing.
    // "Hello" with an offset of 2 becomes "llo" with an offset of 0.
    if (mSplitOff != 0) mText.erase(0, std::exchange(mSplitOff, 0));
    return mText;
}

void RenderedStringTextComponent::setText(const String& text) {
    mText = text;
    // The offset counted units of the old text; kept, it would hide the start of the new one or
    // lie beyond its end.
    mSplitOff = 0;
}

void RenderedStringTextComponent::setFont(const String& name) {
    mFont = System::findFont(name);
}

// May be null when there is no default font either: `draw` then does nothing, measuring gives the
// padding alone and `split` throws.
const Font* RenderedStringTextComponent::getEffectiveFont() const {
    return mFont ? mFont.get() : System::getSingleton().getDefaultFont();
}

void RenderedStringTextComponent::SetBorderInf(bool enabled, const ColourRect& colours) {
    mBorder = enabled;
    mBorderColours = colours;
}

void RenderedStringTextComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
                                       const Rect* clip, float verticalSpace, float spaceExtra) const {
    const Font* font = getEffectiveFont();
    if (!font) return;
    Placement placement = place(getVerticalFormatting(), position, font->getFontHeight(), verticalSpace, kTextClass);
    if (mBorder) placement.position += Vector2(1, 1);
    ColourRect colours = mColours;
    if (modColours) colours *= *modColours;
    font->drawText(buffer, getText(), placement.position, clip, colours, spaceExtra, 1, placement.yScale, false,
                   mBorder, mBorderColours);
}

Size RenderedStringTextComponent::getPixelSize() const {
    const Font* font = getEffectiveFont();
    return padded(font ? Size(font->getExtentUpTo(remainingText(), 1), font->getFontHeight()) : Size());
}

float RenderedStringTextComponent::getWidthUpTo(float limit) const {
    constexpr float kRoundingMargin = 1;
    const Font* font = getEffectiveFont();
    const float padding = padded({}).width;
    // `limit` includes the padding but the font measures bare text, so the padding comes off first
    // and goes back on after. With a limit of 100 and 8 of padding in all, the font measures up to
    // 93. The extra pixel keeps rounding from pulling an over-wide result back to the limit.
    return padding + (font ? font->getExtentUpTo(remainingText(), 1, limit - padding + kRoundingMargin) : 0);
}

std::unique_ptr<RenderedStringComponent> RenderedStringTextComponent::split(float splitPoint, bool firstComponent) {
    const Font* font = getEffectiveFont();
    if (!font) throw InvalidRequestException("RenderedStringTextComponent::split: unable to split with no font set.");

    const size_t fitting = font->getUnitAtPixel(remainingText(), 0, splitPoint, 1);
    // When nothing fits, "Hello" still gives up "H" as the first component, but an empty piece
    // otherwise. `substr` stops at the end, so an empty text is no problem.
    const std::u16string_view taken = remainingText().substr(0, std::max<size_t>(fitting, firstComponent ? 1 : 0));
    // Passes on the run's own font, even if null, so that both halves keep following the default
    // font.
    auto left = std::make_unique<RenderedStringTextComponent>(String(taken), mFont.get());
    left->setPadding(getPadding());
    left->setVerticalFormatting(getVerticalFormatting());
    left->setColours(mColours);
    left->SetBorderInf(mBorder, mBorderColours);
    mSplitOff += static_cast<String::size_type>(taken.size());
    return left;
}

std::unique_ptr<RenderedStringComponent> RenderedStringTextComponent::clone() const {
    return std::make_unique<RenderedStringTextComponent>(*this);
}

size_t RenderedStringTextComponent::getSpaceCount() const {
    const std::u16string_view text = remainingText();
    return static_cast<size_t>(std::count(text.begin(), text.end(), u' '));
}

// ---- Images ----

void RenderedStringImageComponent::setImage(const String& imageset, const String& image) {
    const bool named = !imageset.empty() && !image.empty();
    mImage = named ? &ImagesetManager::getSingleton().get(imageset).getImage(image) : nullptr;
}

// Needs an image, which both callers check first. Each dimension falls back by itself: a set size
// of 32 by 0 on an image of 64 by 48 gives 32 by 48.
Size RenderedStringImageComponent::getContentSize() const {
    return {mSize.width != 0 ? mSize.width : mImage->getWidth(),
            mSize.height != 0 ? mSize.height : mImage->getHeight()};
}

void RenderedStringImageComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect*,
                                        const Rect* clip, float verticalSpace, float) const {
    if (!mImage) return;
    const Size size = getContentSize();
    const Placement placement = place(getVerticalFormatting(), position, size.height, verticalSpace, kImageClass);
    mImage->draw(buffer, placement.position, Size(size.width, size.height * placement.yScale), clip, kOpaqueWhite);
}

// Without an image not even the padding takes up room.
Size RenderedStringImageComponent::getPixelSize() const {
    return mImage ? padded(getContentSize()) : Size();
}

std::unique_ptr<RenderedStringComponent> RenderedStringImageComponent::split(float, bool) {
    throwUnsplittable(kImageClass);
}

std::unique_ptr<RenderedStringComponent> RenderedStringImageComponent::clone() const {
    return std::make_unique<RenderedStringImageComponent>(*this);
}

// ---- Windows ----

void RenderedStringWidgetComponent::setWindow(const String& name) {
    mWindow = WindowManager::getSingleton().getWindow(name);
}

void RenderedStringWidgetComponent::draw(GeometryBuffer&, const Vector2& position, const ColourRect*, const Rect*,
                                         float verticalSpace, float) const {
    Window* window = mWindow;
    if (!window) return;
    VerticalFormatting formatting = getVerticalFormatting();
    if (formatting == VF_STRETCHED) {
        logMessage(
            "RenderedStringWidgetComponent::draw: VF_STRETCHED specified but is unsupported for Widget types; "
            "defaulting to VF_CENTRE_ALIGNED instead.");
        // Only the corner from `place` is used below, never its scale, so stretching could have no
        // effect on the window.
        formatting = VF_CENTRE_ALIGNED;
    }
    Vector2 corner = place(formatting, position, window->getPixelSize().height, verticalSpace, kTextClass).position;
    // The text is placed in the parent's outer area, a child in its inner one.
    if (const Window* parent = window->getParent()) {
        // With the parent's outer area at (100, 100) and its inner one at (108, 120), a corner of
        // (150, 160) becomes (142, 140).
        corner -= parent->getUnclippedInnerRect().getPosition() - parent->getUnclippedOuterRect().getPosition();
    }
    EmbeddedWindowMoves::request(*window, corner);
}

Size RenderedStringWidgetComponent::getPixelSize() const {
    return mWindow ? padded(mWindow->getPixelSize()) : Size();
}

std::unique_ptr<RenderedStringComponent> RenderedStringWidgetComponent::split(float, bool) {
    throwUnsplittable(kWidgetClass);
}

std::unique_ptr<RenderedStringComponent> RenderedStringWidgetComponent::clone() const {
    // Copies the reference and not the window, so drawing either component moves the same window.
    return std::make_unique<RenderedStringWidgetComponent>(*this);
}

}  // namespace Gui
