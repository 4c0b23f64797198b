/*
 * Draws the clickable texts of a rich edit box, tracks whether they are pressed, and turns a mouse
 * press or click into an event or a call to an application hook. Link text, tips, name and family
 * links share one base that handles the pressed flag and the drawing; the derived handlers call
 * their hook first and then pass the press to that base. The go-to and web links stand apart from
 * that base and get their colours and position from a helper at the top. Each class can also write
 * itself as a markup element or as plain text.
 */
#include "gui/widgets/richedit/RichEditboxLinks.h"

#include "gui/core/system/System.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/richedit/RichEditboxMarkup.h"

namespace Gui {
namespace {

namespace Markup = RichEditboxMarkup;

// Looks up the default font on every call instead of storing it, so a link with a null font
// follows a later change of the default. The result is still null when the system has no default
// font, which is why callers test it again.
const Font* FontOrDefault(const Font* font) {
    return font ? font : System::getSingleton().getDefaultFont();
}

// An empty name gives null, which stands for the default font when the link is measured or drawn.
// A name the manager does not know throws out of the calling constructor or setter.
const Font* FontNamed(const String& name) {
    return name.empty() ? nullptr : &FontManager::getSingleton().get(name);
}

// The line space is part of the height: a font 16 high with a line space of 4 gives 20. Without
// any font the size is zero in both directions, line space included.
Size TextSize(const Font* font, const String& text, float lineSpace) {
    font = FontOrDefault(font);
    if (!font) return {0, 0};
    return {font->getTextExtent(text), font->getFontHeight() + lineSpace};
}

// Counts only the plain space character, so "a b c" gives 2, while tabs and non-breaking spaces
// add nothing.
size_t Blanks(const String& text) {
    size_t count = 0;
    for (const utf16 unit : text) count += unit == u' ';
    return count;
}

// The colours arrive by value, so they can be multiplied below without changing the link's own
// colours from one draw to the next.
void DrawLinkText(GeometryBuffer& buffer, const Font* font, const String& text, Vector2 position, ColourRect drawn,
                  const ColourRect* colours, const Rect* clip, float spaceExtra, bool underline, bool border) {
    font = FontOrDefault(font);
    if (!font) return;
    // The caller's colours tint the link's colours corner by corner; null leaves them as they are.
    if (colours) drawn *= *colours;
    font->drawText(buffer, text, position, clip, drawn, spaceExtra, 1, 1, underline, border,
                   ColourRect(colour(0xFF000000)));
}

/// The colours a link that lights and presses shows now, and where: a pressed link sinks by a pixel.
struct PressableLook {
    ColourRect colours;
    Vector2 position;
};

// Pressed wins over hovered. With position (10, 20) and a vertical offset of 3, a pressed link is
// drawn at (11, 24) and any other at (10, 23).
PressableLook LookOf(bool hovered, bool pressed, const ColourRect& own, const ColourRect& hover,
                     const ColourRect& pushed, const Vector2& position, float verticalOffset) {
    const Vector2 at(position.x, position.y + verticalOffset);
    if (pressed) return {pushed, {at.x + 1, at.y + 1}};
    return {hovered ? hover : own, at};
}

}  // namespace

// ---- Link text ----

const String RichEditboxLinkTextComponent::EventNamespace("RichEditboxLinkTextComponent");
const String RichEditboxLinkTextComponent::EventLinkClick("LinkClick");
const String RichEditboxLinkTextComponent::EventLeftButtonClick("LeftButtonClick");

RichEditboxLinkTextComponent::RichEditboxLinkTextComponent(const String& text, const Font* font)
    : RichEditboxLinkTextComponent(LinkText, text, font) {}

RichEditboxLinkTextComponent::RichEditboxLinkTextComponent(const String& text, const String& fontName)
    : RichEditboxLinkTextComponent(LinkText, text, FontNamed(fontName)) {}

// The derived links come through here with their own type. The yellow set here is the starting
// colour for them all, and the name and family links replace it in their constructors.
RichEditboxLinkTextComponent::RichEditboxLinkTextComponent(int type, const String& text, const Font* font)
    : RichEditboxTextComponent(type, text, font) {
    mColours = ColourRect(colour(0xFFFFFF00));
}

// Only the plain link type gives back its line space; the derived links pass another type and keep
// the full height.
Size RichEditboxLinkTextComponent::getDrawPixelSize() const {
    if (mType != LinkText) return getPixelSize();
    const Size size = getPixelSize();
    // A height of 20 with a line space of 4 becomes 16. A height of zero, as when there is no
    // font, stays zero instead of turning negative.
    return {size.width, size.height > 0 ? size.height - mLineSpace : 0};
}

void RichEditboxLinkTextComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                        const Rect* clip, float verticalOffset, float spaceExtra, bool border) const {
    Vector2 at(position.x, position.y + verticalOffset);
    // The press shows as a shift of two pixels right and down; the colours stay the same.
    if (mPressed) at = {at.x + 2, at.y + 2};
    DrawLinkText(buffer, mFont, mText, at, mColours, colours, clip, spaceExtra, mUnderline, border);
}

