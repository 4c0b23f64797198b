#pragma once

#include <vector>

#include "gui/core/values/Geometry.h"
#include "gui/core/window/WindowRef.h"

namespace Gui {

/// While one lives, it collects the moves of the windows that are embedded in drawn text. A move fires events, and
/// their handlers could otherwise replace the very text that is being drawn. Main thread only.
class EmbeddedWindowMoves {
public:
    EmbeddedWindowMoves();
    EmbeddedWindowMoves(const EmbeddedWindowMoves&) = delete;
    EmbeddedWindowMoves& operator=(const EmbeddedWindowMoves&) = delete;
    ~EmbeddedWindowMoves();

    /// The position is in pixels of the parent's inner area. When nothing collects, the window moves at once.
    static void request(Window& window, const Vector2& position);
    /// Makes the moves collected so far.
    void apply();

private:
    struct Move {
        WindowRef window;
        Vector2 position;
    };

    static inline EmbeddedWindowMoves* sInnermost = nullptr;

    EmbeddedWindowMoves* mOuter;
    std::vector<Move> mMoves;
};

}  // namespace Gui
