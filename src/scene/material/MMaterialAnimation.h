#pragma once

#include "base/math/MathTypes.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"

// Material animations that move texture coordinates: scrolling, stepping through the cells of a sprite sheet and
// turning, for a whole pass or for one of its texture layers. The controllers write into a material pass.

namespace Fennibar {

class IMMaterialPassData;

/// Texture layers are numbered 0 to kLastTextureLayer.
inline constexpr int kLastTextureLayer = 7;

/// A texture-coordinate offset over time, for UV set 0 (UV transform 0) or any other (UV transform 1).
class MUVAnimationData : public IMAnimationData {
public:
    float GetMaxAnimTime() const override { return mMaxTime; }
    /// Maximum time, UV set, repeat time.
    void Serialize(MStream& stream) override;
    /// The offset at `time` seconds.
    virtual SVector2 Update(float time) = 0;

    int mUVSet = 0;
    float mMaxTime = 3.4e38f;
    /// Handed to the controller.
    int mRepeatTime = 1;
};

/// Scrolls at a constant speed, wrapping every 4 texture units.
class MUVSpeedAnimationData : public MUVAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimUVSpeed; }
    /// The base, speed u, speed v.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    SVector2 Update(float time) override;

    /// Texture units per second.
    float mSpeedU = 0;
    float mSpeedV = 0;
};

/// Steps through the cells of a sheet of rows and columns, row by row, one cell per frame time.
class MUVRowColumnAnimationData : public MUVAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimUVRowColumn; }
    /// The base, columns, rows, frame time.
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Offset (0, 0) for a sheet without cells or a frame time below 1.
    SVector2 Update(float time) override;

    /// rows x columns, or 0 when either is below 1.
    uint64_t GetCellCount() const;
    /// The top left of a cell, counted row by row.
    SVector2 GetCellOffset(uint64_t cell) const;

    int mRows = 1;
    int mColumns = 1;
    /// Milliseconds per cell.
    int mFrameTime = 50;
};

/// Shows a random cell of the sheet; its controller changes cell every frame time.
class MUVRowColumnRandomAnimationData : public MUVRowColumnAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimUVRowColumnRandom; }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// A cell drawn from the process-wide C library generator; never the last of several.
    SVector2 Update(float time) override;
};

/// The forms for one texture layer add its index, which must be at most kLastTextureLayer, and store it last.
class MTextureLayerUVSpeedAnimationData : public MUVSpeedAnimationData {
public:
    MTextureLayerUVSpeedAnimationData() = default;
    MTextureLayerUVSpeedAnimationData(int uvSet, float maxTime, int repeatTime, float speedU, float speedV, int layer);
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerUVSpeed; }
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    int mLayerIndex = -1;
};

class MTextureLayerUVRowColumnAnimationData : public MUVRowColumnAnimationData {
public:
    MTextureLayerUVRowColumnAnimationData() = default;
    MTextureLayerUVRowColumnAnimationData(int rows, int columns, float maxTime, int frameTime, int uvSet, int layer);
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerUVRowColumn; }
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    int mLayerIndex = -1;
};

class MTextureLayerUVRowColumnRandomAnimationData : public MUVRowColumnRandomAnimationData {
public:
    MTextureLayerUVRowColumnRandomAnimationData() = default;
    MTextureLayerUVRowColumnRandomAnimationData(int rows, int columns, float maxTime, int frameTime, int uvSet,
                                                int layer);
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerUVRowColumnRandom; }
    void Serialize(MStream& stream) override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    int mLayerIndex = -1;
};

/// Turns one texture layer about the centre of its texture, endlessly.
class MTextureLayerUVRotateAnimationData : public IMAnimationData {
public:
    MTextureLayerUVRotateAnimationData() = default;
    MTextureLayerUVRotateAnimationData(int layer, float speed);
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerUVRotate; }
    /// The layer index alone: the speed is the texture layer's.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return 3.4e38f; }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    int mLayerIndex = -1;
    /// Radians per second.
    float mSpeed = 0;
};

/// The base of the data whose only addition is a texture layer: the index, stored by Serilize.
class IMTextureLayerAnimData : public IMAnimationData {
public:
    /// Asserts for an index past kLastTextureLayer.
    void SetLayerIndex(int layer);
    int GetLayerIndex() const { return mLayerIndex; }

protected:
    void Serilize(MStream& stream);

    int mLayerIndex = -1;
};

/// A player of material data. It writes into its target pass, which the pass sets; without one it only keeps time.
class IMaterialAnimationController : public IMAnimationController {
public:
    IMaterialAnimationController() : IMAnimationController(kCtrlMaterial) {}

    void SetTarget(IMMaterialPassData* target) { mTarget = target; }
    IMMaterialPassData* GetTarget() const { return mTarget; }

protected:
    IMMaterialPassData* mTarget = nullptr;
};

/// Plays a scrolling or stepping offset into UV transform 0 or 1.
class MUVAnimationController : public IMaterialAnimationController {
public:
    /// Asserts without a datum.
    explicit MUVAnimationController(MUVAnimationData* data);

    void AdvanceTime(float elapsed) override;
    /// Moves the clock and applies the offset there.
    void SeekToTime(float time) override;
    void SeekToFrame(int) override {}
    IMAnimationData* GetAnimationData() override { return mData; }
    virtual void RewindTime(float) {}

protected:
    virtual void Apply(const SVector2& offset);

    MUVAnimationData* mData;
};

/// Plays a sheet into one texture layer.
class MTextureLayerUVAnimationController : public MUVAnimationController {
public:
    explicit MTextureLayerUVAnimationController(MTextureLayerUVRowColumnAnimationData* data);

protected:
    void Apply(const SVector2& offset) override;
};

/// Plays scrolling into one texture layer.
class MTextureLayerUVSpeedAnimationController : public MUVAnimationController {
public:
    explicit MTextureLayerUVSpeedAnimationController(MTextureLayerUVSpeedAnimationData* data);

protected:
    void Apply(const SVector2& offset) override;
};

/// Shows a random cell each frame time.
class MRandomUVAnimationController : public IMaterialAnimationController {
public:
    explicit MRandomUVAnimationController(MUVRowColumnRandomAnimationData* data);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float) override {}
    IMAnimationData* GetAnimationData() override { return mData; }

protected:
    virtual void Apply(const SVector2& offset);

    MUVRowColumnRandomAnimationData* mData;
    float mSinceChange = 0;
};

class MTextureLayerRandomUVController : public MRandomUVAnimationController {
public:
    explicit MTextureLayerRandomUVController(MTextureLayerUVRowColumnRandomAnimationData* data);

protected:
    void Apply(const SVector2& offset) override;
};

/// Turns one texture layer.
class MTextureLayerUVRotateAnimationController : public IMaterialAnimationController {
public:
    explicit MTextureLayerUVRotateAnimationController(MTextureLayerUVRotateAnimationData* data);

    void AdvanceTime(float elapsed) override;
    /// Moves the clock only.
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    MTextureLayerUVRotateAnimationData* mData;
};

/// Enters the data above that records may carry into the animation-data factory. Once, at start-up.
void RegisterMaterialAnimationData();

}  // namespace Fennibar
