/*
 * Moves the camera one frame at a time from mStart towards the front anchor of a queue. Apply adds
 * the frame interval to the leg time, interpolates and re-initialises the camera; a completed leg
 * makes its anchor the new start. Time left over at the end of a leg is dropped.
 */
#include "scene/behaviors/MBehvCruise.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "scene/app/MGameApp.h"
#include "scene/camera/MCameraNode.h"

namespace Fennibar {

void MBehvCruise::AddAnchor(const _SCruiseAnchor& anchor) {
    if (mAnchors.empty()) mStart = anchor;
    mAnchors.push_back(anchor);
}

bool MBehvCruise::AttachSceneNode(MSceneNode* node) {
    MAssert(node, "a cruise needs a node");
    if (node->GetNodeType() != SNT_Camera) return false;
    mCamera = static_cast<MCameraNode*>(node);
    return true;
}

bool MBehvCruise::Apply() {
    return Apply(MGameApp::pInstance ? MGameApp::pInstance->GetFrameInterval() : 0.0f);
}

bool MBehvCruise::Apply(float frameInterval) {
    if (mAnchors.empty()) {
        // Comes one call after the last anchor is reached.
        mFinished = true;
        return true;
    }
    mFinished = false;
    _SCruiseAnchor& target = mAnchors.front();
    // Keeps the division below away from zero: a duration of 0 becomes 0.1 seconds.
    if (target.mDuration < kLeastDuration) target.mDuration = kShortestLeg;
    mLegTime = std::min(mLegTime + frameInterval, target.mDuration);

    const float t = mLegTime / target.mDuration;
    MVector3 position;
    MVector3 direction;
    position.Lerp(mStart.mPosition, target.mPosition, t);
    direction.Lerp(mStart.mDirection, target.mDirection, t);
    const MVector3 right{direction.z, 0, -direction.x};
    if (mCamera) mCamera->Init(CT_Ground, direction, right, position);

    if (mLegTime >= target.mDuration) {
        mStart = target;
        mAnchors.pop_front();
        mLegTime = 0;
    }
    return true;
}

}  // namespace Fennibar
