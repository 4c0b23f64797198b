/*
 * Computes easing curves by mapping the progress through a duration onto the range from b to b +
 * c. Apart from linear, discrete and elastic, a family supplies one ease-in shape, which three
 * templates scale, mirror or join in halves. Back builds its shape on each call because it depends
 * on the overshoot. Elastic goes through Spring, which works in units of the change and is added
 * to or subtracted from an end value. No state survives a call.
 */
#include "gui/animation/TweenFunction.h"

#include <cmath>
#include <numbers>

namespace Gui {
namespace {

constexpr double kPi = std::numbers::pi;
// With this factor the back shape dips to about -0.1, near u = 0.42, before it rises to 1.
constexpr float kOvershoot = 1.70158f;
// Easing in and out halves the shape, so the dip must be about 0.2 beforehand to remain ten
// percent of the change.
constexpr float kInOutOvershootFactor = 1.525f;
// A fraction of the whole duration, used when the caller passes a period of 0.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// A family is given by its ease-in shape over 0..1. Easing out is that shape turned about the middle, and easing
// in and out is one after the other at half size.

template <class Shape>
float easeIn(Shape shape, float t, float b, float c, float d) {
    // A shape must give 0 at 0 and 1 at 1 for the curve to meet b and b + c. For quad with t = 1,
    // b = 10, c = 20, d = 2 the shape gives 0.25 and the result is 15.
    return static_cast<float>(c * shape(t / d) + b);
}

template <class Shape>
float easeOut(Shape shape, float t, float b, float c, float d) {
    // The same quad arguments give 1 - 0.25 = 0.75 here, hence 25.
    return static_cast<float>(c * (1 - shape(1 - t / d)) + b);
}

template <class Shape>
float easeInOut(Shape shape, float t, float b, float c, float d) {
    // Runs from 0 to 2, one unit for each half.
    const float w = t / (d / 2);
    // Both branches give 1 at w = 1, so the halves join without a jump. Quad at w = 1.5 gives 2 -
    // 0.25 = 1.75, which is 87.5 percent of the change.
    return static_cast<float>(c / 2 * (w < 1 ? shape(w) : 2 - shape(2 - w)) + b);
}

template <int exponent>
float power(float u) {
    float result = u;
    for (int i = 1; i < exponent; ++i) result *= u;
    return result;
}

double sine(double u) {
    return 1 - std::cos(u * kPi / 2);
}

double expo(double u) {
    // The formula leaves 1/1024 at 0, so that point is singled out to start exactly at b.
    return u == 0 ? 0 : std::exp2(10 * (u - 1));
}

double circ(double u) {
    // Beyond 1 the root would be of a negative number and the result NaN.
    return 1 - std::sqrt(1 - u * u);
}

/// A fall and three ever smaller hops, played backwards.
float bounce(float u) {
    const float time = 1 - u;
    // 7.5625 is 2.75 squared, so the first fall lands exactly at 1 / 2.75. Each later apex makes
    // the bracket 1 again at both ends of its hop: 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
    const auto hop = [time](float apexTime, float apex) { return 1 - (7.5625f * power<2>(time - apexTime) + apex); };
    if (time < 1 / 2.75f) return hop(0, 0);
    if (time < 2 / 2.75f) return hop(1.5f / 2.75f, 0.75f);
    if (time < 2.5f / 2.75f) return hop(2.25f / 2.75f, 0.9375f);
    return hop(2.625f / 2.75f, 0.984375f);
}

auto back(float overshoot, float factor = 1) {
    const float s = (overshoot == 0 ? kOvershoot : overshoot) * factor;
    // Negative until u = s / (s + 1), about 0.63 for the default, and 1 at u = 1 whatever s is.
    return [s](float u) { return u * u * ((s + 1) * u - s); };
}

/// A sine wave that dies away on both sides of the time 0, where it is -change.
class Spring {
public:
    Spring(float change, float duration, float amplitude, float period, float usualPeriod)
        : mDuration(duration), mAmplitude(change), mPeriod(period == 0 ? duration * usualPeriod : period) {
        // A smaller amplitude would take asin outside its domain. The change itself then serves as
        // amplitude, with its sign, and the quarter-turn phase stays.
        if (amplitude == 0 || amplitude < std::abs(change)) return;
        mAmplitude = amplitude;
        // Shifts the wave so that it still passes -change at time 0: change 10 with amplitude 20
        // gives 30 degrees, and -20 * sin(30°) = -10.
        mPhase = std::asin(change / mAmplitude);
    }

