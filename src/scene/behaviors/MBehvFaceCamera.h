#pragma once

#include "base/math/MMatrix.h"
#include "scene/behaviors/IMBehavior.h"
#include "scene/viewport/IMViewportListener.h"

namespace Fennibar {

/// A view matrix taken apart: the eye, the camera's axes in world space and the camera's world matrix.
struct MDecompViewMatrix {
    explicit MDecompViewMatrix(const MMatrix& view);

    MVector3 mEye;
    MVector3 mLook;
    MVector3 mUp;
    MVector3 mRight;
    /// The inverse of the view matrix, taken as a rotation and a translation.
    MMatrix mInvView;
};

/// Turns a node to face the camera of each viewport about to be drawn, keeping its up axis towards the world's: a
/// billboard. In point mode the node faces the eye, otherwise it faces along the view direction. It listens to the
/// viewports while it lives, so the listener manager must exist.
class MBehvFaceCamera : public IMBehavior, public IMViewportListener {
public:
    explicit MBehvFaceCamera(bool pointMode = false) : IMBehavior(kBehvFaceCamera), mPointMode(pointMode) {}

    /// Asserts without a node.
    bool AttachSceneNode(MSceneNode* node) override;
    bool Apply() override { return true; }
    /// Sets the node's local rotation towards the viewport's camera. Nothing when the direction has no length, as
    /// for a node at the eye in point mode.
    void OnViewportChange(MViewport* viewport) override;

    bool IsPointMode() const { return mPointMode; }
    const MMatrix& GetRotation() const { return mRotation; }

private:
    MSceneNode* mNode = nullptr;
    bool mPointMode;
    MMatrix mRotation;
};

}  // namespace Fennibar
