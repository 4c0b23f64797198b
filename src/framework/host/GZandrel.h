#pragma once

namespace Fennibar {

/// How a host 2D engine shares its render system with the 3D engine, has it drop or rebuild its GPU resources, and
/// passes the 2D render frame its parameters. Main thread only.
class GZandrel {
public:
    GZandrel() = delete;

    /// The host's render system, which the 3D engine then uses and never deletes.
    static void SetRenderSystem(void* renderSystem);
    static void InitAllResource(bool onlyDynamic);
    static void ReleaseAllResource(bool onlyDynamic);
    static void FinalRelease() {}
    /// Both reach the current render frame when it is the 2D one.
    static void SetDefaultRenderState();
    static void UpdateRenderParameters(float width, float height, float far);
};

}  // namespace Fennibar
