#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gui/animation/KeyFrame.h"

namespace Gui {

class Animation;
class Interpolator;

/// How one property changes during an animation: its key frames, and the interpolator that blends between them.
/// Owned by its Animation. Whatever names a key frame that is not there throws InvalidRequestException.
class Affector {
public:
    enum ApplicationMethod : int {
        AM_Absolute,
        AM_Relative,          ///< Added to the value that the property had as the animation started.
        AM_RelativeMultiply,  ///< The key frames are factors for that value.
    };

    explicit Affector(Animation* parent) : mParent(parent) {}
    Affector(const Affector&) = delete;
    Affector& operator=(const Affector&) = delete;
    ~Affector();

    Animation* getParent() const { return mParent; }
    ApplicationMethod getApplicationMethod() const { return mMethod; }
    void setApplicationMethod(ApplicationMethod method) { mMethod = method; }
    const String& getTargetProperty() const { return mTargetProperty; }
    void setTargetProperty(const String& name) { mTargetProperty = name; }
    Interpolator* getInterpolator() const { return mInterpolator; }
    void setInterpolator(Interpolator* interpolator) { mInterpolator = interpolator; }
    /// An unknown type is logged and leaves none.
    void setInterpolator(const String& type);

    /// Positions are seconds. Throws InvalidRequestException for one that is taken.
    KeyFrame* createKeyFrame(float position, const String& value = {},
                             KeyFrame::Progression progression = KeyFrame::P_Linear, const String& sourceProperty = {});
    void destroyKeyFrame(KeyFrame* keyFrame);
    KeyFrame* getKeyFrameAtPosition(float position);
    /// In the order of their positions.
    KeyFrame* getKeyFrameAtIdx(size_t index);
    size_t getNumKeyFrames() const { return mKeyFrames.size(); }
    /// A key frame at the new position is destroyed.
    void moveKeyFrameToPosition(float oldPosition, float newPosition);
    void moveKeyFrameToPosition(KeyFrame* keyFrame, float newPosition);

    /// Has the instance remember the values that relative methods and source properties start from.
    void savePropertyValues(AnimationInstance* instance) const;
    /// Sets the property of the instance's target, which must have one, to its value at the instance's position.
    void apply(AnimationInstance* instance) const;

private:
    /// The key frames on either side of a position, and how far the blend between them has come.
    struct Segment {
        const KeyFrame& left;
        const KeyFrame& right;
        float progress;
    };

    Segment segmentAt(float position) const;

    Animation* mParent;
    ApplicationMethod mMethod = AM_Absolute;
    String mTargetProperty;
    Interpolator* mInterpolator = nullptr;
    std::map<float, KeyFrame> mKeyFrames;
};

/// Describes how properties change over time; an AnimationInstance plays it on one target. One that the
/// AnimationManager has made lives until the manager and all its instances have let go. Main thread only.
class Animation : public std::enable_shared_from_this<Animation> {
public:
    enum ReplayMode : int { RM_Once, RM_Loop, RM_Bounce };

    explicit Animation(const String& name) : mName(name) {}
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    const String& getName() const { return mName; }
    ReplayMode getReplayMode() const { return mReplayMode; }
    void setReplayMode(ReplayMode mode) { mReplayMode = mode; }
    /// Seconds.
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }
    /// Whether an instance starts as soon as it gets a target.
    bool getAutoStart() const { return mAutoStart; }
    void setAutoStart(bool autoStart) { mAutoStart = autoStart; }

    Affector* createAffector();
    Affector* createAffector(const String& targetProperty, const String& interpolatorType);
    /// These two throw InvalidRequestException when there is no such affector.
    void destroyAffector(Affector* affector);
    Affector* getAffectorAtIdx(size_t index) const;
    size_t getNumAffectors() const { return mAffectors.size(); }

    /// Makes an event of an instance's sender "Start", "Stop", "Pause", "Unpause" or "TogglePause" the instance.
    /// Defining a pair twice, or undefining an absent one, throws InvalidRequestException.
    void defineAutoSubscription(const String& eventName, const String& action);
    void undefineAutoSubscription(const String& eventName, const String& action);
    void undefineAllAutoSubscriptions() { mAutoSubscriptions.clear(); }
    /// Throws InvalidRequestException on reaching an unknown action; the subscriptions before it stay.
    void autoSubscribe(AnimationInstance* instance) const;
    void autoUnsubscribe(AnimationInstance* instance) const;

    void savePropertyValues(AnimationInstance* instance) const;
    void apply(AnimationInstance* instance) const;

private:
    using Subscriptions = std::multimap<String, String>;

    Subscriptions::const_iterator findSubscription(const String& eventName, const String& action) const;

    String mName;
    ReplayMode mReplayMode = RM_Loop;
    float mDuration = 0;
    bool mAutoStart = false;
    std::vector<std::unique_ptr<Affector>> mAffectors;
    Subscriptions mAutoSubscriptions;
};

}  // namespace Gui
