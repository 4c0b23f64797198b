#pragma once

#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MSceneNode;

/// A small object attached to one scene node that changes the node's transform: when its driver tells it to, once a
/// frame when the node applies its behaviours, or when a viewport is about to be drawn. A node holds at most one of
/// each type. Main thread only; held by MBehaviorPtr.
class IMBehavior {
public:
    /// The types of the behaviours; a node looks them up by these.
    enum EBehaviorType : int {
        kBehvModelTSR = 0,
        kBehvLocalTSR = 1,
        kBehvLocalTranslation = 2,
        kBehvFaceCamera = 3,
        kBehvAroundRole = 8,
        kBehvCameraFollow = 9,
        kBehvCameraAttachSprite = 10,
        kBehvCruise = 11,
    };

    explicit IMBehavior(EBehaviorType type) : mType(type) {}
    IMBehavior(const IMBehavior&) = delete;
    IMBehavior& operator=(const IMBehavior&) = delete;
    virtual ~IMBehavior() = default;

    /// Takes the node to work on; false when the behaviour cannot work on such a node.
    virtual bool AttachSceneNode(MSceneNode* node) = 0;
    /// The work of one frame.
    virtual bool Apply() = 0;

    EBehaviorType GetType() const { return mType; }

private:
    EBehaviorType mType;
};

using MBehaviorPtr = MRefCountPtr<IMBehavior>;

}  // namespace Fennibar
