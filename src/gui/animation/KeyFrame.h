#pragma once

#include "gui/core/text/String.h"

namespace Gui {

class Affector;
class AnimationInstance;

/// The value that a property has at one moment of an animation. Owned by its Affector.
class KeyFrame {
public:
    /// The curve along which the key frame is approached from the one before it.
    // clang-format off
    enum Progression : int {
        P_Linear, P_Discrete,
        P_SineEaseIn, P_SineEaseInOut, P_SineEaseOut,
        P_QuadEaseIn, P_QuadEaseOut, P_QuadEaseInOut,
        P_CubicEaseIn, P_CubicEaseOut, P_CubicEaseInOut,
        P_QuartEaseIn, P_QuartEaseOut, P_QuartEaseInOut,
        P_QuintEaseIn, P_QuintEaseOut, P_QuintEaseInOut,
        P_ExpoEaseIn, P_ExpoEaseOut, P_ExpoEaseInOut,
        P_CircEaseIn, P_CircEaseOut, P_CircEaseInOut,
        P_ElasticEaseIn, P_ElasticEaseOut, P_ElasticEaseInOut,
        P_BackEaseIn, P_BackEaseOut, P_BackEaseInOut,
        P_BounceEaseIn, P_BounceEaseOut, P_BounceEaseInOut,
    };
    // clang-format on

    KeyFrame(Affector* parent, float position) : mParent(parent), mPosition(position) {}
    KeyFrame(const KeyFrame&) = delete;
    KeyFrame& operator=(const KeyFrame&) = delete;
    ~KeyFrame();

    /// Reshapes a ratio of 0 to 1. An unknown progression is linear.
    static float tweenTo(float ratio, Progression progression);
    /// By the enumerator's name without "P_"; linear for any other text.
    static Progression progressionNamed(const String& name);

    Affector* getParent() const { return mParent; }
    /// Seconds.
    float getPosition() const { return mPosition; }
    /// Replaces a key frame that stands there.
    void moveToPosition(float position);

    /// In the text form of the property.
    const String& getValue() const { return mValue; }
    void setValue(const String& value) { mValue = value; }
    /// When set, the value is the one that this property of the target had as the animation started.
    const String& getSourceProperty() const { return mSourceProperty; }
    void setSourceProperty(const String& name) { mSourceProperty = name; }
    Progression getProgression() const { return mProgression; }
    void setProgression(Progression progression) { mProgression = progression; }

    const String& getValueForAnimation(AnimationInstance* instance) const;
    void savePropertyValue(AnimationInstance* instance) const;
    float alterInterpolationPosition(float ratio) const { return tweenTo(ratio, mProgression); }

private:
    friend class Affector;

    void notifyPositionChanged(float position) { mPosition = position; }

    Affector* mParent;
    float mPosition;
    String mValue;
    String mSourceProperty;
    Progression mProgression = P_Linear;
};

}  // namespace Gui
