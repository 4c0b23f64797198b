#pragma once

#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

class Scrollbar;

/// Plain text entry over many lines, which scrolls to keep its caret in view. Once the box has a look its text always
/// ends with a line feed, which no index passes. Markup tags are taken out of any text that it is given.
class MultiLineEditbox : public Window {
public:
    using Index = String::size_type;

    /// One line on the screen. One that ends at a line feed includes it.
    struct LineInfo {
        Index start;
        Index length;
        float extent;  ///< Pixels.
    };

    static const String WidgetTypeName, EventNamespace;
    static const String EventReadOnlyModeChanged, EventWordWrapModeChanged, EventMaximumTextLengthChanged;
    static const String EventCaratMoved, EventTextSelectionChanged, EventVertScrollbarModeChanged;
    /// There was no room for a typed character.
    static const String EventEditboxFull;
    /// Never fired.
    static const String EventHorzScrollbarModeChanged;

    MultiLineEditbox(const String& type, const String& name);

    void initialiseComponents() override;
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;

    // ---- Settings ----

    /// Whether the box can be edited; isInputFocus says whether it has the keyboard.
    bool hasInputFocus() const { return !mReadOnly; }
    bool isReadOnly() const { return mReadOnly; }
    void setReadOnly(bool readOnly);
    bool isWordWrapped() const { return mWordWrap; }
    void setWordWrapping(bool wrap);
    /// Without the final line feed.
    Index getMaxTextLength() const { return mMaxTextLength; }
    /// Cuts the present text. From then on it limits typing only, not InsertText.
    void setMaxTextLength(Index length);
    bool isVertScrollbarAlwaysShown() const { return mForceVertScrollbar; }
    void setShowVertScrollbar(bool shown);
    /// Drawn under selected text. Without one the selection does not show.
    const Image* getSelectionBrushImage() const { return mSelectionBrush; }
    void setSelectionBrushImage(const Image* image);
    bool isFrameEnabled() const { return mFrameEnabled; }
    void SetFrameEnable(bool enabled);

    // ---- Text and lines ----

    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;
    /// In place of the selection.
    void InsertText(const String& text) override;
    /// Whether there are no lines, or nothing but spaces and line feeds.
    bool isEmpty() const;
    const std::vector<LineInfo>& getFormattedLines() const { return mLines; }
    /// An index at or past the end gives the last line.
    size_t getLineNumberFromIndex(size_t index) const;
    /// Where the text is drawn, in the box's pixels. Throws InvalidRequestException without a window renderer.
    Rect getTextRenderArea() const;

    // ---- Caret and selection. Both ends of an empty selection are the caret. ----

    Index getCaratIndex() const { return clampIndex(mCaret); }
    void setCaratIndex(size_t index);
    /// Of the top of the caret, in pixels from the corner of the unscrolled text.
    Vector2 getCaratOffset() const;
    void ensureCaratIsVisible();
    Index getSelectionStartIndex() const { return hasSelection() ? clampIndex(mSelectionStart) : getCaratIndex(); }
    Index getSelectionEndIndex() const { return hasSelection() ? clampIndex(mSelectionEnd) : getCaratIndex(); }
    Index getSelectionLength() const { return getSelectionEndIndex() - getSelectionStartIndex(); }
    /// The ends may come in either order.
    void setSelection(size_t start, size_t end);
    void clearSelection();
    /// Of a screen point.
    Index getTextIndexFromPosition(const Vector2& point) const;

    // ---- Editing. None of these acts on a read-only box. ----

    void handleBackspace();
    void handleDelete();
    void handleNewLine();
    /// Collapses the selection to its start and, with `modifyText`, removes what it held.
    void eraseSelectedText(bool modifyText = true);

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;
    void onMouseTripleClicked(MouseEventArgs& e) override;
    void onKeyDown(KeyEventArgs& e) override;
    void onCharacter(KeyEventArgs& e) override;

protected:
    void onTextChanged(WindowEventArgs& e) override;
    void onFontChanged(WindowEventArgs& e) override;
    void onSized(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

    /// Breaks the text into lines and fits the bars to them. Without a look or a font there are no lines.
    void formatText();
    void configureScrollbars();

private:
    /// That of the final line feed, and so the length of the text without it.
    Index getLastIndex() const { return std::max<Index>(d_textLogical.length(), 1) - 1; }
    /// The stored indices lie beyond a shortened text while its change is being announced.
    Index clampIndex(size_t index) const { return static_cast<Index>(std::min<size_t>(index, getLastIndex())); }
    bool hasSelection() const { return mSelectionStart != mSelectionEnd; }
    /// Whether there is a font, a look and its bars, without which the text has no geometry.
    bool canFormat() const;
    void announce(const String& event);
    void ensureFinalLineFeed();
    void breakLines(float width);
    /// The index in a line that lies `x` pixels from its start.
    Index getIndexInLine(size_t line, float x) const;

    /// Replaces a range of the text and puts the caret behind the replacement.
    void replaceRange(Index start, Index length, const String& replacement);
    void selectTo(Index index);
    /// Where a navigation key takes the caret; empty for other keys.
    std::optional<Index> getKeyDestination(Key::Scan key, bool control) const;
    void movePage(bool down, bool shift);
    /// Answers whether the box has a use for the key.
    bool handleKey(Key::Scan key, unsigned sysKeys);

    std::vector<LineInfo> mLines;
    float mWidestExtent = 0;
    Index mMaxTextLength = 0x7FFFFFFF;
    ImageRef mSelectionBrush;
    bool mReadOnly = false;
    bool mWordWrap = true;
    bool mForceVertScrollbar = false;
    bool mFrameEnabled = true;

    Index mCaret = 0;
    Index mSelectionStart = 0;
    Index mSelectionEnd = 0;
    Index mAnchor = 0;  ///< The fixed end of a selection that is being dragged or shifted.
    bool mDragging = false;
};

class MultiLineEditboxWindowRenderer : public WindowRenderer {
public:
    explicit MultiLineEditboxWindowRenderer(const String& name)
        : WindowRenderer(name, MultiLineEditbox::EventNamespace) {}

    /// May depend on which bars are visible.
    virtual Rect getTextRenderArea() const = 0;

protected:
    /// Gives the text its final line feed.
    void onLookNFeelAssigned() override;
};

}  // namespace Gui
