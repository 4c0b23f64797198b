#pragma once

namespace Zandrel {

/// Lets the camera shakes of 3D effects shake the 2D world's view, by filling the effects' screen-shake hooks with
/// the camera of the engine's world. Called once at start-up, on the main thread.
void InstallEffectScreenShake();

}  // namespace Zandrel
