#pragma once

#include <memory>

namespace Gui {

class Window;

/// A pointer to a window that turns null when the window is destroyed. Use it for every window that is remembered
/// without being a child: targets, tips, windows embedded in text.
class WindowRef {
public:
    WindowRef() = default;
    /// Null for a window that is already destroyed.
    WindowRef(Window* window);

    Window* get() const { return mCell ? *mCell : nullptr; }
    operator Window*() const { return get(); }
    Window* operator->() const { return get(); }

private:
    std::shared_ptr<Window*> mCell;
};

}  // namespace Gui
