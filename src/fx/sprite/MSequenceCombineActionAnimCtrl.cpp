/*
 * Plays a character's combine actions: it walks the current action's steps along their clocks,
 * fires timed ids and attack events, shows and fades hanging objects, and poses the bones. Runtime
 * actions are built once both the data and the skeleton are attached, in either order;
 * SelectAction then picks one and Play starts it. Each tick runs from AdvanceTime through the
 * action to its current step, then to the running objects and the bone matrices. Event handlers
 * may change or destroy the controller in the middle of this, so each walk carries a guard and
 * returns as soon as it is marked interrupted.
 */
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "fx/sprite/MSpriteNode.h"
#include "fx/sprite/MSpriteNodeFactory.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

constexpr float kEndlessTime = SSquenceCombineAction::kEndlessTime;
constexpr int kEndlessRepeat = -1;

/// Length x repeat of each step in order, endless at the first endless step.
float SumOfSteps(const MVector<MRuntimeBaseAction>& steps, size_t from) {
    float total = 0;
    for (size_t i = from; i < steps.size(); ++i) {
        const SSequenceBaseAction& step = steps[i].Step();
        // Must come before the multiplication: as a float the endless marker is about 4.29e9,
        // which would give a long but finite time that callers would not recognise as endless.
        if (step.mRepeat == SSequenceBaseAction::kEndless) return kEndlessTime;
        total += steps[i].Length() * static_cast<float>(step.mRepeat);
    }
    return total;
}

}  // namespace

// A hanging object.

void SRuntimeActionChildNode::CreateNode() {
    // The node is kept between uses, so linking again reuses it; if the factory made none, the
    // next call tries again.
    if (mNode) return;
    mNode = MSpriteNodeFactory::CreateModelNode(*mRecord, mOffset);
    if (!mNode) return;
    mNode->SetVisible(false);
    // The end lies on the clock of the list that holds the object: a start at 1 with three repeats
    // of a 2 s node ends at 7.
    mEndTime = mRecord->mRepeat == kEndlessRepeat
                   ? kEndlessTime
                   : mRecord->mStartTime + static_cast<float>(mRecord->mRepeat) * mNode->GetMaxAnimTime();
}

void SRuntimeActionChildNode::Link2Parent(MModelNode* parent) {
    // Arms the object afresh, even after it has ended or faded, so that it waits for its start
    // time again. The state is set even when there is no node or no scene manager, and AdvanceTime
    // copes with a null node.
    mFadeStart = -1;
    mState = kArmed;
    CreateNode();
    IMSceneManager* const manager = IMSceneManager::spSceneManager;
    if (!mNode || !parent || !manager) return;
    // The node enters the scene only if its parent is already there, and does so before the
    // sockets are linked.
    if (parent->IsInScene() && !mNode->IsInScene()) manager->AddSceneNode(mNode, 0);
    manager->LinkSocket(mNode, mRecord->mClientSocket, parent, mRecord->mHostSocket, mOffset);
}

// Moves the object through its states by the clock of its list: armed until the start time, then
// shown, then idle once it has ended or faded out. An idle object ignores time until Link2Parent
// arms it again.
void SRuntimeActionChildNode::AdvanceTime(float t) {
    if (mState == kIdle) return;
    if (mState == kArmed) {
        if (t < mRecord->mStartTime) return;
        mState = kShown;
        if (mNode) {
            mNode->Stop();
            mNode->Play();
            mNode->SetVisible(true);
        }
    }
    // The test is strict, so an object is still shown at exactly its end time; endless objects
    // leave only by release or by ClearStatus.
    if (mRecord->mRepeat != kEndlessRepeat && t > mEndTime) {
        ClearStatus();
        return;
    }
    if (mNode) mNode->Play();
    if (mState != kReleased) return;
    // The fade is counted from the first tick after the release, because the list's time is known
    // only here. With a fade of 2 s begun at 10, the alpha at 10.5 is 0.75.
    if (mFadeStart < 0) mFadeStart = t;
    const float elapsed = t - mFadeStart;
    const float fade = mRecord->mFadeOutTime;
    // A fade time of 0 ends the object on that first tick, which also keeps the division below
    // from ever dividing by zero.
    if (fade <= elapsed) {
        ClearStatus();
    } else if (mNode) {
        mNode->UpdateActionAlpha(1 - elapsed / fade, true);
    }
}

