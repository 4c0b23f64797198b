/*
 * Keeps animation definitions by name and interpolators by type, and makes playable instances from
 * the definitions. Definitions come in through createAnimation, called directly or by the XML
 * handler that loadAnimationsFromXML runs. The interpolator table holds plain pointers, while a
 * separate list owns the built-in interpolators. Instantiating by name goes through getAnimation,
 * so an unknown name gives a logged error and a null instance.
 */
#include "gui/animation/AnimationManager.h"

#include "gui/animation/Animation_xmlHandler.h"
#include "gui/animation/Interpolator.h"
#include "gui/core/support/Logger.h"
#include "gui/resources/XMLResourceHandler.h"

namespace Gui {

String AnimationManager::s_defaultResourceGroup;

// The owning list is declared before the table, so it is filled first and destroyed last: the
// table goes before the interpolators it points to.
AnimationManager::AnimationManager() : mBasicInterpolators(createBasicInterpolators()) {
    for (const auto& interpolator : mBasicInterpolators) addInterpolator(interpolator.get());
}

AnimationManager::~AnimationManager() = default;

void AnimationManager::addInterpolator(Interpolator* interpolator) {
    if (!mInterpolators.try_emplace(interpolator->getType(), interpolator).second) {
        logMessage("AnimationManager::addInterpolator: Interpolator of given type already exists.");
    }
}

void AnimationManager::removeInterpolator(Interpolator* interpolator) {
    if (mInterpolators.erase(interpolator->getType()) == 0) {
        logError("AnimationManager::removeInterpolator: Interpolator of given type not found.");
    }
}

Interpolator* AnimationManager::getInterpolator(const String& type) const {
    if (const auto found = mInterpolators.find(type); found != mInterpolators.end()) return found->second;
    logError("AnimationManager::getInterpolator: Interpolator not found of " + type);
    return nullptr;
}

Animation* AnimationManager::createAnimation(const String& name) {
    // The subscript adds a null entry for a new name, so null means that the name was free, and
    // the reference lets the definition be stored in place.
    std::shared_ptr<Animation>& animation = mAnimations[name];
    if (animation) {
        logMessage("AnimationManager::createAnimation: Animation already exists with name " + name);
    } else {
        animation = std::make_shared<Animation>(name);
    }
    return animation.get();
}

void AnimationManager::destroyAnimation(const String& name) {
    // The removed entry gives up its share of the definition at once. The name is read again only
    // if nothing was removed, so it may be the animation's own string.
    if (!mAnimations.extract(name))
        logError("AnimationManager::destroyAnimation: Animation not found with name " + name);
}

void AnimationManager::destroyAnimation(Animation* animation) {
    if (animation) destroyAnimation(animation->getName());
}

Animation* AnimationManager::getAnimation(const String& name) const {
    if (const auto found = mAnimations.find(name); found != mAnimations.end()) return found->second.get();
    logError("AnimationManager::getAnimation: Animation with name not found " + name);
    return nullptr;
}

Animation* AnimationManager::getAnimationAtIdx(size_t index) const {
    // Map iterators move one entry at a time, so index 5 takes five steps.
    if (index < mAnimations.size()) return std::next(mAnimations.begin(), static_cast<ptrdiff_t>(index))->second.get();
    logError("AnimationManager::getAnimationAtIdx: Out of bounds.");
    return nullptr;
}

std::unique_ptr<AnimationInstance> AnimationManager::instantiateAnimation(Animation* animation) const {
    // AnimationInstance throws for a null definition, so null is answered before one is made.
    return animation ? std::make_unique<AnimationInstance>(animation) : nullptr;
}

std::unique_ptr<AnimationInstance> AnimationManager::instantiateAnimation(const String& name) const {
    return instantiateAnimation(getAnimation(name));
}

std::unique_ptr<AnimationInstanceSelfDefine> AnimationManager::createAnimationInstanceSelfDefine() const {
    return std::make_unique<AnimationInstanceSelfDefine>();
}

void AnimationManager::loadAnimationsFromXML(const String& filename, const String& resourceGroup) {
    if (filename.empty()) {
        throw InvalidRequestException(
            "AnimationManager::loadAnimationsFromXML: filename supplied for file loading must be valid.");
    }
    // Recorded before parsing, which is why a file that throws also counts as read. Only the name
    // is compared, not the resource group.
    if (!mLoadedFiles.insert(filename).second) {
        return logMessage("AnimationManager::loadAnimationsFromXML file already exist: " + filename, Warnings);
    }
    try {
        Animation_xmlHandler handler;
        parseResourceFile(handler, filename, "Animation.xsd", resourceGroup, s_defaultResourceGroup);
    } catch (...) {
        logError("AnimationManager::loadAnimationsFromXML: loading of animations has failed from file '" + filename);
        throw;
    }
}

}  // namespace Gui
