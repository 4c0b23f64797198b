/*
 * Supplies what an animation needs from a key frame: the shape of the progress towards it, and the
 * value it stands for. One table holds the name and the function of each progression, and serves
 * both the lookup by name and the easing. The value is either fixed text or a property value saved
 * by the instance, so the same key frame can give different values to different instances.
 */
#include "gui/animation/KeyFrame.h"

#include "gui/animation/Animation.h"
#include "gui/animation/AnimationInstance.h"
#include "gui/animation/TweenFunction.h"
#include "gui/core/modules/ScriptModule.h"

namespace Gui {
namespace {

// Captureless lambdas convert to the plain function pointer, which lets the whole table be a
// compile-time constant.
struct Curve {
    const char* name;
    float (*ease)(float ratio);
};

/// Indexed by KeyFrame::Progression.
constexpr Curve kCurves[] = {
    {"Linear", [](float x) { return TweenFunction::linear(x, 0, 1, 1); }},
    {"Discrete", [](float x) { return TweenFunction::discrete(x, 0, 1, 1); }},
    {"SineEaseIn", [](float x) { return TweenFunction::sineEaseIn(x, 0, 1, 1); }},
    {"SineEaseInOut", [](float x) { return TweenFunction::sineEaseInOut(x, 0, 1, 1); }},
    {"SineEaseOut", [](float x) { return TweenFunction::sineEaseOut(x, 0, 1, 1); }},
    {"QuadEaseIn", [](float x) { return TweenFunction::quadEaseIn(x, 0, 1, 1); }},
    {"QuadEaseOut", [](float x) { return TweenFunction::quadEaseOut(x, 0, 1, 1); }},
    {"QuadEaseInOut", [](float x) { return TweenFunction::quadEaseInOut(x, 0, 1, 1); }},
    {"CubicEaseIn", [](float x) { return TweenFunction::cubicEaseIn(x, 0, 1, 1); }},
    {"CubicEaseOut", [](float x) { return TweenFunction::cubicEaseOut(x, 0, 1, 1); }},
    {"CubicEaseInOut", [](float x) { return TweenFunction::cubicEaseInOut(x, 0, 1, 1); }},
    {"QuartEaseIn", [](float x) { return TweenFunction::quartEaseIn(x, 0, 1, 1); }},
    {"QuartEaseOut", [](float x) { return TweenFunction::quartEaseOut(x, 0, 1, 1); }},
    {"QuartEaseInOut", [](float x) { return TweenFunction::quartEaseInOut(x, 0, 1, 1); }},
    {"QuintEaseIn", [](float x) { return TweenFunction::quintEaseIn(x, 0, 1, 1); }},
    {"QuintEaseOut", [](float x) { return TweenFunction::quintEaseOut(x, 0, 1, 1); }},
    {"QuintEaseInOut", [](float x) { return TweenFunction::quintEaseInOut(x, 0, 1, 1); }},
    {"ExpoEaseIn", [](float x) { return TweenFunction::expoEaseIn(x, 0, 1, 1); }},
    {"ExpoEaseOut", [](float x) { return TweenFunction::expoEaseOut(x, 0, 1, 1); }},
    {"ExpoEaseInOut", [](float x) { return TweenFunction::expoEaseInOut(x, 0, 1, 1); }},
    {"CircEaseIn", [](float x) { return TweenFunction::circEaseIn(x, 0, 1, 1); }},
    {"CircEaseOut", [](float x) { return TweenFunction::circEaseOut(x, 0, 1, 1); }},
    {"CircEaseInOut", [](float x) { return TweenFunction::circEaseInOut(x, 0, 1, 1); }},
    {"ElasticEaseIn", [](float x) { return TweenFunction::elasticEaseIn(x, 0, 1, 1); }},
    {"ElasticEaseOut", [](float x) { return TweenFunction::elasticEaseOut(x, 0, 1, 1); }},
    {"ElasticEaseInOut", [](float x) { return TweenFunction::elasticEaseInOut(x, 0, 1, 1); }},
    {"BackEaseIn", [](float x) { return TweenFunction::backEaseIn(x, 0, 1, 1); }},
    {"BackEaseOut", [](float x) { return TweenFunction::backEaseOut(x, 0, 1, 1); }},
    {"BackEaseInOut", [](float x) { return TweenFunction::backEaseInOut(x, 0, 1, 1); }},
    {"BounceEaseIn", [](float x) { return TweenFunction::bounceEaseIn(x, 0, 1, 1); }},
    {"BounceEaseOut", [](float x) { return TweenFunction::bounceEaseOut(x, 0, 1, 1); }},
    {"BounceEaseInOut", [](float x) { return TweenFunction::bounceEaseInOut(x, 0, 1, 1); }},
};
// Stops the build when a progression is added at the end without a row. It checks the number of
// rows and not their order, which must follow the enum.
static_assert(std::size(kCurves) == KeyFrame::P_BounceEaseInOut + 1);

}  // namespace

// The body runs before the members are destroyed, so the key frame is still whole while it is
// withdrawn.
KeyFrame::~KeyFrame() {
    withdrawFromScripts(this, "KeyFrame");
}

float KeyFrame::tweenTo(float ratio, Progression progression) {
    // The cast turns a negative number into a very large one, so a single comparison covers both
    // ends. Anything outside the table is eased as linear.
    const bool known = static_cast<size_t>(progression) < std::size(kCurves);
    return kCurves[known ? progression : P_Linear].ease(ratio);
}

KeyFrame::Progression KeyFrame::progressionNamed(const String& name) {
    for (const Curve& curve : kCurves) {
        // The row's distance from the start of the table is the enum value: "Discrete", in the
        // second row, gives 1. The loop variable must stay a reference, since a copy would lie
        // outside the table.
        if (name == curve.name) return static_cast<Progression>(&curve - kCurves);
    }
    return P_Linear;
}

// The parent finds the key frame by its present position, so that is passed along with the new
// one, and mPosition is not changed here. Needs a parent.
void KeyFrame::moveToPosition(float position) {
    mParent->moveKeyFrameToPosition(mPosition, position);
}

// The instance is used only if there is a source property. The answer is a reference, to this key
// frame's own text or to what the instance hands out, so copy it if it must outlast them.
const String& KeyFrame::getValueForAnimation(AnimationInstance* instance) const {
    return mSourceProperty.empty() ? mValue : instance->getSavedPropertyValue(mSourceProperty);
}

// Saving ahead fixes the value before the animation alters the property. Left to the first read,
// the save would take whatever the property holds by then.
void KeyFrame::savePropertyValue(AnimationInstance* instance) const {
    if (!mSourceProperty.empty()) instance->savePropertyValue(mSourceProperty);
}

}  // namespace Gui
