#pragma once

namespace Fennibar {

class MGameApp;

/// Has the 3D application advance the attack events every frame (also when the 2D engine drives it, and then the nodes
/// they show as well), trim the cache of attack-effect files with the other caches, and release both at exit. Called
/// once at start-up.
void RegisterAttackEffects(MGameApp& app);

}  // namespace Fennibar
