#pragma once

// An instance that a script makes is the script's to delete, until it hands it to a window.

#include "gui/animation/AnimationManager.h"
#include "gui/core/window/Window.h"

namespace Gui {

template <class Definition>
AnimationInstance* Instantiate(const AnimationManager* manager, const Definition& definition) {
    return manager->instantiateAnimation(definition).release();
}

inline AnimationInstanceSelfDefine* InstantiateSelfDefine(const AnimationManager* manager) {
    return manager->createAnimationInstanceSelfDefine().release();
}

inline Window* GetTargetWindow(const AnimationInstance* instance) {
    return dynamic_cast<Window*>(instance->getTarget());
}

inline void DeleteUnlessOwned(AnimationInstance* instance) {
    if (instance->weak_from_this().expired()) delete instance;
}

}  // namespace Gui
