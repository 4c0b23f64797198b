#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/richedit/RichEditboxLinks.h"

namespace Gui {

class Scrollbar;

/// What a RichEditbox needs of its renderer.
class RichEditboxWindowRenderer : public WindowRenderer {
public:
    explicit RichEditboxWindowRenderer(const String& name) : WindowRenderer(name, "RichEditbox") {}
    /// In the box's pixels.
    virtual Rect getTextRenderArea() const = 0;
    /// Forgets which line was first on view.
    virtual void FixStartDrawLineIdx() = 0;
    /// How far a single-line edit box is scrolled sideways to keep the caret in view.
    virtual float GetLastTestOffest() const = 0;
};

/// A caret or selection end: a component and a position inside it.
struct CaratPos {
    size_t index = 0;
    size_t offset = 0;
    bool operator==(const CaratPos&) const = default;
};

/// The game's rich text box: chat panes, system messages and the chat input line. It holds components (text, images,
/// emotions, links) laid out in lines, fed by markup and plain calls. A read-only box re-flows only its last line as
/// lines are appended, and forgets its oldest lines beyond a maximum, so a chat history costs the same per line
/// however long it grows. Main thread only.
class RichEditbox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventReadOnlyChanged, EventWordWrapModeChanged, EventMaximumTextLengthChanged;
    static const String EventCaratMoved, EventTextSelectionChanged, EventEditboxFull, EventVertScrollbarModeChanged;
    static const String EventHorzScrollbarModeChanged, EventTextAccepted, EventUpKeyDown, EventDownKeyDown;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix;

    /// One formatted line: its components and its measures. Sizes of 0 mean not measured yet.
    struct LineInfo {
        size_t first = 0;
        size_t count = 0;
        float width = 0;
        float height = 0;
        float offset = 0;  ///< Of its top from the first line's top.
    };
    using Components = std::deque<std::unique_ptr<RichEditboxComponent>>;

    RichEditbox(const String& type, const String& name);
    ~RichEditbox() override;

    void initialiseComponents() override;

    // ---- Content. New components wait for Refresh ----

    void AppendText(const String& text, const ColourRect& colours = ColourRect(colour(0xFFFFFFFF)), bool border = false,
                    const colour& borderColour = colour(0xFF000000));
    void AppendLinkText(const String& text, const ColourRect& colours);
    void AppendGoToText(const String& text, const ColourRect& colours);
    void AppendNameLink(int64_t roleId, const String& name);
    void AppendFamilyRecruit(int id, const String& name, int64_t leaderId, const String& leader, int rank, int level,
                             const String& aim);
    void AppendTipsLink(const String& text, const String& fontName, int64_t roleId, int type, int key, int baseId,
                        int shopId, int counter, int bind, int64_t loseEffectTime);
    void AppendImage(const Image* image, int userId, int badge);
    void AppendImage(const String& imageset, const String& image);
    /// Nothing for -1, or when four more characters would pass the maximum.
    void AppendEmotion(int id);
    void AppendBreak();
    /// Reads markup; malformed markup is logged and what it held is dropped. `check` runs the word filter over the
    /// texts read.
    void AppendParseText(const String& markup, bool check = false);
    /// AppendParseText, then Refresh; the components that this call added.
    std::vector<RichEditboxComponent*> AppendParseLinkText(const String& markup, bool check = false);
    void AddComponent(RichEditboxComponent* component);
    void AddRefreshComponent(RichEditboxComponent* component);
    void Refresh();
    void Clear();
    void DelComponent(RichEditboxComponent* component, bool erase);

    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;
    const String& getText() const override;
    String GetPureText() const;
    String GenerateParseText(bool wrap = true) const;
    /// Each component's plain text, links in brackets, from one caret position to another; "" for invalid ones.
    String GenerateAreaPureText(const CaratPos& from, const CaratPos& to) const;
    String GenerateSelectPureText() const { return GenerateAreaPureText(mSelectionStart, mSelectionEnd); }
    String GenerateAllPureText() const;
    String getEditAreaText() const override { return GenerateAllPureText(); }

