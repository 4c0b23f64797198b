#pragma once

#include "gui/renderers/CaretBlink.h"
#include "gui/widgets/text/MultiLineEditbox.h"

namespace Gui {

/// Draws a MultiLineEditbox: the state "Enabled", "ReadOnly" or "Disabled", and in the area "TextArea" the lines in
/// view and the section "Carat". The look may define the colour properties "NormalTextColour", "SelectedTextColour",
/// "ActiveSelectionColour" and "InactiveSelectionColour"; each is black without.
class SkinMultiLineEditbox : public MultiLineEditboxWindowRenderer {
public:
    static const String TypeName;

    explicit SkinMultiLineEditbox(const String& type);

    void render() override;
    void update(float elapsed) override;
    Rect getTextRenderArea() const override;

    bool isCaretBlinkEnabled() const { return mBlink.enabled; }
    void setCaretBlinkEnabled(bool enabled) { mBlink.enabled = enabled; }
    /// Seconds for which the caret shows, and then hides.
    float getCaretBlinkTimeout() const { return mBlink.timeout; }
    void setCaretBlinkTimeout(float seconds) { mBlink.timeout = seconds; }

private:
    const MultiLineEditbox& box() const { return static_cast<const MultiLineEditbox&>(*d_window); }
    /// With the window's alpha.
    ColourRect getColours(const String& property) const;
    /// `scroll` is the bars' positions.
    void renderLines(const Font& font, const Rect& area, const Vector2& scroll) const;
    void renderCaret(const Font& font, const Rect& area, const Vector2& scroll) const;
    bool isCaretShown() const;

    CaretBlink mBlink;
    bool mCaretDrawn = false;
};

}  // namespace Gui
