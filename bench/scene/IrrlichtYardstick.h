#pragma once

#include <memory>

/// A tree of empty nodes in the other scene graph, on its null driver: the yardstick of the scene node benchmarks.
/// Its headers need an older language level, so nothing of them shows here.
class IrrlichtTree {
public:
    IrrlichtTree();
    ~IrrlichtTree();

    /// Node i hangs under node parentOf(i), which comes before it; node 0 under the scene's root.
    void Build(int count, int (*parentOf)(int));
    void Clear();
    void SetPosition(int node, float x, float y, float z);
    /// The animation pass from node 0 down, which rebuilds every node's transform.
    void Animate(unsigned milliseconds);

private:
    struct Scene;
    std::unique_ptr<Scene> mScene;
};
