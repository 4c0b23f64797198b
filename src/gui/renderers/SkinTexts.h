#pragma once

#include "gui/renderers/SkinStaticText.h"
#include "gui/widgets/indicators/CompnentTip.h"

namespace Gui {

/// A static text that lays out again each time its window reveals more of the text.
class SkinAnimateText : public SkinStaticText {
public:
    static const String TypeName;

    using SkinStaticText::SkinStaticText;

    void render() override;

private:
    String mLastDrawnText;
};

/// A static text drawn at its window's left offset.
class SkinAutoScrollStaticText : public SkinStaticText {
public:
    static const String TypeName;

    using SkinStaticText::SkinStaticText;

    Vector2 getOffset() const override;
};

/// Draws a link text in the area "LinkTextRenderingArea": yellow, red under the finger, grey and one pixel down
/// and right while pressed, grey when disabled.
class SkinLinkText : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinLinkText(const String& type) : WindowRenderer(type) {}

    void render() override;
};

/// Draws the state "Enabled" or "Disabled", and sizes the tip so that its text fills the area "TextArea".
class SkinCompnenttip : public CompnentTipWindowRenderer {
public:
    static const String TypeName;

    using CompnentTipWindowRenderer::CompnentTipWindowRenderer;

    void render() override;
    Size getTextSize() const override;
};

}  // namespace Gui
