#pragma once

#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

/// Key frames whose segments each blend in their own way: straight or along a Catmull-Rom spline. Bounded by a start
/// and an end time, before and after which the first and last values hold. Instances for MVector3 and SVector2.
template <class T>
class MMultInterpolateAnimationData {
public:
    /// The numbers are stored in files.
    enum EInterpolation : int { kLinear = 1, kCatmullRom = 2 };

    struct Keyframe {
        float mTime = 0;
        int mInterpolation = kLinear;  ///< Governs the segment that starts at this key.
        T mValue{};
    };

    /// Start, end, then the keys, each as kind, time and value. Reading appends in stream order and raises the
    /// engine assertion for a kind that is neither linear nor Catmull-Rom.
    void Serialize(MStream& stream);
    /// Zero without keys; the first value for one key or up to the start time, the last from the end time on, and
    /// the blend of the segment around the time in between.
    T Update(float time) const;

    float mStartTime = 0;
    float mEndTime = 0;
    MVector<Keyframe> mKeyframes;
};

/// Key frames joined by Catmull-Rom segments throughout, bounded by the first and the last key.
template <class T>
class MCatmullRomAnimationData {
public:
    struct Keyframe {
        float mTime = 0;
        T mValue{};
    };

    /// The keys, each as time and value. Reading appends in stream order.
    void Serialize(MStream& stream);
    T Update(float time) const;

    MVector<Keyframe> mKeyframes;
};

/// Moves a node along one curve of positions.
class MCurveTranslationData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimCurveTranslation; }
    void Serialize(MStream& stream) override { mPosition.Serialize(stream); }
    float GetMaxAnimTime() const override { return mPosition.mEndTime; }
    /// Asserts without a node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    MVector3 Update(float time) const { return mPosition.Update(time); }

    MMultInterpolateAnimationData<MVector3> mPosition;
};

/// Three curves, one for each of X, Y and Z; the value of an axis is the second component of its curve.
class MCurveXYZData : public IMAnimationData {
public:
    /// X, then Y, then Z.
    void Serialize(MStream& stream) override;
    /// The latest end time of the three.
    float GetMaxAnimTime() const override;

    /// (X, Y, Z) at the time.
    MVector3 UpdateAxes(float time) const;

    MMultInterpolateAnimationData<SVector2> mX, mY, mZ;
};

/// Moves a node to the point of the three axis curves.
class MCurveXYZTranslationData final : public MCurveXYZData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimCurveXYZTranslation; }
    /// Asserts without a node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    MVector3 Update(float time) const { return UpdateAxes(time); }
};

/// Turns a node by the three axis curves, in radians: yaw from Y, pitch from X, roll from Z.
class MCurveXYZRotationData final : public MCurveXYZData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimCurveXYZRotation; }
    /// Asserts without a node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    MMatrix Update(float time) const;
};

/// Moves a node along a Catmull-Rom curve of positions that can be edited key by key.
class MAnimCurveTranslationData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimAnimCurveTranslation; }
    void Serialize(MStream& stream) override { mPosition.Serialize(stream); }
    /// The time of the last key; 0 without keys.
    float GetMaxAnimTime() const override;
    /// Asserts without a node.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    MVector3 Update(float time) const { return mPosition.Update(time); }
    /// Appends the key, then orders all keys by time.
    void AddKeyframe(float time, const MVector3& value);
    /// Removes the first key at exactly that time, if any.
    void RmvKeyframe(float time);

    MCatmullRomAnimationData<MVector3> mPosition;
};

/// Enters the four curve kinds into the animation-data factory.
void RegisterCurveAnimationData();

}  // namespace Fennibar