// Returns the object to idle and takes its node out of the scene, but keeps the node for the next
// Link2Parent.
void SRuntimeActionChildNode::ClearStatus() {
    mState = kIdle;
    mFadeStart = -1;
    if (!mNode) return;
    mNode->Stop();
    mNode->SetVisible(false);
    // Undoes a partial fade, or the reused node would come back half transparent.
    mNode->UpdateActionAlpha(1.0f, true);
    if (IMSceneManager* const manager = IMSceneManager::spSceneManager) {
        manager->UnlinkSceneNode(mNode);
        if (mNode->IsInScene()) manager->RmvSceneNode(mNode);
    }
}

void SRuntimeActionChildNode::Reset(float t, bool restoreRepeats) {
    if (!mNode) return;
    if (t < mRecord->mStartTime) {
        mNode->Stop();
    } else {
        // The node's own time starts when the object appears: with a start at 2, a reset to 5 puts
        // the node at 3.
        mNode->Reset(t - mRecord->mStartTime, restoreRepeats);
    }
}

void SRuntimeActionChildNode::SetPlaySpeed(float speed) {
    // The two speeds multiply: a controller speed of 2 and a record speed of 0.5 play the node at
    // 1.
    if (mNode) mNode->SetPlaySpeed(speed * mRecord->mPlaySpeed);
}

// A step.

MRuntimeBaseAction::MRuntimeBaseAction(const SSequenceBaseAction& step, MSkeleton& skeleton, const MString& ownerFile)
    : mAction(skeleton.GetActionByName(step.mBaseAction)), mStep(&step), mRemaining(static_cast<int>(step.mRepeat)) {
    MAssert(mAction != nullptr, "%s,没有这个基本动作:%s", ownerFile.c_str(), step.mBaseAction.c_str());
    mCycleChildren.reserve(step.mCycleObjects.size());
    for (const SSequenceHangingObject& object : step.mCycleObjects) mCycleChildren.emplace_back(object);
    mStepChildren.reserve(step.mStepObjects.size());
    for (const SSequenceHangingObject& object : step.mStepObjects) mStepChildren.emplace_back(object);
}

void MRuntimeBaseAction::LinkToParent(MModelNode* parent) {
    for (auto& child : mStepChildren) child.Link2Parent(parent);
    for (auto& child : mCycleChildren) child.Link2Parent(parent);
}

void MRuntimeBaseAction::UnLinkFromParent() {
    for (auto& child : mStepChildren) child.SetUnLink();
    for (auto& child : mCycleChildren) child.SetUnLink();
}

void MRuntimeBaseAction::ClearStatus() {
    mCycleTime = 0;
    // The cast turns the endless marker into -1, which matches neither the test for 1 nor the test
    // for more than 1 in AdvanceStep, so an endless step is never counted down.
    mRemaining = static_cast<int>(mStep->mRepeat);
    for (auto& child : mCycleChildren) child.ClearStatus();
}

// Rewinds the step clock as well as the cycle clock and idles both object lists, so the step must
// be linked again before its objects can show. The finished flag is left alone, which lets
// AdvanceStep set it around this call.
void MRuntimeBaseAction::Stop() {
    ClearStatus();
    mStepTime = 0;
    for (auto& child : mStepChildren) child.ClearStatus();
}

void MRuntimeBaseAction::SampleBoneTransform(IMBoneAnimCtrl::TransformList& list) const {
    MAssert(!(mCycleTime > Length()), "step %s sampled at %f past its length %f", mStep->mBaseAction.c_str(),
            mCycleTime, Length());
    const auto& tracks = mAction->mTracks;
    // A finished step has had its clock put back to 0 by Stop, so its last pose is taken from the
    // full length instead.
    const float time = mFinished ? Length() : mCycleTime;
    for (size_t i = 0; i < list.size(); ++i) {
        // Bones and tracks are paired by index, so the list built in AttachSkeleton must be in the
        // same order as the action's tracks.
        MAssert(i < tracks.size() && list[i].mBone && list[i].mBone->GetID() == tracks[i].mBoneID,
                "action %s has no track %zu for its bone", mStep->mBaseAction.c_str(), i);
        const MBoneAnimData::TransformData sample = tracks[i].mAnimData->GetTransformByTime(time);
        list[i].mScale = sample.mScale;
        list[i].mTranslation = sample.mTranslation;
        list[i].mRotation = sample.mRotation;
    }
}

