#pragma once

#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "fx/sprite/IMActionHandlers.h"
#include "fx/sprite/MSequenceCombineAction.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

struct SRuntimeActionChildNode;

/// Plays the combine actions of a sprite model on one character. It keeps three clocks: the action clock (since the
/// action began, back to 0 when its last step ends), and per step the step clock (since the step began) and the cycle
/// clock (since the current repeat began). On them it fires the timed ids, shows, fades and removes the hanging
/// objects, and poses the skeleton, by sampling the step's action or, for actions the skeleton template baked, from the
/// baked world matrices. Handlers called from inside may stop, re-select or release the controller or its character:
/// the walk then ends at once. Made by the sprite model; owned by its sprite node; main thread only.
class MSequenceCombineActionAnimCtrl : public IMBoneAnimCtrl {
public:
    class MRuntimeCombineAction;

    MSequenceCombineActionAnimCtrl() = default;
    ~MSequenceCombineActionAnimCtrl() override;

    /// The sprite model's actions, which must outlive the controller; the runtime actions are made once a skeleton is
    /// attached too.
    void AttachAnimData(const SpriteActionMap* actions);
    /// Asserts on an empty or dead handler.
    void SetEventHandler(const MRefCountWPtr<IMActionEventHandler>& handler);
    void SetStopHandler(const MRefCountPtr<IMActionStopHandler>& handler) override { mStopHandler = handler; }
    /// One runtime action per action of the map, under its name; the cycle grows to the longest total time.
    void CreateRuntimeData();

    /// With an action and not playing: links its hanging objects, then plays.
    void Play() override;
    /// The clock moves to t; the current action starts over, and its objects come back while playing.
    void Reset(float t, bool restoreRepeats) override;
    /// Clears every action and object and tells the stop handler.
    void Stop() override;
    /// Advances the action, poses the bones, then wraps or stops.
    void AdvanceTime(float elapsed) override;
    /// From the start of the action, advances by t within one cycle.
    void SeekToTime(float t) override;
    void SetPlaySpeed(float speed) override;
    IMAnimationData* GetAnimationData() override { return nullptr; }

    /// Shares the runtime actions; no current action, no objects linked, no stop handler.
    IMBoneAnimCtrl* Clone() override;
    void AttachSkeleton(MSkeleton* skeleton) override;
    /// False when the action is unknown; the previous action is released either way.
    bool SelectAction(const MCString& name) override;
    MCString GetCurActionName() override;
    float GetCurActionTime() override;
    void AttachSpriteNode(MSpriteNode* node) override { mSpriteNode = node; }
    void CreateAllActionNodes() override;
    MCString GetCurBaseActionName() override;
    /// Ends the current step after its current cycle; answers the new cycle length.
    float NextBaseAction() override;
    void UpdateBoneMatrix() override;
    TransformList& GetBoneTransformByElapsedTime(float elapsed) override;
    void GetBoneTransformByElapsedTime(float elapsed, TransformList& out) override;
    TransformList& GetBoneTransformByCurTime(float time) override;
    void GetBoneTransformByCurTime(float time, TransformList& out) override;

    const MRefCountPtr<MRuntimeCombineAction>& GetCurAction() const { return mCurAction; }
    const MRefCountWPtr<IMActionEventHandler>& GetEventHandler() const { return mEventHandler; }

private:
    /// Marks the walks under way when the controller changes under them.
    struct WalkGuard {
        explicit WalkGuard(MSequenceCombineActionAnimCtrl& ctrl) : mCtrl(ctrl), mOuter(ctrl.mWalks) {
            ctrl.mWalks = this;
        }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        /// An interrupted walk leaves the controller alone: it may be gone.
        ~WalkGuard() {
            if (!mInterrupted) mCtrl.mWalks = mOuter;
        }
        MSequenceCombineActionAnimCtrl& mCtrl;
        WalkGuard* mOuter;
        bool mInterrupted = false;
    };
    friend class MRuntimeCombineAction;

    /// Marks every walk under way and forgets them.
    void InterruptWalks();
    /// Hands every id list timed in [a, b) to the event handler; false when the walk was interrupted.
    bool FireTimedIDs(const TimedIDs& ids, float a, float b, const WalkGuard& guard);
    /// Has the character start every attack event timed in [a, b); false when the walk was interrupted.
    bool FireAttackEvents(const TimedAttackEvents& events, float a, float b, const WalkGuard& guard);
    void RegisterRunningChildren();
    void AdvanceRunningChildren();
    /// Null when the current step's action was not baked.
    const MVector<MSkeletonTmpl::BakedFrame>* CurrentBakedFrames() const;

    MRefCountPtr<MRuntimeCombineAction> mCurAction;
    MHashMap<MRuntimeCombineAction*, MVector<SRuntimeActionChildNode*>> mRunningChildren;
    MHashMap<MCString, MRefCountPtr<MRuntimeCombineAction>> mRuntimeActions;
    MRefCountWPtr<IMActionEventHandler> mEventHandler;
    MRefCountPtr<IMActionStopHandler> mStopHandler;
    const SpriteActionMap* mActions = nullptr;
    WalkGuard* mWalks = nullptr;
};

