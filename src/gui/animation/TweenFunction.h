#pragma once

namespace Gui {

/// Easing curves. At time `t` of a duration `d` each answers a value that runs from `b` to `b + c`.
class TweenFunction {
public:
    static float linear(float t, float b, float c, float d);
    /// 0 before the time 1, then 1, whatever the other arguments.
    static float discrete(float t, float b, float c, float d);

    static float sineEaseIn(float t, float b, float c, float d);
    static float sineEaseOut(float t, float b, float c, float d);
    static float sineEaseInOut(float t, float b, float c, float d);
    static float quadEaseIn(float t, float b, float c, float d);
    static float quadEaseOut(float t, float b, float c, float d);
    static float quadEaseInOut(float t, float b, float c, float d);
    static float cubicEaseIn(float t, float b, float c, float d);
    static float cubicEaseOut(float t, float b, float c, float d);
    static float cubicEaseInOut(float t, float b, float c, float d);
    static float quartEaseIn(float t, float b, float c, float d);
    static float quartEaseOut(float t, float b, float c, float d);
    static float quartEaseInOut(float t, float b, float c, float d);
    static float quintEaseIn(float t, float b, float c, float d);
    static float quintEaseOut(float t, float b, float c, float d);
    static float quintEaseInOut(float t, float b, float c, float d);
    static float expoEaseIn(float t, float b, float c, float d);
    static float expoEaseOut(float t, float b, float c, float d);
    static float expoEaseInOut(float t, float b, float c, float d);
    static float circEaseIn(float t, float b, float c, float d);
    static float circEaseOut(float t, float b, float c, float d);
    static float circEaseInOut(float t, float b, float c, float d);
    static float bounceEaseIn(float t, float b, float c, float d);
    static float bounceEaseOut(float t, float b, float c, float d);
    static float bounceEaseInOut(float t, float b, float c, float d);

    /// An overshoot `s` of 0 selects one of ten percent.
    static float backEaseIn(float t, float b, float c, float d, float s = 0);
    static float backEaseOut(float t, float b, float c, float d, float s = 0);
    static float backEaseInOut(float t, float b, float c, float d, float s = 0);

    /// An amplitude `a` below the change, or a period `p` of 0, selects the usual one.
    static float elasticEaseIn(float t, float b, float c, float d, float a = 0, float p = 0);
    static float elasticEaseOut(float t, float b, float c, float d, float a = 0, float p = 0);
    static float elasticEaseInOut(float t, float b, float c, float d, float a = 0, float p = 0);
};

}  // namespace Gui
