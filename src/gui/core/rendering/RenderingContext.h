#pragma once

#include "gui/core/rendering/RenderQueue.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

class RenderingSurface;
class Window;

/// Where a window's geometry goes.
struct RenderingContext {
    RenderingSurface* surface = nullptr;
    const Window* owner = nullptr;  ///< The window that owns the surface; null for the screen.
    Vector2 offset{0.0f, 0.0f};     ///< The owner's top-left corner on the screen.
    RenderQueueID queue = RQ_BASE;
};

}  // namespace Gui
