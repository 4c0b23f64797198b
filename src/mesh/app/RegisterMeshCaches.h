#pragma once

namespace Fennibar {

class MGameApp;

/// Has the 3D application trim the caches of meshes and skeleton templates with its other caches every frame and
/// empty them at exit, when it also lets go of the bounding-box drawer's node. Called once at start-up.
void RegisterMeshCaches(MGameApp& app);

}  // namespace Fennibar
