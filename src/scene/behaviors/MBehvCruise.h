#pragma once

#include "base/containers/CList.h"
#include "base/math/MVector3.h"
#include "scene/behaviors/IMBehavior.h"

namespace Fennibar {

class MCameraNode;

/// A stop of a camera cruise: where the camera is, where it looks, and how long the leg towards it takes (seconds).
struct _SCruiseAnchor {
    MVector3 mPosition;
    MVector3 mDirection;
    float mDuration = 0;
};

/// Flies a ground camera through a list of anchors, each leg a straight interpolation of position and view direction
/// over the anchor's duration. Works on camera nodes only.
class MBehvCruise : public IMBehavior {
public:
    /// A duration below this is travelled in kShortestLeg.
    static constexpr float kLeastDuration = 1e-8f;
    static constexpr float kShortestLeg = 0.1f;

    MBehvCruise() : IMBehavior(kBehvCruise) {}

    /// The first anchor of an empty cruise is also its start, so the camera waits at it for its duration.
    void AddAnchor(const _SCruiseAnchor& anchor);
    /// Asserts without a node; false for a node that is not a camera.
    bool AttachSceneNode(MSceneNode* node) override;
    /// One frame of the cruise, over the application's frame interval.
    bool Apply() override;
    /// One frame of the cruise over `frameInterval` seconds.
    bool Apply(float frameInterval);

    bool IsFinished() const { return mFinished; }
    size_t GetAnchorsLeft() const { return mAnchors.size(); }

private:
    MCameraNode* mCamera = nullptr;
    bool mFinished = false;
    float mLegTime = 0;
    _SCruiseAnchor mStart;
    CList<_SCruiseAnchor> mAnchors;
};

}  // namespace Fennibar
