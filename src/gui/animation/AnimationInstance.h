#pragma once

#include <map>

#include "gui/core/events/EventSet.h"
#include "gui/core/support/WeakRef.h"
#include "gui/core/window/WindowRef.h"

namespace Gui {

class Animation;
class PropertySet;

/// Plays an Animation on one target. Whoever made it owns it and steps it, unless it is handed to a window. A target,
/// receiver or sender that is a window is forgotten when it is destroyed; any other must outlive the instance.
/// Event handlers may destroy the instance. Times are seconds. Main thread only.
class AnimationInstance : public std::enable_shared_from_this<AnimationInstance>, public Watchable {
public:
    static const String EventNamespace;
    /// Fired on the event receiver, with AnimationEventArgs.
    static const String EventAnimationStarted, EventAnimationStopped, EventAnimationPaused, EventAnimationUnpaused;
    static const String EventAnimationEnded, EventAnimationLooped, EventAnimationStepped;

    /// Throws NullObjectException for null.
    explicit AnimationInstance(Animation* definition);
    AnimationInstance(const AnimationInstance&) = delete;
    AnimationInstance& operator=(const AnimationInstance&) = delete;
    /// Neither stops the animation nor restores any property.
    virtual ~AnimationInstance();

    Animation* getDefinition() const { return mDefinition; }

    PropertySet* getTarget() const { return mTarget.get(); }
    /// Forgets the saved values, and starts an animation that starts by itself.
    void setTarget(PropertySet* target);
    EventSet* getEventReceiver() const { return mReceiver.get(); }
    void setEventReceiver(EventSet* receiver);
    /// Whose events drive the instance through the definition's automatic subscriptions.
    EventSet* getEventSender() const { return mSender.get(); }
    void setEventSender(EventSet* sender);
    /// Makes the window target, receiver and sender, in this order.
    void setTargetWindow(Window* window);

    float getPosition() const { return mPosition; }
    /// Applies nothing. Throws InvalidRequestException outside 0 to the duration.
    void setPosition(float position);
    float getSpeed() const { return mSpeed; }
    /// Throws InvalidRequestException unless it is above 0.
    void setSpeed(float speed);
    /// A skipped step applies the position without moving it: the frame in which something starts is often long.
    bool getSkipNextStep() const { return mSkipNextStep; }
    void setSkipNextStep(bool skip) { mSkipNextStep = skip; }
    /// Longer steps are skipped, or cut to this length. Both are off unless above 0.
    float getMaxStepDeltaSkip() const { return mMaxStepDeltaSkip; }
    void setMaxStepDeltaSkip(float delta) { mMaxStepDeltaSkip = delta; }
    float getMaxStepDeltaClamp() const { return mMaxStepDeltaClamp; }
    void setMaxStepDeltaClamp(float delta) { mMaxStepDeltaClamp = delta; }

    bool isRunning() const { return mRunning; }
    /// From the beginning. Nothing is applied before the next step.
    void start(bool skipNextStep = true);
    /// Goes to the end, and applies that.
    void stop();
    void pause();
    void unpause(bool skipNextStep = true);
    void togglePause(bool skipNextStep = true);
    /// Advances a running instance and applies the new position. Throws InvalidRequestException for a negative delta.
    void step(float delta);
    void apply();

    /// The same as subscribers; they answer true.
    bool handleStart(const EventArgs&);
    bool handleStop(const EventArgs&);
    bool handlePause(const EventArgs&);
    bool handleUnpause(const EventArgs&);
    bool handleTogglePause(const EventArgs&);

    /// Remembers the target's present value, or nothing without a target. Throws UnknownObjectException.
    void savePropertyValue(const String& name);
    /// Saves it first if need be; empty without a target.
    const String& getSavedPropertyValue(const String& name);
    void purgeSavedPropertyValues() { mSavedValues.clear(); }

    void addAutoConnection(Event::Connection connection) { mAutoConnections.push_back(std::move(connection)); }
    void unsubscribeAutoConnections();

private:
    /// A pointer that turns null when it points into a window and that window is destroyed.
    template <class T>
    class Link {
    public:
        T* get() const { return mIsWindow && !mWindow ? nullptr : mObject; }
        void set(T* object);

    private:
        T* mObject = nullptr;
        WindowRef mWindow;
        bool mIsWindow = false;
    };

    bool handle(void (*action)(AnimationInstance&));
    float getDuration() const;
    float effectiveDelta(float delta);
    void stepOnce(float delta);
    void stepLoop(float delta);
    void stepBounce(float delta);
    /// Fires one event for each of the `turns`, then applies the position.
    void finishStep(float position, double turns);
    void fire(const String& event);

    Animation* mDefinition;
    std::shared_ptr<Animation> mDefinitionShare;  ///< Null for a definition that is not shared.
    Link<PropertySet> mTarget;
    Link<EventSet> mReceiver;
    Link<EventSet> mSender;
    float mPosition = 0;
    float mSpeed = 1;
    bool mBounceBackwards = false;
    bool mRunning = false;
    bool mSkipNextStep = false;
    float mMaxStepDeltaSkip = -1;
    float mMaxStepDeltaClamp = -1;
    std::map<String, String> mSavedValues;
    std::vector<Event::Connection> mAutoConnections;
};

class AnimationEventArgs : public EventArgs {
public:
    explicit AnimationEventArgs(AnimationInstance* instance) : instance(instance) {}

    WeakRef<AnimationInstance> instance;  ///< Null once an earlier subscriber has deleted it.
};

/// An instance with a nameless definition of its own, to be filled through getDefinition.
class AnimationInstanceSelfDefine : public AnimationInstance {
public:
    AnimationInstanceSelfDefine();
};

}  // namespace Gui
