#pragma once

#include <cstdint>

#include "gui/core/events/EventSet.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/input/InputEvent.h"

namespace Gui {

class Font;
class GeometryBuffer;
class Image;
class RichEditboxComponent;

/// What a component's events carry: the component and, for link clicks, the pointer.
class RichEditBoxCoponentEventArgs : public EventArgs {
public:
    explicit RichEditBoxCoponentEventArgs(RichEditboxComponent* component, Vector2 position = {0, 0})
        : component(component), position(position) {}
    RichEditboxComponent* component;
    Vector2 position;
};

/// One piece of a RichEditbox's content: a run of text, a picture, an emotion, a line break or a link. The box owns
/// its components, lays them out in lines, draws them and routes touches to them. Main thread only.
class RichEditboxComponent : public EventSet {
public:
    enum Type : int {
        Text = 1,
        Picture = 2,
        BreakLine = 3,
        LinkText = 4,
        GoTo = 5,
        Emotion = 6,
        TipsLink = 7,
        NameLink = 8,  ///< Also the family recruit link.
        ButtonImage = 9,
        Http = 11,
    };

    static const String EventNamespace;
    static const String EventMouseButtonDown, EventMouseEnter, EventMouseLeave, EventGuideEnd;

    explicit RichEditboxComponent(int type) : mType(type) {}
    RichEditboxComponent(const RichEditboxComponent& other);
    RichEditboxComponent& operator=(const RichEditboxComponent& other);
    ~RichEditboxComponent() override = default;

    /// `position` is the component's top left; `colours` modulate its own, when given.
    virtual void draw(GeometryBuffer& /*buffer*/, const Vector2& /*position*/, const ColourRect* /*colours*/,
                      const Rect* /*clip*/, float /*verticalOffset*/, float /*spaceExtra*/, bool /*border*/) const {}
    virtual void DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect& colours,
                                const Rect* clip, const Image* image, size_t from, size_t to) const;
    virtual void DrawMouseOnFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect& colours,
                                 const Rect* clip) const;

    virtual Size getPixelSize() const { return {0, mLineSpace}; }
    virtual Size getDrawPixelSize() const { return getPixelSize(); }
    virtual bool canSplit() const { return false; }
    virtual bool canSplit(float /*width*/) const { return false; }
    /// A new component holding what fits into `width`, which the caller places before this one; null when the kind
    /// cannot be split.
    virtual RichEditboxComponent* split(float /*width*/, bool /*firstOnLine*/) { return nullptr; }
    virtual RichEditboxComponent* clone() const { return nullptr; }
    virtual size_t getSpaceCount() const { return 0; }

    // ---- Caret positions inside the component, from 0 to GetMaxIndex ----
    virtual Vector2 GetOffsetOfIndex(size_t index) const;
    virtual size_t GetMaxIndex() const { return 1; }
    virtual size_t GetIndexByWidth(float x) const { return x > getPixelSize().width * 0.5f ? 1 : 0; }
    /// True when the whole component is to go.
    virtual bool HandleBackSpace(size_t /*index*/) { return true; }
    /// The tail that typing cut off, or null.
    virtual RichEditboxComponent* HandleChar(size_t /*index*/, const String& /*text*/, const ColourRect& /*colours*/) {
        return nullptr;
    }
    virtual RichEditboxComponent* InsertComponent(size_t /*index*/, RichEditboxComponent* /*other*/) { return nullptr; }
    virtual bool GetNewCaratPos(float /*x*/, size_t index, size_t& out) const {
        out = index;
        return false;
    }

    /// The component's element of the box's markup; "" for kinds that are not written.
    virtual String GenerateParseText() const { return String(); }
    virtual String GeneratePureText(size_t /*from*/, size_t /*to*/) const { return String(); }

    virtual bool isPushed() const { return false; }
    /// Each answers whether the component handled the event.
    virtual bool onMouseButtonDown(MouseEventArgs& args);
    virtual bool onMouseButtonUp(MouseEventArgs& /*args*/) { return false; }
    virtual bool onMouseClicked(MouseEventArgs& /*args*/) { return false; }
    virtual void onMouseDoubleClicked(MouseEventArgs& /*args*/) {}
    virtual void onMouseMove(MouseEventArgs& /*args*/) {}
    virtual void onMouseEnter();
    virtual void onMouseLeave();
    /// Answers whether anything changed that needs a redraw.
    virtual bool updata(float /*seconds*/) { return false; }

    virtual size_t GetCharCount() const { return 1; }
    virtual size_t GetCharNumByIndex(size_t /*index*/) const { return 1; }
    virtual bool isOnlySpace() const { return false; }
    virtual bool isTextType() const { return false; }

    int GetType() const { return mType; }
    void* GetUserData() const { return mUserData; }
    void SetUserData(void* data) { mUserData = data; }
    int64_t GetUserID() const { return mUserId; }
    void SetUserID(int64_t id) { mUserId = id; }
    float GetLineSpace() const { return mLineSpace; }
    void SetLineSpace(float space) { mLineSpace = space; }
    bool isGuide() const { return mGuide; }
    void SetGuide(bool guide) { mGuide = guide; }
    bool isHovered() const { return mHovered; }
    const Rect& getMargins() const { return mMargins; }
    void setMargins(const Rect& margins) { mMargins = margins; }

