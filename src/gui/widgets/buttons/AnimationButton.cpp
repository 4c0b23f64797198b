/*
 * Plays a looping image animation on a button and announces a left press at once, without waiting
 * for the release. updateSelf adds up the elapsed time, GetCurFrame turns that time into a frame
 * number, and getShownImage turns the number into an image. While the pointer is over the button,
 * the first frame is shown instead, but the clock runs on.
 */
#include "gui/widgets/buttons/AnimationButton.h"

#include <cmath>

#include "engine/geometry/Geometry.h"
#include "gui/core/properties/PropertyTable.h"

namespace Gui {
namespace {

const PropertyTable<AnimationButton> kProperties{
    {"ImageSetName", "CartoonBtn", &AnimationButton::GetImageSetName, &AnimationButton::SetImageSetName},
    {"ImageName", "", &AnimationButton::GetImageName, &AnimationButton::SetImageName},
    {"TotalFrame", "2", &AnimationButton::GetTotalFrame, &AnimationButton::SetTotalFrame},
    {"AnimationSpeed", "6", &AnimationButton::GetAnimationSpeed, &AnimationButton::SetAnimationSpeed},
};

}  // namespace

const String AnimationButton::WidgetTypeName("Gui/AnimationButton");
const String AnimationButton::EventNamespace("AnimationButton");
const String AnimationButton::EventAnimationButtonClicked("AnimationButtonClicked");

AnimationButton::AnimationButton(const String& type, const String& name) : PictureButton(type, name) {
    addProperties(kProperties);
}

bool AnimationButton::testClassName_impl(const String& className) const {
    return className == "AnimationButton" || Window::testClassName_impl(className);
}

void AnimationButton::SetImageSetName(const String& name) {
    if (name == mImagesetName) return;
    mImagesetName = name;
    invalidate();
}

void AnimationButton::SetImageName(const String& name) {
    if (name == mImageName) return;
    // Frame 1 stands for the whole series: if it is not found, the old name and first frame both
    // stay.
    const Image* first = ImageRef::find(mImagesetName, name + "1");
    if (!first) return;
    mImageName = name;
    mFirstFrame = first;
}

int AnimationButton::GetCurFrame() const {
    if (mSpeed <= 0 || mTotalFrames <= 1) return 1;
    const float period = 1.0f / static_cast<float>(mSpeed);
    // Drops the whole cycles already played. At speed 6 with 2 frames a cycle lasts 1/6 s; after
    // 0.3 s, 1.8 cycles have passed, the remaining 0.8 of a cycle times 2 frames is 1.6, and the
    // result is frame 2.
    const float phase = mElapsed - std::trunc(mElapsed / period) * period;
    const int framesPassed = Zandrel::TruncateToInt(phase / period * static_cast<float>(mTotalFrames));
    // Rounding may push the quotient just past either end, so it is clamped before the count is
    // shifted to start from 1.
    return std::clamp(framesPassed, 0, mTotalFrames - 1) + 1;
}

const Image* AnimationButton::getShownImage() const {
    if (mHovering) return mFirstFrame;
    return ImageRef::find(mImagesetName, mImageName + PropertyHelper::intToString(GetCurFrame()));
}

void AnimationButton::updateSelf(float elapsed) {
    mElapsed += elapsed;
    Window::updateSelf(elapsed);
    invalidate();
}

void AnimationButton::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button == LeftButton) fireEvent(EventAnimationButtonClicked, e, EventNamespace);
    ++e.handled;
}

}  // namespace Gui