    // ---- Modes ----

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return mReadOnly; }
    void setWordWrapping(bool wrap);
    bool isWordWrapped() const { return mWordWrap; }
    void setStrictWordWrap(bool strict) { mStrictWrap = strict; }
    void setMaxTextLength(size_t length);
    size_t getMaxTextLength() const { return mMaxTextLength; }
    void SetMaxLineNumber(size_t lines) { mMaxLines = lines; }
    size_t GetMaxLineNumber() const { return mMaxLines; }
    void SetLineSpace(float space) { mLineSpaceValue = space; }
    float GetLineSpace() const { return mLineSpaceValue; }
    void SetEmotionScale(float x, float y) { mEmotionScale = {x, y}; }
    void SetLockState(bool locked);
    bool IsLocked() const { return mLocked; }
    void SetScrollbarViewLocked(bool locked) { mScrollViewLocked = locked; }
    bool IsScrollbarViewLocked() const { return mScrollViewLocked; }
    /// Whether the bars follow the content, and finger slides scroll the box; off removes its "Slide" event.
    void SetSlide(bool slide);
    void setShowVertScrollbar(bool always);
    bool isVertScrollbarAlwaysShown() const { return mAlwaysShowBar; }
    /// Keeps the vertical bar hidden whatever the content.
    void SetForceHideVerscroll(bool hide);
    /// A touch anywhere on a line goes to the line's first link text.
    void EnableClickSelectLine(bool enable) { mClickSelectLine = enable; }
    bool isClickSelectLine() const { return mClickSelectLine; }
    /// Whether a component of the line is pressed.
    bool isPushedLine(size_t line) const;
    void setSelectionBrushImage(const Image* image) {
        mSelectionBrush = image;
        invalidate();
    }
    const Image* getSelectionBrushImage() const { return mSelectionBrush; }
    /// Kept for scripts; the box does nothing with it.
    void SetTopAfterLoadFont(bool top) { mTopAfterLoadFont = top; }
    bool IsTopAfterLoadFont() const { return mTopAfterLoadFont; }
    void SetBackGroundEnable(bool enable);
    bool isBackGroundEnabled() const { return mBackground; }
    void SetHoriAutoCenter(bool centre) { mHoriCentre = centre; }
    bool isHoriAutoCenter() const { return mHoriCentre; }
    void SetVertAutoCenter(bool centre) { mVertCentre = centre; }
    bool isVertAutoCenter() const { return mVertCentre; }
    /// For what is typed next; a code still being typed becomes its emotion first.
    void SetColourRect(const ColourRect& colours);
    const ColourRect& getTypingColours() const { return mTypingColours; }
    void HandleEnd();
    void HandleTop();
    void configureScrollbars();
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    Rect getTextRenderArea() const;

    // ---- Layout ----

    void format();
    void formatText();
    /// What the renderer draws: the lines and components below, which a hint box replaces while it is empty.
    virtual size_t GetLineCount() const { return mLines.size(); }
    /// A line as laid out, its indexes and offsets those of the current lists.
    virtual LineInfo getLine(size_t line) const;
    virtual Size GetLineSize(size_t line) const;
    float GetLineVertOffset(size_t line) const;
    int GetLineIndexByComponent(size_t index) const;
    size_t GetCpnLineIndex(const RichEditboxComponent* component) const;
    /// The line whose bottom is first at or below `y`, in content pixels.
    bool GetLineByPos(size_t& line, float y) const;
    /// The first and last line on view; (0, -1) without lines.
    std::pair<size_t, long> GetShownLines() const;
    virtual const Components& getFormattedComponents() const { return mFormatted; }
    size_t GetComponentCount() const { return mFormatted.size(); }
    /// Of the formatted components.
    virtual RichEditboxComponent* getComponent(size_t index) const;
    /// Where the caret is drawn, in content pixels: along its line, and the line's top.
    virtual Vector2 GetCaratDrawPos() const;
    /// The largest emotion of every box, which the caret is as tall as.
    static void setMaxEmotionSize(const Size& size) { sMaxEmotionSize = size; }
    static const Size& getMaxEmotionSize() { return sMaxEmotionSize; }
    RichEditboxComponent* GetComponentByPos(const Vector2& screen) const;
    /// The first link text of the line under a screen point; null when there is none.
    RichEditboxComponent* GetLinkTextOnPos(const Vector2& screen) const;
    CaratPos getComponentInfFromPosition(const Vector2& screen) const;
    /// The screen position of a line's top left, as the view is scrolled; (0, 0) for no line.
    Vector2 GetLineScreenPos(size_t line) const;
    /// The screen position of a component's top left on its line.
    Vector2 GetCpnScreenPos(const RichEditboxComponent* component) const;
    Size GetExtendSize() const { return {mContentWidth, mContentHeight}; }
    float getTallestLineHeight() const { return mTallestLine; }
    size_t GetCharCount() const { return mCharCount; }
    size_t GetEmotionNum() const;
    /// A read-only box animates only the emotions among these formatted components, both included, which its renderer
    /// reports as drawn; an editable box animates all of its emotions, and ignores this, as it does a range beyond the
    /// components.
    void RefreshUpdateCpnList(size_t from, size_t to);
    /// How many lines hold an emotion.
    size_t GetEmotionLineNum() const;
    /// The emotion scale that suits `emotionLines` lines with emotions among `lines` lines.
    static Vector2 GetEmotionScaleByLineNum(size_t emotionLines, size_t lines);
    RichEditboxComponent* GetFirstLinkTextCpn() const;
    RichEditboxComponent* GetFirstGotoLinkCpn() const;
    void OnFirstGotoLinkClick();
    bool isOnlySpace() const;
    const CaratPos& getCaratPos() const { return mCaret; }
    /// Clamped to the content; fires "CaratMoved" when it moves.
    void setCaratPos(size_t index, size_t offset);
    void setCaratPos(const CaratPos& pos) { setCaratPos(pos.index, pos.offset); }
    void SetCaratEnd();
    bool isCaratOnEnd() const;
    /// At (0, 0).
    bool isCaratOnAllTop() const { return mCaret == CaratPos{}; }
    bool isPosValid(const CaratPos& pos) const;
    /// Both ends clamped to the content and ordered; fires "TextSelectionChanged" when either moves.
    void setSelection(const CaratPos& start, const CaratPos& end);
    /// Both ends, and the anchor that Shift and the arrows select from, to the caret.
    void clearSelection();
    const CaratPos& getSelectionStartPos() const { return mSelectionStart; }
    const CaratPos& getSelectionEndPos() const { return mSelectionEnd; }
    size_t getSelectionLength() const;
    /// Whether component `index` is selected, and which of its positions: all of a kind that cannot be split.
    bool GetSelectDrawPos(size_t index, size_t& from, size_t& to) const;
    bool hasInputFocus() const { return !mReadOnly; }

    // ---- Editing, at the caret ----

    /// Typed or pasted text, in `colours`; "EditboxFullEvent" when it would pass the maximum.
    void InsertTextInCarat(const String& text, const ColourRect& colours);
    /// Text from the keyboard or the input method, in white; nothing when the font lacks a character.
    void InsertText(const String& text) override;
    /// The link insertions refuse, with "EditboxFullEvent", when the box is already full.
    void InsertLinkTextInCarat(const String& text, const ColourRect& colours);
    void InsertLinkTextInCarat(const String& text, const colour& all) { InsertLinkTextInCarat(text, ColourRect(all)); }
    void InsertGoToTextInCarat(const String& text, const ColourRect& colours);
    /// Nothing without a type, a key and a text.
    void InsertTipsLinkInCarat(const String& text, const String& fontName, int64_t roleId, int type, int key,
                               int baseId, int shopId, int counter, int bind, int64_t loseEffectTime,
                               const colour& linkColour);
    void InsertNameLinkInCarat(int64_t roleId, const String& name, int colourType);
    void InsertFamilyRecruitInCarat(int id, const String& name, int64_t leaderId, const String& leader, int rank,
                                    int level, const String& aim);
    void InsertImageInCarat(const Image* image);
    void InsertBreakInCarat();
    /// Nothing but "EditboxFullEvent" without room for four characters.
    void InserEmotionInCarat(int id);
    /// Takes the component over; with `check`, refuses it when it would pass the maximum.
    void InsertComponentInCarat(RichEditboxComponent* component, bool check);
    void handleBackspace();
    /// The selection, or the character after the caret.
    void handleDelete();
    void DeleteSelectText();
    /// What a backspace at `pos` removes; the caret stays on its character.
    void RemoveComponentByPos(const CaratPos& pos);
    /// The selection's plain text to the application's copy hook.
    void HandleCopyToClipBord();
    /// The application's paste hook's text, at the caret.
    void HandlePasteFromClipBord();
    /// Turns a code still being typed into its emotion, then fires "TextAccepted".
    virtual void onTextAcceptedEvent();

