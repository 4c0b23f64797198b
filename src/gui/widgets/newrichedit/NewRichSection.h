#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/core/values/UDim.h"
#include "gui/widgets/newrichedit/NewRichEditboxViews.h"

namespace Gui {

class NewRichEditbox;

/// A styled run recorded before the box's text is replaced, so that it can be restyled wherever its text remains.
struct SkeletonElement {
    String text;
    int type = 0;  ///< 0 a coloured run, 1 a merged run, 2 an image, 4 a link.
    void* userData = nullptr;
    std::map<String, String> userStrings;
    const Font* font = nullptr;  ///< Recorded, not re-applied.
    ColourRect colours;
    uint64_t clickEventId = 0;
    int dataId = 0;

    /// Other types before coloured runs; within a group, by text.
    bool operator<(const SkeletonElement& other) const;
};
using Skeleton = std::vector<SkeletonElement>;

/// One run of a NewRichEditbox's content with its own cursor and line layout. The box places whole sections side by
/// side into its lines. It owns its components and the views that each layout makes of them. Main thread only.
class NewRichSection {
public:
    struct LineInfo {
        unsigned firstView = 0;
        unsigned viewCount = 0;
        float width = 0;
        float height = 0;
        float top = 0;
    };

    /// What the renderer draws for one view.
    struct DrawEntry {
        NewRichEditboxView* view;
        Vector2 position;
        ColourRect colours;
        Rect clip;
    };
    using DrawList = std::vector<DrawEntry>;

    explicit NewRichSection(NewRichEditbox& owner);
    NewRichSection(const NewRichSection&) = delete;
    NewRichSection& operator=(const NewRichSection&) = delete;
    virtual ~NewRichSection();

    /// 0 for a section, 1 for a break section.
    int getType() const { return mType; }
    /// Neither components nor views.
    virtual bool empty() const { return mComponents.empty() && mViews.empty(); }

    // ---- The cursor: an index into the components, 0 to their count ----

    void setCursorPos(size_t index);
    void setCursorEnd() { setCursorPos(mComponents.size()); }
    void setCursorNext() { setCursorPos(mCursor + 1); }
    void setCursorPrev() {
        if (mCursor > 0) setCursorPos(mCursor - 1);
    }
    size_t getCursorPos() const { return mCursor; }
    /// Puts the cursor before the component under a point of the box.
    void setCursorPos(const Vector2& boxPoint);
    /// Within the section, in pixels.
    Vector2 getCursorDrawPos() const;

    // ---- The selection, which dragging sets ----

    void setSelection(size_t a, size_t b);
    void clearSelection() { setSelection(0, 0); }
    size_t getSelectionStartPos() const { return mSelectionStart; }
    size_t getSelectionEndPos() const { return mSelectionEnd; }
    /// End minus start plus one.
    size_t getSelectionLength() const { return mSelectionEnd - mSelectionStart + 1; }
    /// Remembers the cursor as the fixed end of the next drag.
    void recordDragAnchor() { mDragAnchor = mCursor; }
    /// Moves the cursor to the pointer and selects from the anchor to it.
    virtual void handleDrag(const MouseEventArgs& args);

    // ---- Editing. Inserting puts components before the cursor, advances it and lays nothing out. ----

    /// A white character at the cursor; nothing when read-only.
    virtual void handleChar(const String& text);
    /// Deletes the component before the cursor and lays out again; false when there was none or read-only.
    virtual bool handleBackSpace();
    void RemoveComponent(size_t index);
    /// Line feeds become breaks; units the font cannot draw are dropped. Answers the last component made.
    NewRichEditboxComponent* InsertTextInCursor(const String& text, const ColourRect& colours, const Font* font,
                                                bool underline);
    /// The plain text that InsertTextInCursor would leave, and in `cursor` the cursor, without making any components.
    String GetPureTextInserting(const String& text, const Font* font, size_t& cursor) const;
    /// Takes the component over.
    void InsertComponentInCursor(std::unique_ptr<NewRichEditboxComponent> component);
    NewRichEditboxComponent* InsertLinkTextInCursor(const String& text, const ColourRect& colours, const Font* font,
                                                    bool underline);
    NewRichEditboxComponent* InsertBreakInCursor();
    /// Throws UnknownObjectException for an unknown imageset.
    NewRichEditboxComponent* InsertImageInCursor(const String& imagesetName, const String& imageName);
    NewRichEditboxComponent* InsertImageInCursor(const Image* image);
    NewRichEditboxComponent* InsertEmotionInCursor(uint64_t id);
    /// Reads the markup of a sequence of elements. When the box has no room for all of it, nothing is inserted, the
    /// box announces that it is full and the answer is empty.
    std::vector<NewRichEditboxComponent*> InsertParseTextInCursor(const String& markup);
    void Clear();

    // ---- Content ----