bool RichEditboxLinkTextComponent::onMouseButtonDown(MouseEventArgs& args) {
    RichEditboxComponent::onMouseButtonDown(args);
    // The base class sees every button before this test. A second left press without a release or
    // leave in between returns false, which the name and family links override with true.
    if (args.button != LeftButton || mPressed) return false;
    mPressed = true;
    return true;
}

bool RichEditboxLinkTextComponent::onMouseButtonUp(MouseEventArgs& args) {
    // A release counts only when the press began on this link and the mouse has not left it since,
    // because leaving clears the flag.
    if (args.button != LeftButton || !mPressed) return false;
    mPressed = false;
    return true;
}

bool RichEditboxLinkTextComponent::onMouseClicked(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    // The flag is cleared before the event fires, so a handler that asks isPushed() already sees
    // the link released.
    mPressed = false;
    RichEditBoxCoponentEventArgs click(this, args.position);
    fireEvent(EventLinkClick, click, EventNamespace);
    return true;
}

void RichEditboxLinkTextComponent::onMouseLeave() {
    // Without this, a link pressed and then left would stay drawn in its sunk position, as a
    // release elsewhere need not reach it.
    mPressed = false;
    RichEditboxComponent::onMouseLeave();
}

String RichEditboxLinkTextComponent::GenerateParseText() const {
    // Writes one colour for the whole link, taken from the top left corner. An empty text drops
    // the "t" attribute, while the colour is always written.
    return Markup::Element("L", {{"t", mText, true}, {"c", Markup::Colour(mColours.topLeft)}});
}

String RichEditboxLinkTextComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    // The range is ignored because a link counts as one unit; the text "shop" comes out as
    // "[shop]" whatever part was asked for.
    return "[" + mText + "]";
}

// ---- Tips link ----

RichEditboxTipsLinkComponent::RichEditboxTipsLinkComponent(const String& text, const String& fontName, int64_t roleId,
                                                           int type, int key, int baseId, int64_t shopId, int counter,
                                                           int bind, int64_t loseEffectTime)
    : RichEditboxLinkTextComponent(TipsLink, text, FontNamed(fontName)),
      mRoleId(roleId),
      mTipsType(type),
      mKey(key),
      mBaseId(baseId),
      mShopId(shopId),
      mCounter(counter),
      mBind(bind),
      mLoseEffectTime(loseEffectTime) {}

bool RichEditboxTipsLinkComponent::onMouseButtonDown(MouseEventArgs& args) {
    // Left and right presses both reach the hook, which gets no button and so cannot tell them
    // apart. The hook is optional and may be empty.
    if (args.button == LeftButton || args.button == RightButton) {
        const ApplicationHooks& hooks = System::getSingleton().getHooks();
        if (hooks.tipsLinkClick) {
            hooks.tipsLinkClick(mText, mRoleId, mTipsType, mKey, mBaseId, mShopId, mCounter, mColours.topLeft, mBind,
                                mLoseEffectTime);
        }
    }
    // The base marks only a left press, so a right press returns false even though the hook has
    // run.
    return RichEditboxLinkTextComponent::onMouseButtonDown(args);
}

