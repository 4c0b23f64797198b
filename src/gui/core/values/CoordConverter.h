#pragma once

#include "gui/core/values/UDim.h"

namespace Gui {

class Window;

/// Converts between a window's own pixels and the screen's. Unified values are taken against the window's pixel
/// size on the way to the screen, and against the display size on the way back.
class CoordConverter {
public:
    /// The window's base: the pixel-aligned screen position of its top-left corner, alignment applied.
    static float getBaseXValue(const Window& window);
    static float getBaseYValue(const Window& window);
    static Vector2 getBaseValue(const Window& window);

    static float windowToScreenX(const Window& window, float x);
    static float windowToScreenX(const Window& window, const UDim& x);
    static float windowToScreenY(const Window& window, float y);
    static float windowToScreenY(const Window& window, const UDim& y);
    static Vector2 windowToScreen(const Window& window, const Vector2& point);
    static Vector2 windowToScreen(const Window& window, const UVector2& point);
    static Rect windowToScreen(const Window& window, const Rect& area);
    static Rect windowToScreen(const Window& window, const URect& area);

    static float screenToWindowX(const Window& window, float x);
    static float screenToWindowX(const Window& window, const UDim& x);
    static float screenToWindowY(const Window& window, float y);
    static float screenToWindowY(const Window& window, const UDim& y);
    static Vector2 screenToWindow(const Window& window, const Vector2& point);
    static Vector2 screenToWindow(const Window& window, const UVector2& point);
    static Rect screenToWindow(const Window& window, const Rect& area);
    static Rect screenToWindow(const Window& window, const URect& area);
};

}  // namespace Gui