protected:
    /// Fires with the component's own arguments.
    void fireComponentEvent(const String& name, const String& eventNamespace = EventNamespace);
    /// The System's default component tip, when there is one, lets go of whatever it shows.
    static void releaseDefaultTip();

    Rect mMargins;
    bool mHovered = false;
    int mType;
    void* mUserData = nullptr;
    int64_t mUserId = -1;
    float mLineSpace = 0;
    bool mGuide = false;
};

/// A run of text in one font and colour. A null font means the GUI's default.
class RichEditboxTextComponent : public RichEditboxComponent {
public:
    static const String EventNamespace, EventLeftButtonClick;

    RichEditboxTextComponent() : RichEditboxTextComponent(String()) {}
    explicit RichEditboxTextComponent(const String& text, const Font* font = nullptr);
    RichEditboxTextComponent(const String& text, const String& fontName);

    void setText(const String& text) { mText = text; }
    const String& getText() const { return mText; }
    void setFont(const Font* font) { mFont = font; }
    /// An empty name means no font; an unknown one throws UnknownObjectException.
    void setFont(const String& name);
    const Font* getFont() const { return mFont; }
    /// The own font, else the GUI's default; may be null.
    const Font* getEffectiveFont() const;
    void setColours(const ColourRect& colours) { mColours = colours; }
    void setColours(const colour& all) { mColours = ColourRect(all); }
    const ColourRect& getColours() const { return mColours; }
    void setBorder(bool border, const colour& borderColour) {
        mBorder = border;
        mBorderColour = borderColour;
    }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    void DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect& colours, const Rect* clip,
                        const Image* image, size_t from, size_t to) const override;
    Size getPixelSize() const override;
    bool canSplit() const override { return true; }
    bool canSplit(float width) const override;
    RichEditboxComponent* split(float width, bool firstOnLine) override;
    RichEditboxComponent* clone() const override { return new RichEditboxTextComponent(*this); }
    size_t getSpaceCount() const override;
    Vector2 GetOffsetOfIndex(size_t index) const override;
    size_t GetMaxIndex() const override { return mText.length(); }
    size_t GetIndexByWidth(float x) const override;
    bool HandleBackSpace(size_t index) override;
    RichEditboxComponent* HandleChar(size_t index, const String& text, const ColourRect& colours) override;
    RichEditboxComponent* InsertComponent(size_t index, RichEditboxComponent* other) override;
    bool GetNewCaratPos(float x, size_t index, size_t& out) const override;
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    bool onMouseClicked(MouseEventArgs& args) override;
    void onMouseLeave() override;
    size_t GetCharCount() const override { return mText.length(); }
    size_t GetCharNumByIndex(size_t index) const override { return index; }
    bool isOnlySpace() const override;
    bool isTextType() const override { return true; }

protected:
    RichEditboxTextComponent(int type, const String& text, const Font* font);
    /// The line height of the effective font, without line space; 0 without a font.
    float fontHeight() const;
    /// The font that splitting and caret finding need; throws InvalidRequestException without one.
    const Font& fontToSplit() const;

    bool mPressed = false;
    String mText;
    const Font* mFont = nullptr;
    ColourRect mColours{colour(0xFFFFFFFF)};
    bool mBorder = false;
    colour mBorderColour{0xFF000000};
};

/// Ends its line.
class RichEditboxBreakLineComponent : public RichEditboxComponent {
public:
    RichEditboxBreakLineComponent() : RichEditboxComponent(BreakLine) {}
    RichEditboxComponent* clone() const override { return new RichEditboxBreakLineComponent(*this); }
    size_t GetCharCount() const override { return 0; }
    bool isOnlySpace() const override { return true; }
    String GenerateParseText() const override;
};

