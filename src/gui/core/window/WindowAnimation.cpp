// The animation that a window plays on itself.

#include "gui/animation/AnimationManager.h"
#include "gui/core/window/Window.h"

namespace Gui {

AnimationInstance* Window::startAnimationInstance(AnimationInstance* instance) {
    if (!instance) return nullptr;
    // This window or another may own it already.
    std::shared_ptr<AnimationInstance> next = instance->weak_from_this().lock();
    if (!next) next.reset(instance);
    stopAnimation();
    // It may be the one whose event is being handled, so it is not deleted yet.
    if (d_animInstance && d_animInstance != next) d_retiredAnimInstances.push_back(d_animInstance);
    d_animInstance = next;
    instance->setTargetWindow(this);
    instance->start();
    return instance;
}

AnimationInstance* Window::startAnimation(Animation* animation) {
    return startAnimationInstance(AnimationManager::getSingleton().instantiateAnimation(animation).release());
}

void Window::stopAnimation() {
    if (d_animInstance && d_animInstance->isRunning()) d_animInstance->stop();
}

}  // namespace Gui
