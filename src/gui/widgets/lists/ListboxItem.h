#pragma once

#include <cstdint>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/FontRef.h"
#include "gui/text/RenderedString.h"
#include "gui/text/RenderedStringParser.h"

namespace Gui {

class Font;
class GeometryBuffer;
class Image;
class Window;

/// One entry of a list box, a drop list or a cell of a multi-column list. Lists order their items by id. A list owns
/// the items that are auto-deleted; the others stay the caller's. An item belongs to one list at a time.
class ListboxItem {
public:
    static constexpr argb_t DefaultSelectionColour = 0xFF4444AA;

    ListboxItem(const String& text, unsigned itemId = 0, void* userData = nullptr, bool disabled = false,
                bool autoDelete = true);
    ListboxItem(const ListboxItem&) = delete;
    ListboxItem& operator=(const ListboxItem&) = delete;
    virtual ~ListboxItem() = default;

    const String& getText() const { return mText; }
    /// Has the owner redrawn.
    virtual void setText(const String& text);
    const String& getTooltipText() const { return mTooltipText; }
    void setTooltipText(const String& text) { mTooltipText = text; }
    unsigned getID() const { return mItemId; }
    void setID(unsigned itemId) { mItemId = itemId; }
    void* getUserData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }
    /// The flag alone: the list is not told.
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }
    bool isDisabled() const { return mDisabled; }
    void setDisabled(bool disabled) { mDisabled = disabled; }
    bool isAutoDeleted() const { return mAutoDelete; }
    void setAutoDeleted(bool autoDelete) { mAutoDelete = autoDelete; }
    Window* getOwnerWindow() const { return mOwner; }
    /// A list calls it as it takes or lets go of the item; `centre` asks a text item to centre its text.
    virtual void setOwnerWindow(Window* owner, bool centre = false);
    /// Answers whether the hover state changed.
    bool SetMouseOn(bool on);
    bool isMouseOn() const { return mMouseOn; }

    const ColourRect& getSelectionColours() const { return mSelectionColours; }
    void setSelectionColours(const ColourRect& colours) { mSelectionColours = colours; }
    void setSelectionColours(const colour& topLeft, const colour& topRight, const colour& bottomLeft,
                             const colour& bottomRight) {
        mSelectionColours = ColourRect(topLeft, topRight, bottomLeft, bottomRight);
    }
    const Image* getSelectionBrushImage() const { return mSelectionBrush; }
    void setSelectionBrushImage(const Image* image) { mSelectionBrush = image; }
    /// Throws UnknownObjectException for an unknown imageset or image.
    void setSelectionBrushImage(const String& imageset, const String& image);

    /// Pixels.
    virtual Size getPixelSize() const = 0;
    /// Draws into the target rectangle, clipped to `clip` when it is given. With `drawBrush` a selected or hovered
    /// item shows its brush.
    virtual void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clip,
                      bool drawBrush) const = 0;
    /// By id alone, which lists rely on to sort quickly.
    bool operator<(const ListboxItem& other) const { return mItemId < other.mItemId; }
    bool operator>(const ListboxItem& other) const { return mItemId > other.mItemId; }
    virtual bool isTextItem() const { return false; }

    /// Each corner with its alpha multiplied by `alpha`.
    static ColourRect getModulateAlphaColourRect(const ColourRect& colours, float alpha);

protected:
    /// Tells an owner that keeps the sizes of its items.
    void noteSizeChange() const;

    String mText;
    String mTooltipText;
    unsigned mItemId;
    void* mUserData;
    bool mSelected = false;
    bool mDisabled;
    bool mAutoDelete;
    Window* mOwner = nullptr;
    ColourRect mSelectionColours{colour(DefaultSelectionColour)};
    ImageRef mSelectionBrush;
    bool mMouseOn = false;
};

/// An item that shows a line or more of formatted text, with a three-piece brush under it while selected or hovered.
class ListboxTextItem : public ListboxItem {
public:
    static constexpr argb_t DefaultTextColour = 0xFFFFFFFF;

    /// Throws UnknownObjectException when the brush images are missing: "ListBoxItemMouseOn" of the imageset
    /// "component", and "SelectionBrushLeft", "SelectionBrushMiddle" and "SelectionBrushRight" of "component5".
    ListboxTextItem(const String& text, unsigned itemId = 0, void* userData = nullptr, bool disabled = false,
                    bool autoDelete = true);

    void setText(const String& text) override;
    void setOwnerWindow(Window* owner, bool centre = false) override;

    /// Its own font, else the owner's, else the System's default; may be null.
    Font* getFont() const;
    void setFont(Font* font);
    /// Throws UnknownObjectException for an unknown font.
    void setFont(const String& name);
    const ColourRect& getTextColours() const { return mTextColours; }
    void setTextColours(const ColourRect& colours);
    void setTextColours(const colour& topLeft, const colour& topRight, const colour& bottomLeft,
                        const colour& bottomRight) {
        setTextColours(ColourRect(topLeft, topRight, bottomLeft, bottomRight));
    }
    /// 0 starts the text at the left edge, 1 centres it, 2 starts it its own width to the right of the left edge.
    void SetTextHorFormat(int format) { mHorzFormat = format; }
    int getTextHorFormat() const { return mHorzFormat; }
    int64_t getConnectID() const { return mConnectId; }
    void setConnectID(int64_t id) { mConnectId = id; }

    /// The widest line by the lines' heights, and 13 pixels more when that is not nothing. 0 x 0 without a font.
    Size getPixelSize() const override;
    void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clip, bool drawBrush) const override;
    bool isTextItem() const override { return true; }

protected:
    /// The left, stretched middle and right pieces of the brush; nothing unless all three exist.
    void drawSelectBrush(GeometryBuffer& buffer, const Rect& area, const Rect& clip, float alpha) const;

private:
    void parseTextString() const;

    static BasicRenderedStringParser d_stringParser;

    ColourRect mTextColours{colour(DefaultTextColour)};
    FontRef mFont;
    mutable RenderedString mRenderedString;
    mutable bool mRenderedStringValid = false;
    mutable Size mPixelSize{0, 0};  ///< That of the rendered string.
    int mHorzFormat = 0;
    ImageRef mMouseOnImage;
    int64_t mConnectId = 0;
    ImageRef mBrushLeft;
    ImageRef mBrushMiddle;
    ImageRef mBrushRight;
};

}  // namespace Gui