// An action.

MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::MRuntimeCombineAction(const SSquenceCombineAction& data,
                                                                             MSkeleton& skeleton,
                                                                             const MString& ownerFile)
    : mData(&data) {
    // The action and its steps keep pointers into the asset's data, which must stay alive and
    // unmoved as long as they do.
    mSteps.reserve(data.mSteps.size());
    for (const SSequenceBaseAction& step : data.mSteps) mSteps.emplace_back(step, skeleton, ownerFile);
    // RegisterRunningChildren later stores the addresses of these children, so this vector must
    // not grow once the action is in use.
    mActionChildren.reserve(data.mActionObjects.size());
    for (const SSequenceHangingObject& object : data.mActionObjects) mActionChildren.emplace_back(object);
    mTotalTime = SumOfSteps(mSteps, 0);
}

// Advances the action clock by d, fires the action's own events, then gives d to the current step
// and passes any time left over to the following ones. It returns at once when a handler has
// interrupted the walk.
void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::AdvanceTime(float d, MSequenceCombineActionAnimCtrl& ctrl,
                                                                        const WalkGuard& guard) {
    mFinished = false;
    mPrevActionTime = mActionTime;
    mActionTime += d;
    if (!ctrl.FireTimedIDs(mData->mTimedIDs, mPrevActionTime, mPrevActionTime + d, guard)) return;
    if (!ctrl.FireAttackEvents(mData->mTimedAttackEvents, mPrevActionTime, mActionTime, guard)) return;
    // An action without steps has nothing to advance: it holds its pose and never finishes.
    if (mSteps.empty()) return;
    // With steps of 1 s and 2 s and the first at 0.8, an advance of 0.5 ends the first and puts
    // the second at 0.3. One large advance can pass through several steps.
    float overshoot = AdvanceStep(mSteps[mStepIndex], d, ctrl, guard);
    while (!guard.mInterrupted && overshoot > 0) {
        if (++mStepIndex == static_cast<int>(mSteps.size())) {
            // Rewinds everything to the first step and drops the time left over. The finished flag
            // then makes GetCurStepIndex answer the last step, so the final pose is held until the
            // next advance clears the flag and starts over.
            ClearStatus();
            mFinished = true;
            return;
        }
        overshoot = AdvanceStep(mSteps[mStepIndex], overshoot, ctrl, guard);
    }
}

// Advances one step and returns the time left beyond its last cycle, or 0 while it is still
// running or when the walk was interrupted.
float MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::AdvanceStep(MRuntimeBaseAction& step, float d,
                                                                         MSequenceCombineActionAnimCtrl& ctrl,
                                                                         const WalkGuard& guard) {
    step.mFinished = false;
    const float a = step.mCycleTime;
    step.mStepTime += d;
    step.mCycleTime += d;
    if (!ctrl.FireTimedIDs(step.mStep->mTimedIDs, a, a + d, guard)) return 0;
    if (!ctrl.FireAttackEvents(step.mStep->mTimedAttackEvents, a, step.mCycleTime, guard)) return 0;

    const float length = step.Length();
    // With a length of 2, three repeats and the clock moved from 1.5 to 4.5, two wraps leave the
    // clock at 0.5 and one repeat. A clock exactly at the length does not wrap, so the end pose
    // can still be sampled.
    while (step.mCycleTime > length) {
        if (step.mRemaining == 1) {
            // Must be read before Stop, which sets the cycle clock to 0 and restores the full
            // repeat count for the next run.
            const float overshoot = step.mCycleTime - length;
            step.Stop();
            step.mFinished = true;
            return overshoot;
        }
        if (!(length > 0)) {
            // A step of no length that never ends by itself would wrap for ever: it holds its clock at 0; one with
            // repeats left spends them all at once.
            if (step.mRemaining > 1) step.mRemaining = 1;
            if (step.mRemaining != 1) {
                step.mCycleTime = 0;
                break;
            }
            continue;
        }
        step.mCycleTime -= length;
        if (step.mRemaining > 1) --step.mRemaining;
    }
    // Reached only while the step goes on; a step that ended has already idled its objects in
    // Stop. Cycle objects see the wrapped clock, step objects the one that runs through all
    // repeats.
    for (auto& child : step.mCycleChildren) child.AdvanceTime(step.mCycleTime);
    for (auto& child : step.mStepChildren) child.AdvanceTime(step.mStepTime);
    return 0;
}

