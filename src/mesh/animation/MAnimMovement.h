#pragma once

#include "base/math/MMatrix.h"
#include "base/math/MQuaternion.h"
#include "base/math/MVector3.h"
#include "mesh/animation/MNoiseScaleFrameData.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/animation/MKeyFrames.h"
#include "scene/viewport/IMViewportListener.h"

// Procedural motion of effect and model nodes: steady translation, spinning, revolving, flying outward, turning about
// a pivot, key-framed and random scale, camera jitter and a baked transform track. Each datum's controller writes the
// node's model transform every frame; speed-driven motion is incremental, each advance adding that frame's share.

namespace Fennibar {

class IMAssetData;

/// The cycle length of data that run until stopped.
inline constexpr float kUnboundedAnimTime = 3.4e38f;

/// Motion driven by a rate over time. The maximum time is never stored, so the controllers never wrap.
class MSpeedMoveAnimData : public IMAnimationData {
public:
    float GetMaxAnimTime() const override { return mMaxTime; }

    float mMaxTime = kUnboundedAnimTime;
};

/// Moves along a direction at a key-framed speed (units per second).
class MAnimTranslationData final : public MSpeedMoveAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTranslation; }
    /// Direction, speed track.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// The step of one advance of `step` seconds at `time`.
    MVector3 Update(float time, float step) const;

    MVector3 mDirection{0, 1, 0};
    MKeyFrames<float> mSpeed;
};

/// Spins the node about its own axis at a key-framed angular speed (radians per second).
class MAnimSelfRotationData final : public MSpeedMoveAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimSelfRotation; }
    /// Speed track, axis.
    void Serialize(MStream& stream) override;
    /// Empty when the speed track is.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// The angle of one advance.
    float Update(float time, float step) const;

    MVector3 mAxis{0, 0, -1};
    MKeyFrames<float> mSpeed;
};

/// Orbits a centre about an axis at a key-framed angular speed.
class MAnimRevolutionData final : public MSpeedMoveAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimRevolution; }
    /// Axis, centre, speed track.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// T(-centre) x R(axis, angle of one advance) x T(centre).
    MMatrix Update(float time, float step) const;

    MVector3 mCentre{0, 0, 0};
    MVector3 mAxis{0, 0, 0};
    MKeyFrames<float> mSpeed;
};

/// Flies away from a centre at a key-framed speed.
class MAnimCentrifugalMotionData final : public MSpeedMoveAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimCentrifugalMotion; }
    /// Centre, speed track.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// The distance of one advance.
    float Update(float time, float step) const;

    MVector3 mCentre{0, 0, 0};
    MKeyFrames<float> mSpeed;
};

/// Turns the node about an axis through a pivot at a key-framed angular speed.
class MAnimRotationAxisData final : public MSpeedMoveAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimRotationAxis; }
    /// Axis, pivot, speed track.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// R(axis, angle of one advance).
    MMatrix Update(float time, float step) const;

    MVector3 mAxis{0, 0, 0};
    MVector3 mPivot{0, 0, 0};
    MKeyFrames<float> mSpeed;
};

/// Scales uniformly by a key-framed factor; one cycle ends at the last key.
class MAnimScaleData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimScale; }
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mScale.GetMaxTime(); }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// 1 without keys.
    float Update(float time) const;

    MKeyFrames<float> mScale;
};

/// Scales per axis by a key-framed vector; one cycle ends at the last key.
class MAnim3DScaleData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnim3DScale; }
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mScale.GetMaxTime(); }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// (1, 1, 1) without keys.
    MVector3 Update(float time) const;

    MKeyFrames<MVector3> mScale;
};

/// A full model transform per key; what MMovementEditorData bakes its list into.
class MMovementTSRAnimData final : public IMAnimationData {
public:
    struct STransformData {
        MVector3 mScale{1, 1, 1};
        MVector3 mTranslation{0, 0, 0};
        MQuaternion mRotation;
    };

    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimMovementTSR; }
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mTransforms.GetMaxTime(); }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Scale and translation in a straight line between the keys around `time`, rotation along the great arc. False,
    /// with `out` untouched, without keys.
    bool Update(float time, STransformData& out) const;

    MKeyFrames<STransformData> mTransforms;
};

/// Random offsets along a direction, up to half the amplitude either way, which jitter the camera.
class MNoiseData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimNoise; }
    /// Maximum time, amplitude, direction.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mMaxTime; }
    /// The controller jitters the camera of every viewport, not the node, and needs the viewport listener manager.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// A fresh offset from the process-wide C library generator.
    MVector3 Update() const;

    float mMaxTime = kUnboundedAnimTime;
    float mAmplitude = 0;
    MVector3 mDirection{0, 1, 0};
};