    /// The time is a fraction of the duration.
    float at(double time) const {
        const double swing = std::sin(time * mDuration * 2 * kPi / mPeriod - mPhase);
        // The swing halves with every tenth of the time unit, in both directions.
        return static_cast<float>(mAmplitude * std::exp2(-10 * std::abs(time)) * swing);
    }

private:
    double mDuration;
    double mAmplitude;
    double mPeriod;
    double mPhase = kPi / 2;
};

}  // namespace

float TweenFunction::linear(float t, float b, float c, float d) {
    return c * t / d + b;
}

float TweenFunction::discrete(float t, float, float, float) {
    return t < 1 ? 0 : 1;
}

// clang-format off
float TweenFunction::sineEaseIn(float t, float b, float c, float d)      { return easeIn(sine, t, b, c, d); }
float TweenFunction::sineEaseOut(float t, float b, float c, float d)     { return easeOut(sine, t, b, c, d); }
float TweenFunction::sineEaseInOut(float t, float b, float c, float d)   { return easeInOut(sine, t, b, c, d); }
float TweenFunction::quadEaseIn(float t, float b, float c, float d)      { return easeIn(power<2>, t, b, c, d); }
float TweenFunction::quadEaseOut(float t, float b, float c, float d)     { return easeOut(power<2>, t, b, c, d); }
float TweenFunction::quadEaseInOut(float t, float b, float c, float d)   { return easeInOut(power<2>, t, b, c, d); }
float TweenFunction::cubicEaseIn(float t, float b, float c, float d)     { return easeIn(power<3>, t, b, c, d); }
float TweenFunction::cubicEaseOut(float t, float b, float c, float d)    { return easeOut(power<3>, t, b, c, d); }
float TweenFunction::cubicEaseInOut(float t, float b, float c, float d)  { return easeInOut(power<3>, t, b, c, d); }
float TweenFunction::quartEaseIn(float t, float b, float c, float d)     { return easeIn(power<4>, t, b, c, d); }
float TweenFunction::quartEaseOut(float t, float b, float c, float d)    { return easeOut(power<4>, t, b, c, d); }
float TweenFunction::quartEaseInOut(float t, float b, float c, float d)  { return easeInOut(power<4>, t, b, c, d); }
float TweenFunction::quintEaseIn(float t, float b, float c, float d)     { return easeIn(power<5>, t, b, c, d); }
float TweenFunction::quintEaseOut(float t, float b, float c, float d)    { return easeOut(power<5>, t, b, c, d); }
float TweenFunction::quintEaseInOut(float t, float b, float c, float d)  { return easeInOut(power<5>, t, b, c, d); }
float TweenFunction::expoEaseIn(float t, float b, float c, float d)      { return easeIn(expo, t, b, c, d); }
float TweenFunction::expoEaseOut(float t, float b, float c, float d)     { return easeOut(expo, t, b, c, d); }
float TweenFunction::expoEaseInOut(float t, float b, float c, float d)   { return easeInOut(expo, t, b, c, d); }
float TweenFunction::circEaseIn(float t, float b, float c, float d)      { return easeIn(circ, t, b, c, d); }
float TweenFunction::circEaseOut(float t, float b, float c, float d)     { return easeOut(circ, t, b, c, d); }
float TweenFunction::circEaseInOut(float t, float b, float c, float d)   { return easeInOut(circ, t, b, c, d); }
float TweenFunction::bounceEaseIn(float t, float b, float c, float d)    { return easeIn(bounce, t, b, c, d); }
float TweenFunction::bounceEaseOut(float t, float b, float c, float d)   { return easeOut(bounce, t, b, c, d); }
float TweenFunction::bounceEaseInOut(float t, float b, float c, float d) { return easeInOut(bounce, t, b, c, d); }
// clang-format on

float TweenFunction::backEaseIn(float t, float b, float c, float d, float s) {
    return easeIn(back(s), t, b, c, d);
}

float TweenFunction::backEaseOut(float t, float b, float c, float d, float s) {
    return easeOut(back(s), t, b, c, d);
}

float TweenFunction::backEaseInOut(float t, float b, float c, float d, float s) {
    return easeInOut(back(s, kInOutOvershootFactor), t, b, c, d);
}

float TweenFunction::elasticEaseIn(float t, float b, float c, float d, float a, float p) {
    // At its far end the spring still holds a remnant of up to 1/1024 of the amplitude, so the end
    // points are returned directly.
    if (t == 0 || t == d) return t == 0 ? b : b + c;
    // The time runs from -1 to 0, so the swings grow towards the end, where subtracting -c yields
    // b + c.
    return b - Spring(c, d, a, p, kElasticPeriod).at(t / d - 1);
}

float TweenFunction::elasticEaseOut(float t, float b, float c, float d, float a, float p) {
    if (t == 0 || t == d) return t == 0 ? b : b + c;
    // At the start the spring's -c cancels c, and as it dies away the value settles at b + c.
    return Spring(c, d, a, p, kElasticPeriod).at(t / d) + c + b;
}

float TweenFunction::elasticEaseInOut(float t, float b, float c, float d, float a, float p) {
    if (t == 0 || t == d) return t == 0 ? b : b + c;
    const float time = t / (d / 2) - 1;
    const float swing = Spring(c, d, a, p, kElasticInOutPeriod).at(time) * 0.5f;
    // At time 0 the halved swing is -c / 2, so both branches meet at b + c / 2.
    return time < 0 ? b - swing : swing + c + b;
}

}  // namespace Gui