// The attribute names must match those that RichEditbox_xmlHandler reads for the "P" element. The
// colour goes out as "TextColor", which that handler prefers over "c".
String RichEditboxTipsLinkComponent::GenerateParseText() const {
    return Markup::Element("P", {{"t", mText, true},
                                 {"roleid", Markup::Number(mRoleId)},
                                 {"type", Markup::Number(mTipsType)},
                                 {"key", Markup::Number(mKey)},
                                 {"baseid", Markup::Number(mBaseId)},
                                 {"shopid", Markup::Number(mShopId)},
                                 {"counter", Markup::Number(mCounter)},
                                 {"bind", Markup::Number(mBind)},
                                 {"loseefftime", Markup::Number(mLoseEffectTime)},
                                 {"TextColor", Markup::Colour(mColours.topLeft)}});
}

// ---- Name link ----

RichEditboxNameLinkComponent::RichEditboxNameLinkComponent(int64_t roleId, const String& roleName)
    : RichEditboxLinkTextComponent(NameLink, String(), nullptr), mRoleId(roleId) {
    // The base gets an empty text because SetRoleName builds the bracketed one, which keeps that
    // rule in a single place.
    SetRoleName(roleName);
    mColours = ColourRect(colour(0xFFBAFFF6));
}

void RichEditboxNameLinkComponent::SetRoleName(const String& name) {
    mRoleName = name;
    // The shown text and the stored name must change together: "Ann" is shown as "[Ann]", while
    // the hook, the markup and the plain text use "Ann".
    mText = "[" + name + "]";
}

void RichEditboxNameLinkComponent::SetNameColorType(int type) {
    // The type is stored even when it picks no colour. Type 5 after type 1 keeps the second colour
    // on screen, yet 5 is what the markup gets.
    mNameColorType = type;
    if (type == 0) mColours = ColourRect(colour(0xFFBAFFF6));
    if (type == 1) mColours = ColourRect(colour(0xFF06DB97));
}

bool RichEditboxNameLinkComponent::onMouseButtonDown(MouseEventArgs& args) {
    if (args.button != LeftButton) return RichEditboxLinkTextComponent::onMouseButtonDown(args);
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (hooks.nameLinkClick) hooks.nameLinkClick(mRoleId, mRoleName);
    // The hook runs before the press is recorded, so the link must still exist when the hook
    // returns. The base's result is dropped: a left press here counts as handled even if the link
    // was already pressed.
    RichEditboxLinkTextComponent::onMouseButtonDown(args);
    return true;
}

bool RichEditboxNameLinkComponent::onMouseButtonUp(MouseEventArgs& args) {
    RichEditboxLinkTextComponent::onMouseButtonUp(args);
    // Reports every release as handled, whatever the button and whether or not the press began
    // here.
    return true;
}

String RichEditboxNameLinkComponent::GenerateParseText() const {
    // Here "c" is the number of the name colour type, not a hexadecimal colour as in the "L" and
    // "G" elements. The name is written without its brackets and even when empty.
    return Markup::Element(
        "N", {{"roleid", Markup::Number(mRoleId)}, {"RoleName", mRoleName}, {"c", Markup::Number(mNameColorType)}});
}

String RichEditboxNameLinkComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    return mRoleName;
}

// ---- Family recruit link ----

