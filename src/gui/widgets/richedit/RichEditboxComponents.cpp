#include "gui/widgets/richedit/RichEditboxComponents.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/resources/Image.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/indicators/CompnentTip.h"
#include "gui/widgets/richedit/RichEditboxMarkup.h"

namespace Gui {
namespace {

const colour kOpaqueWhite(0xFFFFFFFF);

ColourRect Modulated(ColourRect own, const ColourRect* by) {
    if (by) own *= *by;
    return own;
}

}  // namespace

const String RichEditboxComponent::EventNamespace("RichEditboxComponent");
const String RichEditboxComponent::EventMouseButtonDown("MouseButtonDown");
const String RichEditboxComponent::EventMouseEnter("MouseEnter");
const String RichEditboxComponent::EventMouseLeave("MouseLeave");
const String RichEditboxComponent::EventGuideEnd("GuideEnd");

RichEditboxComponent::RichEditboxComponent(const RichEditboxComponent& other)
    : EventSet(), mMargins(other.mMargins), mType(other.mType), mLineSpace(other.mLineSpace), mGuide(other.mGuide) {}

RichEditboxComponent& RichEditboxComponent::operator=(const RichEditboxComponent& other) {
    mMargins = other.mMargins;
    mType = other.mType;
    mLineSpace = other.mLineSpace;
    mGuide = other.mGuide;
    return *this;
}

void RichEditboxComponent::fireComponentEvent(const String& name, const String& eventNamespace) {
    RichEditBoxCoponentEventArgs args(this);
    fireEvent(name, args, eventNamespace);
}

void RichEditboxComponent::DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect& colours,
                                          const Rect* clip, const Image* image, size_t /*from*/, size_t /*to*/) const {
    if (image) image->draw(buffer, position, getPixelSize(), clip, colours);
}

void RichEditboxComponent::DrawMouseOnFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect& colours,
                                           const Rect* clip) const {
    if (const Image* flag = System::getSingleton().getComponentFlagImage()) {
        flag->draw(buffer, position, getPixelSize(), clip, colours);
    }
}

Vector2 RichEditboxComponent::GetOffsetOfIndex(size_t index) const {
    if (!canSplit() && index != 0) {
        const Size size = getPixelSize();
        return {size.width, size.height};
    }
    return {0, 0};
}

bool RichEditboxComponent::onMouseButtonDown(MouseEventArgs& args) {
    fireEvent(EventMouseButtonDown, args, EventNamespace);
    if (args.button == LeftButton && mGuide) fireComponentEvent(EventGuideEnd);
    return false;
}

void RichEditboxComponent::onMouseEnter() {
    mHovered = true;
    fireComponentEvent(EventMouseEnter);
}

void RichEditboxComponent::onMouseLeave() {
    mHovered = false;
    fireComponentEvent(EventMouseLeave);
}

void RichEditboxComponent::releaseDefaultTip() {
    if (auto* tip = dynamic_cast<CompnentTip*>(System::getSingleton().getDefaultCompnenttip())) {
        tip->SetTargetCompnent(nullptr, false);
    }
}

// ---- Text ----

const String RichEditboxTextComponent::EventNamespace("RichEditboxTextComponent");
const String RichEditboxTextComponent::EventLeftButtonClick("LeftButtonClick");

RichEditboxTextComponent::RichEditboxTextComponent(const String& text, const Font* font)
    : RichEditboxTextComponent(Text, text, font) {}

RichEditboxTextComponent::RichEditboxTextComponent(const String& text, const String& fontName)
    : RichEditboxTextComponent(Text, text, nullptr) {
    setFont(fontName);
}

RichEditboxTextComponent::RichEditboxTextComponent(int type, const String& text, const Font* font)
    : RichEditboxComponent(type), mText(text), mFont(font) {}

void RichEditboxTextComponent::setFont(const String& name) {
    mFont = name.empty() ? nullptr : &FontManager::getSingleton().get(name);
}

const Font* RichEditboxTextComponent::getEffectiveFont() const {
    return mFont ? mFont : System::getSingleton().getDefaultFont();
}

