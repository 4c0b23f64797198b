#pragma once

#include "support/render/Frame.h"

/// A real OpenGL ES context without a display, current on the constructing thread. Its screen is RGBA8 with depth
/// and stencil. Use it alone where the code under test starts the render system itself; otherwise see RenderDevice.
///
/// It also stands for a fresh process: at its end it stops a render system that still runs, empties the render
/// caches and puts the shared settings back to their defaults.
class HeadlessGL {
public:
    HeadlessGL(int width, int height);
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;
    ~HeadlessGL();

    /// Destroys the context with every object in it and makes a new one current, as Android does behind the
    /// application's back. The render system is not told.
    void LoseAndRecreateContext();

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    /// The screen, whichever target is bound.
    Frame ReadScreen() const;

    /// Takes the pending GL error; 0 when there is none.
    static unsigned TakeError();

private:
    void CreateContext();
    void DestroyContext();

    int mWidth;
    int mHeight;
    void* mSurface = nullptr;
    void* mContext = nullptr;
};

/// A headless context with the OpenGL ES 2 render system running on it.
class RenderDevice : public HeadlessGL {
public:
    RenderDevice(int width, int height);

    /// Loses the context, then restarts the render system and rebuilds the registered resources.
    void ResetDevice();
};
