/*
 * Declares the links that can stand in a rich edit box, in two families. The first derives from
 * the text component and overrides its editing calls so that the caret and the line breaker treat
 * a link as one solid piece; the tips, name and family links add their own fields and press
 * handling to it. The go-to and web links derive straight from the plain component and keep their
 * own text, font and colours. In both, a mouse press sets a pressed flag that draw() reads, and
 * releasing or leaving clears it.
 */
#pragma once

#include <cstdint>

#include "gui/widgets/richedit/RichEditboxComponents.h"

namespace Gui {

/// A text that fires "LinkClick" when tapped. It moves as a whole: it is never split and a backspace takes it all.
class RichEditboxLinkTextComponent : public RichEditboxTextComponent {
public:
    static const String EventNamespace, EventLinkClick, EventLeftButtonClick;

    RichEditboxLinkTextComponent() : RichEditboxLinkTextComponent(String()) {}
    // A null font is allowed and means the system's default font, looked up at each draw.
    explicit RichEditboxLinkTextComponent(const String& text, const Font* font = nullptr);
    RichEditboxLinkTextComponent(const String& text, const String& fontName);

    void setHoverColours(const ColourRect& colours) { mHoverColours = colours; }
    const ColourRect& getHoverColours() const { return mHoverColours; }
    void SetDataID(int id) { mDataId = id; }
    int GetDataID() const { return mDataId; }
    void SetClickEventID(int id) { mClickEventId = id; }
    int GetClickEventID() const { return mClickEventId; }
    void setUnderline(bool underline) { mUnderline = underline; }
    bool isUnderline() const { return mUnderline; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    Size getDrawPixelSize() const override;
    // Both forms refuse, and split() gives null to match. Keep the three in step: a line breaker
    // that was told yes would then have to deal with the null.
    bool canSplit() const override { return false; }
    bool canSplit(float /*width*/) const override { return false; }
    RichEditboxComponent* split(float /*width*/, bool /*firstOnLine*/) override { return nullptr; }
    // Returns null instead of a copy, so a caller has to test the result before using it.
    RichEditboxComponent* clone() const override { return nullptr; }
    // Names the plain component on purpose, passing over the text component, which would otherwise
    // answer for single characters.
    Vector2 GetOffsetOfIndex(size_t index) const override { return RichEditboxComponent::GetOffsetOfIndex(index); }
    // The caret sees a link as one step, whatever its length: a link showing "[Ann]" still has a
    // highest index of 1 and counts as one character.
    size_t GetMaxIndex() const override { return 1; }
    size_t GetIndexByWidth(float /*x*/) const override { return 0; }
    size_t GetCharNumByIndex(size_t /*index*/) const override { return 1; }
    // True at every index, as the link goes as a whole and never loses a single character.
    bool HandleBackSpace(size_t /*index*/) override { return true; }
    // Typing and inserting leave the link's text untouched and yield no new component, which keeps
    // it in one piece.
    RichEditboxComponent* HandleChar(size_t, const String&, const ColourRect&) override { return nullptr; }
    RichEditboxComponent* InsertComponent(size_t, RichEditboxComponent*) override { return nullptr; }
    bool GetNewCaratPos(float x, size_t index, size_t& out) const override {
        return RichEditboxComponent::GetNewCaratPos(x, index, out);
    }
    bool isPushed() const override { return mPressed; }
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    bool onMouseClicked(MouseEventArgs& args) override;
    void onMouseLeave() override;
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

protected:
    // For derived links, which pass their own component type. The type matters to
    // getDrawPixelSize(), which takes off the line space only for LinkText.
    RichEditboxLinkTextComponent(int type, const String& text, const Font* font);

    ColourRect mHoverColours{colour(0xFF00FFFF)};
    ColourRect mPushedColours{colour(0xFFA9A9A9)};
    int mDataId = 0;
    int mClickEventId = 0;
    bool mUnderline = false;
};

/// A link to an item's or object's tip; its click goes to the application with the item's fields.
class RichEditboxTipsLinkComponent : public RichEditboxLinkTextComponent {
public:
    RichEditboxTipsLinkComponent(const String& text, const String& fontName, int64_t roleId, int type, int key,
                                 int baseId, int64_t shopId, int counter, int bind, int64_t loseEffectTime);

    int64_t getRoleId() const { return mRoleId; }
    int getTipsType() const { return mTipsType; }
    int getKey() const { return mKey; }
    int getBaseId() const { return mBaseId; }
    int64_t getShopId() const { return mShopId; }
    int getCounter() const { return mCounter; }
    int getBind() const { return mBind; }
    int64_t getLoseEffectTime() const { return mLoseEffectTime; }

    bool onMouseButtonDown(MouseEventArgs& args) override;
    String GenerateParseText() const override;

private:
    // The role, the shop and the expiry are 64 bits wide here, in the hook call and in the markup;
    // narrowing one of them would cut large values.
    int64_t mRoleId;
    int mTipsType;
    int mKey;
    int mBaseId;
    int64_t mShopId;
    int mCounter;
    int mBind;
    int64_t mLoseEffectTime;
};

/// A player's name in brackets, in one of two name colours.
class RichEditboxNameLinkComponent : public RichEditboxLinkTextComponent {
public:
    RichEditboxNameLinkComponent(int64_t roleId, const String& roleName);

