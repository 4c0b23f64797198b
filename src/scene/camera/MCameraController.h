#pragma once

#include "base/containers/CMap.h"
#include "scene/camera/IMMessageHandler.h"
#include "scene/camera/MCameraNode.h"

namespace Fennibar {

/// Moves a camera node every frame by constant linear (strafe, fly, walk) and angular (pitch, yaw, roll) velocities,
/// per second. Its owner sets the velocities; the key table only answers which movement a key stands for. Holds the
/// camera weakly. Main thread only.
class MCameraController : public IMMessageHandler {
public:
    /// The rate below which (squared) a velocity counts as still.
    static constexpr float kStillSquared = 0.001f;

    MCameraController();
    explicit MCameraController(MRefCountWPtr<MCameraNode> camera);

    /// Zero velocities, speed factors 1 and the shared key table.
    void Init();
    /// True, with the movement, for a key in the table.
    bool GetMappedKey(unsigned key, unsigned& move) const;
    void UpdateVelocity() {}
    /// Moves a live camera by dt times the velocities, unless both are still.
    void UpdateCamera(float dt);
    void OnFrameBegin(float dt) override { UpdateCamera(dt); }

    MVector3 mLinearVelocity;   ///< Strafe, fly, walk.
    MVector3 mAngularVelocity;  ///< Pitch, yaw, roll.
    float mLinearSpeedFactor = 1;
    float mAngularSpeedFactor = 1;

private:
    MRefCountWPtr<MCameraNode> mCamera;
    CMap<unsigned, unsigned> mKeyMap;
};

}  // namespace Fennibar
