#pragma once

#include <cstdint>

#include "gui/core/text/RegexMatcher.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// What an Editbox needs of its renderer.
class EditboxWindowRenderer : public WindowRenderer {
public:
    explicit EditboxWindowRenderer(const String& name) : WindowRenderer(name, "Editbox") {}

    /// The index of the code unit under a screen point.
    virtual size_t getTextIndexFromPosition(const Vector2& point) const = 0;
};

/// Single-line text entry. Indices count code units and never exceed the text's length. An edit that would not match
/// the validation string is refused whole. Markup tags are taken out of any text that the box is given.
class Editbox : public Window {
public:
    using Index = String::size_type;

    static const String WidgetTypeName, EventNamespace;
    static const String EventReadOnlyModeChanged, EventMaskedRenderingModeChanged, EventMaskCodePointChanged;
    static const String EventValidationStringChanged, EventMaximumTextLengthChanged;
    static const String EventCaratMoved, EventTextSelectionChanged;
    /// The text no longer matches, after a change of the validation string or the maximum length.
    static const String EventTextInvalidated;
    /// An edit was refused: it would not match, or the box has no room for a typed character.
    static const String EventInvalidEntryAttempted, EventEditboxFull;
    /// The return key was pressed.
    static const String EventTextAccepted;

    Editbox(const String& type, const String& name);

    // ---- What may be entered ----

    /// Whether the box can be edited; isInputFocus says whether it has the keyboard.
    bool hasInputFocus() const { return !mReadOnly; }
    bool isReadOnly() const { return mReadOnly; }
    void setReadOnly(bool readOnly);
    const String& getValidationString() const { return mValidationString; }
    /// A regular expression for the whole text. Throws InvalidRequestException for a bad one, as will every edit
    /// until a good one is set.
    void setValidationString(const String& pattern);
    bool isTextValid() const { return isStringValid(getText()); }
    Index getMaxTextLength() const { return mMaxTextLength; }
    /// Cuts the present text. From then on it limits typed characters only, not inserted strings.
    void setMaxTextLength(Index length);
    /// Whether a typed space is ignored.
    void SetShieldSpace(bool shield) { mShieldSpace = shield; }
    /// Replaces the validation string. A number above `maximum`, unless that is negative, becomes the maximum; any
    /// other loses its leading zeros unless `keepAsTyped`.
    void SetOnlyNumberMode(bool on, int64_t maximum = kDefaultMaxNumber, bool keepAsTyped = false);

    // ---- What is shown ----

    bool isTextMasked() const { return mMasked; }
    void setTextMasked(bool masked);
    utf16 getMaskCodePoint() const { return mMaskCodePoint; }
    void setMaskCodePoint(utf16 unit);
    bool isFrameEnabled() const { return mFrameEnabled; }
    void SetFrameEnabled(bool enabled);
    const ColourRect& GetNormalColourRect() const { return mNormalColours; }
    void SetNormalColourRect(const ColourRect& colours);
    void SetNormalColourRect(const colour& all) { SetNormalColourRect(ColourRect(all)); }
    void SetNormalColourRect(argb_t all) { SetNormalColourRect(colour(all)); }
    /// Shown while the text is empty.
    const String& getHintText() const { return mHintText; }
    void setHintText(const String& text);
    /// Null for the window's font. The setter throws UnknownObjectException.
    Font* getHintFont() const { return mHintFont; }
    void setHintFont(const String& name);

    // ---- Caret and selection. Both ends of an empty selection are the caret. ----

    Index getCaratIndex() const { return clampIndex(mCaret); }
    void setCaratIndex(size_t index);
    Index getSelectionStartIndex() const { return hasSelection() ? clampIndex(mSelectionStart) : getCaratIndex(); }
    Index getSelectionEndIndex() const { return hasSelection() ? clampIndex(mSelectionEnd) : getCaratIndex(); }
    Index getSelectionLength() const { return getSelectionEndIndex() - getSelectionStartIndex(); }
    /// The ends may come in either order.
    void setSelection(size_t start, size_t end);
    void SelectAll() { setSelection(0, getText().length()); }
    void clearSelection();
    String GetSelectText() const { return getText().substr(getSelectionStartIndex(), getSelectionLength()); }
    /// Of a screen point. Throws InvalidRequestException without a window renderer.
    Index getTextIndexFromPosition(const Vector2& point) const;