void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::SampleBoneTransform(TransformList& list) const {
    if (const MRuntimeBaseAction* step = GetCurStep()) step->SampleBoneTransform(list);
}

// Lets the current step end with the cycle it is in and returns the time the action still has to
// run. At 0.5 in a step of 2 s, with later steps adding up to 3 s, that is 4.5; an endless later
// step makes it endless.
float MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::NextBaseAction() {
    MRuntimeBaseAction* step = GetCurStep();
    if (!step) return 0;
    step->mRemaining = 1;
    const float rest = SumOfSteps(mSteps, static_cast<size_t>(GetCurStepIndex()) + 1);
    if (rest >= kEndlessTime) return kEndlessTime;
    return rest + std::max(0.0f, step->Length() - step->mCycleTime);
}

void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::LinkToParent(MModelNode* parent) {
    for (auto& child : mActionChildren) child.Link2Parent(parent);
    // Arms the objects of all steps at once; those of later steps stay hidden, since only the
    // current step's objects are advanced.
    for (auto& step : mSteps) step.LinkToParent(parent);
}

void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::UnLinkFromParent() {
    for (auto& child : mActionChildren) child.SetUnLink();
    for (auto& step : mSteps) step.UnLinkFromParent();
}

// Rewinds the clocks and stops each step, but leaves the action's own objects alone. The
// controller handles those through its running list, so released ones can finish fading after
// another action is selected.
void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::ClearStatus() {
    mActionTime = mPrevActionTime = 0;
    mStepIndex = 0;
    for (auto& step : mSteps) step.Stop();
}

void MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::CreateChildNodes() {
    for (auto& child : mActionChildren) child.CreateNode();
}

int MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::GetCurStepIndex() const {
    // A finished action has its index back at 0, so the last step is answered to keep its pose and
    // name.
    return mFinished ? static_cast<int>(mSteps.size()) - 1 : mStepIndex;
}

MRuntimeBaseAction* MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::GetCurStep() {
    return mSteps.empty() ? nullptr : &mSteps[GetCurStepIndex()];
}

const MRuntimeBaseAction* MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::GetCurStep() const {
    return mSteps.empty() ? nullptr : &mSteps[GetCurStepIndex()];
}

float MSequenceCombineActionAnimCtrl::MRuntimeCombineAction::GetCurBaseActionTime() const {
    const MRuntimeBaseAction* step = GetCurStep();
    return step ? step->GetCurTime() : 0;
}

// The controller.

MSequenceCombineActionAnimCtrl::~MSequenceCombineActionAnimCtrl() {
    // A handler may destroy the controller during a walk; the guards live on the stack and tell
    // the unwinding functions not to touch its members.
    InterruptWalks();
}

// Marks every walk in progress, from the innermost outwards, so that each returns after the
// handler that caused this. It is called before anything that changes the action, the data or the
// skeleton.
void MSequenceCombineActionAnimCtrl::InterruptWalks() {
    for (WalkGuard* walk = mWalks; walk; walk = walk->mOuter) walk->mInterrupted = true;
    mWalks = nullptr;
}

bool MSequenceCombineActionAnimCtrl::FireTimedIDs(const TimedIDs& ids, float a, float b, const WalkGuard& guard) {
    for (auto entry = ids.lower_bound(a); entry != ids.end() && entry->first < b; ++entry) {
        // Held by a strong reference during the call, and fetched anew for each entry because the
        // previous one may have released it.
        const auto handler = mEventHandler.HardRef();
        if (!handler) return true;
        handler->Process(entry->second);
        if (guard.mInterrupted) return false;
    }
    return true;
}

bool MSequenceCombineActionAnimCtrl::FireAttackEvents(const TimedAttackEvents& events, float a, float b,
                                                      const WalkGuard& guard) {
    if (!mSpriteNode) return true;
    for (auto entry = events.lower_bound(a); entry != events.end() && entry->first < b; ++entry) {
        for (const MAttackEventDescData& descriptor : entry->second) {
            mSpriteNode->StartAttackEvent(descriptor);
            // Checked after each descriptor, not each time entry, since any single event may
            // interrupt the walk and make the members unusable.
            if (guard.mInterrupted) return false;
        }
    }
    return true;
}

