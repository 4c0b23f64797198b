#pragma once

namespace Gui {

/// Marks a call into code that may do anything to the GUI, even draw a frame (a loading screen does). Its callers still
/// point at windows that it may have destroyed, so none is freed while a scope is open. Main thread only.
class HandlerScope {
public:
    HandlerScope() { ++sDepth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    ~HandlerScope() { --sDepth; }

    static bool isOpen() { return sDepth != 0; }

private:
    static inline int sDepth = 0;
};

}  // namespace Gui
