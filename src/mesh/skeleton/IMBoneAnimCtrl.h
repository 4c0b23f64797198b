#pragma once

#include "base/containers/CList.h"
#include "base/containers/MVector.h"
#include "base/math/MQuaternion.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "mesh/skeleton/MSkeletonAnimData.h"
#include "scene/animation/IMAnimationController.h"

namespace Fennibar {

class IMActionChangeHandler;
class IMActionStopHandler;
class MBone;
class MSkeleton;
class MSpriteNode;

/// Plays the actions of a skeleton on one skeleton instance: samples every track of the current action into a
/// transform per bone and writes them into the bones.
class IMBoneAnimCtrl : public IMAnimationController {
public:
    /// One bone's sampled local transform.
    struct STransform {
        MBone* mBone = nullptr;
        MVector3 mScale{1, 1, 1};
        MVector3 mTranslation{0, 0, 0};
        MQuaternion mRotation;
    };
    using TransformList = MVector<STransform>;

    /// An action in a list that a sequencing controller plays in turn.
    struct SActionInfo {
        MCString mName;
        int mRepeat = 1;
        /// Read by the controller that plays the list.
        float mValue = 0;
    };

    IMBoneAnimCtrl() : IMAnimationController(kCtrlBone) {}

    virtual IMBoneAnimCtrl* Clone() = 0;
    virtual void AttachSkeleton(MSkeleton* skeleton) = 0;
    virtual bool SelectAction(const MCString& name) = 0;
    virtual void SetStopHandler(const MRefCountPtr<IMActionStopHandler>& /*handler*/) {}
    virtual MCString GetCurActionName() = 0;
    virtual float GetCurActionTime() = 0;
    virtual void AttachSpriteNode(MSpriteNode* node) = 0;
    virtual void CreateAllActionNodes() {}
    virtual MCString GetCurBaseActionName() { return ""; }
    virtual float NextBaseAction() { return 0; }
    /// Writes the transforms into the bones, then updates the skeleton once; nothing without transforms.
    virtual void UpdateBoneMatrix();
    virtual TransformList& GetBoneTransformByElapsedTime(float elapsed) = 0;
    virtual void GetBoneTransformByElapsedTime(float elapsed, TransformList& out) = 0;
    virtual TransformList& GetBoneTransformByCurTime(float time) = 0;
    virtual void GetBoneTransformByCurTime(float time, TransformList& out) = 0;
    /// Only sequencing controllers take action lists: the engine assertion.
    virtual void SetActionList(const MList<SActionInfo>& actions, const MRefCountPtr<IMActionChangeHandler>& handler);
    /// One shared, always empty list.
    virtual const MList<SActionInfo>& GetActionList() const;

    MSkeleton* GetSkeleton() const { return mSkeleton; }
    MSpriteNode* GetSpriteNode() const { return mSpriteNode; }
    const TransformList& GetTransforms() const { return mTransforms; }

protected:
    MSkeleton* mSkeleton = nullptr;
    MSpriteNode* mSpriteNode = nullptr;
    TransformList mTransforms;
};

/// The plain controller: one action at a time.
class MSkeletonBaseAnimCtrl final : public IMBoneAnimCtrl {
public:
    MSkeletonBaseAnimCtrl() = default;

    /// The base stop, then no action.
    void Stop() override;
    /// Samples, wrapping before it does, then writes the bones unless stopped.
    void AdvanceTime(float elapsed) override;
    /// Samples at `time` and writes the bones; nothing without an action.
    void SeekToTime(float time) override;
    /// The template's animation data; null without a skeleton or template.
    IMAnimationData* GetAnimationData() override;

    /// Same skeleton, sprite node, action and clock; no name and no transforms until AttachSkeleton.
    IMBoneAnimCtrl* Clone() override;
    /// Rebuilds the transforms from the bones' current pose, in ascending id; no action, time 0.
    void AttachSkeleton(MSkeleton* skeleton) override;
    /// False without a skeleton or such an action; otherwise selects it at time 0. The state is not touched.
    bool SelectAction(const MCString& name) override;
    MCString GetCurActionName() override { return mCurActionName; }
    /// The action's length; 0 without one.
    float GetCurActionTime() override;
    void AttachSpriteNode(MSpriteNode* node) override { mSpriteNode = node; }

    TransformList& GetBoneTransformByElapsedTime(float elapsed) override;
    void GetBoneTransformByElapsedTime(float elapsed, TransformList& out) override;
    TransformList& GetBoneTransformByCurTime(float time) override;
    void GetBoneTransformByCurTime(float time, TransformList& out) override;

    const MSkeletonAnimationData::SAction* GetCurAction() const { return mCurAction; }

private:
    const MSkeletonAnimationData::SAction* mCurAction = nullptr;
    MCString mCurActionName;
};

}  // namespace Fennibar
