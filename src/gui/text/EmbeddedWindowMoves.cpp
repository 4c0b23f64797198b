#include "gui/text/EmbeddedWindowMoves.h"

#include <utility>

#include "gui/core/window/Window.h"

namespace Gui {
namespace {

void moveTo(Window& window, const Vector2& position) {
    window.setPosition(UVector2(UDim(0, position.x), UDim(0, position.y)));
}

}  // namespace

EmbeddedWindowMoves::EmbeddedWindowMoves() : mOuter(std::exchange(sInnermost, this)) {}

EmbeddedWindowMoves::~EmbeddedWindowMoves() {
    sInnermost = mOuter;
}

void EmbeddedWindowMoves::request(Window& window, const Vector2& position) {
    if (!sInnermost) return moveTo(window, position);
    sInnermost->mMoves.push_back({&window, position});
}

void EmbeddedWindowMoves::apply() {
    for (const Move& move : std::exchange(mMoves, {})) {
        if (Window* window = move.window) moveTo(*window, move.position);
    }
}

}  // namespace Gui
