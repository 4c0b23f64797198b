#include "scene/animation/IMAnimationController.h"

#include <cmath>
#include <cstdint>

namespace Fennibar {
namespace {

/// Cycles taken off one at a time before the rest are taken off at once, so that a clock far past its cycle (a huge
/// step, an endless count) wraps without a long loop. Below it the float steps match one subtraction per cycle.
constexpr int64_t kCyclesTakenOneByOne = 1024;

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
    for (int64_t taken = 0; !(time < cycle) && left >= 0; ++taken) {
        if (taken == kCyclesTakenOneByOne) {
            const double cycles = std::floor(time / static_cast<double>(cycle));
            const int64_t count = cycles > static_cast<double>(left) ? left + 1 : static_cast<int64_t>(cycles);
            time = static_cast<float>(time - static_cast<double>(count) * cycle);
            left -= count;
        } else {
            time -= cycle;
            --left;
        }
    }

    mRepeatsLeft = static_cast<int>(left);
    if (mRepeatsLeft > 0) {
        Reset(time, false);
    } else {
        Stop();
    }
}

}  // namespace Fennibar