float RichEditboxTextComponent::fontHeight() const {
    const Font* font = getEffectiveFont();
    return font ? font->getFontHeight() : 0;
}

const Font& RichEditboxTextComponent::fontToSplit() const {
    const Font* font = getEffectiveFont();
    if (!font) throw InvalidRequestException("RenderedStringTextComponent::split: unable to split with no font set.");
    return *font;
}

Size RichEditboxTextComponent::getPixelSize() const {
    const Font* font = getEffectiveFont();
    if (!font) return {0, 0};
    return {font->getTextExtent(mText), font->getFontHeight() + mLineSpace};
}

bool RichEditboxTextComponent::canSplit(float width) const {
    const Font* font = getEffectiveFont();
    return font && font->getCharAtPixel(mText, 0, width) > 0;
}

RichEditboxComponent* RichEditboxTextComponent::split(float width, bool /*firstOnLine*/) {
    const Font& font = fontToSplit();
    const size_t n = std::min<size_t>(font.getCharAtPixel(mText, 0, width), mText.length());
    auto* head = new RichEditboxTextComponent(mText.substr(0, n), mFont);
    head->mColours = mColours;
    head->mLineSpace = mLineSpace;
    head->mBorder = mBorder;
    head->mBorderColour = mBorderColour;
    mText = mText.substr(n);
    return head;
}

size_t RichEditboxTextComponent::getSpaceCount() const {
    size_t count = 0;
    for (const utf16 unit : mText) count += unit == u' ';
    return count;
}

bool RichEditboxTextComponent::isOnlySpace() const {
    if (mText.empty()) return false;
    for (const utf16 unit : mText) {
        if (unit != u' ') return false;
    }
    return true;
}

Vector2 RichEditboxTextComponent::GetOffsetOfIndex(size_t index) const {
    const Font* font = getEffectiveFont();
    if (!font || index == 0 || index > mText.length()) return {0, 0};
    return {font->getTextExtent(mText.substr(0, index)), font->getFontHeight()};
}

size_t RichEditboxTextComponent::GetIndexByWidth(float x) const {
    const Font* found = getEffectiveFont();
    if (!found) return RichEditboxComponent::GetIndexByWidth(x);
    if (mText.empty() || x <= 0) return 0;
    const Font& font = *found;
    const size_t n = font.getCharAtPixel(mText, 0, x);
    if (n >= mText.length()) return mText.length();
    // The caret goes to the nearer edge of the character under x.
    const float left = font.getTextExtent(mText.substr(0, n));
    const float right = font.getTextExtent(mText.substr(0, n + 1));
    return x > (left + right) * 0.5f ? n + 1 : n;
}

bool RichEditboxTextComponent::GetNewCaratPos(float x, size_t index, size_t& out) const {
    const size_t n = fontToSplit().getCharAtPixel(mText, 0, x);
    if (n == 0) {
        out = index;
        return true;
    }
    if (n >= index) return false;
    out = index - n;
    return true;
}

bool RichEditboxTextComponent::HandleBackSpace(size_t index) {
    if (mText.length() <= 1) return true;
    mText.erase(index == 0 ? 0 : std::min<size_t>(index, mText.length()) - 1, 1);
    return false;
}

RichEditboxComponent* RichEditboxTextComponent::HandleChar(size_t index, const String& text,
                                                           const ColourRect& colours) {
    if (index > mText.length()) return nullptr;
    if (colours.topLeft == mColours.topLeft) {
        mText.insert(index, text);
        return nullptr;
    }
    auto* tail = new RichEditboxTextComponent(mText.substr(index), mFont);
    tail->mColours = mColours;
    tail->mLineSpace = mLineSpace;
    mText = mText.substr(0, index);
    return tail;
}

RichEditboxComponent* RichEditboxTextComponent::InsertComponent(size_t index, RichEditboxComponent* other) {
    if (index > mText.length()) return nullptr;
    if (other->GetType() == Text) {
        const auto& text = static_cast<const RichEditboxTextComponent&>(*other);
        return HandleChar(index, text.mText, text.mColours);
    }
    if (index == mText.length()) return nullptr;
    auto* tail = new RichEditboxTextComponent(mText.substr(index), mFont);
    tail->mColours = mColours;
    tail->mLineSpace = mLineSpace;
    mText = mText.substr(0, index);
    return tail;
}

void RichEditboxTextComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                    const Rect* clip, float verticalOffset, float spaceExtra, bool border) const {
    const Font* font = getEffectiveFont();
    if (!font) return;
    ColourRect drawn = mColours;
    // White text takes the box's text colour; coloured text keeps its own.
    if (colours && mColours.bottomLeft == kOpaqueWhite) drawn *= *colours;
    font->drawText(buffer, mText, {position.x, position.y + verticalOffset}, clip, drawn, spaceExtra, 1, 1, false,
                   border || mBorder, ColourRect(mBorderColour));
}

void RichEditboxTextComponent::DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position,
                                              const ColourRect& colours, const Rect* clip, const Image* image,
                                              size_t from, size_t to) const {
    const Font* font = getEffectiveFont();
    if (!image || !font || from > to || to > mText.length()) return;
    const float left = font->getTextExtent(mText.substr(0, from));
    const float width = font->getTextExtent(mText.substr(from, to - from));
    image->draw(buffer, {position.x + left, position.y}, {width, font->getFontHeight()}, clip, colours);
}

String RichEditboxTextComponent::GenerateParseText() const {
    return RichEditboxMarkup::Element("T", {{"t", mText, true}, {"c", RichEditboxMarkup::Colour(mColours.topLeft)}});
}

String RichEditboxTextComponent::GeneratePureText(size_t from, size_t to) const {
    if (to > mText.length() || from > to) return String();
    return mText.substr(from, to - from);
}

bool RichEditboxTextComponent::onMouseButtonDown(MouseEventArgs& args) {
    RichEditboxComponent::onMouseButtonDown(args);
    if (args.button != LeftButton || mPressed) return false;
    mPressed = true;
    return true;
}

bool RichEditboxTextComponent::onMouseButtonUp(MouseEventArgs& args) {
    if (args.button == LeftButton) mPressed = false;
    return false;
}

bool RichEditboxTextComponent::onMouseClicked(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    fireEvent(EventLeftButtonClick, args, EventNamespace);
    mPressed = false;
    return true;
}

void RichEditboxTextComponent::onMouseLeave() {
    mPressed = false;
    RichEditboxComponent::onMouseLeave();
}

// ---- Line break ----

String RichEditboxBreakLineComponent::GenerateParseText() const {
    return RichEditboxMarkup::Element("B", {});
}

// ---- Image ----

RichEditboxImageComponent::RichEditboxImageComponent(const Image* image, int badge)
    : RichEditboxComponent(Picture), mImage(image), mBadge(badge) {}

RichEditboxImageComponent::RichEditboxImageComponent(const String& imageset, const String& image, int badge)
    : RichEditboxComponent(Picture), mBadge(badge) {
    setImage(imageset, image);
}

void RichEditboxImageComponent::setImage(const String& imageset, const String& image) {
    mImage = imageset.empty() || image.empty() ? nullptr : ImageRef::find(imageset, image);
}

Size RichEditboxImageComponent::imageSize() const {
    return {mSize.width > 0 ? mSize.width : mImage->getWidth(), mSize.height > 0 ? mSize.height : mImage->getHeight()};
}

Size RichEditboxImageComponent::getPixelSize() const {
    if (!mImage) return {0, 0};
    const Size size = imageSize();
    return {size.width * mScale + mMargins.left + mMargins.right,
            size.height * mScale + mMargins.top + mMargins.bottom + mLineSpace};
}

void RichEditboxImageComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                     const Rect* clip, float verticalOffset, float /*spaceExtra*/,
                                     bool /*border*/) const {
    if (!mImage) return;
    const Size size = imageSize();
    const Rect area(Vector2(position.x + mMargins.left, position.y + mMargins.top + verticalOffset),
                    Size(size.width * mScale, size.height * mScale));
    mLastPosition = position;
    const ColourRect drawn = Modulated(mColours, colours);
    if (mBadge >= 1 && mBadge <= 99) {
        if (const Image* frame = System::getSingleton().getBadgeFrameImage()) {
            frame->draw(buffer, Rect(area.left - 6.5f, area.top - 6.5f, area.right + 6.5f, area.bottom + 6.5f), clip,
                        drawn);
        }
    }
    mImage->draw(buffer, area, clip, drawn);
    if (mBadge >= 2 && mBadge <= 99) {
        if (const Font* font = System::getSingleton().getDefaultFont()) {
            font->drawText(buffer, String::fromUtf8(std::to_string(mBadge)), {position.x + 40, position.y + 40}, clip,
                           drawn);
        }
    }
}

