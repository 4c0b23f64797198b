#pragma once

#include "gui/renderers/CaretBlink.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"

namespace Gui {

/// Draws a NewRichEditbox: the state "Enabled", "ReadOnly" or "Disabled", then in the area "TextArea" (or
/// "TextAreaHScroll", "TextAreaVScroll", "TextAreaHVScroll" while bars show) the views of the visible sections, or
/// the hint, and the section "Carat". The look may define the colours "NormalTextColour", "HintColour" and
/// "CaretColour", each opaque black without, and "TextDrawingVerticalAlignment" ("Centre" or "Bottom"; else top).
class SkinNewRichEditbox : public NewRichEditboxWindowRenderer {
public:
    static const String TypeName;
    static const String UnselectedTextColourPropertyName, HintTextColourPropertyName, CursorColourPropertyName;
    static const String TextDrawingVerticalAlignmentPropertyName;
    /// Declared for looks; not drawn.
    static const String SelectedTextColourPropertyName, ActiveSelectionColourPropertyName;
    static const String InactiveSelectionColourPropertyName;

    explicit SkinNewRichEditbox(const String& type);

    void render() override;
    void update(float elapsed) override;
    Rect getTextRenderArea() const override { return mTextArea; }
    void updateTextRenderArea() override;
    void FixStartDrawLineIdx() override {}
    float GetLastTestOffest() override { return 0; }
    std::vector<Rect> getSectionVisibleArea() override;
    std::pair<int, int> getVisibleSections(float& topCut, float& bottomCut) const override;

    bool isCaretBlinkEnabled() const { return mBlink.enabled; }
    void setCaretBlinkEnabled(bool enabled) { mBlink.enabled = enabled; }
    /// Seconds for which the caret shows, and then hides.
    float getCaretBlinkTimeout() const { return mBlink.timeout; }
    void setCaretBlinkTimeout(float seconds) { mBlink.timeout = seconds; }

    virtual void cacheSections(const Rect& area);
    virtual void cacheCursorImage(const Rect& area);
    virtual colour getUnselectedTextColour() const { return getColour(UnselectedTextColourPropertyName); }

private:
    NewRichEditbox& box() const { return static_cast<NewRichEditbox&>(*d_window); }
    colour getColour(const String& property) const;
    /// 0 top, 1 centre, 2 bottom, from the look.
    int getDrawingAlignment() const;
    bool isKeyboardTarget() const;
    /// Bottom-aligns the first lines of the sections of one box line.
    void updateSectionVerticalOffset(const NewRichEditbox::LineInfo& line) const;
    void cacheHint(const Rect& area);

    Rect mTextArea;
    CaretBlink mBlink;
    float mContentShift = 0;  ///< How far the look's vertical alignment moved the content down, when last drawn.
};

}  // namespace Gui