void MSequenceCombineActionAnimCtrl::AttachAnimData(const SpriteActionMap* actions) {
    InterruptWalks();
    mActions = actions;
    if (mActions && mSkeleton) CreateRuntimeData();
}

void MSequenceCombineActionAnimCtrl::SetEventHandler(const MRefCountWPtr<IMActionEventHandler>& handler) {
    MAssert(handler.IsAlive(), "an empty or dead action event handler");
    mEventHandler = handler;
}

void MSequenceCombineActionAnimCtrl::CreateRuntimeData() {
    MAssert(mActions && mSkeleton, "combine actions need their data and a skeleton");
    const MString ownerFile = mSpriteNode ? mSpriteNode->GetResFileName() : MString();
    for (const auto& [name, action] : *mActions) {
        // A repeated call adds only the names that are not there yet; an action already built
        // keeps its runtime state.
        if (mRuntimeActions.contains(name)) continue;
        auto runtime = MakeRefCounted<MRuntimeCombineAction>(action, *mSkeleton, ownerFile);
        // Until an action is selected the maximum is that of the longest one; SelectAction
        // replaces it with the chosen action's time.
        mMaxAnimTime = std::max(mMaxAnimTime, runtime->GetTotalTime());
        mRuntimeActions.emplace(name, std::move(runtime));
    }
}

void MSequenceCombineActionAnimCtrl::RegisterRunningChildren() {
    // Holds only the action's own objects; those of the steps are advanced within AdvanceStep.
    // Lists of other actions stay in the map, so their released objects go on fading.
    auto& list = mRunningChildren[mCurAction.Get()];
    list.clear();
    for (auto& child : mCurAction->ActionChildren()) list.push_back(&child);
}

void MSequenceCombineActionAnimCtrl::Play() {
    if (mState == kPlaying || !mCurAction) return;
    // Stop idles the objects and empties the running lists, so both are set up again before the
    // state changes to playing.
    mCurAction->LinkToParent(mSpriteNode);
    RegisterRunningChildren();
    IMBoneAnimCtrl::Play();
}

void MSequenceCombineActionAnimCtrl::Reset(float t, bool restoreRepeats) {
    if (!mCurAction) return;
    InterruptWalks();
    mCurrentTime = t;
    if (restoreRepeats) mRepeatsLeft = mRepeatTime;
    // This also idles the objects of the steps, which is why they are linked again below while
    // playing.
    mCurAction->ClearStatus();
    const auto running = mRunningChildren.find(mCurAction.Get());
    if (running != mRunningChildren.end())
        for (SRuntimeActionChildNode* child : running->second) child->Reset(t, restoreRepeats);
    if (mState != kPlaying) return;
    mCurAction->LinkToParent(mSpriteNode);
    // Objects that ended before the repeat have left the running list: enter them again, or they would stay armed
    // and never show.
    RegisterRunningChildren();
}

void MSequenceCombineActionAnimCtrl::Stop() {
    if (mState == kStopped) return;
    InterruptWalks();
    IMBoneAnimCtrl::Stop();
    // Copied before the teardown, so the handler gets the name even if it replaces or frees the
    // action.
    const MCString name = mCurAction ? mCurAction->Data().mName : MCString();
    if (mCurAction) mCurAction->ClearStatus();
    // Covers objects of earlier actions that were still fading, not just those of the current one.
    for (auto& [action, children] : mRunningChildren)
        for (SRuntimeActionChildNode* child : children) child->ClearStatus();
    mRunningChildren.clear();
    if (mStopHandler) {
        // The local reference keeps the handler alive should it replace itself during the call.
        // The call comes last because the handler may also start another action or release this
        // controller.
        const MRefCountPtr<IMActionStopHandler> handler = mStopHandler;
        handler->OnActionStop(name);
    }
}

void MSequenceCombineActionAnimCtrl::AdvanceTime(float elapsed) {
    if (!mCurAction || mState != kPlaying) return;
    // The nested call has its own guard but returns nothing, so this one tells whether a handler
    // interrupted the walk before the bones and repeats are touched.
    const WalkGuard guard(*this);
    GetBoneTransformByElapsedTime(elapsed, mTransforms);
    if (guard.mInterrupted) return;
    UpdateBoneMatrix();
    HandleRepeatTime();
}

