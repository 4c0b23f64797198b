/*
 * Switches a model node's light on and off from a sorted list of time ranges. The datum keeps the
 * list in order, and its controller asks it on each advance whether the moved clock lies inside a
 * range. The light itself is reached through a process-wide function pointer, which must be set
 * before the first controller is built.
 */
#include "mesh/animation/MLightAnimation.h"

#include <algorithm>
#include <atomic>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/lights/MLightNode.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {
namespace {

/// The light slot that the animation switches.
constexpr int kAnimationLightSlot = 0;

// Each controller copies this pointer when it is built, so a later exchange reaches only
// controllers made afterwards.
std::atomic<MAnimLightController::LightAccess> gLightAccess{nullptr};

}  // namespace

MAnimationDataPtr MLightOnOffAnimationData::Clone() const {
    return MakeSafeRefCounted<MLightOnOffAnimationData>(*this);
}

void MLightOnOffAnimationData::Serialize(MStream& stream) {
    const unsigned count = stream.SerializeCount(mRanges.size(), 2 * sizeof(float));
    if (stream.IsReading()) {
        for (unsigned i = 0; i < count; ++i) {
            SOnRange range;
            stream << range.mStart << range.mEnd;
            // The answer is ignored: a refused range is dropped and reading goes on, so the list
            // can end up shorter than the stored count.
            AddRange(range);
        }
    } else {
        for (SOnRange& range : mRanges) stream << range.mStart << range.mEnd;
    }
}

float MLightOnOffAnimationData::GetMaxAnimTime() const {
    return mRanges.empty() ? 0 : mRanges.back().mEnd;
}

MAnimationCtrlPtr MLightOnOffAnimationData::CreateAnimCtrl(MSceneNode* node) {
    MAssert(node && node->GetNodeType() == SNT_LightModel, "light animation on a node that is not a light model");
    return MAnimationCtrlPtr(new MAnimLightController(this, node));
}

// Only the two neighbours of the insertion point need checking, because the list is already sorted
// and free of overlaps. Ranges may touch: with 1 to 3 and 5 to 8 present, 3 to 5 is accepted,
// while 2 to 4 is refused because the range before it ends at 3. The negated comparison also
// refuses a NaN bound.
bool MLightOnOffAnimationData::AddRange(const SOnRange& range) {
    if (!(range.mStart < range.mEnd)) return false;
    const auto after = std::lower_bound(mRanges.begin(), mRanges.end(), range.mStart,
                                        [](const SOnRange& r, float start) { return r.mStart < start; });
    if (after != mRanges.end() && after->mStart < range.mEnd) return false;
    if (after != mRanges.begin() && std::prev(after)->mEnd > range.mStart) return false;
    mRanges.insert(after, range);
    return true;
}

bool MLightOnOffAnimationData::Update(float time) const {
    // The first range that ends at or after the time is the only one that can hold it.
    const auto found =
        std::lower_bound(mRanges.begin(), mRanges.end(), time, [](const SOnRange& r, float t) { return r.mEnd < t; });
    // The start is exclusive: for a range from 1 to 3, time 1 is off and time 3 is on.
    return found != mRanges.end() && found->mStart < time;
}

MAnimLightController::LightAccess MAnimLightController::SetLightAccess(LightAccess access) {
    return gLightAccess.exchange(access);
}

MAnimLightController::LightAccess MAnimLightController::GetLightAccess() {
    return gLightAccess.load();
}

MAnimLightController::MAnimLightController(MLightOnOffAnimationData* data, MSceneNode* node)
    : IMAnimationController(kCtrlLight), mData(data), mNode(node), mAccess(GetLightAccess()) {
    MAssert(data && node, "a light controller without its datum or node");
    MAssert(mAccess, "light model nodes are not available");
    // Copied once, so ranges added to the datum later do not change this controller's cycle
    // length.
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MAnimLightController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    // Without a light nothing is switched, but the clock still moves and wraps.
    if (MLightNode* light = mAccess(*mNode)) {
        if (mData->Update(mCurrentTime)) {
            mSwitchedOn = true;
            mSlot = kAnimationLightSlot;
            light->SetFixPipeLineLight(true, kAnimationLightSlot);
        } else if (mSwitchedOn) {
            light->SetFixPipeLineLight(false, mSlot);
            mSwitchedOn = false;
        }
    }
    // Wrapping comes last so that the switch sees the unwrapped time. If the last range ends at 3
    // and the clock steps from 2.9 to 3.1, the light goes off on this advance.
    HandleRepeatTime();
}

void RegisterLightAnimationData() {
    MAnimDataFactory::SetCreator(kAnimLightOnOff,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MLightOnOffAnimationData>()); });
}

}  // namespace Fennibar
