/*
 * Runs the frame cycle: mainLoop purges, draws or does nothing, and drawScene measures the time
 * step, updates the engine, then renders and presents. Pause and background are two reasons for
 * one slow interval, which setSlowed settles between them. A change of interval restarts the
 * running animation, and that is how it reaches the application object.
 */
#include "runtime/CDirector.h"

#include <GLES2/gl2.h>

#include <utility>

#include "engine/util/Clock.h"
#include "render/RSI.h"
#include "runtime/CApplication.h"
#include "runtime/Engine.h"

namespace Zandrel {
namespace {

constexpr int32_t kMicrosecondsPerSecond = 1000000;
constexpr double kSlowInterval = 0.25;
constexpr float kFrameRatePeriod = 1.0f;

}  // namespace

int CFrameTime::getTimeOfDay(STimeValue* time, void*) {
    const uint64_t now = GetMicroSeconds();
    if (time)
        *time = {static_cast<int32_t>(now / kMicrosecondsPerSecond),
                 static_cast<int32_t>(now % kMicrosecondsPerSecond)};
    return 0;
}

double CFrameTime::millisecondsBetween(const STimeValue* start, const STimeValue* end) {
    if (!start || !end) return 0;
    // The microsecond part may be negative: from 1 s 900000 to 2 s 100000 gives 1000 - 800 = 200
    // ms.
    return (end->tv_sec - start->tv_sec) * 1000.0 + (end->tv_usec - start->tv_usec) / 1000.0;
}

void CDirector::ViewDeleter::operator()(CGLView* view) const {
    // The shared view is a static object, so it must not be passed to delete.
    if (view != CGLView::sharedOpenGLView()) delete view;
}

CDirector* CDirector::sharedDirector() {
    static CFrameDirector director;
    static bool initialised = false;
    // Marked first, since init calls the application, which may ask for the director.
    if (!std::exchange(initialised, true)) director.init();
    return &director;
}

bool CDirector::init() {
    startAnimation();
    return true;
}

void CDirector::setOpenGLView(CGLView* view) {
    // Resetting the pointer to the view it already holds would delete a view still in use.
    if (view == mView.get()) return;
    mView.reset(view);
    reshapeProjection(mWindowSize);
}

// The size passed in is ignored: the view supplies it, and without a view the old size and
// viewport stay.
void CDirector::reshapeProjection(const CSize&) {
    if (!mView) return;
    mWindowSize = mView->getSize();
    Fennibar::RSISubmitHeldWork();  // drawn in the viewport that they were drawn for
    glViewport(0, 0, TruncateToInt(mWindowSize.width), TruncateToInt(mWindowSize.height));
}

void CDirector::SwapBuffer() {
    Fennibar::RSISubmitHeldWork();
    if (mView && !mInBackground) mView->swapBuffers();
}

void CDirector::setBackgroundMode(bool on) {
    setSlowed(mInBackground, on);
}

void CDirector::pause() {
    setSlowed(mPaused, true);
}

void CDirector::resume() {
    if (!mPaused) return;
    setSlowed(mPaused, false);
    // setSlowed restarts the clock only if the interval changes while the animation runs; this
    // also covers a resume in the background.
    CFrameTime::getTimeOfDay(&mLastUpdate, nullptr);
    mDeltaTime = 0;
}

/// The pause and the background share one saved interval: the first to begin saves it, the last to end restores it.
void CDirector::setSlowed(bool& reason, bool on) {
    const bool wasSlowed = mPaused || mInBackground;
    reason = on;
    // `reason` refers to one of these two flags, so the expression now gives the new state. If a
    // pause begins in the background, coming to the front changes nothing here, and resume
    // restores the interval.
    if (wasSlowed == (mPaused || mInBackground)) return;
    if (on) mSavedInterval = mAnimationInterval;
    setAnimationInterval(on ? kSlowInterval : mSavedInterval);
}

void CDirector::end() {
    mPurgeInNextLoop = true;
    Engine::GetInstance().Exit();
}

void CDirector::purgeDirector() {
    stopAnimation();
    if (mView) mView->end();
    mView.reset();
}

void CDirector::drawScene() {
    Engine& engine = Engine::GetInstance();
    // Measured even when paused or in the background, so that a slow spell does not end in one
    // long step.
    calculateDeltaTime();
    if (!mPaused) engine.OnIdle();
    if (mInBackground) return;

    showStats();
    engine.Render(false);
    ++mTotalFrames;
    SwapBuffer();
}

void CDirector::calculateDeltaTime() {
    STimeValue now;
    CFrameTime::getTimeOfDay(&now, nullptr);
    // Subtracted as integers first, since a float has too few digits for large clock values.
    const float elapsed = static_cast<float>(now.tv_sec - mLastUpdate.tv_sec) +
                          static_cast<float>(now.tv_usec - mLastUpdate.tv_usec) / kMicrosecondsPerSecond;
    // The flag serves one frame and is cleared; a clock that went back also gives 0.
    mDeltaTime = std::exchange(mNextDeltaTimeZero, false) ? 0 : std::max(elapsed, 0.0f);
    mLastUpdate = now;
}

void CDirector::showStats() {
    mAccumulatedTime += mDeltaTime;
    ++mFramesSinceRateUpdate;
    if (mAccumulatedTime <= kFrameRatePeriod) return;
    // The rate is the number of frames counted: at 0.3 s each, the fourth brings the sum to 1.2
    // and the rate to 4.
    mFrameRate = static_cast<float>(std::exchange(mFramesSinceRateUpdate, 0));
    mAccumulatedTime = 0;
}

void CFrameDirector::mainLoop() {
    // Tested before the stopped flag, so a purge also happens while the animation is stopped.
    if (std::exchange(mPurgeInNextLoop, false)) {
        purgeDirector();
    } else if (!mAnimationStopped) {
        drawScene();
    }
}

void CFrameDirector::setAnimationInterval(double seconds) {
    mAnimationInterval = seconds;
    if (!mAnimationStopped) startAnimation();
}

void CFrameDirector::startAnimation() {
    // Time spent stopped must not count in the next step.
    CFrameTime::getTimeOfDay(&mLastUpdate, nullptr);
    mAnimationStopped = false;
    if (CApplication* application = CApplication::sharedApplication())
        application->setAnimationInterval(mAnimationInterval);
}

}  // namespace Zandrel
