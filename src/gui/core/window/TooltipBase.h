#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// What windows need of the tooltip that they point at themselves as the pointer comes and goes.
class TooltipBase : public Window {
public:
    using Window::Window;

    /// A new window of that type; null, and no window, when the type is empty, unknown or no tooltip.
    static TooltipBase* create(const String& type, const String& name);

    /// The window whose tip is to be shown; null for none. Implementations keep it in a WindowRef.
    virtual void setTargetWindow(Window* window) = 0;
    virtual const Window* getTargetWindow() const = 0;
    /// Restarts the hover or display time.
    virtual void resetTimer() = 0;
};

}  // namespace Gui
