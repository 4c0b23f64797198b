#pragma once

#include "gui/renderers/CaretBlink.h"
#include "gui/widgets/richedit/RichEditbox.h"

namespace Gui {

/// Draws a RichEditbox: the state "Enabled", "ReadOnly" or "Disabled" (only while its background is on), then the
/// lines on view in the area "TextArea" ("TextAreaVScroll" while the bar shows), with the selection behind them in
/// "ActiveSelectionColour" ("InactiveSelectionColour" while the box is not active), then the section "Carat". Text
/// takes the look's "NormalTextColour". A read-only box finds its first line on view once, and draws no line below the
/// area.
class SkinRichEditbox : public RichEditboxWindowRenderer {
public:
    static const String TypeName;

    explicit SkinRichEditbox(const String& type);

    void render() override;
    void update(float elapsed) override;
    Rect getTextRenderArea() const override;
    void FixStartDrawLineIdx() override { mFirstLineValid = false; }
    float GetLastTestOffest() const override { return mCaretOffset; }

    bool isCaretBlinkEnabled() const { return mBlink.enabled; }
    void setCaretBlinkEnabled(bool enabled) { mBlink.enabled = enabled; }
    float getCaretBlinkTimeout() const { return mBlink.timeout; }
    void setCaretBlinkTimeout(float seconds) { mBlink.timeout = seconds; }

    virtual colour getUnselectedTextColour() const { return getColour("NormalTextColour"); }
    colour getSelectedTextColour() const { return getColour("SelectedTextColour"); }
    colour getActiveSelectionColour() const { return getColour("ActiveSelectionColour"); }
    colour getInactiveSelectionColour() const { return getColour("InactiveSelectionColour"); }
    /// How many lines the last render drew.
    size_t getDrawnLineCount() const { return mDrawnLines; }

protected:
    colour getColour(const String& property) const;
    /// The brush behind a line of a box whose touches select lines, and behind a pressed one: none in this look.
    virtual void drawLineBrush(const Rect& /*line*/) {}
    virtual void drawPushedBrush(const Rect& /*line*/) {}
    RichEditbox& box() const { return static_cast<RichEditbox&>(*d_window); }

private:
    /// Scrolls a single-line edit box sideways so that its caret stays on view.
    void ResetCaratDrawPos(const Rect& area);
    void cacheTextLines(const Rect& area);
    void cacheCaratImagery(const Rect& area);
    size_t firstLineOnView(float top);

    CaretBlink mBlink;
    float mCaretOffset = 0;
    size_t mFirstLine = 0;
    bool mFirstLineValid = false;
    size_t mDrawnLines = 0;
};

/// A hint box's renderer: its hint in the look's "HintColour", typed text in "NormalTextColour".
class SkinHintEditbox : public SkinRichEditbox {
public:
    static const String TypeName;

    explicit SkinHintEditbox(const String& type) : SkinRichEditbox(type) {}

    colour getUnselectedTextColour() const override;
};

}  // namespace Gui
