/*
 * Eases a view's left top toward a focus, with x and y as independent axes. FocusTo sets a target
 * that Update approaches step by step, while SetFocus puts the view there at once. Targets and
 * positions alike pass through Clamp.
 */
#include "world/camera/CCameraSmoother.h"

#include <initializer_list>

namespace Zandrel {

// When the target changes sides the velocity turns round with it: at 100 on the way to 200 with
// velocity 3, a new target of 50 makes it -3.
void Smooth::SetTarget(float position, float target) {
    const auto sign = [](float value) { return (value > 0) - (value < 0); };
    if (sign(target - position) != sign(mTarget - mPosition)) mVelocity = -mVelocity;
    mPosition = position;
    mTarget = target;
}

float Smooth::GetPostion(float time) {
    constexpr float kOmega = 2 / kSmoothTime;
    const float x = kOmega * time;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);  // About exp(-x).
    const float change = mPosition - mTarget;
    const float step = (mVelocity + kOmega * change) * time;
    mVelocity = (mVelocity - kOmega * step) * decay;
    return mPosition = mTarget + (change + step) * decay;
}

/// A map smaller than the view is centred in it.
float CCameraSmoother::Axis::Clamp(float position) const {
    // The first case also keeps std::clamp from getting an upper limit below 0.
    return view >= map ? (map - view) / 2 : std::clamp(position, 0.0f, map - view);
}

void CCameraSmoother::Axis::Aim(float newFocus) {
    focus = newFocus;
    target = Clamp(focus - view / 2);
    travel = target - current;
}

void CCameraSmoother::SetMapSize(const FPOINT& size) {
    mX.map = size.x;
    mY.map = size.y;
}

void CCameraSmoother::SetViewSize(const FPOINT& size) {
    mX.unscaledView = size.x;
    mY.unscaledView = size.y;
}

void CCameraSmoother::SetViewScale(float scale) {
    if (!(scale > 0)) return;
    mViewScale = scale;
    for (Axis* axis : {&mX, &mY}) {
        const float scaled = scale * axis->unscaledView;
        // Holds the centre: a view shrinking from 800 to 400 moves its edge by 200.
        axis->current += axis->view / 2 - scaled / 2;
        axis->view = scaled;
    }
    // The target is an edge position, so a new view size calls for aiming again at the kept focus.
    if (mArrived) {
        SetFocus(mX.focus, mY.focus);
    } else {
        FocusTo(mX.focus, mY.focus);
    }
}

void CCameraSmoother::SetFocus(float x, float y) {
    mX.Aim(x);
    mY.Aim(y);
    for (Axis* axis : {&mX, &mY}) {
        axis->current = axis->target;
        axis->travel = axis->time = 0;
    }
    mArrived = true;
}

void CCameraSmoother::FocusTo(float x, float y) {
    mX.Aim(x);
    mY.Aim(y);
    for (Axis* axis : {&mX, &mY}) axis->smooth.SetTarget(axis->current, axis->target);
    mArrived = false;
}

void CCameraSmoother::Update(float seconds) {
    for (Axis* axis : {&mX, &mY}) {
        if (axis->HasArrived()) continue;
        // The steps lengthen as the journey lasts: at 0.05 seconds an update they are 0.1, 0.2,
        // 0.3.
        axis->time += 2 * seconds;
        axis->current = axis->Clamp(axis->smooth.GetPostion(axis->time));
    }
    mArrived = mX.HasArrived() && mY.HasArrived();
    if (mArrived) mX.time = mY.time = 0;
}

bool CCameraSmoother::ArrivalTarget(float position, float travel, float target) {
    return travel < 0 ? position <= target + 1 : position >= target - 1;
}

}  // namespace Zandrel
