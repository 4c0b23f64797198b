/*
 * Draws text with the GUI's fonts, either at once or as the content of a window. Queued texts
 * gather in mTexts and become geometry when drawSelf runs; the others go straight through
 * DrawAtOnce. Both ways use AppendGeometry and the window's one geometry buffer.
 */
#include "app/QVFontRenderer.h"

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/text/FontManager.h"
#include "render/RSI.h"

namespace {

constexpr float kSpaceExtra = 1;

const Gui::Font& FontNamed(const Gui::String& name) {
    return Gui::FontManager::getSingleton().get(name);
}

}  // namespace

QVFontRenderer::QVFontRenderer() : Window("QVFontRenderer", "QVFontRenderer") {
    // Scale 1 and offset 0 in both directions: as large as the parent.
    setSize({{1, 0}, {1, 0}});
    setAlwaysOnBottom(true);
    setMousePassThroughEnabled(true);
    setClippedByParent(false);
    setDestroyedByParent(false);
}

void QVFontRenderer::AddText(const std::wstring& text, const std::wstring& font, float x, float y, unsigned colour,
                             unsigned shadowColour, bool queued) {
    TextInfo info{text, {x, y}, colour, shadowColour, font};
    if (!queued) return DrawAtOnce(info);
    mTexts.push_back(std::move(info));
    // Makes the window draw itself again, so that drawSelf picks up the new text.
    invalidate();
}

float QVFontRenderer::GetTextHeight(const std::wstring&, const std::wstring& font) {
    return FontNamed(font).getFontHeight();
}

float QVFontRenderer::GetTextWidth(const std::wstring& text, const std::wstring& font) {
    return FontNamed(font).getTextExtent(text);
}

void QVFontRenderer::drawSelf(const Gui::RenderingContext& context) {
    // Builds everything anew from mTexts, which stays filled until ClearTexts.
    d_geometry->reset();
    for (const TextInfo& info : mTexts) AppendGeometry(FontNamed(info.font), info);
    queueGeometry(context);
}

void QVFontRenderer::DrawAtOnce(const TextInfo& info) {
    // Found first, so that an unknown font does not leave the renderer begun.
    const Gui::Font& font = FontNamed(info.font);
    Gui::Renderer& renderer = *Gui::System::getSingleton().getRenderer();
    renderer.beginRendering();
    // A rectangle left over from earlier drawing could otherwise cut the text.
    Fennibar::RSISetScissorRectEnable(false);
    // drawSelf fills the same buffer, so without this the queued texts would be drawn again here.
    d_geometry->reset();
    AppendGeometry(font, info);
    d_geometry->draw();
    renderer.endRendering();
}

void QVFontRenderer::AppendGeometry(const Gui::Font& font, const TextInfo& info) {
    font.drawShadowText(*d_geometry, info.text, info.position, nullptr, info.colour, kSpaceExtra, 1, 1,
                        info.shadowColour);
}
