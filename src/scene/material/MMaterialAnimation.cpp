/*
 * Moves the texture coordinates of material passes over time. The data classes hold the
 * parameters, stream them and work out an offset for a given time; CreateAnimCtrl pairs each with
 * a controller that keeps the clock. On AdvanceTime a controller adds the scaled elapsed time,
 * asks its data for the offset, hands it to the target pass through Apply and then lets
 * HandleRepeatTime deal with the end. The layer forms reuse this path and differ in the pass
 * setter they call and in the layer index they carry.
 */
#include "scene/material/MMaterialAnimation.h"

#include <cmath>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/math/MMath.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/material/IMMaterialData.h"

namespace Fennibar {
namespace {

/// Scrolling starts over every this many texture units, keeping its sign.
constexpr float kUVWrap = 4;

// Truncation goes towards zero, so 9 becomes 1 and -9 becomes -1. Dropping whole texture units
// does not show on a repeating texture, and it keeps the offset small enough for float precision.
float Wrap(float offset) {
    return offset - kUVWrap * std::trunc(offset / kUVWrap);
}

// Answers the index so that constructors can check it inside their initializer lists;
// kLastTextureLayer itself is still allowed.
int CheckedLayer(int layer) {
    MAssert(layer <= kLastTextureLayer, "texture layer %d", layer);
    return layer;
}

/// Fills the sheet of a row and column form.
void SetSheet(MUVRowColumnAnimationData& data, int rows, int columns, float maxTime, int frameTime, int uvSet) {
    // The repeat time is not among the values set here and keeps its default.
    data.mRows = rows;
    data.mColumns = columns;
    data.mMaxTime = maxTime;
    data.mFrameTime = frameTime;
    data.mUVSet = uvSet;
}

/// Streams the layer index that the texture-layer forms store last, then checks it.
void SerializeLayerIndex(MStream& stream, int& layer) {
    // The check has to follow the streaming, because in reading the member holds the file's index
    // only from then on.
    stream << layer;
    CheckedLayer(layer);
}

/// The milliseconds of a clock as the unsigned count that the sheet steps by, saturated as the hardware of the
/// devices converts: what is not a time or lies below 0 counts as 0, and what passes the count's range as its largest.
uint32_t Milliseconds(float time) {
    // Computed in double, so the multiplication does not round away milliseconds of a large float
    // time; 1.5 gives 1500.
    const double milliseconds = std::trunc(static_cast<double>(time) * 1000);
    // Written as a negated comparison because NaN fails every comparison and so ends up here too.
    if (!(milliseconds >= 0)) return 0;
    // Converting a double beyond the range of uint32_t is undefined in C++, so the limit is tested
    // before the cast.
    if (milliseconds >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(milliseconds);
}

template <class Data>
MAnimationDataPtr CloneOf(const Data& data) {
    return MAnimationDataPtr(new Data(data));
}

// Data is deduced from the caller's this pointer, so the controller's constructor receives the
// concrete data class; the casts in the layer controllers depend on that.
template <class Controller, class Data>
MAnimationCtrlPtr ControllerOf(Data* data) {
    return MAnimationCtrlPtr(new Controller(data));
}

template <class Data>
MAnimationDataPtr Create() {
    return MAnimationDataPtr(new Data);
}

}  // namespace

// The derived classes stream their own fields after these three, so a change of order or number
// here shifts everything behind it in stored data.
void MUVAnimationData::Serialize(MStream& stream) {
    stream << mMaxTime << mUVSet << mRepeatTime;
}

MAnimationDataPtr MUVSpeedAnimationData::Clone() const {
    return CloneOf(*this);
}

void MUVSpeedAnimationData::Serialize(MStream& stream) {
    MUVAnimationData::Serialize(stream);
    stream << mSpeedU << mSpeedV;
}

MAnimationCtrlPtr MUVSpeedAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MUVAnimationController>(this);
}

// Works from the absolute time instead of adding up steps, so seeking and playing give the same
// offset. At 3 seconds a speed of 1.5 gives 4.5, wrapped to 0.5, and a speed of -0.5 gives -1.5.
SVector2 MUVSpeedAnimationData::Update(float time) {
    return {Wrap(time * mSpeedU), Wrap(time * mSpeedV)};
}

MAnimationDataPtr MUVRowColumnAnimationData::Clone() const {
    return CloneOf(*this);
}

void MUVRowColumnAnimationData::Serialize(MStream& stream) {
    MUVAnimationData::Serialize(stream);
    // Columns are stored before rows, the reverse of the order in which the constructors take
    // them.
    stream << mColumns << mRows << mFrameTime;
}

MAnimationCtrlPtr MUVRowColumnAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MUVAnimationController>(this);
}

