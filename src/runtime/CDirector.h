#pragma once

#include <cstdint>
#include <memory>

#include "runtime/CGLView.h"

namespace Zandrel {

struct STimeValue {
    int32_t tv_sec = 0;
    int32_t tv_usec = 0;
};

/// The engine's clock in seconds and microseconds.
class CFrameTime {
public:
    /// Always 0; a null `time` is ignored.
    static int getTimeOfDay(STimeValue* time, void* unused);
    /// 0 when either is null.
    static double millisecondsBetween(const STimeValue* start, const STimeValue* end);
};

/// Turns the Java renderer's request for a frame into the engine's update and drawing, and keeps the frame
/// time and rate. Times are in seconds. Render thread only.
class CDirector {
public:
    virtual ~CDirector() = default;

    /// Initialised by the first call, which should follow the making of the application object: it is told the
    /// animation interval then.
    static CDirector* sharedDirector();

    virtual bool init();
    /// One frame.
    virtual void mainLoop() = 0;
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void startAnimation() = 0;
    /// Frames do nothing until the animation is started again.
    virtual void stopAnimation() = 0;
    double getAnimationInterval() const { return mAnimationInterval; }

    /// Takes the view over, and deletes the one it had; the shared view is never deleted.
    void setOpenGLView(CGLView* view);
    /// Null until the application has finished launching.
    CGLView* getOpenGLView() const { return mView.get(); }
    /// Makes the window size and the GL viewport those of the view.
    void reshapeProjection(const CSize&);
    CSize getWinSize() const { return mWindowSize; }
    /// Presents through the view, unless in the background.
    void SwapBuffer();

    /// In the background the engine updates four times a second and draws nothing.
    void setBackgroundMode(bool on);
    bool isInBackground() const { return mInBackground; }

    /// While paused the engine draws four times a second and does not update.
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }

    /// Shuts the engine down; the next frame then ends the process.
    void end();

    float getDeltaTime() const { return mDeltaTime; }
    void setNextDeltaTimeZero(bool zero) { mNextDeltaTimeZero = zero; }
    float getFrameRate() const { return mFrameRate; }
    unsigned getTotalFrames() const { return mTotalFrames; }

protected:
    static constexpr double kDefaultInterval = 0.025;

    void drawScene();
    void purgeDirector();

    bool mPurgeInNextLoop = false;
    double mAnimationInterval = kDefaultInterval;
    STimeValue mLastUpdate;

private:
    struct ViewDeleter {
        void operator()(CGLView* view) const;
    };

    void setSlowed(bool& reason, bool on);
    void calculateDeltaTime();
    void showStats();

    std::unique_ptr<CGLView, ViewDeleter> mView;
    CSize mWindowSize;

    double mSavedInterval = kDefaultInterval;
    bool mInBackground = false;
    bool mPaused = false;

    float mDeltaTime = 0;
    bool mNextDeltaTimeZero = false;
    float mAccumulatedTime = 0;
    unsigned mFramesSinceRateUpdate = 0;
    float mFrameRate = 0;
    unsigned mTotalFrames = 0;
};

/// The director of a platform that asks for each frame.
class CFrameDirector : public CDirector {
public:
    void mainLoop() override;
    /// Tells the application at once, unless the animation is stopped.
    void setAnimationInterval(double seconds) override;
    void startAnimation() override;
    void stopAnimation() override { mAnimationStopped = true; }

private:
    bool mAnimationStopped = false;
};

}  // namespace Zandrel