void MSequenceCombineActionAnimCtrl::SeekToTime(float t) {
    while (mMaxAnimTime > 0 && t > mMaxAnimTime) t -= mMaxAnimTime;
    // Goes back to the start and walks to t in one advance, so ids and attack events before that
    // point fire on the way. The guard is made after Reset, which would otherwise mark it as
    // interrupted.
    Reset(0, true);
    if (!mCurAction) return;
    const WalkGuard guard(*this);
    GetBoneTransformByElapsedTime(t, mTransforms);
    if (guard.mInterrupted) return;
    UpdateBoneMatrix();
}

void MSequenceCombineActionAnimCtrl::SetPlaySpeed(float speed) {
    mPlaySpeed = speed;
    if (!mCurAction) return;
    const auto running = mRunningChildren.find(mCurAction.Get());
    if (running == mRunningChildren.end()) return;
    for (SRuntimeActionChildNode* child : running->second) child->SetPlaySpeed(speed);
}

IMBoneAnimCtrl* MSequenceCombineActionAnimCtrl::Clone() {
    auto* copy = new MSequenceCombineActionAnimCtrl;
    copy->mTransforms = mTransforms;
    copy->mActions = mActions;
    copy->mSkeleton = mSkeleton;
    copy->mSpriteNode = mSpriteNode;
    copy->mRuntimeActions = mRuntimeActions;
    copy->mEventHandler = mEventHandler;
    copy->Synchronize(this);
    return copy;
}

void MSequenceCombineActionAnimCtrl::AttachSkeleton(MSkeleton* skeleton) {
    InterruptWalks();
    mSkeleton = skeleton;
    mTransforms.clear();
    if (!skeleton) return;
    mTransforms.reserve(skeleton->GetBones().size());
    for (const auto& [id, bone] : skeleton->GetBones()) {
        // Seeds each entry with the bone's local pose, in the order of the skeleton's bones; both
        // the tracks and the baked frames are matched to this order.
        mTransforms.push_back(
            {bone.Get(), bone->GetLocalScale(), bone->GetLocalTrans(), MQuaternion(bone->GetLocalRotate())});
    }
    if (mActions) CreateRuntimeData();
}

bool MSequenceCombineActionAnimCtrl::SelectAction(const MCString& name) {
    InterruptWalks();
    if (mCurAction) {
        // The old action's objects are released while its steps are stopped at once. This happens
        // before the lookup, so with an unknown name the call returns false with the old action
        // still current but rewound.
        mCurAction->UnLinkFromParent();
        mCurAction->ClearStatus();
    }
    const auto found = mRuntimeActions.find(name);
    if (found == mRuntimeActions.end()) return false;
    mCurAction = found->second;
    mMaxAnimTime = mCurAction->GetTotalTime();
    Reset(0, true);
    // Reset links the objects only while playing; this arms them for a stopped controller too.
    mCurAction->LinkToParent(mSpriteNode);
    RegisterRunningChildren();
    if (mSpriteNode) mSpriteNode->Reset(0, true);
    return true;
}

MCString MSequenceCombineActionAnimCtrl::GetCurActionName() {
    return mCurAction ? mCurAction->Data().mName : MCString();
}

float MSequenceCombineActionAnimCtrl::GetCurActionTime() {
    return mCurAction ? mCurAction->GetTotalTime() : 0;
}

void MSequenceCombineActionAnimCtrl::CreateAllActionNodes() {
    // Makes the nodes of the action objects ahead of use; those of step objects are made when they
    // are first linked.
    for (auto& [name, action] : mRuntimeActions) action->CreateChildNodes();
}

MCString MSequenceCombineActionAnimCtrl::GetCurBaseActionName() {
    const MRuntimeBaseAction* step = mCurAction ? mCurAction->GetCurStep() : nullptr;
    return step ? step->Step().mBaseAction : MCString();
}

float MSequenceCombineActionAnimCtrl::NextBaseAction() {
    if (!mCurAction) return 0;
    const float rest = mCurAction->NextBaseAction();
    // The remaining time is turned into an end on the controller's clock: 4.5 left at a current
    // time of 3 gives 7.5. Endless is kept as it is, so that nothing is added to the marker.
    mMaxAnimTime = rest >= kEndlessTime ? kEndlessTime : rest + mCurrentTime;
    return mMaxAnimTime;
}