// Answers 0 for a sheet without rows or columns, which both Update methods test before they
// divide. The factors are widened before the product, since 65536 by 65536 cells would overflow an
// int.
uint64_t MUVRowColumnAnimationData::GetCellCount() const {
    if (mRows < 1 || mColumns < 1) return 0;
    return static_cast<uint64_t>(mRows) * static_cast<uint64_t>(mColumns);
}

// Counts cells row by row from the first. With 4 columns and 2 rows, cell 5 is column 1 of row 1
// and gives 0.25 and 0.5. Both dimensions must be at least 1, which callers ensure through
// GetCellCount.
SVector2 MUVRowColumnAnimationData::GetCellOffset(uint64_t cell) const {
    // Cells are not stored: a sheet read from a file may claim any number of them.
    const auto columns = static_cast<uint64_t>(mColumns);
    return {static_cast<float>(cell % columns) * (1.0f / static_cast<float>(mColumns)),
            static_cast<float>(cell / columns) * (1.0f / static_cast<float>(mRows))};
}

SVector2 MUVRowColumnAnimationData::Update(float time) {
    const uint64_t cells = GetCellCount();
    // Guards the division by the frame time and the remainder by the cell count below; such a
    // sheet stays at its first cell.
    if (cells == 0 || mFrameTime < 1) return {0, 0};
    // With 8 cells of 100 milliseconds, a time of 1.25 seconds gives 1250 / 100 = 12, and 12 % 8
    // shows cell 4.
    return GetCellOffset(Milliseconds(time) / static_cast<uint32_t>(mFrameTime) % cells);
}

MAnimationDataPtr MUVRowColumnRandomAnimationData::Clone() const {
    return CloneOf(*this);
}

MAnimationCtrlPtr MUVRowColumnRandomAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MRandomUVAnimationController>(this);
}

// Ignores the time and draws anew at each call, so the same cell may come twice in a row, and the
// caller has to decide how long a cell stays.
SVector2 MUVRowColumnRandomAnimationData::Update(float) {
    const uint64_t cells = GetCellCount();
    // Without this test, cells - 1 would wrap around to the largest unsigned value.
    if (cells == 0) return {0, 0};
    // lrand48 answers 0 to 2^31 - 1, so the scaled value lies from 0 up to but not including 1.
    // Its generator state is shared by the whole process.
    const double uniform = static_cast<double>(lrand48()) * 0x1p-31;
    return GetCellOffset(static_cast<uint64_t>(uniform * static_cast<double>(cells - 1)));
}

MTextureLayerUVSpeedAnimationData::MTextureLayerUVSpeedAnimationData(int uvSet, float maxTime, int repeatTime,
                                                                     float speedU, float speedV, int layer)
    : mLayerIndex(CheckedLayer(layer)) {
    mUVSet = uvSet;
    mMaxTime = maxTime;
    mRepeatTime = repeatTime;
    mSpeedU = speedU;
    mSpeedV = speedV;
}

MAnimationDataPtr MTextureLayerUVSpeedAnimationData::Clone() const {
    return CloneOf(*this);
}

// The base fields come first in the order of the form without a layer, and the index follows them.
void MTextureLayerUVSpeedAnimationData::Serialize(MStream& stream) {
    MUVSpeedAnimationData::Serialize(stream);
    SerializeLayerIndex(stream, mLayerIndex);
}

