/*
 * Holds key-framed bone motion, moves it to and from streams and samples it at a given time.
 * Reading a track derives its timing from the length and frame count, and sampling relies on that
 * timing to find two neighbouring frames and blend them. Reading an action fills its track list,
 * whereas writing takes the id map, so FillIDAnimDataMapping has to run between reading and
 * writing the same data. Lengths travel upwards while reading: the longest track sets the
 * action's, the longest action the whole set's.
 */
#include "mesh/skeleton/MSkeletonAnimData.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/MAnimDataFactory.h"

namespace Fennibar {

std::atomic<unsigned> MBoneAnimData::sSamples{0};

MAnimationDataPtr MBoneAnimData::Clone() const {
    return MakeSafeRefCounted<MBoneAnimData>(*this);
}

void MBoneAnimData::Serialize(MStream& stream) {
    stream << mLength;
    const unsigned count = stream.SerializeCount(mFrames.size(), sizeof(TransformData));
    if (stream.IsReading()) mFrames.resize(count);
    stream.SerializeExactly(mFrames.data(), count * unsigned{sizeof(TransformData)});
    if (!stream.IsReading()) return;
    // One infinity or NaN in a key frame would spread through the blend into the bone's matrices.
    for (const TransformData& f : mFrames) {
        const float values[] = {f.mScale.x,       f.mScale.y,    f.mScale.z,    f.mTranslation.x, f.mTranslation.y,
                                f.mTranslation.z, f.mRotation.x, f.mRotation.y, f.mRotation.z,    f.mRotation.w};
        stream.RefuseNonFinite(values);
    }
    UpdateTiming();
}

// N frames span N - 1 gaps: 5 frames over 2 seconds give an interval of 0.5 and a rate of 2. A
// single frame takes the whole length as its interval, and a length of zero gives rate 0, which
// keeps sampling at frame 0.
void MBoneAnimData::UpdateTiming() {
    const size_t count = mFrames.size();
    mFrameInterval = count < 2 ? mLength : mLength / static_cast<float>(count - 1);
    mFrameRate = mFrameInterval != 0 ? 1 / mFrameInterval : 0;
}

MAnimationCtrlPtr MBoneAnimData::CreateAnimCtrl(MSceneNode* /*node*/) {
    return {};
}

void MBoneAnimData::GetTransformDataByTime(float time, const TransformData*& previous, const TransformData*& next,
                                           float& weight) const {
    MAssert(!mFrames.empty());
    const float limit = std::max(mLength - 0.001f, 0.0f);
    // The comparison also turns a NaN time into 0. With 5 frames over 2 seconds, time 0.75 gives
    // position 1.5, so frames 1 and 2 with weight 0.5; time 9 is cut to 1.999, position 3.998, so
    // frames 3 and 4 with a weight of about 0.998.
    const float clamped = std::min(time >= 0 ? time : 0.0f, limit);
    const float position = clamped * mFrameRate;
    const size_t last = mFrames.size() - 1;
    size_t index = 0;
    weight = 0;
    // A rate or length out of range never indexes past the frames.
    if (position >= static_cast<float>(last)) {
        index = last;
    } else if (position > 0) {
        // The cast is reached only for positions between 0 and the last index, where it is well
        // defined and rounds down.
        index = static_cast<size_t>(position);
        weight = position - static_cast<float>(index);
    }
    // Both point into mFrames and hold only while it is unchanged; at the last frame they are the
    // same.
    previous = &mFrames[index];
    next = &mFrames[std::min(index + 1, last)];
    // A plain tally that orders no other memory, so relaxed is enough.
    sSamples.fetch_add(1, std::memory_order_relaxed);
}

MBoneAnimData::TransformData MBoneAnimData::GetTransformByTime(float time) const {
    const TransformData* previous = nullptr;
    const TransformData* next = nullptr;
    float w = 0;
    GetTransformDataByTime(time, previous, next, w);
    TransformData out;
    const float v = 1 - w;
    out.mScale = MVector3(previous->mScale.x * v + next->mScale.x * w, previous->mScale.y * v + next->mScale.y * w,
                          previous->mScale.z * v + next->mScale.z * w);
    out.mTranslation = MVector3(previous->mTranslation.x * v + next->mTranslation.x * w,
                                previous->mTranslation.y * v + next->mTranslation.y * w,
                                previous->mTranslation.z * v + next->mTranslation.z * w);
    MQuaternion::Slerp(out.mRotation, previous->mRotation, next->mRotation, w);
    return out;
}

void MSkeletonAnimationData::SAction::FillIDAnimDataMapping() {
    // Map and list share the track objects, so a change made through one shows in the other.
    for (const auto& track : mTracks) mIDToTrack.emplace(track.mBoneID, track.mAnimData);
}

MStream& operator<<(MStream& stream, MSkeletonAnimationData::SAction& action) {
    // A track takes at least its bone id, its length and its frame count.
    constexpr size_t kMinTrackSize = 3 * sizeof(int);
    if (stream.IsReading()) {
        const unsigned count = stream.SerializeCount(0, kMinTrackSize);
        for (unsigned i = 0; i < count; ++i) {
            MSkeletonAnimationData::SBoneID2AnimData track;
            stream << track.mBoneID;
            track.mAnimData = MakeSafeRefCounted<MBoneAnimData>();
            track.mAnimData->Serialize(stream);
            action.mLength = std::max(action.mLength, track.mAnimData->mLength);
            action.mTracks.push_back(std::move(track));
        }
    } else {
        stream.SerializeCount(action.mIDToTrack.size(), kMinTrackSize);
        for (auto& [id, track] : action.mIDToTrack) {
            // Map keys are const, while the stream operator needs a variable it could also read
            // into.
            int bone = id;
            stream << bone;
            MAssert(track);
            track->Serialize(stream);
        }
    }
    return stream;
}

MAnimationDataPtr MSkeletonAnimationData::Clone() const {
    MAssertFail("skeleton animation data are not copied");
}

void MSkeletonAnimationData::Serialize(MStream& stream) {
    // An action takes at least its name's length and its track count.
    const unsigned count = stream.SerializeCount(mActions.size(), 2 * sizeof(int));
    if (stream.IsReading()) {
        for (unsigned i = 0; i < count; ++i) {
            MCString name;
            SAction action;
            stream << name << action;
            mActions[name] = std::move(action);
        }
        // Recomputed over all actions, since reading may have replaced the longest one by a
        // shorter.
        mMaxTime = -1;
        for (const auto& [name, action] : mActions) mMaxTime = std::max(mMaxTime, action.mLength);
    } else {
        // Name order, so that one template always writes the same bytes.
        MVector<std::pair<MCString, SAction*>> sorted;
        for (auto& [name, action] : mActions) sorted.emplace_back(name, &action);
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [name, action] : sorted) {
            MCString key = name;
            stream << key << *action;
        }
    }
}

MAnimationCtrlPtr MSkeletonAnimationData::CreateAnimCtrl(MSceneNode* /*node*/) {
    return MAnimationCtrlPtr(new MSkeletonBaseAnimCtrl);
}

// Controllers keep this pointer from frame to frame, so the entry must stay in place while one
// plays it.
const MSkeletonAnimationData::SAction* MSkeletonAnimationData::GetAction(const MCString& name) const {
    const auto found = mActions.find(name);
    return found == mActions.end() ? nullptr : &found->second;
}

void RegisterSkeletonAnimationData() {
    MAnimDataFactory::SetCreator(kAnimSkeleton,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MSkeletonAnimationData>()); });
}

}  // namespace Fennibar
