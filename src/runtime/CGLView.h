#pragma once

#include <string>

namespace Zandrel {

struct CSize {
    float width = 0;
    float height = 0;
};

/// A surface that the game is drawn on: it knows its size, and passes its input on to the engine. Coordinates
/// are the surface's pixels. Render thread only.
class CGLViewProtocol {
public:
    virtual ~CGLViewProtocol() = default;

    /// Closes the surface, and with it the application.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual void setReturnKeyType(int type) = 0;

    virtual CSize getSize() { return mFrameSize; }
    virtual CSize getFrameSize() { return mFrameSize; }
    virtual void setFrameSize(float width, float height) { mFrameSize = {width, height}; }
    virtual float getMainScreenScale() { return 1.0f; }

    /// Keeps at most 50 characters; a null or empty name is ignored.
    virtual void setViewName(const char* name);
    const char* getViewName() const { return mViewName.c_str(); }

    // A batch of touches is five arrays of `count` elements, whose coordinates are scaled in place.
    virtual void handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    virtual void handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    virtual void handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    virtual void handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces);

    // Gestures that the platform has recognised; `state` is 1 as one begins.
    virtual void handleLongPress(int count, float* xs, float* ys, int state);
    virtual void handleClick(float x, float y);
    virtual void handleDoubleClick(float x, float y);
    virtual void handleSlide(float x1, float y1, float x2, float y2);
    virtual void handleDrag(int state, float x1, float y1, float x2, float y2);
    virtual void handleZoom(int state, float scale, float x, float y);
    virtual void handleRotation(int state, float angle, float x, float y);

    virtual void handleKeyDown(int key);
    virtual bool shouldResignFirstResponder();

private:
    bool ScaleTouches(int count, float* xs, float* ys);

    CSize mFrameSize;
    std::string mViewName = "Selkor Game";
    float mLastZoomScale = 1;
    float mLastRotationAngle = 0;
};

/// The Java half's GL surface.
class CGLView : public CGLViewProtocol {
public:
    /// Made on first use; it lasts as long as the library.
    static CGLView* sharedOpenGLView();

    void end() override;
    /// True once the surface has a size.
    bool isOpenGLReady() override;
    /// The Java renderer presents each frame itself.
    void swapBuffers() override {}
    void setIMEKeyboardState(bool open) override;
    void setReturnKeyType(int) override {}
};

}  // namespace Zandrel
