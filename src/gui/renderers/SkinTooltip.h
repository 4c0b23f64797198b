#pragma once

#include "gui/widgets/indicators/Tooltip.h"

namespace Gui {

/// Draws the state "Enabled" or "Disabled", and sizes the tip so that its text fills the area "TextArea".
class SkinTooltip : public TooltipWindowRenderer {
public:
    static const String TypeName;

    using TooltipWindowRenderer::TooltipWindowRenderer;

    void render() override;
    Size getTextSize() const override;
};

}  // namespace Gui
