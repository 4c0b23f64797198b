#include "platform/java/FrameLoop.h"

#include "platform/java/JavaCall.h"

namespace Platform {

bool SetAnimationInterval(double seconds) {
    return TryCallStatic("com/orvo/lib/GameRenderer", "setAnimationInterval", seconds).MethodWasFound();
}

void NotifyEngineInitFinished() {
    CallStatic("com/orvo/engine/GameApp", "onEngineInitFinish");
}

}  // namespace Platform
