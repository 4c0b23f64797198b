#pragma once

// What the engine tells the Java half about its frames.

namespace Platform {

/// How long the renderer waits between frames. False when the Java method is missing.
bool SetAnimationInterval(double seconds);

/// The last start-up step has run.
void NotifyEngineInitFinished();

}  // namespace Platform
