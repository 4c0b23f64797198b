#pragma once

#include <atomic>

#include "base/containers/CMap.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/math/MQuaternion.h"
#include "base/math/MVector3.h"
#include "base/text/MString.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

class MBoneAnimData;
using MBoneAnimDataPtr = MSafeRefCountPtr<MBoneAnimData>;

/// One bone's motion in an action: key frames of its local scale, translation and rotation, evenly spaced from time 0
/// to the track's length, so that sampling finds its two frames with one multiplication.
class MBoneAnimData final : public IMAnimationData {
public:
    /// One key frame, stored in files exactly as here: ten little-endian floats.
    struct TransformData {
        MVector3 mScale{1, 1, 1};
        MVector3 mTranslation{0, 0, 0};
        MQuaternion mRotation;
    };
    static_assert(sizeof(TransformData) == 40);

    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimBone; }
    /// f32 length, u32 frame count N, N frames of 40 bytes. Reading derives the interval and the rate from the length
    /// and the count; a count that the bytes left cannot hold throws MIOException before anything is allocated.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mLength; }
    /// Tracks play only through a skeleton controller: always empty.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    /// The two frames around `time` (clamped into [0, length - 0.001]) and the weight of the second. Asserts for a
    /// track without frames.
    void GetTransformDataByTime(float time, const TransformData*& previous, const TransformData*& next,
                                float& weight) const;
    /// The frames around `time` blended: scale and translation linearly, rotation by slerp.
    TransformData GetTransformByTime(float time) const;

    /// Derives the interval and the rate from the length and the frame count, as reading does.
    void UpdateTiming();
    float GetFrameInterval() const { return mFrameInterval; }
    float GetFrameRate() const { return mFrameRate; }
    /// How many samples all tracks have answered since the start; any thread may sample.
    static unsigned GetSampleCount() { return sSamples.load(std::memory_order_relaxed); }

    float mLength = 0;
    MVector<TransformData> mFrames;

private:
    float mFrameInterval = 1;
    float mFrameRate = 1;
    static std::atomic<unsigned> sSamples;
};

/// The actions of a skeleton by name, each a track per bone. Embedded in a skeleton template and shared by every
/// instance of it.
class MSkeletonAnimationData final : public IMAnimationData {
public:
    struct SBoneID2AnimData {
        int mBoneID = 0;
        MBoneAnimDataPtr mAnimData;
    };

    struct SAction {
        /// Filled from the track list on demand; what writing and patching go by.
        MTreeMap<int, MBoneAnimDataPtr> mIDToTrack;
        /// The longest track's length; -1 while there is none.
        float mLength = -1;
        /// In file order, which files written here keep in ascending bone id.
        MVector<SBoneID2AnimData> mTracks;

        float GetMaxAnimTime() const { return mLength; }
        /// Enters every track under its bone id; of two tracks of one bone the first stays.
        void FillIDAnimDataMapping();
    };

    /// Refuses: the data belong to their template.
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimSkeleton; }
    /// u32 action count, then per action its name and its tracks. Reading inserts or replaces by name.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mMaxTime; }
    /// A new bone controller, not yet attached to a skeleton.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    const SAction* GetAction(const MCString& name) const;

    CHashMap<MCString, SAction> mActions;
    /// The longest action's length; -1 when there is none.
    float mMaxTime = -1;
};

/// Reading: i32 track count, then per track the bone id and the track. Writing goes by the id map, in ascending id.
MStream& operator<<(MStream& stream, MSkeletonAnimationData::SAction& action);

/// Enters the skeleton's animation data into the animation-data factory.
void RegisterSkeletonAnimationData();

}  // namespace Fennibar