RichEditboxComponent* RichEditboxImageComponent::split(float /*width*/, bool /*firstOnLine*/) {
    throw InvalidRequestException("RenderedStringImageComponent::split: this component does not support being split.");
}

void RichEditboxImageComponent::onMouseEnter() {
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (mBadge > 100 && hooks.componentHover) hooks.componentHover(this);
    if (mBadge >= 1 && mBadge <= 99 && hooks.imageHover) {
        hooks.imageHover(static_cast<int>(mUserId), mLastPosition.x, mLastPosition.y);
    }
    RichEditboxComponent::onMouseEnter();
}

void RichEditboxImageComponent::onMouseLeave() {
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (mBadge >= 1 && mBadge <= 99 && hooks.imageHover) hooks.imageHover(0, 0, 0);
    if (mBadge > 100) releaseDefaultTip();
    RichEditboxComponent::onMouseLeave();
}

String RichEditboxImageComponent::GenerateParseText() const {
    if (!mImage) return String();
    return RichEditboxMarkup::Element("I", {{"s", mImage->getImagesetName()}, {"i", mImage->getName()}});
}

// ---- Button image ----

const String RichEditboxButtonImageComponent::EventLeftButtonClick("LeftButtonClick");

RichEditboxButtonImageComponent::RichEditboxButtonImageComponent(const Image* image, const Image* hover,
                                                                 const Image* pushed, int kind)
    : RichEditboxImageComponent(ButtonImage), mHoverImage(hover), mPushedImage(pushed), mKind(kind) {
    mImage = image;
}

RichEditboxButtonImageComponent::RichEditboxButtonImageComponent(const String& imageset, const String& image,
                                                                 const String& hoverImageset, const String& hoverImage,
                                                                 const String& pushedImageset,
                                                                 const String& pushedImage, int kind)
    : RichEditboxImageComponent(ButtonImage), mKind(kind) {
    setImage(imageset, image);
    setHoverImage(hoverImageset, hoverImage);
    setPushedImage(pushedImageset, pushedImage);
}

void RichEditboxButtonImageComponent::setHoverImage(const String& imageset, const String& image) {
    mHoverImage = imageset.empty() || image.empty() ? nullptr : ImageRef::find(imageset, image);
}

void RichEditboxButtonImageComponent::setPushedImage(const String& imageset, const String& image) {
    mPushedImage = imageset.empty() || image.empty() ? nullptr : ImageRef::find(imageset, image);
}

void RichEditboxButtonImageComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                           const Rect* clip, float verticalOffset, float /*spaceExtra*/,
                                           bool /*border*/) const {
    if (!mImage) return;
    const Image* shown = mImage;
    if (mHovered && mHoverImage) {
        shown = mHoverImage;
    } else if (mPressed && mPushedImage) {
        shown = mPushedImage;
    }
    const Rect area(Vector2(position.x + mMargins.left, position.y + mMargins.top + verticalOffset), imageSize());
    mLastPosition = position;
    shown->draw(buffer, area, clip, Modulated(mColours, colours));
}

bool RichEditboxButtonImageComponent::onMouseButtonDown(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    RichEditboxComponent::onMouseButtonDown(args);
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (!mPressed && mKind <= 11 && hooks.buttonImageClick) {
        int kind = mKind;
        hooks.buttonImageClick(kind);
    }
    mPressed = true;
    return true;
}

bool RichEditboxButtonImageComponent::onMouseButtonUp(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    mPressed = false;
    return true;
}

void RichEditboxButtonImageComponent::onMouseEnter() {
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (hooks.componentHover) hooks.componentHover(this);
    RichEditboxComponent::onMouseEnter();
}

