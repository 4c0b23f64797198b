#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/InputEvent.h"

struct SDL_Window;

namespace Host {

/// A window, shown or not, with an OpenGL ES 2 context that is current on this thread.
/// Every failure throws std::runtime_error.
class Surface {
public:
    Surface(int width, int height, bool headless);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static bool IsDisplayAvailable();

    /// Throws the context and all its objects away and makes a new one, as a device may while the game is paused.
    void LoseContext();
    /// Makes a surface of a new size with a new context, as a device does when its window changes size.
    void Resize(int width, int height);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Present();

    /// The next thing that the player has done to the window.
    std::optional<InputEvent> PollEvent();

    /// Keeps a copy of what has been drawn since the last Present.
    void Capture();
    void SaveCapture(const std::string& path) const;

private:
    void CreateWindow();
    void CreateContext();

    int mWidth;
    int mHeight;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    std::vector<uint8_t> mCapture;  ///< RGBA, bottom row first.
};

}  // namespace Host
