#pragma once

namespace Fennibar {

/// Enters the geometric effect elements (planes, grids, ribbons, trails, rings, paraboloids, screen planes, motion
/// blur, camera shake) into the asset factory, and the curve, ring and motion-blur animation data into the
/// animation-data factory. Called once at start-up, before any file is read.
void RegisterEffectKinds();

}  // namespace Fennibar
