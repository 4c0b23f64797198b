/*
 * Declares a list window and the kinds of entry it can show. An entry holds its texts, its state
 * and the picture that gives its height; the box decides place, order and clipping and calls the
 * entry's draw. The two point at each other: adding sets the entry's owner, and either side clears
 * the link when it is destroyed. New kinds of entry derive from PanelItem, provide draw and set
 * mBackground, without which they take up no height.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowEventArgs.h"

namespace Gui {

class GeometryBuffer;
class Image;
class Panelbox;
class Scrollbar;

/// An entry of a Panelbox: a picture with lines of text, which opens to a bigger picture. It stays its creator's.
class PanelItem {
public:
    PanelItem(const String& name, const String& intro, const String& detail, int id, bool flag = false,
              void* userData = nullptr, bool hidden = false);
    /// Leaves the box that holds it.
    virtual ~PanelItem();
    // A copy would name a box as its owner without being in that box's list.
    PanelItem(const PanelItem&) = delete;
    PanelItem& operator=(const PanelItem&) = delete;

    // Overrides call this first and then choose their picture by the new state. The box is not
    // told, so a caller other than the box has to refit its scrollbar.
    virtual void toggleIsOpen() { mOpen = !mOpen; }
    // Sets only the entry's side of the link; Panelbox calls it whenever it adds or releases an
    // entry.
    virtual void setOwnerWindow(Panelbox* owner) { mOwner = owner; }
    /// The picture's size; nothing while hidden.
    virtual Size getSize() const;
    // The target is the whole panel and may reach beyond the visible area; the clipper is the part
    // of it that shows.
    virtual void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const = 0;
    // Decides the place in the column. An override must remain a strict ordering, as the box sorts
    // and searches with it.
    virtual bool operator<(const PanelItem& other) const { return mId < other.mId; }
    virtual bool operator>(const PanelItem& other) const { return other.mId < mId; }

    int getID() const { return mId; }
    bool getIsOpen() const { return mOpen; }
    bool isHidden() const { return mHidden; }
    bool isHovered() const { return mHovered; }
    void setHovered(bool hovered) { mHovered = hovered; }
    // Only stored and handed back; the entry does not delete it.
    void* getUserData() const { return mUserData; }
    Panelbox* getOwnerWindow() const { return mOwner; }
    const Image* getBackgroundImage() const { return mBackground; }

protected:
    /// Centred across the target, `down` pixels below its top, with an outline unless `border` is transparent.
    static void drawLine(GeometryBuffer& buffer, const String& text, const Rect& target, float down,
                         const ColourRect& colours, unsigned border, float alpha, const Rect* clipper);
    void drawBackground(GeometryBuffer& buffer, const Image* image, const Rect& target, float alpha,
                        const Rect* clipper) const;
    static const Image* Picture(const char* name);

    String mName, mIntro, mDetail;
    // Not owned. Besides being drawn it sets the entry's height, so changing it moves the entries
    // below.
    const Image* mBackground = nullptr;
    int mId;
    bool mOpen = false;
    // Fixed at construction. A hidden entry stays in the list and is found by id, but it is
    // neither drawn nor hit by the mouse.
    bool mHidden;
    bool mHovered = false;
    void* mUserData;
    // Null while the entry is in no box.
    Panelbox* mOwner = nullptr;
};

/// An achievement: finished ones first, the latest first; an open unfinished one with progress shows a bar.
class PanelChengJiuItem : public PanelItem {
public:
    static const ColourRect NameColour;
    static const colour IntroColor, TipsColor, IntroBoardColor, TipsBoardColor, NoFinishColor, NoFinishBoardColor;

    PanelChengJiuItem(const String& name, const String& intro, const String& detail, const String& tips,
                      bool hasProgress, int unused1, int unused2, int64_t finishTime, int id, void* userData = nullptr,
                      bool flag = false, bool hidden = false);

    void toggleIsOpen() override;
    void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const override;
    bool operator<(const PanelItem& other) const override;
    bool operator>(const PanelChengJiuItem& other) const { return other < *this; }

    void SetFinishTime(int64_t time);
    int64_t getFinishTime() const { return mFinishTime; }
    bool hasProgress() const { return mHasProgress; }

private:
    String mTips;
    // Matters only while unfinished: it makes room for the box's bar in the open panel.
    bool mHasProgress;
    // 0 while unfinished; otherwise a larger value counts as later and sorts higher.
    int64_t mFinishTime;
    // Swapped together with the background, so that it matches the small or the big panel.
    const Image* mHover;
};

/// A title.
class PanelChengWeiItem : public PanelItem {
public:
    static const ColourRect NameColour;
    static const colour IntroColor, TipsColor, IntroBoardColor, TipsBoardColor;

    PanelChengWeiItem(const String& name, const String& intro, const String& detail, const String& tips, int id,
                      void* userData = nullptr, bool flag = false);

    void toggleIsOpen() override;
    void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const override;

private:
    String mTips;
};

/// A fortuitous encounter; a value of 0 means not yet met.
class PanelQiYuanItem : public PanelItem {
public:
    static const ColourRect NameColour;
    static const colour IntroColor, TipsColor;
    /// Shown before the tips of an encounter not yet met.
    static const String NotMetLabel;

    PanelQiYuanItem(const String& name, const String& intro, const String& detail, const String& tips, int value,
                    int id, void* userData = nullptr);

    void toggleIsOpen() override;
    void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const override;

private:
    String mTips;
    int mValue;
};

// Carries the entry that an event of the box is about.
class PanelboxEventArgs : public WindowEventArgs {
public:
    PanelboxEventArgs(Window* window, PanelItem* concerned) : WindowEventArgs(window), item(concerned) {}

    // Null when a click has closed the open entry, so handlers must check it.
    PanelItem* item;
};

/// A scrolling column of panel entries, one of which may be open. It does not own the entries.
class Panelbox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventListContentsChanged, EventSelectionChanged, EventShiftClickItem;
    static const String VertScrollbarNameSuffix, ProgressBarNameSuffix, ChoiceBoxNameSuffix, ButtonNameSuffix;
    // Pixels for one step of the scrollbar and for one unit of wheel change.
    static constexpr float kStepSize = 48;

    Panelbox(const String& type, const String& name);
    ~Panelbox() override;

    void initialiseComponents() override;
    // Inserts by the entry's order, not at the end. The caller keeps ownership and may destroy the
    // entry at any time, which takes it out of the box.
    void addItem(PanelItem* item);
    void removeItem(PanelItem* item);
    void resetList();
    void resortList();
    PanelItem* findFirstItemWithID(int id) const;
    PanelItem* getOpenedItem() const { return mOpened; }
    PanelItem* getHoveredItem() const { return mHovered; }
    size_t getItemCount() const { return mItems.size(); }
    // A view of the live list: adding, removing or destroying an entry while looping over it
    // invalidates the iterators.
    const std::vector<PanelItem*>& getItemList() const { return mItems; }
    void setShowVertScrollbar(bool shown);
    Scrollbar* getVertScrollbar() const;
    Window* getProgressBar() const;
    virtual Rect getListRenderArea() const { return mListArea; }
    // Only stores the area. Call configureScrollbars afterwards, as the bar's page size is taken
    // from it there.
    void setListArea(const Rect& area) { mListArea = area; }
    PanelItem* getItemAtPoint(const Vector2& point) const;
    float getTotalItemsHeight() const;
    void configureScrollbars();
    void populateGeometryBuffer() override;

    void onSelectionChanged(PanelboxEventArgs& e);
    void onShiftClickItem(PanelboxEventArgs& e);

protected:
    virtual void onListContentsChanged(WindowEventArgs& e);
    void onMouseLeaves(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing.
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    void placeProgressBar(const Rect& panel);
    void setHovered(PanelItem* item);
    void hideComponents();

    int mAttachedKind = 1;
    // In display order, sorted by the entries' operator<; the pointers are not owned.
    std::vector<PanelItem*> mItems;
    // Null or an entry in mItems; removeItem and resetList clear it along with the entry.
    PanelItem* mOpened = nullptr;
    PanelItem* mHovered = nullptr;
    Rect mListArea;
    // True keeps the bar visible even when all entries fit; false shows it only when they do not.
    bool mShowVertScrollbar = true;
};

}  // namespace Gui