MAnimationCtrlPtr MTextureLayerUVSpeedAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MTextureLayerUVSpeedAnimationController>(this);
}

MTextureLayerUVRowColumnAnimationData::MTextureLayerUVRowColumnAnimationData(int rows, int columns, float maxTime,
                                                                             int frameTime, int uvSet, int layer)
    : mLayerIndex(CheckedLayer(layer)) {
    SetSheet(*this, rows, columns, maxTime, frameTime, uvSet);
}

MAnimationDataPtr MTextureLayerUVRowColumnAnimationData::Clone() const {
    return CloneOf(*this);
}

void MTextureLayerUVRowColumnAnimationData::Serialize(MStream& stream) {
    MUVRowColumnAnimationData::Serialize(stream);
    SerializeLayerIndex(stream, mLayerIndex);
}

MAnimationCtrlPtr MTextureLayerUVRowColumnAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MTextureLayerUVAnimationController>(this);
}

MTextureLayerUVRowColumnRandomAnimationData::MTextureLayerUVRowColumnRandomAnimationData(int rows, int columns,
                                                                                         float maxTime, int frameTime,
                                                                                         int uvSet, int layer)
    : mLayerIndex(CheckedLayer(layer)) {
    SetSheet(*this, rows, columns, maxTime, frameTime, uvSet);
}

MAnimationDataPtr MTextureLayerUVRowColumnRandomAnimationData::Clone() const {
    return CloneOf(*this);
}

void MTextureLayerUVRowColumnRandomAnimationData::Serialize(MStream& stream) {
    MUVRowColumnRandomAnimationData::Serialize(stream);
    SerializeLayerIndex(stream, mLayerIndex);
}

MAnimationCtrlPtr MTextureLayerUVRowColumnRandomAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MTextureLayerRandomUVController>(this);
}

MTextureLayerUVRotateAnimationData::MTextureLayerUVRotateAnimationData(int layer, float speed)
    : mLayerIndex(CheckedLayer(layer)), mSpeed(speed) {}

MAnimationDataPtr MTextureLayerUVRotateAnimationData::Clone() const {
    return CloneOf(*this);
}

void MTextureLayerUVRotateAnimationData::Serialize(MStream& stream) {
    SerializeLayerIndex(stream, mLayerIndex);
}

MAnimationCtrlPtr MTextureLayerUVRotateAnimationData::CreateAnimCtrl(MSceneNode*) {
    return ControllerOf<MTextureLayerUVRotateAnimationController>(this);
}

void IMTextureLayerAnimData::SetLayerIndex(int layer) {
    mLayerIndex = CheckedLayer(layer);
}

void IMTextureLayerAnimData::Serilize(MStream& stream) {
    SerializeLayerIndex(stream, mLayerIndex);
}

// Maximum time and repeat time are copied once, so later changes to them in the data do not reach
// this controller, while Update reads speeds and sheet sizes afresh each time.
MUVAnimationController::MUVAnimationController(MUVAnimationData* data) : mData(data) {
    MAssert(data);
    mMaxAnimTime = data->GetMaxAnimTime();
    SetRepeatTime(data->mRepeatTime);
}

// The offset is applied before the repeat handling, so it belongs to the clock as just advanced,
// even in the step that passes the end.
void MUVAnimationController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    Apply(mData->Update(mCurrentTime));
    HandleRepeatTime();
}

// Applies the offset at once, whether or not the controller is playing, and leaves repeats alone.
void MUVAnimationController::SeekToTime(float time) {
    mCurrentTime = time;
    Apply(mData->Update(mCurrentTime));
}

void MUVAnimationController::Apply(const SVector2& offset) {
    if (!mTarget) return;
    // Any set other than 0 goes to the second transform.
    if (mData->mUVSet != 0) {
        mTarget->SetUVTransform1(offset);
    } else {
        mTarget->SetUVTransform0(offset);
    }
}

// Taking just this data class is what makes the downcast in Apply valid, as the base keeps the
// pointer by its general type.
MTextureLayerUVAnimationController::MTextureLayerUVAnimationController(MTextureLayerUVRowColumnAnimationData* data)
    : MUVAnimationController(data) {}

