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

/// A scene of cubes under the other scene graph's root, seen by one camera, on its null driver: the yardstick of a
/// whole frame, which animates every node, culls each by its box and hands the visible ones to the driver.
class IrrlichtScene {
public:
    IrrlichtScene();
    ~IrrlichtScene();

    void AddCube(float x, float y, float z, float size);
    /// `fovY` in radians; the camera looks from `eye` towards the origin.
    void SetCamera(float eyeX, float eyeY, float eyeZ, float fovY, float aspect, float nearZ, float farZ);
    /// One whole frame, as `drawAll` does it.
    void DrawAll();
    void Clear();

private:
    struct Scene;
    std::unique_ptr<Scene> mScene;
};