    // Also rebuilds the shown text, so the name must not be changed by any other way.
    void SetRoleName(const String& name);
    const String& getRoleName() const { return mRoleName; }
    int64_t getRoleId() const { return mRoleId; }
    /// 0 and 1 pick the first and second name colour; other types keep the colour.
    void SetNameColorType(int type);
    int getNameColorType() const { return mNameColorType; }

    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

private:
    int64_t mRoleId;
    // The bare name; the inherited mText holds the same name in brackets.
    String mRoleName;
    // Kept as given, even for types that pick no colour, since the markup writes this number back.
    int mNameColorType = 0;
};

/// A family's notice that it takes members; its name in brackets.
class RichEditboxFamilyRecruitLinkComponent : public RichEditboxLinkTextComponent {
public:
    RichEditboxFamilyRecruitLinkComponent(int familyId, const String& familyName, int64_t leaderId,
                                          const String& leaderName, int rank, int level, const String& aim);

    int getFamilyId() const { return mFamilyId; }
    const String& getFamilyName() const { return mFamilyName; }
    int64_t getLeaderId() const { return mLeaderId; }
    const String& getLeaderName() const { return mLeaderName; }
    int getRank() const { return mRank; }
    int getLevel() const { return mLevel; }
    const String& getAim() const { return mAim; }

    // Calls the application's hook on a left press and always reports that press as handled; other
    // buttons go to the base, which refuses them.
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

private:
    int mFamilyId;
    String mFamilyName;
    int64_t mLeaderId;
    String mLeaderName;
    int mRank;
    int mLevel;
    String mAim;
};

/// Where a go-to link sends the hero.
struct DestPos {
    // The order of these fields is relied on: RichEditbox_xmlHandler fills the struct by position,
    // so a new field belongs at the end, or that list must change too.
    int mapId = 0;
    int x = 0;
    int y = 0;
    int npcId = 0;
    // The 64-bit key of an NPC, held apart from the 32-bit npcId.
    int64_t npcKey = 0;
    int coachman = 0;
    bool goDirectly = false;
    int special = 0;
};

/// A text that, tapped, sends the hero to a place or a person, through its own function or the application's.
class RichEditboxGoToComponent : public RichEditboxComponent {
public:
    using GoToFunction = void (*)(const DestPos& destination);
    static const ColourRect d_HoverColours, d_PushedColours;

    RichEditboxGoToComponent() : RichEditboxGoToComponent(String()) {}
    explicit RichEditboxGoToComponent(const String& text, const Font* font = nullptr);
    RichEditboxGoToComponent(const String& text, const String& fontName);

    void setText(const String& text) { mText = text; }
    const String& getText() const { return mText; }
    // The font is only pointed to, not owned, so it has to outlive the link or be replaced first.
    // Null picks the default font.
    void setFont(const Font* font) { mFont = font; }
    void setFont(const String& name);
    const Font* getFont() const { return mFont; }
    void setColours(const ColourRect& colours) { mColours = colours; }
    void setColours(const colour& all) { mColours = ColourRect(all); }
    const ColourRect& getColours() const { return mColours; }
    void setUnderline(bool underline) { mUnderline = underline; }
    // Gives direct access to the stored target. A change counts from the next press on, since go()
    // reads it only then.
    DestPos& destination() { return mDestination; }
    const DestPos& destination() const { return mDestination; }
    // Null takes the function away again and lets presses reach the application's hook.
    void setGoToFunction(GoToFunction function) { mGoTo = function; }
    /// Goes, as a tap does, without showing the press.
    void onParentClicked();

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    Size getPixelSize() const override;
    size_t getSpaceCount() const override;
    bool isPushed() const override { return mPressed; }
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    // Counts every character of the text, unlike the link text family, which counts as one.
    size_t GetCharCount() const override { return mText.length(); }
    bool isTextType() const override { return true; }
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

protected:
    void go();

    String mText;
    const Font* mFont = nullptr;
    ColourRect mColours{colour(0xFF00FF00)};
    DestPos mDestination;
    bool mPressed = false;
    bool mUnderline = false;
    // A plain function pointer, so a lambda with captures will not convert to it; all the function
    // learns comes through the DestPos it is handed.
    GoToFunction mGoTo = nullptr;
};

/// An underlined web address; its tap goes to the application.
class RichEditboxHttpComponent : public RichEditboxComponent {
public:
    static const ColourRect d_HoverColours, d_PushedColours;

    RichEditboxHttpComponent() : RichEditboxHttpComponent(String(), String()) {}
    RichEditboxHttpComponent(const String& text, const String& address, const Font* font = nullptr);
    // The font name is looked up at once: an empty one means the default font, and an unknown one
    // throws before the link exists.
    RichEditboxHttpComponent(const String& text, const String& address, const String& fontName);

    void setText(const String& text) { mText = text; }
    const String& getText() const { return mText; }
    void setHttpAddress(const String& address) { mAddress = address; }
    const String& getHttpAddress() const { return mAddress; }
    void setFont(const Font* font) { mFont = font; }
    const Font* getFont() const { return mFont; }
    void setColours(const ColourRect& colours) { mColours = colours; }
    void setColours(const colour& all) { mColours = ColourRect(all); }
    const ColourRect& getColours() const { return mColours; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    Size getPixelSize() const override;
    size_t getSpaceCount() const override;
    bool isPushed() const override { return mPressed; }
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    // Only the flag is set, with no hook call as in the go-to link; onMouseLeave() clears it
    // together with the press.
    void onMouseEnter() override { mHovered = true; }
    void onMouseLeave() override;
    size_t GetCharCount() const override { return mText.length(); }
    bool isTextType() const override { return true; }
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

private:
    String mText;
    // Sent to the application on a press; the text on screen is separate and may say something
    // else.
    String mAddress;
    const Font* mFont = nullptr;
    ColourRect mColours{colour(0xFF00FF00)};
    bool mPressed = false;
};

}  // namespace Gui
