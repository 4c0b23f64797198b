/*
 * Turns per-second velocities into moves of a weakly held camera node, and looks up which movement
 * a key stands for. At the start of a frame the interval reaches UpdateCamera, which scales both
 * velocities by it and hands the products to the camera's Move. The key lookup touches neither the
 * camera nor the velocities, so acting on the movement it returns is left to the caller.
 */
#include "scene/camera/MCameraController.h"

#include <initializer_list>
#include <utility>

namespace Fennibar {
namespace {

/// Keys and the movements they stand for, shared by every controller.
const CMap<unsigned, unsigned>& KeyTable() {
    static const CMap<unsigned, unsigned> table{
        {'W', CM_WalkForward}, {'S', CM_WalkBackward}, {'A', CM_StrafeLeft},
        {'D', CM_StrafeRight}, {'R', CM_FlyUp},        {'F', CM_FlyDown},
    };
    return table;
}

}  // namespace

MCameraController::MCameraController() {
    Init();
}

MCameraController::MCameraController(MRefCountWPtr<MCameraNode> camera) : mCamera(std::move(camera)) {
    Init();
}

void MCameraController::Init() {
    mLinearVelocity = {0, 0, 0};
    mAngularVelocity = {0, 0, 0};
    mLinearSpeedFactor = 1;
    mAngularSpeedFactor = 1;
    mKeyMap = KeyTable();
}

bool MCameraController::GetMappedKey(unsigned key, unsigned& move) const {
    const auto found = mKeyMap.find(key);
    if (found == mKeyMap.end()) return false;
    move = found->second;
    return true;
}

void MCameraController::UpdateCamera(float dt) {
    const MCameraNodePtr camera = mCamera.HardRef();
    if (!camera) return;
    // The limit applies to squared lengths, so 0.001 means about 0.032 units or radians per
    // second. Returning here also keeps the node from being marked dirty, which Move does even for
    // a zero amount.
    if (mLinearVelocity.SizeSquared() < kStillSquared && mAngularVelocity.SizeSquared() < kStillSquared) return;
    // The turns come before the shifts, so that strafing, flying and walking follow the axes as
    // already turned in this frame.
    camera->Move(CM_PitchUp, dt * mAngularVelocity.x);
    camera->Move(CM_YawRight, dt * mAngularVelocity.y);
    camera->Move(CM_RollRight, dt * mAngularVelocity.z);
    camera->Move(CM_StrafeRight, dt * mLinearVelocity.x);
    camera->Move(CM_FlyUp, dt * mLinearVelocity.y);
    camera->Move(CM_WalkForward, dt * mLinearVelocity.z);
}

}  // namespace Fennibar