const MVector<MSkeletonTmpl::BakedFrame>* MSequenceCombineActionAnimCtrl::CurrentBakedFrames() const {
    if (!mSkeleton || !mSkeleton->GetTemplate() || !mCurAction) return nullptr;
    const MRuntimeBaseAction* step = mCurAction->GetCurStep();
    return step ? mSkeleton->GetTemplate()->GetBakedFrames(step->Step().mBaseAction) : nullptr;
}

// Uses ready-made matrices when the current step has baked frames, and otherwise leaves the work
// to the base class, which uses the sampled transforms.
void MSequenceCombineActionAnimCtrl::UpdateBoneMatrix() {
    const MVector<MSkeletonTmpl::BakedFrame>* baked = CurrentBakedFrames();
    if (!baked) {
        IMBoneAnimCtrl::UpdateBoneMatrix();
        return;
    }
    if (!mTransforms.empty() && !baked->empty()) {
        const int rate = static_cast<int>(MSkeletonTmpl::GetBakeRate());
        const int last = static_cast<int>(baked->size()) - 1;
        // The frame is rounded down and held within the list: at 30 frames a second, 0.51 s gives
        // frame 15, and 1 s in a list of 20 frames gives frame 19.
        const int frame =
            std::clamp(static_cast<int>(mCurAction->GetCurBaseActionTime() * static_cast<float>(rate)), 0, last);
        const MSkeletonTmpl::BakedFrame& pose = (*baked)[frame];
        // Matrices are paired with bones by position, so the frame must list them in the order of
        // the transforms; the loop stops at the shorter of the two.
        auto matrix = pose.begin();
        for (STransform& transform : mTransforms) {
            if (matrix == pose.end()) break;
            transform.mBone->SetToWorldTransformMatrix(matrix->second, false);
            ++matrix;
        }
    }
    mSkeleton->AdvanceCursor();
}

IMBoneAnimCtrl::TransformList& MSequenceCombineActionAnimCtrl::GetBoneTransformByElapsedTime(float elapsed) {
    GetBoneTransformByElapsedTime(elapsed, mTransforms);
    return mTransforms;
}

void MSequenceCombineActionAnimCtrl::GetBoneTransformByElapsedTime(float elapsed, TransformList& out) {
    MAssert(mCurAction, "no current action to advance");
    const float d = elapsed * mPlaySpeed;
    // The handlers may release the action, or the controller itself: hold the one, watch for the other.
    const MRefCountPtr<MRuntimeCombineAction> action = mCurAction;
    const WalkGuard guard(*this);
    action->AdvanceTime(d, *this, guard);
    // Past this point members are used again, so an interrupted walk has to leave here, perhaps
    // with the controller already gone.
    if (guard.mInterrupted) return;
    // With baked frames the sampling is skipped and the output keeps its old values, since
    // UpdateBoneMatrix takes the pose from the frame.
    if (!CurrentBakedFrames()) action->SampleBoneTransform(out);
    AdvanceRunningChildren();
    // The clock moves only while playing, so seeking a stopped controller changes the pose but not
    // the current time.
    if (mState == kPlaying) mCurrentTime += d;
}

// Advances the objects of all actions on the controller's clock and drops the stopped ones in
// place: if the second of three has stopped, the third moves into its slot and the list shrinks to
// two.
void MSequenceCombineActionAnimCtrl::AdvanceRunningChildren() {
    for (auto& [action, children] : mRunningChildren) {
        size_t kept = 0;
        for (SRuntimeActionChildNode* child : children) {
            child->AdvanceTime(mCurrentTime);
            if (!child->IsStoped()) children[kept++] = child;
        }
        children.resize(kept);
    }
}

IMBoneAnimCtrl::TransformList& MSequenceCombineActionAnimCtrl::GetBoneTransformByCurTime(float time) {
    MAssert(mCurAction, "no current action to pose");
    // The time is used as an advance from where the action stands, so events fire and clocks move
    // as in a tick.
    GetBoneTransformByElapsedTime(time, mTransforms);
    return mTransforms;
}

void MSequenceCombineActionAnimCtrl::GetBoneTransformByCurTime(float time, TransformList& out) {
    MAssert(mCurAction, "no current action to pose");
    GetBoneTransformByElapsedTime(time, out);
}

}  // namespace Fennibar
