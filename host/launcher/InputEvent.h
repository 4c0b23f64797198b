#pragma once

#include <map>
#include <string>

namespace Host {

/// Something that the player or the device does to the game.
struct InputEvent {
    enum class Kind { Down, Move, Up, Cancel, Text, Backspace, Key, Pause, Resume, LoseContext, Resize, Quit };

    Kind kind;
    int code = 0;  ///< A finger's id or an Android key code.
    float x = 0;   ///< In pixels of the surface; the new width for Resize.
    float y = 0;   ///< The new height for Resize.
    std::string text = {};
};

/// Events by the frame before which they happen.
using Replay = std::multimap<int, InputEvent>;

/// Throws std::runtime_error when the file is missing or a line is not an event. Empty lines and those that start
/// with '#' are passed over.
Replay ReadReplay(const std::string& path);

}  // namespace Host
