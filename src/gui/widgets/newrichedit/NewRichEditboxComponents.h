#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gui/core/events/EventSet.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/input/InputEvent.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/FontRef.h"

namespace Gui {

/// One piece of a NewRichEditbox's content: text, a link, an image, an emotion or a line break. Components hold content
/// and style; views measure and draw them. The section that holds a component owns it. Main thread only.
class NewRichEditboxComponent : public EventSet {
public:
    /// The type ids, which the markup, views and skeletons go by.
    enum Type : int { Text = 0, MergedText = 1, Picture = 2, Emotion = 3, LinkText = 4, GoToLink = 5, Break = 6 };

    static const String EventNamespace;
    /// With the mouse event's arguments.
    static const String EventMouseClicked;

    NewRichEditboxComponent() = default;

    /// The markup of this one component; empty for those that are written only through merged runs.
    virtual String GenerateParseText() const = 0;
    /// The plain text of a part; throws std::out_of_range for a start beyond a text.
    virtual String GetPureText(size_t /*start*/, size_t /*length*/) const { return GetPureText(); }
    virtual String GetPureText() const { return String(); }
    virtual const String& getText() const;
    /// Only text-like components have a text to change.
    virtual void setText(const String& /*text*/) {}
    /// Editing happens on the section; these do nothing.
    virtual void HandleChar(size_t /*index*/, const String& /*text*/) {}
    virtual bool HandleBackSpace(size_t /*index*/) { return true; }
    virtual bool empty() const = 0;
    /// Index positions covered: the text length, or 1.
    virtual size_t size() const = 0;
    virtual size_t maxIndex() const { return size(); }
    virtual int getType() const = 0;
    virtual bool isPushed() const { return false; }
    virtual void OnMouseClicked(MouseEventArgs& args);

    void* getUserData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }
    bool isUserStringDefined(const String& name) const { return mUserStrings.contains(name); }
    /// Throws UnknownObjectException when undefined.
    const String& getUserString(const String& name) const;
    void setUserString(const String& name, const String& value) { mUserStrings[name] = value; }
    std::map<String, String> dumpUserString() const { return mUserStrings; }

private:
    void* mUserData = nullptr;  ///< not owned
    std::map<String, String> mUserStrings;
};

/// The arguments of a component's events. The position is the screen point of a click, else zero.
class NewRichEditboxComponentEventArgs : public EventArgs {
public:
    explicit NewRichEditboxComponentEventArgs(NewRichEditboxComponent* concerned, const Vector2& at = {})
        : component(concerned), position(at) {}

    NewRichEditboxComponent* component;
    Vector2 position;
};

/// Text in one style. Typed text holds one code unit per component. Without a font, the GUI's default font measures it.
class NewRichEditboxTextComponent : public NewRichEditboxComponent {
public:
    static const String EventNamespace;

    NewRichEditboxTextComponent(String text, const Font* font, const ColourRect& colours, bool underline);

    String GenerateParseText() const override { return String(); }
    String GetPureText(size_t start, size_t length) const override { return mText.substr(start, length); }
    String GetPureText() const override { return mText; }
    const String& getText() const override { return mText; }
    void setText(const String& text) override { mText = text; }
    bool empty() const override { return mText.empty(); }
    size_t size() const override { return mText.length(); }
    int getType() const override { return Text; }

    const ColourRect& getColor() const { return mColours; }
    void setColor(const ColourRect& colours) { mColours = colours; }
    void setColor(const colour& all) { mColours = ColourRect(all); }
    Font* getFont() const { return mFont.get(); }
    void setFont(const Font* font) { mFont = font; }
    bool isUnderline() const { return mUnderline; }
    void setUnderline(bool underline) { mUnderline = underline; }

protected:
    String mText;
    ColourRect mColours;
    FontRef mFont;
    bool mUnderline;
};

/// A run of plain text components of one colour, folded together only while markup or a skeleton is produced.
class NewRichEditboxMergedTextComponent : public NewRichEditboxTextComponent {
public:
    /// Takes the text, font and colours of `first`, without its underline.
    explicit NewRichEditboxMergedTextComponent(const NewRichEditboxTextComponent& first);

    /// Refuses anything but plain text of the run's colours; font and underline are not compared.
    bool append(const NewRichEditboxComponent& component);
    /// Whether append would take the component.
    bool accepts(const NewRichEditboxComponent& component) const;
    /// "<T t=\"...\" c=\"AARRGGBB\" />"; nothing for an empty run.
    String GenerateParseText() const override;
    int getType() const override { return MergedText; }
};

/// Clickable text, which announces its destruction.
class NewRichEditboxLinkTextComponent : public NewRichEditboxTextComponent {
public:
    static const String EventNamespace;
    /// With NewRichEditboxComponentEventArgs naming the link and the click position.
    static const String EventLinkClicked;
    /// With NewRichEditboxComponentEventArgs naming the link.
    static const String EventDestroyed;

    NewRichEditboxLinkTextComponent(String text, const Font* font, const ColourRect& colours);
    ~NewRichEditboxLinkTextComponent() override;