    std::vector<NewRichEditboxComponent*> getComponents() const;
    size_t getComponentCount() const { return mComponents.size(); }
    String GetPureText() const;
    size_t getCharCount() const { return mCharCount; }
    String GenerateParseText() const;
    /// Runs of equal-coloured plain text become merged runs, which the caller owns; other components are passed as
    /// they are, not owned.
    static std::vector<NewRichEditboxComponent*> foldComponents(
        const std::vector<NewRichEditboxComponent*>& list,
        std::vector<std::unique_ptr<NewRichEditboxComponent>>& merged);

    // ---- The style skeleton ----

    virtual Skeleton getSkeleton() const;
    virtual void setSkeleton(const Skeleton& skeleton) { mSkeleton = skeleton; }
    /// Rebuilds the content from `text`, restyling every recorded run whose text occurs in it; empties the skeleton.
    bool applySkeleton(const String& text);

    // ---- Geometry ----

    void setWidth(const UDim& width);
    const UDim& getWidth() const { return mWidth; }
    /// Sets the area's right edge `width` pixels from its left.
    void updateWidth(float width);
    void setArea(const Rect& area);
    const Rect& getArea() const { return mArea; }
    Size getPixelSize() const;
    /// The widest line and the bottom of the last.
    const Size& getExtendPixelSize() const { return mExtent; }
    void setWidthLocked(bool locked);
    bool isWidthLocked() const { return mWidthLocked; }
    void setVerticalOffset(float offset);
    float getVerticalOffset() const { return mVerticalOffset; }
    void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool isReadOnly() const { return mReadOnly; }
    void setSingleLineMode(bool singleLine);
    bool isSingleLineMode() const { return mSingleLine; }
    void setWordWrap(bool wrap);
    bool isWordWrap() const { return mWordWrap; }
    const std::vector<LineInfo>& getFormattedLines() const { return mLines; }
    const std::vector<std::unique_ptr<NewRichEditboxView>>& getViews() const { return mViews; }
    /// (0, 0) past the last line.
    Size getLineSize(size_t line) const;
    /// The line under a point of the box, or -1.
    int getLineAtPosition(const Vector2& boxPoint) const;
    NewRichEditboxView* getViewAtPosition(const Vector2& screenPoint) const;
    virtual void updateVisibleLines(const Rect& visible);
    int getVisibleMaxLine() const { return mLastVisibleLine; }
    int getVisibleMinLine() const { return mFirstVisibleLine; }

    // ---- Layout and drawing ----

    void format();
    void ReadOnlyFormat() { format(); }
    void EditModeFormat() { format(); }
    bool changed() const { return mChanged; }
    void markChanged() { mChanged = true; }
    /// Animates the views when a line is visible; answers whether any changed.
    virtual bool update(float elapsed);
    /// Draws every view at once into `area`.
    virtual void draw(GeometryBuffer& buffer, const Rect& area, const ColourRect& colours, const Rect* clip);
    /// Text views go to the front of the draw list, images to its back, underlined text also to the underline list.
    virtual void getDrawList(const Rect& area, const ColourRect& colours, const Rect& clip, const Vector2& scroll,
                             DrawList& drawList, DrawList& underlineList) const;

    void OnMouseClick(MouseEventArgs& args);

protected:
    explicit NewRichSection(NewRichEditbox& owner, int type);

private:
    /// Typed "#" codes followed by digits become emotions.
    void translateEmotion();
    void layoutViews();
    /// Where the views of a line start, for the box's horizontal alignment.
    float alignmentStart(const LineInfo& line) const;
    float viewTopInLine(const LineInfo& line, NewRichEditboxView& view) const;
    void insertAtCursor(std::unique_ptr<NewRichEditboxComponent> component);
    void eraseComponent(size_t index);
    /// A text component of one unit, in the box's window font unless one is given.
    std::unique_ptr<NewRichEditboxTextComponent> makeUnit(utf16 unit, const ColourRect& colours, const Font* font,
                                                          bool underline) const;
    void redrawOwner() const;

    NewRichEditbox& mOwner;
    int mType;
    UDim mWidth;
    bool mWidthLocked = false;
    Rect mArea;
    size_t mCursor = 0;
    bool mReadOnly = false;
    bool mSingleLine = false;
    bool mWordWrap = false;
    size_t mSelectionStart = 0;
    size_t mSelectionEnd = 0;
    size_t mDragAnchor = 0;
    std::vector<std::unique_ptr<NewRichEditboxComponent>> mComponents;
    size_t mCharCount = 0;  ///< The sum of the components' sizes.
    std::vector<std::unique_ptr<NewRichEditboxView>> mViews;
    std::vector<size_t> mViewComponents;  ///< For each view, the index of its component.
    std::vector<LineInfo> mLines;
    int mFirstVisibleLine = 0;
    int mLastVisibleLine = -1;
    Size mExtent;
    float mVerticalOffset = 0;
    bool mChanged = true;
    Skeleton mSkeleton;
};

/// A section that only makes the box start a new line.
class NewRichBreakSection : public NewRichSection {
public:
    explicit NewRichBreakSection(NewRichEditbox& owner) : NewRichSection(owner, 1) {}

    bool empty() const override { return false; }
    void updateVisibleLines(const Rect& /*visible*/) override;
};

}  // namespace Gui