    // Each moves the caret and, with Shift in `sysKeys`, extends the selection to it.
    void handleCharLeft(unsigned sysKeys);
    void handleWordLeft(unsigned sysKeys);
    void handleCharRight(unsigned sysKeys);
    void handleWordRight(unsigned sysKeys);
    void handleHome(unsigned sysKeys) { moveCaret(0, sysKeys); }
    void handleEnd(unsigned sysKeys) { moveCaret(getText().length(), sysKeys); }

    // ---- Editing ----

    void InsertText(const String& text) override { InsertStringInCarat(text); }
    /// In place of the selection.
    void InsertStringInCarat(const String& text);
    void handleBackspace();
    void handleDelete();
    /// Collapses the selection to its start and, with `modifyText`, removes what it held without validation.
    void eraseSelectedText(bool modifyText = true);
    /// Through the System's hooks, if it has them. A masked text is never copied.
    void HandleCopyToClipBoard();
    void HandlePasteFromClipBoard();

    // ---- Tab order ----

    /// Also moves the caret to the end, which Window::activate does not.
    virtual void activate();
    /// With the property "SupportTabKey", activates the next box and gives it the keyboard.
    void HandleTab();
    /// Among the siblings, by "TabOrderID"; may be this box, or null.
    Editbox* FindNextInputBox() const;
    std::optional<int> getTabStop() const override;

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;
    void onMouseTripleClicked(MouseEventArgs& e) override;
    void onKeyDown(KeyEventArgs& e) override;
    void onCharacter(KeyEventArgs& e) override;

protected:
    virtual void onReadOnlyChanged(WindowEventArgs& e);
    virtual void onMaskedRenderingModeChanged(WindowEventArgs& e);
    virtual void onMaskCodePointChanged(WindowEventArgs& e);
    virtual void onValidationStringChanged(WindowEventArgs& e);
    virtual void onMaximumTextLengthChanged(WindowEventArgs& e);
    virtual void onTextInvalidatedEvent(WindowEventArgs& e);
    virtual void onInvalidEntryAttempted(WindowEventArgs& e);
    virtual void onCaratMoved(WindowEventArgs& e);
    virtual void onTextSelectionChanged(WindowEventArgs& e);
    virtual void onEditboxFullEvent(WindowEventArgs& e);
    virtual void onTextAcceptedEvent(WindowEventArgs& e);

    void onTextChanged(WindowEventArgs& e) override;
    void onShown(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "Editbox"; }

    bool isStringValid(const String& text) const;

private:
    static constexpr int64_t kDefaultMaxNumber = 99;

    static const PropertyList& properties();

    /// The stored indices may lie beyond a text that was set without notification.
    Index clampIndex(size_t index) const { return static_cast<Index>(std::min<size_t>(index, getText().length())); }
    bool hasSelection() const { return mSelectionStart != mSelectionEnd; }
    void moveCaret(Index index, unsigned sysKeys);
    /// Selects from the anchor to the caret, which it moves there first.
    void selectTo(Index index);
    /// The text with a range replaced; empty, after EventInvalidEntryAttempted, when that would not match.
    std::optional<String> validateEdit(Index start, Index length, const String& replacement);
    bool replaceSelection(const String& text);
    /// Answers whether the box has a use for the key.
    bool handleKey(Key::Scan key, unsigned sysKeys);
    void stripMarkup();
    void normaliseNumber();

    String mValidationString;
    PCRERegexMatcher mMatcher;
    Index mMaxTextLength = 0x7FFFFFFF;
    int64_t mMaxNumber = kDefaultMaxNumber;
    bool mReadOnly = false;
    bool mShieldSpace = false;
    bool mNumbersOnly = false;
    bool mKeepAsTyped = false;

    ColourRect mNormalColours{colour(0xFFFFFFFF)};
    String mHintText;
    FontRef mHintFont;
    utf16 mMaskCodePoint = u'*';
    bool mMasked = false;
    bool mFrameEnabled = true;

    Index mCaret = 0;
    Index mSelectionStart = 0;
    Index mSelectionEnd = 0;
    Index mAnchor = 0;  ///< The fixed end of a selection that is being dragged or shifted.
    bool mDragging = false;

    bool mTabKeyEnabled = false;
    int mTabOrder = 0;
};

}  // namespace Gui
