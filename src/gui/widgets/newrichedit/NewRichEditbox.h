#pragma once

#include <memory>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/resources/ImageRef.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/newrichedit/NewRichSection.h"

namespace Gui {

class PushButton;
class Scrollbar;

/// The second rich text box: chat lines, system messages with links and emotions, and the chat input field. Its
/// content is components grouped in sections, one of which is active and takes edits; it places sections side by side
/// into box lines, scrolls with two child bars, shows a hint while empty and exchanges its content as markup
/// (NewRichEditbox_xmlHandler reads it, GenerateParseText writes it). Main thread only.
///
/// None of the insert operations lays out: the caller runs Refresh().
class NewRichEditbox : public Window {
public:
    /// One line of sections.
    struct LineInfo {
        unsigned firstSection = 0;
        unsigned sectionCount = 0;
        float top = 0;
        float height = 0;
    };
    enum FormatPolicy { GENERIC = 0, APPEND_ONLY = 1 };
    enum VerticalAlignment { AlignTop = 0, AlignCentre = 1, AlignBottom = 2 };
    enum HorizontalAlignment { AlignLeft = 0, AlignHorzCentre = 1, AlignRight = 2 };

    static const String WidgetTypeName, EventNamespace;
    /// Content was refused, or cut, for the maximum length.
    static const String EventEditboxFull;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix, ClearButtonNameSuffix;

    NewRichEditbox(const String& type, const String& name);
    ~NewRichEditbox() override;

    void initialiseComponents() override;
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    /// While the clear button is enabled; else null.
    Window* getClearButton() const;

    // ---- Sections ----

    /// At the active index, or at the end without sections; answers the active index.
    size_t insertSection();
    /// Answers its index.
    size_t appendSection();
    void appendSectionBreak();
    void removeSection(size_t index);
    /// Null for an index past the end.
    NewRichSection* getSection(size_t index) const;
    std::vector<NewRichSection*> getSections() const;
    size_t getSectionCount() const { return mSections.size(); }
    /// Null without sections.
    NewRichSection* getActiveSection() const;
    size_t getActiveSectionIndex() const { return mActive; }
    void setActiveSection(size_t index);
    int getShownMaxSection() const;
    bool empty() const { return mSections.empty(); }

    // ---- Content ----

    void InsertTextInCursor(const String& text, const ColourRect& colours, bool underline);
    void InsertLinkTextInCursor(const String& text, const ColourRect& colours, bool underline);
    void InsertBreakInCursor();
    void InsertImageInCursor(const String& imagesetName, const String& imageName);
    void InsertImageInCursor(const Image* image);
    void InsertEmotionInCursor(uint64_t id);
    std::vector<NewRichEditboxComponent*> InsertParseTextInCursor(const String& markup);
    void AppendText(const String& text, const ColourRect& colours, bool underline);
    void AppendLinkText(const String& text, const ColourRect& colours, bool underline);
    void AppendBreak();
    void AppendImage(const String& imagesetName, const String& imageName);
    void AppendImage(const Image* image);
    void AppendEmotion(uint64_t id);
    std::vector<NewRichEditboxComponent*> AppendParseText(const String& markup);
    /// Empties the box; with `keepSkeleton` the styled runs of the active section survive for the next keyboard text.
    void Clear(bool keepSkeleton = false);
    void setSkeleton();
    String GetPureText() const;
    String GenerateParseText() const;
    size_t GetCharCount() const;
    std::vector<NewRichEditboxComponent*> getFormattedComponents() const;
    void setCursorEnd();

    /// The plain text of all sections.
    const String& getText() const override;
    /// Ignores its arguments: empties the box and keeps a skeleton of it.
    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;
    /// Keyboard text: through the skeleton, at the cursor, then laid out.
    void insertComposedText(const String& text) override;
    void InsertText(const String& text) override { insertComposedText(text); }

    // ---- Layout and view ----

    void format();
    void ReadOnlyFormat() { format(); }
    void EditModeFormat() { format(); }
    /// Lays out, fits the bars and tells the sections what is visible.
    void Refresh();
    void updateScrollbar();
    void updateVisibleArea();
    Size GetExtendSize() const;
    /// Throws InvalidRequestException without a window renderer.
    Rect getTextRenderArea() const;
    /// The box line under a point of the text area, or -1.
    int getLineAtPosition(const Vector2& point) const;
    NewRichSection* getSectionAtPosition(const Vector2& point) const;
    /// From the text area's coordinates to the section's.
    Vector2 boxToSection(const Vector2& point, const NewRichSection& section) const;
    const std::vector<LineInfo>& getFormattedLines() const { return mLines; }
    std::vector<NewRichSection*> getHintSections() const;
    const std::vector<LineInfo>& getHintLines() const { return mHintLines; }
    void HandleTop();
    void setSlidable(bool slidable);