/// A uniform scale that glides from one random target to the next, one target per interval.
class MNoiseScaleData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimNoiseScale; }
    /// Frame track, interval.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mMaxTime; }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// A random value between the bounds of the keys around `time`, blended by its place between them; 1 without
    /// keys.
    float Update(float time) const;

    /// Seconds between two targets.
    float mInterval = 1;
    float mMaxTime = kUnboundedAnimTime;
    MKeyFrames<MNoiseScaleFrameData> mFrames;
};

/// The clock that every movement controller shares: nothing unless playing, then the step is the elapsed time times
/// the play speed, the motion of that step is applied, and the clock wraps. Seeking sets the time only. The datum and
/// the node are not owned; the constructor asserts when either is missing.
class MMovementController : public IMAnimationController {
public:
    MMovementController(int type, IMAnimationData* data, MSceneNode* node);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }

protected:
    /// Applies the motion of one step of `step` seconds ending at the current time.
    virtual void Move(float step) = 0;

    IMAnimationData* mData;
    MSceneNode* mNode;
};

class MAnim3DScaleAnimationController final : public MMovementController {
public:
    MAnim3DScaleAnimationController(MAnim3DScaleData* data, MSceneNode* node);

private:
    void Move(float step) override;
};

class MAnimRotationAxisController final : public MMovementController {
public:
    MAnimRotationAxisController(MAnimRotationAxisData* data, MSceneNode* node);

private:
    void Move(float step) override;
};

class MMoveTSRAnimationController final : public MMovementController {
public:
    MMoveTSRAnimationController(MMovementTSRAnimData* data, MSceneNode* node);

private:
    void Move(float step) override;
};

/// Samples a fresh offset each advance and, on every viewport change, moves that viewport's camera by the difference
/// to the offset it applied last, so the camera jitters but never drifts. Registered with the viewport listener
/// manager while it lives.
class MTranslationNoiseController final : public MMovementController, public IMViewportListener {
public:
    /// The node is not used and may be null.
    MTranslationNoiseController(MNoiseData* data, MSceneNode* node);

    void OnViewportChange(MViewport* viewport) override;

    const MVector3& GetCurrentOffset() const { return mCurrentOffset; }

private:
    void Move(float step) override;

    MVector3 mPreviousOffset{0, 0, 0};
    MVector3 mCurrentOffset{0, 0, 0};
};

/// Picks a new random target once more than an interval has passed, leaving the node alone on that advance, and
/// otherwise scales the node along the line from the previous target to the next.
class MNoiseScaleDataController final : public MMovementController {
public:
    MNoiseScaleDataController(MNoiseScaleData* data, MSceneNode* node);

    void AdvanceTime(float elapsed) override;

private:
    void Move(float) override {}

    float mSinceLast = 0;
    float mPrevious = 1;
    float mTarget = 1;
};

/// The movement data of an effect element, and the transform track they were last baked into.
class MMovementEditorData {
public:
    /// Baking stops short of this many frames: longer lists, and lists with motion that runs until stopped, are
    /// refused.
    static constexpr unsigned kMaxBakedFrames = 1u << 16;

    /// Appends the datum; asserts on an empty pointer.
    void AddMoveAnimData(MAnimationDataPtr data);
    /// Plays the list on a carrier node that starts at the asset's rotation, scale and translation, and keys the
    /// node's model transform every `step` seconds: the key at t holds the pose after t + step of motion. Empty for an
    /// empty list, a step that is not above 0, or more than kMaxBakedFrames keys; otherwise also kept as the last
    /// converted datum.
    MAnimationDataPtr ToTSRData(float step, const IMAssetData& asset);

    MAnimationDataList& GetMoveAnimData() { return mData; }
    const MAnimationDataList& GetMoveAnimData() const { return mData; }
    const MAnimationDataPtr& GetLastTSRData() const { return mLastTSRData; }

private:
    MAnimationDataList mData;
    MAnimationDataPtr mLastTSRData;
};

/// The data list as animation records (a count, then each record); the baked track is not stored.
MStream& operator<<(MStream& stream, MMovementEditorData& data);
MStream& operator<<(MStream& stream, MMovementTSRAnimData::STransformData& transform);

template <>
inline constexpr size_t kMinStreamSize<MMovementTSRAnimData::STransformData> = 10 * sizeof(float);

/// Enters every movement datum that records carry into the animation-data factory. Once, at start-up.
void RegisterMovementAnimationData();

}  // namespace Fennibar