RichEditboxFamilyRecruitLinkComponent::RichEditboxFamilyRecruitLinkComponent(int familyId, const String& familyName,
                                                                             int64_t leaderId, const String& leaderName,
                                                                             int rank, int level, const String& aim)
    : RichEditboxLinkTextComponent(NameLink, "[" + familyName + "]", nullptr),
      mFamilyId(familyId),
      mFamilyName(familyName),
      mLeaderId(leaderId),
      mLeaderName(leaderName),
      mRank(rank),
      mLevel(level),
      mAim(aim) {
    // Replaces the base's yellow with a slightly paler one. The bracketed text is built once, in
    // the initialiser list, from the family name.
    mColours = ColourRect(colour(0xFFFFFF33));
}

bool RichEditboxFamilyRecruitLinkComponent::onMouseButtonDown(MouseEventArgs& args) {
    if (args.button != LeftButton) return RichEditboxLinkTextComponent::onMouseButtonDown(args);
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    if (hooks.familyRecruitClick) {
        hooks.familyRecruitClick(mFamilyId, mFamilyName, mLeaderId, mLeaderName, mRank, mLevel, mAim);
    }
    // As with the name link, the hook comes first, the base then marks the press, and the result
    // is true in any case.
    RichEditboxLinkTextComponent::onMouseButtonDown(args);
    return true;
}

bool RichEditboxFamilyRecruitLinkComponent::onMouseButtonUp(MouseEventArgs& args) {
    RichEditboxLinkTextComponent::onMouseButtonUp(args);
    return true;
}

String RichEditboxFamilyRecruitLinkComponent::GenerateParseText() const {
    // Level is written before rank, the reverse of the constructor's order; the reader goes by
    // attribute name, so this order is free.
    return Markup::Element("F", {{"id", Markup::Number(mFamilyId)},
                                 {"name", mFamilyName},
                                 {"headID", Markup::Number(mLeaderId)},
                                 {"leader", mLeaderName},
                                 {"level", Markup::Number(mLevel)},
                                 {"rank", Markup::Number(mRank)},
                                 {"aim", mAim}});
}

// Gives the bare family name, without the brackets shown on screen.
String RichEditboxFamilyRecruitLinkComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    return mFamilyName;
}

// ---- Go-to link ----

const ColourRect RichEditboxGoToComponent::d_HoverColours{colour(0xFFFF0000)};
const ColourRect RichEditboxGoToComponent::d_PushedColours{colour(0xFFA9A9A9)};

RichEditboxGoToComponent::RichEditboxGoToComponent(const String& text, const Font* font)
    : RichEditboxComponent(GoTo), mText(text), mFont(font) {}

RichEditboxGoToComponent::RichEditboxGoToComponent(const String& text, const String& fontName)
    : RichEditboxGoToComponent(text, FontNamed(fontName)) {}

void RichEditboxGoToComponent::setFont(const String& name) {
    mFont = FontNamed(name);
}

Size RichEditboxGoToComponent::getPixelSize() const {
    return TextSize(mFont, mText, mLineSpace);
}

size_t RichEditboxGoToComponent::getSpaceCount() const {
    return Blanks(mText);
}

void RichEditboxGoToComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                    const Rect* clip, float verticalOffset, float spaceExtra, bool border) const {
    const PressableLook look =
        LookOf(mHovered, mPressed, mColours, d_HoverColours, d_PushedColours, position, verticalOffset);
    DrawLinkText(buffer, mFont, mText, look.position, look.colours, colours, clip, spaceExtra, mUnderline, border);
}

void RichEditboxGoToComponent::go() {
    // The target is copied first, so the function receives a value of its own and may set a new
    // destination on this link without changing the trip in progress.
    DestPos target = mDestination;
    // The link's own function takes the place of the application's hook; the two are never both
    // called for one press.
    if (mGoTo) {
        mGoTo(target);
        return;
    }
    if (auto hook = System::getSingleton().getHooks().goTo) {
        // The hook's order differs from that of DestPos: npcKey comes after the go-directly flag,
        // which is passed as 1 or 0.
        hook(target.mapId, target.x, target.y, target.npcId, target.coachman, target.goDirectly ? 1 : 0, target.npcKey,
             target.special);
    }
}

void RichEditboxGoToComponent::onParentClicked() {
    go();
}

