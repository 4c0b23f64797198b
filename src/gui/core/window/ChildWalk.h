#pragma once

#include <vector>

#include "gui/core/window/Window.h"

namespace Gui {

/// A copy of a list of windows. Walks nest, so all copies lie on one stack, which stops allocating once it has grown.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Window*>& list) : mStack(sharedStack()), mBase(mStack.size()) {
        mStack.insert(mStack.end(), list.begin(), list.end());
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    ~ChildSnapshot() { mStack.resize(mBase); }

    Window& operator[](size_t index) const { return *mStack[mBase + index]; }

private:
    static std::vector<Window*>& sharedStack() {
        static std::vector<Window*> stack;
        return stack;
    }

    std::vector<Window*>& mStack;
    const size_t mBase;
};

/// Asks for `lines` cache lines from `start` ahead of their turn. Only a hint to the processor: nothing is read, so
/// the object may as well be gone by then.
inline void Prefetch(const void* start, int lines) {
    for (int line = 0; line < lines; ++line) __builtin_prefetch(static_cast<const char*>(start) + 64 * line);
}

/// Asks for what the walks read of a window ahead of its turn.
struct WalkPrefetch {
    /// Its first three lines.
    static void window(const Window& window) { Prefetch(&window, 3); }
    /// Its geometry buffer, a separate object, at its start and up to some lines in. This reads the window, whose
    /// lines are to have been asked for a while before.
    static void geometry(const Window& window) { Prefetch(&window.getGeometryBuffer(), 5); }
};

/// Calls `visit` on the children in `list` (the attach order or the draw list of `parent`) while event handlers change
/// that list: a child that has left by its turn is passed over, and one that arrives waits for the next walk.
template <typename Visit>
void ForEachChild(const Window& parent, const std::vector<Window*>& list, Visit visit) {
    const size_t count = list.size();
    if (count == 0) return;
    const ChildSnapshot children(list);
    // Windows are asked for some turns ahead, and their geometry buffers, which take a read of the window to find,
    // half as far.
    constexpr size_t kAhead = 2;
    for (size_t i = 0; i < count && i < kAhead; ++i) WalkPrefetch::window(children[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) WalkPrefetch::window(children[i + kAhead]);
        if (i + kAhead / 2 < count) WalkPrefetch::geometry(children[i + kAhead / 2]);
        Window& child = children[i];
        if (child.getParent() == &parent) visit(child);
    }
}

}  // namespace Gui