/// The live form of one hanging object: 0 idle, 1 armed (linked, waiting for its start), 2 shown, 3 released (fading).
struct SRuntimeActionChildNode {
    enum EState : int { kIdle = 0, kArmed = 1, kShown = 2, kReleased = 3 };

    explicit SRuntimeActionChildNode(const SSequenceHangingObject& record) : mRecord(&record) {}

    /// Makes the node once, hidden; fixes the end time.
    void CreateNode();
    /// Arms the object and hangs its node on the parent's socket.
    void Link2Parent(MModelNode* parent);
    /// Shows, ends or fades the object by its clock t.
    void AdvanceTime(float t);
    /// Idle: hidden, stopped, unlinked and out of the scene.
    void ClearStatus();
    void SetUnLink() { mState = kReleased; }
    bool IsStoped() const { return mState == kIdle; }
    void Reset(float t, bool restoreRepeats);
    void SetPlaySpeed(float speed);

    MModelNodePtr mNode;
    MMatrix mOffset;
    float mFadeStart = -1;
    float mEndTime = 0;
    int mState = kIdle;
    const SSequenceHangingObject* mRecord;
};

/// The live form of one step.
class MRuntimeBaseAction {
public:
    /// Asserts, naming the character's file, when the skeleton lacks the step's action.
    MRuntimeBaseAction(const SSequenceBaseAction& step, MSkeleton& skeleton, const MString& ownerFile);

    void LinkToParent(MModelNode* parent);
    void UnLinkFromParent();
    void ClearStatus();
    void Stop();
    float GetCurTime() const { return mFinished ? Length() : mCycleTime; }
    float Length() const { return mAction->GetMaxAnimTime(); }
    void SampleBoneTransform(IMBoneAnimCtrl::TransformList& list) const;

    const SSequenceBaseAction& Step() const { return *mStep; }
    float GetStepTime() const { return mStepTime; }
    float GetCycleTime() const { return mCycleTime; }
    int GetRemainingRepeats() const { return mRemaining; }
    void SetRemainingRepeats(int n) { mRemaining = n; }
    bool IsFinished() const { return mFinished; }
    MVector<SRuntimeActionChildNode>& StepChildren() { return mStepChildren; }
    MVector<SRuntimeActionChildNode>& CycleChildren() { return mCycleChildren; }

private:
    friend class MSequenceCombineActionAnimCtrl::MRuntimeCombineAction;

    const MSkeletonAnimationData::SAction* mAction;
    const SSequenceBaseAction* mStep;
    MVector<SRuntimeActionChildNode> mStepChildren;
    MVector<SRuntimeActionChildNode> mCycleChildren;
    float mStepTime = 0;
    float mCycleTime = 0;
    int mRemaining;
    bool mFinished = false;
};

/// The live form of one combine action.
class MSequenceCombineActionAnimCtrl::MRuntimeCombineAction {
public:
    MRuntimeCombineAction(const SSquenceCombineAction& data, MSkeleton& skeleton, const MString& ownerFile);

    /// Moves the action clock by d: fires the action's ids, then advances the steps, carrying each overshoot into
    /// the next; after the last step the action starts over, finished.
    void AdvanceTime(float d, MSequenceCombineActionAnimCtrl& ctrl, const WalkGuard& guard);
    void SampleBoneTransform(TransformList& list) const;
    float NextBaseAction();

    void LinkToParent(MModelNode* parent);
    void UnLinkFromParent();
    void ClearStatus();
    void CreateChildNodes();

    const SSquenceCombineAction& Data() const { return *mData; }
    float GetTotalTime() const { return mTotalTime; }
    float GetActionTime() const { return mActionTime; }
    bool IsFinished() const { return mFinished; }
    int GetCurStepIndex() const;
    /// Null for an action without steps.
    MRuntimeBaseAction* GetCurStep();
    const MRuntimeBaseAction* GetCurStep() const;
    float GetCurBaseActionTime() const;
    MVector<MRuntimeBaseAction>& Steps() { return mSteps; }
    MVector<SRuntimeActionChildNode>& ActionChildren() { return mActionChildren; }

private:
    /// The step's cycle clock by d; answers the overshoot when the step ends.
    float AdvanceStep(MRuntimeBaseAction& step, float d, MSequenceCombineActionAnimCtrl& ctrl, const WalkGuard& guard);

    const SSquenceCombineAction* mData;
    int mStepIndex = 0;
    float mActionTime = 0;
    float mPrevActionTime = 0;
    float mTotalTime = 0;
    MVector<MRuntimeBaseAction> mSteps;
    MVector<SRuntimeActionChildNode> mActionChildren;
    bool mFinished = false;
};

}  // namespace Fennibar
