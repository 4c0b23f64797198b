#include "gui/animation/AnimationInstance.h"

#include "gui/animation/Animation.h"
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/Window.h"

namespace Gui {
namespace {

/// A tiny duration must not hold a frame up.
constexpr double kMostLoopEventsPerStep = 1000;
constexpr int kMostNestedActions = 16;

/// A time cut into whole durations and a rest. A time that ends exactly with a duration has not yet turned.
struct Laps {
    Laps(float time, float duration) {
        if (duration == 0 || !std::isfinite(time)) return;
        rest = std::fmod(time, duration);
        if (rest == 0 && time > 0) rest = duration;
        turns = std::round((static_cast<double>(time) - rest) / duration);
    }

    double turns = 0;
    float rest = 0;
};

}  // namespace

const String AnimationInstance::EventNamespace("AnimationInstance");
const String AnimationInstance::EventAnimationStarted("AnimationStarted");
const String AnimationInstance::EventAnimationStopped("AnimationStopped");
const String AnimationInstance::EventAnimationPaused("AnimationPaused");
const String AnimationInstance::EventAnimationUnpaused("AnimationUnpaused");
const String AnimationInstance::EventAnimationEnded("AnimationEnded");
const String AnimationInstance::EventAnimationLooped("AnimationLooped");
const String AnimationInstance::EventAnimationStepped("AnimationStepped");

template <class T>
void AnimationInstance::Link<T>::set(T* object) {
    auto* window = dynamic_cast<Window*>(object);
    mObject = object;
    mWindow = window;
    mIsWindow = window != nullptr;
}

AnimationInstance::AnimationInstance(Animation* definition) : mDefinition(definition) {
    if (!definition) throw NullObjectException("AnimationInstance: The definition must be valid.");
    mDefinitionShare = definition->weak_from_this().lock();
}

AnimationInstance::~AnimationInstance() {
    withdrawFromScripts(this, "AnimationInstance");
    unsubscribeAutoConnections();
}

AnimationInstanceSelfDefine::AnimationInstanceSelfDefine()
    : AnimationInstance(std::make_shared<Animation>(String()).get()) {}

// ---- Settings ----

void AnimationInstance::setTarget(PropertySet* target) {
    mTarget.set(target);
    purgeSavedPropertyValues();
    if (mDefinition->getAutoStart() && !mRunning) start();
}

void AnimationInstance::setEventReceiver(EventSet* receiver) {
    mReceiver.set(receiver);
}

void AnimationInstance::setEventSender(EventSet* sender) {
    mDefinition->autoUnsubscribe(this);
    mSender.set(sender);
    mDefinition->autoSubscribe(this);
}

void AnimationInstance::setTargetWindow(Window* window) {
    const WeakRef alive(this);
    setTarget(window);
    if (!alive) return;
    setEventReceiver(window);
    setEventSender(window);
}

void AnimationInstance::setPosition(float position) {
    if (!(position >= 0 && position <= getDuration())) {
        throw InvalidRequestException(
            "AnimationInstance::setPosition: Unable to set position of this animation instace because given position "
            "isn't in interval [0.0, duration of animation].");
    }
    mPosition = position;
}

void AnimationInstance::setSpeed(float speed) {
    if (!(speed >= 0)) {
        throw InvalidRequestException(
            "AnimationInstance::setSpeed: You can't set playback speed to a value that's lower than 0.0");
    }
    if (speed == 0) {
        throw InvalidRequestException(
            "AnimationInstance::setSpeed: You can't set playback speed to zero, please use AnimationInstance::pause "
            "instead");
    }
    mSpeed = speed;
}

float AnimationInstance::getDuration() const {
    return std::max(0.0f, mDefinition->getDuration());
}

// ---- Playing ----

void AnimationInstance::start(bool skipNextStep) {
    mPosition = 0;
    mBounceBackwards = false;
    mSkipNextStep = skipNextStep;
    mRunning = true;
    purgeSavedPropertyValues();
    mDefinition->savePropertyValues(this);
    fire(EventAnimationStarted);
}

void AnimationInstance::stop() {
    const WeakRef alive(this);
    mPosition = getDuration();
    mRunning = false;
    apply();
    if (alive) fire(EventAnimationStopped);
}

void AnimationInstance::pause() {
    mRunning = false;
    fire(EventAnimationPaused);
}

void AnimationInstance::unpause(bool skipNextStep) {
    mSkipNextStep = skipNextStep;
    mRunning = true;
    fire(EventAnimationUnpaused);
}

void AnimationInstance::togglePause(bool skipNextStep) {
    return mRunning ? pause() : unpause(skipNextStep);
}

void AnimationInstance::apply() {
    mDefinition->apply(this);
}

void AnimationInstance::fire(const String& event) {
    AnimationEventArgs args(this);
    if (EventSet* receiver = getEventReceiver()) receiver->fireEvent(event, args, EventNamespace);
}

bool AnimationInstance::handleStart(const EventArgs&) {
    return handle([](AnimationInstance& instance) { instance.start(); });
}

bool AnimationInstance::handleStop(const EventArgs&) {
    return handle([](AnimationInstance& instance) { instance.stop(); });
}

bool AnimationInstance::handlePause(const EventArgs&) {
    return handle([](AnimationInstance& instance) { instance.pause(); });
}

bool AnimationInstance::handleUnpause(const EventArgs&) {
    return handle([](AnimationInstance& instance) { instance.unpause(); });
}

bool AnimationInstance::handleTogglePause(const EventArgs&) {
    return handle([](AnimationInstance& instance) { instance.togglePause(); });
}

bool AnimationInstance::handle(void (*action)(AnimationInstance&)) {
    // An action may fire the very event that it answers, as stopping does through the properties that it sets.
    static int depth = 0;
    struct Level {
        Level() { ++depth; }
        ~Level() { --depth; }
    } const level;
    if (depth <= kMostNestedActions) action(*this);
    return true;
}

// ---- Stepping ----

void AnimationInstance::step(float delta) {
    if (!mRunning) return;
    if (!(delta >= 0)) {
        throw InvalidRequestException(
            "AnimationInstance::step: You can't step the Animation Instance with negative delta!");
    }
    delta = effectiveDelta(delta);
    switch (mDefinition->getReplayMode()) {
        case Animation::RM_Once: return stepOnce(delta);
        case Animation::RM_Loop: return stepLoop(delta);
        case Animation::RM_Bounce: return stepBounce(delta);
    }
}

float AnimationInstance::effectiveDelta(float delta) {
    const bool skipped = std::exchange(mSkipNextStep, false);
    if (skipped || delta == 0 || (mMaxStepDeltaSkip > 0 && delta > mMaxStepDeltaSkip)) return 0;
    if (mMaxStepDeltaClamp > 0) delta = std::min(delta, mMaxStepDeltaClamp);
    return delta * mSpeed;
}

void AnimationInstance::stepOnce(float delta) {
    if (mPosition + delta < getDuration()) return finishStep(mPosition + delta, 0);
    const WeakRef alive(this);
    stop();
    if (alive) fire(EventAnimationEnded);
}

void AnimationInstance::stepLoop(float delta) {
    const auto [turns, rest] = Laps(mPosition + delta, getDuration());
    finishStep(rest, turns);
}

void AnimationInstance::stepBounce(float delta) {
    const float duration = getDuration();
    if (mBounceBackwards && delta <= mPosition && mPosition - delta <= duration)
        return finishStep(mPosition - delta, 0);

    const float sinceLastTurn = mBounceBackwards ? std::max(0.0f, duration - mPosition) : mPosition;
    const auto [turns, rest] = Laps(sinceLastTurn + delta, duration);
    if (std::fmod(turns, 2) == 1) mBounceBackwards = !mBounceBackwards;
    finishStep(mBounceBackwards ? duration - rest : rest, turns);
}

void AnimationInstance::finishStep(float position, double turns) {
    const WeakRef alive(this);
    for (double left = std::min(turns, kMostLoopEventsPerStep); left > 0; --left) {
        fire(EventAnimationLooped);
        if (!alive) return;
    }
    mPosition = position;
    apply();
    if (alive) fire(EventAnimationStepped);
}

// ---- Saved values and connections ----

void AnimationInstance::savePropertyValue(const String& name) {
    if (const PropertySet* target = getTarget()) mSavedValues[name] = target->getProperty(name);
}

const String& AnimationInstance::getSavedPropertyValue(const String& name) {
    if (!mSavedValues.contains(name)) savePropertyValue(name);
    return mSavedValues[name];
}

void AnimationInstance::unsubscribeAutoConnections() {
    for (const Event::Connection& connection : std::exchange(mAutoConnections, {})) connection->disconnect();
}

}  // namespace Gui