void RichEditboxButtonImageComponent::onMouseLeave() {
    releaseDefaultTip();
    RichEditboxComponent::onMouseLeave();
    mPressed = false;
}

String RichEditboxButtonImageComponent::GenerateParseText() const {
    // A button shows and takes room with its normal image alone, so it is written whenever it has one; a hover or
    // pushed image it lacks is left out, which reads back as lacking it.
    if (!mImage) return String();
    const auto imageset = [](const Image* image) { return image ? image->getImagesetName() : String(); };
    const auto name = [](const Image* image) { return image ? image->getName() : String(); };
    return RichEditboxMarkup::Element("BI", {{"s", mImage->getImagesetName()},
                                             {"i", mImage->getName()},
                                             {"hs", imageset(mHoverImage), true},
                                             {"hi", name(mHoverImage), true},
                                             {"ps", imageset(mPushedImage), true},
                                             {"pi", name(mPushedImage), true}});
}

// ---- Emotion ----

const String RichEditboxEmotionComponent::EventNamespace("RichEditboxEmotionComponent");
const String RichEditboxEmotionComponent::EventEmotionFrameChange("EmotionFrameChange");
const String RichEditboxEmotionComponent::EventEmotionClick("EmotionClick");
const String RichEditboxEmotionComponent::EventEmotionStart("EmotionStart");

RichEditboxEmotionComponent::RichEditboxEmotionComponent(int id) : RichEditboxComponent(Emotion) {
    SetAnimateID(id);
}

void RichEditboxEmotionComponent::SetAnimateID(int id) {
    if (id == mAnimationId) return;
    mAnimationId = id;
    RichEditBoxCoponentEventArgs args(this);
    System::getSingleton().fireEvent(EventEmotionFrameChange, args, EventNamespace);
}

void RichEditboxEmotionComponent::SetFrame(int index) {
    if (mAnimationId == -1) return;
    mFrame = index;
    RichEditBoxCoponentEventArgs args(this);
    System::getSingleton().fireEvent(EventEmotionFrameChange, args, EventNamespace);
}

Size RichEditboxEmotionComponent::getPixelSize() const {
    if (!mImage) return {0, 0};
    const float width = (mSize.width > 0 ? mSize.width : mImage->getWidth()) + mMargins.left + mMargins.right;
    const float height =
        (mSize.height > 0 ? mSize.height : mImage->getHeight()) + mMargins.top + mMargins.bottom + mLineSpace;
    return {width * mScale.x, height * mScale.y};
}

void RichEditboxEmotionComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                       const Rect* clip, float verticalOffset, float /*spaceExtra*/,
                                       bool /*border*/) const {
    if (!mImage) return;
    const Rect area(Vector2(position.x + mMargins.left, position.y + mMargins.top + verticalOffset),
                    Size(mImage->getWidth() * mScale.x, mImage->getHeight() * mScale.y));
    mImage->draw(buffer, area, clip, Modulated(ColourRect(kOpaqueWhite), colours));
}

RichEditboxComponent* RichEditboxEmotionComponent::split(float /*width*/, bool /*firstOnLine*/) {
    throw InvalidRequestException(
        "RenderedStringEmotionComponent::split: this component does not support being split.");
}

bool RichEditboxEmotionComponent::onMouseClicked(MouseEventArgs& args) {
    fireComponentEvent(EventEmotionClick, EventNamespace);
    RichEditboxComponent::onMouseButtonDown(args);
    return false;
}

bool RichEditboxEmotionComponent::updata(float seconds) {
    const Image* before = mImage;
    mElapsed += seconds;
    SetFrame(0);
    return mImage != before;
}

String RichEditboxEmotionComponent::GenerateParseText() const {
    if (mAnimationId == -1) return String();
    return RichEditboxMarkup::Element("E", {{"e", String::fromUtf8(std::to_string(mAnimationId))}});
}

String RichEditboxEmotionComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    if (mAnimationId < 0) return String();
    return "#" + String::fromUtf8(std::to_string(mAnimationId)) + " ";
}

}  // namespace Gui
