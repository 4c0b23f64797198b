#pragma once

#include <set>

#include "gui/animation/Animation.h"
#include "gui/animation/AnimationInstance.h"
#include "gui/core/support/Singleton.h"

namespace Gui {

/// Holds the animation definitions by name and the interpolators by type. What it cannot find it logs, and answers
/// null. Created and destroyed by the System; main thread only.
class AnimationManager : public Singleton<AnimationManager> {
public:
    AnimationManager();
    ~AnimationManager();

    /// Not owned. A type that is taken keeps its interpolator.
    void addInterpolator(Interpolator* interpolator);
    void removeInterpolator(Interpolator* interpolator);
    Interpolator* getInterpolator(const String& type) const;

    /// A name that is taken answers the definition that has it.
    Animation* createAnimation(const String& name);
    /// Instances of it play on.
    void destroyAnimation(const String& name);
    void destroyAnimation(Animation* animation);
    Animation* getAnimation(const String& name) const;
    /// In the order of their names.
    Animation* getAnimationAtIdx(size_t index) const;
    size_t getNumAnimations() const { return mAnimations.size(); }

    /// Null for null.
    std::unique_ptr<AnimationInstance> instantiateAnimation(Animation* animation) const;
    std::unique_ptr<AnimationInstance> instantiateAnimation(const String& name) const;
    std::unique_ptr<AnimationInstanceSelfDefine> createAnimationInstanceSelfDefine() const;

    /// Reads a file (docs/formats/animations.md) once: whether or not it was sound, its name is refused afterwards.
    /// Throws InvalidRequestException for an empty name.
    void loadAnimationsFromXML(const String& filename, const String& resourceGroup = {});

    static const String& getDefaultResourceGroup() { return s_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { s_defaultResourceGroup = group; }

private:
    static String s_defaultResourceGroup;

    std::vector<std::unique_ptr<Interpolator>> mBasicInterpolators;
    std::map<String, Interpolator*> mInterpolators;
    std::map<String, std::shared_ptr<Animation>> mAnimations;
    std::set<String> mLoadedFiles;
};

}  // namespace Gui
