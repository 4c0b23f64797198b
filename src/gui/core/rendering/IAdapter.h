#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

/// How the GUI's logical pixels map to the screen: the logic area is drawn into the display rectangle of the screen.
class IAdapter {
public:
    virtual ~IAdapter() = default;

    virtual int GetLogicWidth() = 0;
    virtual int GetLogicHeight() = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual int GetDisplayOffsetX() = 0;
    virtual int GetDisplayOffsetY() = 0;
    virtual int GetDisplayWidth() = 0;
    virtual int GetDisplayHeight() = 0;

    /// Screen pixels per logical pixel; the vertical ratio serves both axes. 1 while there is no logic area.
    float GetLogicToScreenScale() {
        const int logicHeight = GetLogicHeight();
        return logicHeight > 0 ? static_cast<float>(GetDisplayHeight()) / static_cast<float>(logicHeight) : 1.0f;
    }

    /// A logical rectangle in whole screen pixels. Position and size are rounded separately.
    Rect LogicToScreen(const Rect& rect) {
        const float scale = GetLogicToScreenScale();
        const float left = PixelAligned(rect.left * scale + static_cast<float>(GetDisplayOffsetX()));
        const float top = PixelAligned(rect.top * scale + static_cast<float>(GetDisplayOffsetY()));
        return Rect(left, top, left + PixelAligned((rect.right - rect.left) * scale),
                    top + PixelAligned((rect.bottom - rect.top) * scale));
    }
};

}  // namespace Gui