    String GenerateParseText() const override;
    using NewRichEditboxTextComponent::GetPureText;
    /// The whole text, whatever the range.
    String GetPureText(size_t /*start*/, size_t /*length*/) const override { return mText; }
    int getType() const override { return LinkText; }
    void OnMouseClicked(MouseEventArgs& args) override;

    uint64_t getClickEventID() const { return mClickEventId; }
    void setClickEventID(uint64_t id) { mClickEventId = id; }
    int getDataID() const { return mDataId; }
    void setDataID(int id) { mDataId = id; }

private:
    uint64_t mClickEventId = 0;
    int mDataId = 0;
};

/// A link that takes the player somewhere: clicking it calls the application's go-to hook. It counts its text as
/// characters but has no plain text.
class NewRichEditboxGoToLinkComponent : public NewRichEditboxLinkTextComponent {
public:
    NewRichEditboxGoToLinkComponent(String text, const Font* font, const ColourRect& colours);

    String GenerateParseText() const override;
    String GetPureText(size_t /*start*/, size_t /*length*/) const override { return String(); }
    String GetPureText() const override { return String(); }
    int getType() const override { return GoToLink; }
    /// Fires nothing.
    void OnMouseClicked(MouseEventArgs& args) override;

    int mapId = 0;
    int x = 0;
    int y = 0;
    int npcId = 0;
    int64_t npcKey = 0;
    int coachman = 0;
    bool goDirectly = false;
    int special = 0;
};

/// An image of an imageset, scaled by its size ratio.
class NewRichEditboxImageComponent : public NewRichEditboxComponent {
public:
    static const String EventNamespace;

    explicit NewRichEditboxImageComponent(const Image* image);
    /// Throws UnknownObjectException for an unknown imageset; an unknown image name leaves no image.
    NewRichEditboxImageComponent(const String& imagesetName, const String& imageName);

    String GenerateParseText() const override;
    /// "[set:<imageset> image:<image>]", or "[]" without an image.
    String GetPureText(size_t /*start*/, size_t /*length*/) const override { return GetPureText(); }
    String GetPureText() const override;
    bool empty() const override { return getImage() == nullptr; }
    size_t size() const override { return 1; }
    int getType() const override { return Picture; }

    /// Empty names give no image; throws UnknownObjectException for an unknown imageset.
    virtual void setImage(const String& imagesetName, const String& imageName);
    virtual void setImage(const Image* image) { mImage = image; }
    virtual void setSizeRatio(float ratio) { mSizeRatio = ratio; }
    const Image* getImage() const { return mImage.get(); }
    float getSizeRatio() const { return mSizeRatio; }

private:
    ImageRef mImage;
    float mSizeRatio = 1;
};

/// An animated emotion. When it gets its id it asks the application, through the System's event
/// "EventGetEmotionFrameImage", to fill its frames and set its duration.
class NewRichEditboxEmotionComponent : public NewRichEditboxImageComponent {
public:
    static const String EventNamespace;
    /// Fired on the System, in its namespace, with NewRichEditboxComponentEventArgs naming the emotion.
    static const String EventGetEmotionFrameImage;

    explicit NewRichEditboxEmotionComponent(uint64_t id);

    /// "<E e=\"id\" />".
    String GenerateParseText() const override;
    using NewRichEditboxImageComponent::GetPureText;
    /// "#" and the id in at least two digits; empty while no frame is shown.
    String GetPureText() const override;
    bool empty() const override { return mId == 0; }
    int getType() const override { return Emotion; }

    uint64_t getID() const { return mId; }
    void setID(uint64_t id);
    std::vector<ImageRef>& getImages() { return mFrames; }
    void setDuration(float seconds) { mDuration = seconds; }
    float getDuration() const { return mDuration; }
    float getElapseTime() const { return mElapsed; }
    /// Shows the frame for `totalSeconds` since the animation began.
    void update(float totalSeconds);

    /// The emotion ids that typed codes may name.
    static void addEmotionDefinition(int id) { sIds.insert(id); }
    static bool emotionExist(int id) { return sIds.contains(id); }
    /// The most digits a typed code may have; typed codes become emotions only from 1. Negative values are ignored.
    static void setEmotionDigitNum(int digits) {
        if (digits >= 0) sMaxDigits = digits;
    }
    static int getEmotionDigitNum() { return sMaxDigits; }

private:
    static std::set<int> sIds;
    static int sMaxDigits;

    uint64_t mId = 0;
    std::vector<ImageRef> mFrames;
    size_t mFrameCount = 0;
    float mDuration = 0;
    float mElapsed = 0;
};

/// Ends a line.
class NewRichEditboxBreakComponent : public NewRichEditboxComponent {
public:
    /// "<B/>".
    String GenerateParseText() const override { return String("<B/>"); }
    bool empty() const override { return false; }
    size_t size() const override { return 1; }
    int getType() const override { return Break; }
};

/// Writes text for a markup attribute value: quotes, ampersands, apostrophes and angle brackets become entities.
String EscapeMarkupText(const String& text);

}  // namespace Gui
