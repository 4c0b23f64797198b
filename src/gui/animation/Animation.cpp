#include "gui/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "gui/animation/AnimationManager.h"
#include "gui/animation/Interpolator.h"
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/properties/PropertySet.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"

namespace Gui {
namespace {

using ActionHandler = bool (AnimationInstance::*)(const EventArgs&);

constexpr std::pair<const char*, ActionHandler> kActions[] = {
    {"Start", &AnimationInstance::handleStart},
    {"Stop", &AnimationInstance::handleStop},
    {"Pause", &AnimationInstance::handlePause},
    {"Unpause", &AnimationInstance::handleUnpause},
    {"TogglePause", &AnimationInstance::handleTogglePause},
};

ActionHandler handlerFor(const String& action) {
    for (const auto& [name, handler] : kActions) {
        if (action == name) return handler;
    }
    throw InvalidRequestException("Animation::autoSubscribe: Unable to auto subscribe! '" + action +
                                  "' is not a valid action.");
}

/// Such a key would break the order of the key frames.
void requireNumber(float position) {
    if (std::isnan(position)) throw InvalidRequestException("Affector: The position of a KeyFrame must be a number.");
}

}  // namespace

// ---- Affector ----

Affector::~Affector() {
    withdrawFromScripts(this, "Affector");
}

void Affector::setInterpolator(const String& type) {
    mInterpolator = AnimationManager::getSingleton().getInterpolator(type);
}

KeyFrame* Affector::createKeyFrame(float position, const String& value, KeyFrame::Progression progression,
                                   const String& sourceProperty) {
    requireNumber(position);
    const auto [entry, added] = mKeyFrames.try_emplace(position, this, position);
    if (!added) {
        throw InvalidRequestException(
            "Affector::createKeyFrame: Unable to create KeyFrame at given position, there already is a KeyFrame on "
            "that position.");
    }
    KeyFrame& keyFrame = entry->second;
    keyFrame.setValue(value);
    keyFrame.setProgression(progression);
    keyFrame.setSourceProperty(sourceProperty);
    return &keyFrame;
}

void Affector::destroyKeyFrame(KeyFrame* keyFrame) {
    if (!keyFrame || keyFrame->getParent() != this || mKeyFrames.erase(keyFrame->getPosition()) == 0) {
        throw InvalidRequestException(
            "Affector::destroyKeyFrame: Unable to destroy given KeyFrame! No such KeyFrame was found.");
    }
}

KeyFrame* Affector::getKeyFrameAtPosition(float position) {
    const auto found = mKeyFrames.find(position);
    if (found == mKeyFrames.end() || found->first != position) {
        throw InvalidRequestException("Affector::getKeyFrameAtPosition: Can't find a KeyFrame with given position.");
    }
    return &found->second;
}

KeyFrame* Affector::getKeyFrameAtIdx(size_t index) {
    if (index >= mKeyFrames.size()) throw InvalidRequestException("Affector::getKeyFrameAtIdx: Out of bounds!");
    return &std::next(mKeyFrames.begin(), static_cast<ptrdiff_t>(index))->second;
}

void Affector::moveKeyFrameToPosition(float oldPosition, float newPosition) {
    requireNumber(newPosition);
    getKeyFrameAtPosition(oldPosition)->notifyPositionChanged(newPosition);
    auto moved = mKeyFrames.extract(oldPosition);
    moved.key() = newPosition;
    mKeyFrames.erase(newPosition);
    mKeyFrames.insert(std::move(moved));
}

void Affector::moveKeyFrameToPosition(KeyFrame* keyFrame, float newPosition) {
    moveKeyFrameToPosition(keyFrame ? keyFrame->getPosition() : NAN, newPosition);
}

void Affector::savePropertyValues(AnimationInstance* instance) const {
    if (mMethod == AM_Relative || mMethod == AM_RelativeMultiply) instance->savePropertyValue(mTargetProperty);
    for (const auto& [position, keyFrame] : mKeyFrames) keyFrame.savePropertyValue(instance);
}

Affector::Segment Affector::segmentAt(float position) const {
    const auto next = mKeyFrames.lower_bound(position);
    if (next == mKeyFrames.end() || next == mKeyFrames.begin() || next->first == position) {
        // Blending a key frame with itself would only round its value, and a whole number might come out one short.
        const KeyFrame& only = (next == mKeyFrames.end() ? std::prev(next) : next)->second;
        return {only, only, 0};
    }
    const KeyFrame& left = std::prev(next)->second;
    const KeyFrame& right = next->second;
    const float fromLeft = position - left.getPosition();
    const float toRight = right.getPosition() - position;
    return {left, right, right.alterInterpolationPosition(fromLeft / (fromLeft + toRight))};
}

void Affector::apply(AnimationInstance* instance) const {
    if (mKeyFrames.empty()) return;
    if (mTargetProperty.empty())
        return logMessage("Affector can't be applied when no target property is set!", Warnings);
    if (!mInterpolator) return logMessage("Affector can't be applied when no interpolator is set!", Warnings);

    const auto [left, right, progress] = segmentAt(instance->getPosition());
    const String& from = left.getValueForAnimation(instance);
    const String& to = right.getValueForAnimation(instance);
    String value;
    if (mMethod == AM_Absolute) {
        value = mInterpolator->interpolateAbsolute(from, to, progress);
    } else if (mMethod == AM_Relative) {
        value =
            mInterpolator->interpolateRelative(instance->getSavedPropertyValue(mTargetProperty), from, to, progress);
    } else if (mMethod == AM_RelativeMultiply) {
        const String& base = instance->getSavedPropertyValue(mTargetProperty);
        value = mInterpolator->interpolateRelativeMultiply(base, from, to, progress);
    } else {
        return;
    }
    instance->getTarget()->setProperty(mTargetProperty, value);
}

// ---- Animation ----

Animation::~Animation() {
    withdrawFromScripts(this, "Animation");
}

Affector* Animation::createAffector() {
    return mAffectors.emplace_back(std::make_unique<Affector>(this)).get();
}

Affector* Animation::createAffector(const String& targetProperty, const String& interpolatorType) {
    Affector* affector = createAffector();
    affector->setTargetProperty(targetProperty);
    affector->setInterpolator(interpolatorType);
    return affector;
}

void Animation::destroyAffector(Affector* affector) {
    if (std::erase_if(mAffectors, [affector](const auto& held) { return held.get() == affector; }) == 0) {
        throw InvalidRequestException("Animation::destroyAffector: Given affector not found!");
    }
}

Affector* Animation::getAffectorAtIdx(size_t index) const {
    if (index >= mAffectors.size()) throw InvalidRequestException("Animation::getAffectorAtIdx: Out of bounds.");
    return mAffectors[index].get();
}

Animation::Subscriptions::const_iterator Animation::findSubscription(const String& eventName,
                                                                     const String& action) const {
    return std::find(mAutoSubscriptions.begin(), mAutoSubscriptions.end(),
                     Subscriptions::value_type(eventName, action));
}

void Animation::defineAutoSubscription(const String& eventName, const String& action) {
    if (findSubscription(eventName, action) != mAutoSubscriptions.end()) {
        throw InvalidRequestException(
            "Animation::defineAutoSubscription: Unable to define given Auto Subscription - exactly the same auto "
            "subscription is already there!");
    }
    mAutoSubscriptions.emplace(eventName, action);
}

void Animation::undefineAutoSubscription(const String& eventName, const String& action) {
    const auto found = findSubscription(eventName, action);
    if (found == mAutoSubscriptions.end()) {
        throw InvalidRequestException(
            "Animation::undefineAutoSubscription: Unable to undefine given Auto Subscription - not found!");
    }
    mAutoSubscriptions.erase(found);
}

void Animation::autoSubscribe(AnimationInstance* instance) const {
    EventSet* sender = instance->getEventSender();
    if (!sender) return;
    for (const auto& [eventName, action] : mAutoSubscriptions) {
        instance->addAutoConnection(sender->subscribeEvent(eventName, {handlerFor(action), instance}));
    }
}

void Animation::autoUnsubscribe(AnimationInstance* instance) const {
    instance->unsubscribeAutoConnections();
}

void Animation::savePropertyValues(AnimationInstance* instance) const {
    for (const auto& affector : mAffectors) affector->savePropertyValues(instance);
}

void Animation::apply(AnimationInstance* instance) const {
    // Setting a property runs event handlers, which may change the affectors or destroy target and instance.
    const WeakRef alive(instance);
    for (size_t i = 0; alive && i < mAffectors.size() && instance->getTarget(); ++i) {
        mAffectors[i]->apply(instance);
    }
}

}  // namespace Gui