    // ---- Settings ----

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return mReadOnly; }
    void setSingleLine(bool singleLine);
    bool isSingleLine() const { return mSingleLine; }
    void setWordWrapping(bool wrap) { mWordWrap = wrap; }
    bool isWordWrapped() const { return mWordWrap; }
    void setAutoScroll(bool autoScroll) { mAutoScroll = autoScroll; }
    bool isAutoScroll() const { return mAutoScroll; }
    void setMaxTextLength(uint64_t length) { mMaxTextLength = length; }
    uint64_t getMaxTextLength() const { return mMaxTextLength; }
    void setLineSpace(float space) { mLineSpace = space; }
    float getLineSpace() const { return mLineSpace; }
    void setPolicy(FormatPolicy policy) { mPolicy = policy; }
    FormatPolicy getPolicy() const { return mPolicy; }
    void setTextVerticalAlignment(VerticalAlignment alignment) { mVerticalAlignment = alignment; }
    VerticalAlignment getTextVerticalAlignment() const { return mVerticalAlignment; }
    void setTextHorizontalAlignment(HorizontalAlignment alignment) { mHorizontalAlignment = alignment; }
    HorizontalAlignment getTextHorizontalAlignment() const { return mHorizontalAlignment; }
    void setSelectionBrushImage(const Image* image) { mSelectionBrush = image; }
    const Image* getSelectionBrushImage() const { return mSelectionBrush; }
    void setHintEnabled(bool enabled) { mHintEnabled = enabled; }
    bool isHintEnabled() const { return mHintEnabled; }
    void setHintVisible(bool visible) { mHintVisible = visible; }
    bool isHintVisible() const { return mHintVisible; }
    void setHintText(const String& text);
    String getHintText();
    /// Throws UnknownObjectException for an unknown name.
    void setHintFont(const String& name);
    /// The hint font, else the window font.
    Font* getHintFont() const;
    void setClearButtonEnabled(bool enabled);
    bool isClearButtonEnabled() const { return mClearButtonEnabled; }

    /// Fires EventEditboxFull.
    void onEditboxFullEvent();

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onKeyDown(KeyEventArgs& e) override;
    void onCharacter(KeyEventArgs& e) override;

protected:
    void onSized(WindowEventArgs& e) override;
    void onMoved(WindowEventArgs& e) override;
    void onCaptureGained(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;
    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

private:
    friend class NewRichSection;

    /// The text area's width; 0 without a window renderer.
    float textAreaWidth() const;
    /// Makes a first section when there is none.
    void ensureSection();
    void announceTextChanged();
    void hideHintUnlessReadOnly();
    /// A new section with the box's settings.
    std::unique_ptr<NewRichSection> makeSection();
    NewRichSection& hintSection();
    void removeEmptySections();
    /// Gives the section its width for the room left on the line and lays it out when it needs it.
    float measureSection(NewRichSection& section, float room);
    void onClearButtonClicked();
    bool handleGesture(const EventArgs& args, bool slide);

    std::vector<std::unique_ptr<NewRichSection>> mSections;
    std::vector<LineInfo> mLines;
    size_t mActive = 0;
    bool mReadOnly = false;
    bool mWordWrap = true;
    bool mSingleLine = false;
    bool mAutoScroll = true;
    bool mHintEnabled = false;
    bool mHintVisible = false;
    bool mClearButtonEnabled = false;
    uint64_t mMaxTextLength = 65535;
    float mLineSpace = 1;
    ImageRef mSelectionBrush;
    VerticalAlignment mVerticalAlignment = AlignBottom;
    HorizontalAlignment mHorizontalAlignment = AlignLeft;
    FormatPolicy mPolicy = GENERIC;
    bool mLayoutDirty = false;
    Skeleton mSkeleton;
    std::vector<std::unique_ptr<NewRichSection>> mHintSections;
    std::vector<LineInfo> mHintLines;
    FontRef mHintFont;
    mutable String mPlainText;  ///< What getText answers.
    RememberedComponent<Scrollbar> mVertScrollbar, mHorzScrollbar;
};

/// What a NewRichEditbox needs of its window renderer.
class NewRichEditboxWindowRenderer : public WindowRenderer {
public:
    explicit NewRichEditboxWindowRenderer(const String& name) : WindowRenderer(name, NewRichEditbox::EventNamespace) {}

    /// The pixel rectangle for the content, in the box's coordinates.
    virtual Rect getTextRenderArea() const = 0;
    virtual void updateTextRenderArea() = 0;
    virtual void FixStartDrawLineIdx() = 0;
    virtual float GetLastTestOffest() = 0;
    /// For each section of the visible box lines in order, the part of it that shows.
    virtual std::vector<Rect> getSectionVisibleArea() = 0;
    /// The first and last visible box line, -1 for none; the cuts are the hidden parts of those lines.
    virtual std::pair<int, int> getVisibleSections(float& topCut, float& bottomCut) const = 0;
};

}  // namespace Gui
