#pragma once

#include "base/math/MMatrix.h"
#include "scene/behaviors/IMBehavior.h"

namespace Fennibar {

/// Lets a transform controller write a node's local stage. Works on any node; does nothing per frame.
class MBehvLocalTSR : public IMBehavior {
public:
    MBehvLocalTSR() : IMBehavior(kBehvLocalTSR) {}

    /// Null is allowed: every Modify then answers false.
    bool AttachSceneNode(MSceneNode* node) override;
    bool Apply() override { return true; }

    bool ModifyLocalScale(const MVector3& scale);
    bool ModifyLocalRotate(const MMatrix& rotation);
    bool ModifyLocalTrans(const MVector3& translation);
    /// Rebuilds the node's transform now.
    void UpdateNodeTransformation();

private:
    MSceneNode* mNode = nullptr;
};

/// Lets a transform controller write a node's model stage. Cameras, lights and space wrappers have none: attaching
/// to one, or to no node, asserts.
class MBehvModelTSR : public IMBehavior {
public:
    MBehvModelTSR() : IMBehavior(kBehvModelTSR) {}

    bool AttachSceneNode(MSceneNode* node) override;
    bool Apply() override { return true; }

    bool ModifyModelScale(const MVector3& scale);
    bool ModifyModelRotate(const MMatrix& rotation);
    bool ModifyModelTrans(const MVector3& translation);
    void UpdateNodeTransformation();

private:
    MSceneNode* mNode = nullptr;
};

/// Gathers translations during a frame and adds them to the node's local translation when the node applies its
/// behaviours.
class MBehvLocalTranslation : public IMBehavior {
public:
    MBehvLocalTranslation() : IMBehavior(kBehvLocalTranslation) {}

    /// Asserts without a node.
    bool AttachSceneNode(MSceneNode* node) override;
    bool Apply() override;

    void AddTranslation(const MVector3& translation) { mPending += translation; }
    const MVector3& GetPendingTranslation() const { return mPending; }

private:
    MSceneNode* mNode = nullptr;
    MVector3 mPending;
};

}  // namespace Fennibar