protected:
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;
    void onMouseTripleClicked(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    void onSized(WindowEventArgs& e) override;
    /// The content changed: the selection goes and the box is laid out again.
    void onTextChanged(WindowEventArgs& e) override;
    void onCharacter(KeyEventArgs& e) override;
    void onKeyDown(KeyEventArgs& e) override;
    void onKeyUp(KeyEventArgs& e) override;
    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "RichEditbox"; }
    /// Turns "#" and digits in the texts of `list` into emotions; keeps the caret on its character when asked.
    void ParseControlText(Components& list, bool trackCaret);
    /// The size of a line whose first component is `components[first]`, measured once and kept in the line.
    static Size MeasureLine(LineInfo& line, const Components& components, size_t first);

private:
    /// Lays `work` out after the current lines. Answers false when the area has no room at all.
    void flow(Components work);
    void closeLine(size_t first);
    void checkLineCount();
    /// Animates the emotions among the formatted components from `from` up to, not including, `end`.
    void animateEmotionsAmong(size_t from, size_t end);
    /// Turns a "#digits" code that could still grow into its emotion now.
    void completePendingCode();
    void measureNewLines(size_t from);
    void queue(RichEditboxComponent* component, bool refresh);
    /// Screen point to content pixels.
    Vector2 toContent(const Vector2& screen) const;
    /// Runs a component's handler; components removed meanwhile are destroyed only once it returns.
    template <class Call>
    bool dispatch(RichEditboxComponent* component, Call call);
    void retire(std::unique_ptr<RichEditboxComponent> component);
    void announce(const String& event);
    CaratPos clamped(const CaratPos& pos) const;
    void eraseComponent(size_t index);
    /// One position left or right, as the arrows move.
    CaratPos leftOf(const CaratPos& pos) const;
    CaratPos rightOf(const CaratPos& pos) const;
    bool hasSelection() const { return mSelectionStart != mSelectionEnd; }
    /// The component under `screen` becomes the hovered one; null makes the hovered one leave.
    void UpdataMouseOnComponent(RichEditboxComponent* under);
    /// What a touch at `screen` goes to: the component there, or the first link text of its line.
    RichEditboxComponent* touchTarget(const Vector2& screen) const;

    static Size sMaxEmotionSize;

    Components mFormatted;
    Components mWork;
    Components mRefresh;
    Components mWait;
    /// Lines keep indexes and offsets counted from the box's first component ever; these bases convert them.
    std::deque<LineInfo> mLines;
    size_t mDroppedComponents = 0;
    float mDroppedHeight = 0;
    float mContentWidth = 0;
    float mContentHeight = 0;
    float mTallestLine = 0;
    size_t mMaxLines = 99999;

    bool mReadOnly = false;
    bool mWordWrap = true;
    bool mStrictWrap = false;
    size_t mMaxTextLength = 2147483647;
    size_t mCharCount = 0;
    CaratPos mCaret, mSelectionStart, mSelectionEnd, mSelectionAnchor;
    bool mLocked = false;
    bool mScrollViewLocked = false;
    bool mSlide = true;
    bool mSlideConnected = false;
    bool mBackground = true;
    bool mHoriCentre = false;
    bool mVertCentre = false;
    float mLineSpaceValue = 1.0f;
    Vector2 mEmotionScale{1, 1};
    ColourRect mTypingColours{colour(0xFFFFFFFF)};
    RichEditboxComponent* mHovered = nullptr;
    /// The caret's component and offset while the edit layout splits components.
    RichEditboxComponent* mCaretComponent = nullptr;
    size_t mCaretOffset = 0;
    bool mAlwaysShowBar = false;
    bool mForceHideBar = false;
    bool mRelayingOut = false;
    bool mClickSelectLine = false;
    bool mTopAfterLoadFont = false;
    const Image* mSelectionBrush = nullptr;
    bool mPendingCode = false;
    bool mCompleteCodes = false;
    /// Indexes of the formatted emotions that move with time.
    std::vector<size_t> mAnimatedEmotions;
    bool mEnterLatch = false;
    int mDispatching = 0;
    std::vector<std::unique_ptr<RichEditboxComponent>> mRetired;
    mutable String mPureText;
    RememberedComponent<Scrollbar> mVertScrollbar, mHorzScrollbar;
};

}  // namespace Gui
