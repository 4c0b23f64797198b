/*
 * Gives the launcher an SDL window with an OpenGL ES 2 context, turns SDL's events into the
 * launcher's own, and saves pictures of what was drawn. The constructor sets up SDL once;
 * LoseContext and Resize then rebuild the context, or window and context, with the same settings.
 * A picture takes two steps: Capture copies the pixels before Present, and SaveCapture may write
 * them later.
 */
#include "launcher/Surface.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <stdexcept>

namespace Host {
namespace {

using Kind = InputEvent::Kind;

constexpr int kBytesPerPixel = 4;
constexpr int kAndroidBackKey = 4;
constexpr int kAndroidMenuKey = 82;

// SDL_GetError tells of the latest SDL failure, so call this before any other SDL function.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

InputEvent Finger(Kind kind, int x, int y) {
    return {.kind = kind, .x = static_cast<float>(x), .y = static_cast<float>(y)};
}

// Printable keys give nothing here because they arrive as SDL_TEXTINPUT; handling both would type
// them twice. Return brings no such text event, so its line break is made here.
std::optional<InputEvent> FromKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return InputEvent{Kind::Backspace};
        case SDLK_RETURN: return InputEvent{.kind = Kind::Text, .text = "\n"};
        case SDLK_ESCAPE: return InputEvent{Kind::Key, kAndroidBackKey};
        case SDLK_APPLICATION: return InputEvent{Kind::Key, kAndroidMenuKey};
        default: return std::nullopt;
    }
}

std::optional<InputEvent> Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return InputEvent{Kind::Quit};
        case SDL_KEYDOWN: return FromKey(event.key.keysym.sym);
        case SDL_TEXTINPUT: return InputEvent{.kind = Kind::Text, .text = event.text.text};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            return Finger(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, event.button.x, event.button.y);
        case SDL_MOUSEMOTION:
            // Moving the mouse with the button up is not a touch, as a finger that hovers sends
            // nothing.
            if (!(event.motion.state & SDL_BUTTON_LMASK)) break;
            return Finger(Kind::Move, event.motion.x, event.motion.y);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return InputEvent{Kind::Pause};
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) return InputEvent{Kind::Resume};
            break;
    }
    return std::nullopt;
}

}  // namespace

Surface::Surface(int width, int height, bool headless) : mWidth(width), mHeight(height) {
    // The override priority beats a video driver named in the environment. Both hints must be set
    // before SDL_Init picks the driver.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("cannot open the display");

    // SDL reads these when it makes the window and the context, so they come first. They stay set,
    // and Resize relies on that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(bits, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    CreateWindow();
    CreateContext();
}

Surface::~Surface() {
    SDL_GL_DeleteContext(mContext);
    SDL_DestroyWindow(mWindow);
    SDL_Quit();
}

bool Surface::IsDisplayAvailable() {
    // An empty variable counts as unset. No SDL call is made, so this can be asked before a
    // Surface exists.
    const auto isSet = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void Surface::CreateWindow() {
    mWindow =
        SDL_CreateWindow("Selkor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mWidth, mHeight, SDL_WINDOW_OPENGL);
    if (!mWindow) Fail("cannot make an OpenGL ES 2 window");
}

void Surface::CreateContext() {
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) Fail("cannot make an OpenGL ES 2 context");
    SDL_GL_SetSwapInterval(0);  // The library's animation interval sets the pace.
}

void Surface::LoseContext() {
    // The window and the last capture stay, as the size is the same. The caller must then have the
    // library rebuild its resources, as Run::Handle does through SurfaceCreated.
    SDL_GL_DeleteContext(mContext);
    CreateContext();
}

void Surface::Resize(int width, int height) {
    // As on a device, the new surface comes with a new context: the old one goes with its window.
    SDL_GL_DeleteContext(mContext);
    SDL_DestroyWindow(mWindow);
    mWidth = width;
    mHeight = height;
    CreateWindow();
    CreateContext();
    // The old pixels no longer match the new width and height, by which SaveCapture reads them.
    mCapture.clear();
}

void Surface::Present() {
    SDL_GL_SwapWindow(mWindow);
}

std::optional<InputEvent> Surface::PollEvent() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        // Events without a meaning here are skipped, so an empty result means that the queue is
        // empty. The loop in Run::DeliverEvents stops on it.
        if (auto translated = Translate(event)) return translated;
    }
    return std::nullopt;
}

void Surface::Capture() {
    mCapture.resize(static_cast<size_t>(mWidth) * mHeight * kBytesPerPixel);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, mCapture.data());
    // What the game left in the alpha channel would make the PNG see-through. Alpha is the fourth
    // byte of a pixel: 3, 7, 11 and so on.
    for (size_t alpha = kBytesPerPixel - 1; alpha < mCapture.size(); alpha += kBytesPerPixel) mCapture[alpha] = 0xFF;
}

void Surface::SaveCapture(const std::string& path) const {
    if (mCapture.empty()) throw std::runtime_error("no frame was drawn, so there is no screenshot");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = mWidth;
    image.height = mHeight;
    image.format = PNG_FORMAT_RGBA;
    // OpenGL delivers the bottom row first and PNG wants the top one. A negative stride makes
    // libpng read the rows from the end: -5120 for a width of 1280.
    const int bottomUpStride = -mWidth * kBytesPerPixel;
    if (!png_image_write_to_file(&image, path.c_str(), 0, mCapture.data(), bottomUpStride, nullptr)) {
        throw std::runtime_error("cannot write " + path + ": " + image.message);
    }
}

}  // namespace Host
