#pragma once

#include "gui/renderers/CaretBlink.h"
#include "gui/widgets/text/Editbox.h"

namespace Gui {

/// Draws an Editbox: the state "Enabled", "ReadOnly" or "Disabled", and in the area "TextArea" the state
/// "ActiveSelection" or "InactiveSelection", the text or hint, and the section "Carat". It scrolls the text so that
/// the caret stays in view.
class SkinEditbox : public EditboxWindowRenderer {
public:
    static const String TypeName;
    /// Colour properties that the look may define; black without them.
    static const String UnselectedTextColourPropertyName, SelectedTextColourPropertyName;
    static const String HintTextColourPropertyName, CaretColourPropertyName;

    explicit SkinEditbox(const String& type);

    void render() override;
    void update(float elapsed) override;
    size_t getTextIndexFromPosition(const Vector2& point) const override;

    bool isCaretBlinkEnabled() const { return mBlink.enabled; }
    void setCaretBlinkEnabled(bool enabled) { mBlink.enabled = enabled; }
    /// Seconds for which the caret shows, and then hides.
    float getCaretBlinkTimeout() const { return mBlink.timeout; }
    void setCaretBlinkTimeout(float seconds) { mBlink.timeout = seconds; }

    colour getUnselectedTextColour() const { return getOptionalColour(UnselectedTextColourPropertyName); }
    colour getSelectedTextColour() const { return getOptionalColour(SelectedTextColourPropertyName); }
    colour getHintTextColour() const { return getOptionalColour(HintTextColourPropertyName); }
    colour getCaretColour() const { return getOptionalColour(CaretColourPropertyName); }

private:
    /// The line as it is being drawn, in the window's coordinates.
    struct Line {
        const Font& font;
        Rect area;
        Vector2 origin;
    };

    Editbox& box() const { return static_cast<Editbox&>(*d_window); }
    colour getOptionalColour(const String& property) const;
    ColourRect withWindowAlpha(ColourRect colours) const;
    /// The text, or its mask.
    String getDrawnText() const;
    float scrollToCaret(float caretExtent, float caretWidth, float areaWidth) const;
    void renderSelection(const Line& line, const String& text) const;
    void renderHint(const Line& line) const;
    void renderText(const Line& line, const String& text) const;
    bool isCaretShown() const;

    float mTextOffset = 0;  ///< From the area's left edge to the text's, when it was last drawn.
    CaretBlink mBlink{.enabled = true};
    bool mCaretDrawn = false;
};

}  // namespace Gui
