#pragma once

#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/animation/MKeyFrames.h"

namespace Fennibar {

class IMBehavior;

/// Moves a whole node by key-framed translation, rotation and scale, one float track per component, through the
/// node's transform behaviour of the flavour's kind.
class MTSRAnimData : public IMAnimationData {
public:
    struct ScaleData {
        MKeyFrames<float> x, y, z;
    };
    struct RotateData {
        MKeyFrames<float> x, y, z;
    };

    /// f32 cycle length, the scale and rotation tracks, a reserved i32, the translation tracks. Writing first takes
    /// the cycle length from the latest key of all nine tracks.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mMaxTime; }
    /// A controller for scene nodes of type 1 or 9 that carry the flavour's behaviour; empty otherwise.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    MVector3 GetScaleByTime(float time) const;
    MVector3 GetTransByTime(float time) const;
    /// Rotation about x, then z, then y, by the angles of the three tracks.
    MMatrix GetRotateByTime(float time) const;

    float mMaxTime = 0;
    ScaleData mScale;
    RotateData mRotate;
    int mReserved = 0;
    MKeyFrames<float> mTransX, mTransY, mTransZ;

protected:
    /// Whether the datum drives the model transform (else the local one).
    virtual bool IsModel() const = 0;
};

/// Drives the model transform.
class MModelTSRAnimData final : public MTSRAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimModelTSR; }

protected:
    bool IsModel() const override { return true; }
};

/// Drives the local transform.
class MLocalTSRAnimData final : public MTSRAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimLocalTSR; }

protected:
    bool IsModel() const override { return false; }
};

/// Plays a TSR datum into a node's transform behaviour, which the node keeps alive.
class MTSRAnimCtrl : public IMAnimationController {
public:
    MTSRAnimCtrl(int type, MTSRAnimData* data, IMBehavior* behavior);

    /// Nothing unless playing: moves the clock, writes the behaviour, then wraps.
    void AdvanceTime(float elapsed) override;
    /// Sets the time only; the node moves on the next advance.
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }
    virtual void UpdateBehavior() = 0;

protected:
    MTSRAnimData* mData;
    IMBehavior* mBehavior;
};

class MModelTSRAnimCtrl final : public MTSRAnimCtrl {
public:
    MModelTSRAnimCtrl(MTSRAnimData* data, IMBehavior* behavior) : MTSRAnimCtrl(kCtrlModelTSR, data, behavior) {}
    void UpdateBehavior() override;
};

class MLocalTSRAnimCtrl final : public MTSRAnimCtrl {
public:
    MLocalTSRAnimCtrl(MTSRAnimData* data, IMBehavior* behavior) : MTSRAnimCtrl(kCtrlLocalTSR, data, behavior) {}
    void UpdateBehavior() override;
};

/// Enters both flavours into the animation-data factory.
void RegisterTSRAnimationData();

}  // namespace Fennibar
