#include "scene/animation/IMAnimationController.h"

#include <cmath>
#include <cstdint>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

/// Up to this many cycles past, the clock wraps one subtraction at a time; further, all at once, so that a huge step
/// or an endless count needs no long loop.
constexpr double kCyclesTakenOneByOne = 1024;

}  // namespace

void IMAnimationController::Play() {
    mState = mRepeatsLeft != 0 && mMaxAnimTime > 0 ? kPlaying : kStopped;
}

void IMAnimationController::Reset(float time, bool restoreRepeats) {
    mCurrentTime = time;
    if (restoreRepeats) mRepeatsLeft = mRepeatTime;
}

void IMAnimationController::Pause() {
    mState = kPaused;
}

void IMAnimationController::Stop() {
    mState = kStopped;
    Reset(0, true);
}

float IMAnimationController::GetAnimTotalTime() const {
    return mRepeatTime == kEndless ? kEndlessTime : static_cast<float>(mRepeatTime) * mMaxAnimTime;
}

void IMAnimationController::SeekToFrame(int frame) {
    SeekToTime(static_cast<float>(frame) * kSecondsPerFrame);
}

void IMAnimationController::SetPlaySpeed(float speed) {
    mPlaySpeed = speed;
}

void IMAnimationController::SetRepeatTime(int count) {
    mRepeatTime = count;
    mRepeatsLeft = count;
}

void IMAnimationController::Synchronize(const IMAnimationController* other) {
    MAssert(other);
    mState = other->mState;
    mCurrentTime = other->mCurrentTime;
    mMaxAnimTime = other->mMaxAnimTime;
    mPlaySpeed = other->mPlaySpeed;
    mRepeatTime = other->mRepeatTime;
    mRepeatsLeft = other->mRepeatsLeft;
}

void IMAnimationController::HandleRepeatTime() {
    float time = mCurrentTime;
    const float cycle = mMaxAnimTime;
    if (std::isnan(time) || std::isnan(cycle) || time < cycle || cycle <= 0) return;

    int64_t left = mRepeatsLeft;
    const double cycles = std::floor(time / static_cast<double>(cycle));
    if (cycles > kCyclesTakenOneByOne && left >= 0) {
        // Far past the cycle, float steps would no longer move the clock: take the cycles off at once.
        const int64_t count = cycles > static_cast<double>(left) ? left + 1 : static_cast<int64_t>(cycles);
        time = static_cast<float>(time - static_cast<double>(count) * cycle);
        left -= count;
    }
    while (!(time < cycle) && left >= 0) {
        time -= cycle;
        --left;
    }

    mRepeatsLeft = static_cast<int>(left);
    if (mRepeatsLeft > 0) {
        Reset(time, false);
    } else {
        Stop();
    }
}

}  // namespace Fennibar