bool RichEditboxGoToComponent::onMouseButtonDown(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    RichEditboxComponent::onMouseButtonDown(args);
    // The press is marked before go() runs, and nothing of the link is touched after it. The trip
    // starts on the press, not on the release, and each left press starts it again.
    mPressed = true;
    go();
    return true;
}

bool RichEditboxGoToComponent::onMouseButtonUp(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    mPressed = false;
    return true;
}

void RichEditboxGoToComponent::onMouseEnter() {
    const ApplicationHooks& hooks = System::getSingleton().getHooks();
    // The hook gets this component before the hover flag is set, so the flag still has its old
    // value during the call.
    if (hooks.componentHover) hooks.componentHover(this);
    mHovered = true;
}

void RichEditboxGoToComponent::onMouseLeave() {
    releaseDefaultTip();
    mHovered = false;
    // Leaving also ends the press, so the link returns to its own colours and position even if the
    // button is let go elsewhere.
    mPressed = false;
}

String RichEditboxGoToComponent::GenerateParseText() const {
    // An empty text is left out, while the numbers are written even when zero.
    return Markup::Element("G", {{"t", mText, true},
                                 {"c", Markup::Colour(mColours.topLeft)},
                                 {"m", Markup::Number(mDestination.mapId)},
                                 {"x", Markup::Number(mDestination.x)},
                                 {"y", Markup::Number(mDestination.y)},
                                 {"npcid", Markup::Number(mDestination.npcId)}});
}

String RichEditboxGoToComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    return mText;
}

// ---- Web link ----

const ColourRect RichEditboxHttpComponent::d_HoverColours{colour(0xFFFF0000)};
const ColourRect RichEditboxHttpComponent::d_PushedColours{colour(0xFFA9A9A9)};

RichEditboxHttpComponent::RichEditboxHttpComponent(const String& text, const String& address, const Font* font)
    : RichEditboxComponent(Http), mText(text), mAddress(address), mFont(font) {}

RichEditboxHttpComponent::RichEditboxHttpComponent(const String& text, const String& address, const String& fontName)
    : RichEditboxHttpComponent(text, address, FontNamed(fontName)) {}

Size RichEditboxHttpComponent::getPixelSize() const {
    return TextSize(mFont, mText, mLineSpace);
}

size_t RichEditboxHttpComponent::getSpaceCount() const {
    return Blanks(mText);
}

void RichEditboxHttpComponent::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                    const Rect* clip, float verticalOffset, float spaceExtra, bool border) const {
    const PressableLook look =
        LookOf(mHovered, mPressed, mColours, d_HoverColours, d_PushedColours, position, verticalOffset);
    // The underline is fixed to true, as a web link has no underline setting of its own.
    DrawLinkText(buffer, mFont, mText, look.position, look.colours, colours, clip, spaceExtra, true, border);
}

bool RichEditboxHttpComponent::onMouseButtonDown(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    RichEditboxComponent::onMouseButtonDown(args);
    mPressed = true;
    // The hook receives the stored address, which may differ from the text shown. It runs on the
    // press, after the pressed flag is set.
    if (auto hook = System::getSingleton().getHooks().webLinkClick) hook(mAddress);
    return true;
}

bool RichEditboxHttpComponent::onMouseButtonUp(MouseEventArgs& args) {
    if (args.button != LeftButton) return false;
    mPressed = false;
    return true;
}

void RichEditboxHttpComponent::onMouseLeave() {
    mHovered = false;
    mPressed = false;
}

String RichEditboxHttpComponent::GenerateParseText() const {
    // Text and address are both optional and drop out when empty, so a link with neither still
    // writes its colour.
    return Markup::Element("Http",
                           {{"t", mText, true}, {"address", mAddress, true}, {"c", Markup::Colour(mColours.topLeft)}});
}

String RichEditboxHttpComponent::GeneratePureText(size_t /*from*/, size_t /*to*/) const {
    return mText;
}

}  // namespace Gui
