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

/// Calls `visit` on the children in `list` (the attach order or the draw list of `parent`) while event handlers change
/// that list: a child that has left by its turn is passed over, and one that arrives waits for the next walk.
template <typename Visit>
void ForEachChild(const Window& parent, const std::vector<Window*>& list, Visit visit) {
    const size_t count = list.size();
    if (count == 0) return;
    const ChildSnapshot children(list);
    for (size_t i = 0; i < count; ++i) {
        Window& child = children[i];
        if (child.getParent() == &parent) visit(child);
    }
}

}  // namespace Gui
