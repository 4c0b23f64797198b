#pragma once

#include <string>

namespace Zandrel {

/// How the engine, which has no fonts, draws and measures text. Main thread only. Every operation
/// that names a font may throw when that font is not loaded.
class IFontRenderer {
public:
    virtual ~IFontRenderer() = default;

    /// Draws a text with a shadow at (x, y); colours are 0xAARRGGBB. A `queued` text is drawn with the
    /// user interface until ClearTexts, any other at once.
    virtual void AddText(const std::wstring& text, const std::wstring& font, float x, float y, unsigned colour,
                         unsigned shadowColour, bool queued) = 0;
    /// Drops the queued texts.
    virtual void ClearTexts() = 0;

    /// In pixels.
    virtual float GetTextHeight(const std::wstring& text, const std::wstring& font) = 0;
    virtual float GetTextWidth(const std::wstring& text, const std::wstring& font) = 0;
};

}  // namespace Zandrel