/// A picture, optionally with a numbered badge (1..99) or a hover report (badge above 100).
class RichEditboxImageComponent : public RichEditboxComponent {
public:
    RichEditboxImageComponent() : RichEditboxComponent(Picture) {}
    RichEditboxImageComponent(const Image* image, int badge);
    /// No image when either name is empty or names nothing.
    RichEditboxImageComponent(const String& imageset, const String& image, int badge);

    void setImage(const Image* image) { mImage = image; }
    void setImage(const String& imageset, const String& image);
    const Image* getImage() const { return mImage; }
    void setColours(const ColourRect& colours) { mColours = colours; }
    void setColours(const colour& all) { mColours = ColourRect(all); }
    const ColourRect& getColours() const { return mColours; }
    void setSize(const Size& size) { mSize = size; }
    const Size& getSize() const { return mSize; }
    void setScale(float scale) { mScale = scale; }
    int getBadge() const { return mBadge; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    Size getPixelSize() const override;
    RichEditboxComponent* split(float width, bool firstOnLine) override;
    RichEditboxComponent* clone() const override { return new RichEditboxImageComponent(*this); }
    void onMouseEnter() override;
    void onMouseLeave() override;
    String GenerateParseText() const override;

protected:
    RichEditboxImageComponent(int type) : RichEditboxComponent(type) {}
    Size imageSize() const;

    const Image* mImage = nullptr;
    ColourRect mColours{colour(0xFFFFFFFF)};
    Size mSize{0, 0};
    mutable Vector2 mLastPosition{0, 0};
    int mBadge = 0;
    float mScale = 1;
};

/// A picture that shows other images while hovered and pressed, and reports its kind when pressed.
class RichEditboxButtonImageComponent : public RichEditboxImageComponent {
public:
    static const String EventLeftButtonClick;

    RichEditboxButtonImageComponent() : RichEditboxImageComponent(ButtonImage) {}
    RichEditboxButtonImageComponent(const Image* image, const Image* hover, const Image* pushed, int kind);
    RichEditboxButtonImageComponent(const String& imageset, const String& image, const String& hoverImageset,
                                    const String& hoverImage, const String& pushedImageset, const String& pushedImage,
                                    int kind);

    void setHoverImage(const Image* image) { mHoverImage = image; }
    void setHoverImage(const String& imageset, const String& image);
    const Image* getHoverImage() const { return mHoverImage; }
    void setPushedImage(const Image* image) { mPushedImage = image; }
    void setPushedImage(const String& imageset, const String& image);
    const Image* getPushedImage() const { return mPushedImage; }
    int getKind() const { return mKind; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    RichEditboxComponent* clone() const override { return new RichEditboxButtonImageComponent(*this); }
    bool isPushed() const override { return mPressed; }
    bool onMouseButtonDown(MouseEventArgs& args) override;
    bool onMouseButtonUp(MouseEventArgs& args) override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    String GenerateParseText() const override;

private:
    const Image* mHoverImage = nullptr;
    const Image* mPushedImage = nullptr;
    bool mPressed = false;
    int mKind = 0;
};

/// An animated picture. The application picks its frames: it hears "EmotionFrameChange" on the GUI's global
/// events and sets the frame image.
class RichEditboxEmotionComponent : public RichEditboxComponent {
public:
    static const String EventNamespace, EventEmotionFrameChange, EventEmotionClick, EventEmotionStart;

    RichEditboxEmotionComponent() : RichEditboxComponent(Emotion) {}
    explicit RichEditboxEmotionComponent(int id);

    void SetAnimateID(int id);
    void SetFrame(int index);
    int GetAniID() const { return mAnimationId; }
    int GetFrame() const { return mFrame; }
    float GetElapseTime() const { return mElapsed; }
    void setImage(const Image* image) { mImage = image; }
    const Image* getImage() const { return mImage; }
    void setSize(const Size& size) { mSize = size; }
    const Size& getSize() const { return mSize; }
    void setScale(float x, float y) { mScale = {x, y}; }

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
              float verticalOffset, float spaceExtra, bool border) const override;
    Size getPixelSize() const override;
    RichEditboxComponent* split(float width, bool firstOnLine) override;
    RichEditboxComponent* clone() const override { return new RichEditboxEmotionComponent(*this); }
    bool onMouseClicked(MouseEventArgs& args) override;
    bool updata(float seconds) override;
    String GenerateParseText() const override;
    String GeneratePureText(size_t from, size_t to) const override;

private:
    const Image* mImage = nullptr;
    Size mSize{0, 0};
    int mAnimationId = -1;
    int mFrame = 0;
    float mElapsed = 0;
    Vector2 mScale{1, 1};
};

}  // namespace Gui