void MTextureLayerUVAnimationController::Apply(const SVector2& offset) {
    if (mTarget)
        mTarget->SetTextureLayerUVTrans(static_cast<MTextureLayerUVRowColumnAnimationData*>(mData)->mLayerIndex,
                                        offset);
}

MTextureLayerUVSpeedAnimationController::MTextureLayerUVSpeedAnimationController(
    MTextureLayerUVSpeedAnimationData* data)
    : MUVAnimationController(data) {}

// Needs its own version because the layer index is a separate member of each layer data class, not
// one of their common base.
void MTextureLayerUVSpeedAnimationController::Apply(const SVector2& offset) {
    if (mTarget)
        mTarget->SetTextureLayerUVTrans(static_cast<MTextureLayerUVSpeedAnimationData*>(mData)->mLayerIndex, offset);
}

MRandomUVAnimationController::MRandomUVAnimationController(MUVRowColumnRandomAnimationData* data) : mData(data) {
    MAssert(data);
    mMaxAnimTime = data->GetMaxAnimTime();
    SetRepeatTime(data->mRepeatTime);
}

// Update picks a new cell at every call, so it is called only once the frame time has gone by, and
// the pass keeps its offset in between.
void MRandomUVAnimationController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    const float step = elapsed * mPlaySpeed;
    mCurrentTime += step;
    mSinceChange += step;
    // With a frame time of 100 and steps of 0.04 seconds, the sums are 40, 80 and 120
    // milliseconds, so the third step changes the cell. The 20 left over are dropped, which ties
    // changes to whole steps.
    if (mSinceChange * 1000 >= static_cast<float>(mData->mFrameTime)) {
        Apply(mData->Update(mCurrentTime));
        mSinceChange = 0;
    }
    HandleRepeatTime();
}

void MRandomUVAnimationController::Apply(const SVector2& offset) {
    if (!mTarget) return;
    if (mData->mUVSet != 0) {
        mTarget->SetUVTransform1(offset);
    } else {
        mTarget->SetUVTransform0(offset);
    }
}

MTextureLayerRandomUVController::MTextureLayerRandomUVController(MTextureLayerUVRowColumnRandomAnimationData* data)
    : MRandomUVAnimationController(data) {}

// Differs from the base in sending the picked cell to one texture layer, so the UV set of the data
// plays no part.
void MTextureLayerRandomUVController::Apply(const SVector2& offset) {
    if (mTarget) {
        mTarget->SetTextureLayerUVTrans(static_cast<MTextureLayerUVRowColumnRandomAnimationData*>(mData)->mLayerIndex,
                                        offset);
    }
}

MTextureLayerUVRotateAnimationController::MTextureLayerUVRotateAnimationController(
    MTextureLayerUVRotateAnimationData* data)
    : mData(data) {
    MAssert(data);
    mMaxAnimTime = data->GetMaxAnimTime();
    SetRepeatTime(1);
}

void MTextureLayerUVRotateAnimationController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    // Without a target the clock and the repeat handling still run, so a pass attached later joins
    // at the current angle.
    if (mTarget) {
        const SVector3 axis{0, 0, 1};
        MMatrix rotation;
        // The angle is the speed times the whole clock, 0.5 at 4 seconds giving 2, so no rounding
        // error builds up from step to step. The axis points along z, which turns the coordinates
        // within the texture plane.
        MMathMatrixRotationAxis(&rotation, &axis, mData->mSpeed * mCurrentTime);
        mTarget->SetTextureLayerUVRotate(mData->mLayerIndex, rotation);
    }
    HandleRepeatTime();
}

// Gives the factory creators for the plain speed and sheet forms alone; the random and
// texture-layer forms are not registered here.
void RegisterMaterialAnimationData() {
    MAnimDataFactory::SetCreator(kAnimUVSpeed, &Create<MUVSpeedAnimationData>);
    MAnimDataFactory::SetCreator(kAnimUVRowColumn, &Create<MUVRowColumnAnimationData>);
}

}  // namespace Fennibar
