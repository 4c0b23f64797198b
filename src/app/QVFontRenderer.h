#pragma once

#include "draw/IFontRenderer.h"
#include "gui/core/window/Window.h"

/// Lends the GUI's fonts to the 2D engine. It is a window that covers its parent, lies below all its siblings and
/// takes no touches; queued texts are its content. The application owns it, not the WindowManager, and destroys it
/// before the GUI System. An unknown font throws Gui::UnknownObjectException, for a queued text as it is drawn.
class QVFontRenderer : public Gui::Window, public Zandrel::IFontRenderer {
public:
    QVFontRenderer();

    void AddText(const std::wstring& text, const std::wstring& font, float x, float y, unsigned colour,
                 unsigned shadowColour, bool queued) override;
    void ClearTexts() override { mTexts.clear(); }
    /// The font's height, whatever the text.
    float GetTextHeight(const std::wstring& text, const std::wstring& font) override;
    float GetTextWidth(const std::wstring& text, const std::wstring& font) override;

private:
    struct TextInfo {
        Gui::String text;
        Gui::Vector2 position;
        Gui::colour colour;
        Gui::colour shadowColour;
        Gui::String font;
    };

    void drawSelf(const Gui::RenderingContext& context) override;
    void DrawAtOnce(const TextInfo& info);
    void AppendGeometry(const Gui::Font& font, const TextInfo& info);

    std::vector<TextInfo> mTexts;
};
