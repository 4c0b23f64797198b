/*
 * Moves nodes by movement data of several kinds and can bake a list of them into one key-framed
 * track. Each datum streams its parameters, computes a value in Update and makes the controller
 * that applies it. The shared AdvanceTime scales the elapsed time, moves the clock, calls the
 * controller's Move and then handles repeats; scale noise has its own version. Speed-driven kinds
 * add a small change to the node's present state, while key-framed kinds overwrite it. Translation
 * noise instead shifts the camera when the viewport changes.
 */
#include "mesh/animation/MAnimMovement.h"

#include <cmath>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/asset/IMAssetData.h"
#include "scene/camera/MCameraNode.h"
#include "scene/nodes/MSceneNode.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {
namespace {

/// Centrifugal directions shorter than this have no direction.
constexpr float kDirectionTolerance = 1e-8f;

/// A uniform number in [0, 1) from the process-wide generator.
float Uniform() {
    // lrand48 gives whole numbers from 0 to 2^31 - 1, so a draw of 2^30 becomes 0.5.
    return static_cast<float>(static_cast<double>(lrand48()) * 0x1p-31);
}

/// A rate track sampled at `time`; a track without keys has no rate.
float Rate(float time, const MKeyFrames<float>& track) {
    // For the speed-driven data a rate of 0 means that the node stays put while the clock runs on.
    return track.empty() ? 0.0f : LinearLerp(time, track);
}

MMatrix Translation(const MVector3& v) {
    MMatrix m;
    MatrixTranslation(m, v.x, v.y, v.z);
    return m;
}

MMatrix Rotation(const MVector3& axis, float angle) {
    MMatrix m;
    MatrixRotationAxis(m, axis, angle);
    return m;
}

MMatrix Product(const MMatrix& a, const MMatrix& b) {
    MMatrix out;
    MatrixMultiply(out, a, b);
    return out;
}

/// (point, 1) x m.
MVector3 Transformed(const MVector3& point, const MMatrix& m) {
    return m.TransformPoint3(point).XYZ();
}

template <class Data>
MAnimationDataPtr CloneOf(const Data& data) {
    // Data is deduced from the class whose Clone calls this, so the copy has that same class and
    // its own parameters.
    return MAnimationDataPtr(MakeSafeRefCounted<Data>(data));
}

template <class Data>
MAnimationDataPtr Create() {
    return MAnimationDataPtr(MakeSafeRefCounted<Data>());
}

// The controllers that only their data make.

class MAnimTranslationController final : public MMovementController {
public:
    MAnimTranslationController(MAnimTranslationData* data, MSceneNode* node)
        : MMovementController(kCtrlSelfRotationOrTranslation, data, node), mMotion(data) {
        // Replaces the repeat count the base class set up; the other controllers here leave theirs
        // alone.
        mRepeatsLeft = kEndless;
    }

private:
    void Move(float step) override {
        // Adds to the present position, so the motion starts from wherever the node is and
        // combines with other movements.
        mNode->SetModelTrans(mNode->GetModelTrans() + mMotion->Update(mCurrentTime, step));
    }

    const MAnimTranslationData* mMotion;
};

class MAnimSelfRotationController final : public MMovementController {
public:
    MAnimSelfRotationController(MAnimSelfRotationData* data, MSceneNode* node)
        : MMovementController(kCtrlSelfRotationOrTranslation, data, node), mMotion(data) {}

private:
    void Move(float step) override {
        // The new turn is multiplied on the right and so applies after the present rotation: the
        // axis does not turn along with the node. The position is untouched.
        mNode->SetModelRotation(
            Product(mNode->GetModelRotation(), Rotation(mMotion->mAxis, mMotion->Update(mCurrentTime, step))));
    }

    const MAnimSelfRotationData* mMotion;
};

class MAnimRevolutionController final : public MMovementController {
public:
    MAnimRevolutionController(MAnimRevolutionData* data, MSceneNode* node)
        : MMovementController(kCtrlRevolution, data, node), mMotion(data) {}

private:
    void Move(float step) override {
        // Only the position goes round the centre; the node keeps its orientation.
        mNode->SetModelTrans(Transformed(mNode->GetModelTrans(), mMotion->Update(mCurrentTime, step)));
    }

    const MAnimRevolutionData* mMotion;
};

class MAnimCentrifugalController final : public MMovementController {
public:
    MAnimCentrifugalController(MAnimCentrifugalMotionData* data, MSceneNode* node)
        : MMovementController(kCtrlCentrifugal, data, node), mMotion(data) {}

private:
    void Move(float step) override {
        MVector3 direction = mNode->GetModelTrans() - mMotion->mCentre;
        // At the centre there is no outward direction. A zero vector leaves the node there instead
        // of pushing it by a meaningless one.
        if (!direction.Normalize(kDirectionTolerance)) direction = {0, 0, 0};
        // With the centre at the origin, a node at (3, 0, 4), rate 2 and step 0.5, the direction
        // is (0.6, 0, 0.8) and the node moves by 1 to (3.6, 0, 4.8). A negative rate pulls it
        // inwards.
        mNode->SetModelTrans(mNode->GetModelTrans() + direction * mMotion->Update(mCurrentTime, step));
    }

    const MAnimCentrifugalMotionData* mMotion;
};

class MAnimScaleController final : public MMovementController {
public:
    MAnimScaleController(MAnimScaleData* data, MSceneNode* node)
        : MMovementController(kCtrlScale, data, node), mMotion(data) {}

private:
    void Move(float) override {
        const float s = mMotion->Update(mCurrentTime);
        // Sets the scale outright, replacing what the node had, so the step is not needed and no
        // error builds up.
        mNode->SetModelScale({s, s, s});
    }

    const MAnimScaleData* mMotion;
};

}  // namespace

// Speed-driven data.

MAnimationDataPtr MAnimTranslationData::Clone() const {
    return CloneOf(*this);
}

void MAnimTranslationData::Serialize(MStream& stream) {
    stream << mDirection;
    SerializeMap(stream, mSpeed);
}

MAnimationCtrlPtr MAnimTranslationData::CreateAnimCtrl(MSceneNode* node) {
    // The node is not tested here; the base constructor asserts that there is one.
    return MAnimationCtrlPtr(new MAnimTranslationController(this, node));
}

MVector3 MAnimTranslationData::Update(float time, float step) const {
    // The controller has already moved its clock, so the rate is the one at the end of the step.
    // The direction's length counts too: rate 4, step 0.25 and direction (0, 0, 2) move the node
    // by (0, 0, 2).
    return mDirection * (Rate(time, mSpeed) * step);
}

MAnimationDataPtr MAnimSelfRotationData::Clone() const {
    return CloneOf(*this);
}

void MAnimSelfRotationData::Serialize(MStream& stream) {
    // Here the track comes before the axis, unlike in the other speed-driven data, and the order
    // must stay for files to be readable.
    SerializeMap(stream, mSpeed);
    stream << mAxis;
}

MAnimationCtrlPtr MAnimSelfRotationData::CreateAnimCtrl(MSceneNode* node) {
    // Without keys there is no controller at all. ToTSRData skips such a datum, but
    // IMBaseMesh::CreateMeshAnimCtrls asserts on it.
    if (mSpeed.empty()) return {};
    return MAnimationCtrlPtr(new MAnimSelfRotationController(this, node));
}

float MAnimSelfRotationData::Update(float time, float step) const {
    return Rate(time, mSpeed) * step;
}

MAnimationDataPtr MAnimRevolutionData::Clone() const {
    return CloneOf(*this);
}

void MAnimRevolutionData::Serialize(MStream& stream) {
    stream << mAxis << mCentre;
    SerializeMap(stream, mSpeed);
}

MAnimationCtrlPtr MAnimRevolutionData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MAnimRevolutionController(this, node));
}

MMatrix MAnimRevolutionData::Update(float time, float step) const {
    // Read from left to right: bring the centre to the origin, turn, move back. For centre (1, 0,
    // 0) and a half turn about z, the point (3, 0, 0) goes to (2, 0, 0), (-2, 0, 0) and ends at
    // (-1, 0, 0).
    return Product(Product(Translation(-mCentre), Rotation(mAxis, Rate(time, mSpeed) * step)), Translation(mCentre));
}

MAnimationDataPtr MAnimCentrifugalMotionData::Clone() const {
    return CloneOf(*this);
}

void MAnimCentrifugalMotionData::Serialize(MStream& stream) {
    stream << mCentre;
    SerializeMap(stream, mSpeed);
}

MAnimationCtrlPtr MAnimCentrifugalMotionData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MAnimCentrifugalController(this, node));
}

float MAnimCentrifugalMotionData::Update(float time, float step) const {
    return Rate(time, mSpeed) * step;
}

MAnimationDataPtr MAnimRotationAxisData::Clone() const {
    return CloneOf(*this);
}

void MAnimRotationAxisData::Serialize(MStream& stream) {
    stream << mAxis << mPivot;
    SerializeMap(stream, mSpeed);
}

MAnimationCtrlPtr MAnimRotationAxisData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MAnimRotationAxisController(this, node));
}

MMatrix MAnimRotationAxisData::Update(float time, float step) const {
    // Leaves the pivot out, because the controller applies the plain turn to the orientation and
    // adds the pivot only for the position.
    return Rotation(mAxis, Rate(time, mSpeed) * step);
}

// Key-framed data.

MAnimationDataPtr MAnimScaleData::Clone() const {
    return CloneOf(*this);
}

void MAnimScaleData::Serialize(MStream& stream) {
    SerializeMap(stream, mScale);
}

MAnimationCtrlPtr MAnimScaleData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MAnimScaleController(this, node));
}

float MAnimScaleData::Update(float time) const {
    // The neutral value for a scale is 1; a 0 here would collapse the node.
    return mScale.empty() ? 1.0f : LinearLerp(time, mScale);
}

MAnimationDataPtr MAnim3DScaleData::Clone() const {
    return CloneOf(*this);
}

void MAnim3DScaleData::Serialize(MStream& stream) {
    SerializeMap(stream, mScale);
}

MAnimationCtrlPtr MAnim3DScaleData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MAnim3DScaleAnimationController(this, node));
}

MVector3 MAnim3DScaleData::Update(float time) const {
    return mScale.empty() ? MVector3(1, 1, 1) : LinearLerp(time, mScale);
}

MAnimationDataPtr MMovementTSRAnimData::Clone() const {
    return CloneOf(*this);
}

void MMovementTSRAnimData::Serialize(MStream& stream) {
    SerializeMap(stream, mTransforms);
}

MAnimationCtrlPtr MMovementTSRAnimData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MMoveTSRAnimationController(this, node));
}

bool MMovementTSRAnimData::Update(float time, STransformData& out) const {
    // Leaves `out` unchanged, so the caller must look at the result before using it.
    if (mTransforms.empty()) return false;
    STransformData previous, next;
    float w = 0;
    GetLerpData(time, mTransforms, previous, next, w);
    // Scales of 2 and 6 with w = 0.25 blend to 0.75 * 2 + 0.25 * 6 = 3.
    out.mScale = keyframes::Blend(previous.mScale, 1 - w, next.mScale, w);
    out.mTranslation = keyframes::Blend(previous.mTranslation, 1 - w, next.mTranslation, w);
    // Rotations are interpolated along the arc, since a plain weighted sum of quaternions would
    // not keep unit length.
    MQuaternion::Slerp(out.mRotation, previous.mRotation, next.mRotation, w);
    return true;
}

MStream& operator<<(MStream& stream, MMovementTSRAnimData::STransformData& transform) {
    // The quaternion goes out as x, y, z, w; reading depends on the same order.
    return stream << transform.mScale << transform.mTranslation << transform.mRotation.x << transform.mRotation.y
                  << transform.mRotation.z << transform.mRotation.w;
}

// Noise data.

MAnimationDataPtr MNoiseData::Clone() const {
    return CloneOf(*this);
}

void MNoiseData::Serialize(MStream& stream) {
    stream << mMaxTime << mAmplitude << mDirection;
}

MAnimationCtrlPtr MNoiseData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MTranslationNoiseController(this, node));
}

MVector3 MNoiseData::Update() const {
    // Subtracting 0.5 centres the noise on zero. With amplitude 2 and a draw of 0.75 the offset is
    // 0.5 times the direction. Every call draws afresh, so the time plays no part.
    return mDirection * (mAmplitude * (Uniform() - 0.5f));
}

MAnimationDataPtr MNoiseScaleData::Clone() const {
    return CloneOf(*this);
}

void MNoiseScaleData::Serialize(MStream& stream) {
    SerializeMap(stream, mFrames);
    stream << mInterval;
}

MAnimationCtrlPtr MNoiseScaleData::CreateAnimCtrl(MSceneNode* node) {
    return MAnimationCtrlPtr(new MNoiseScaleDataController(this, node));
}

float MNoiseScaleData::Update(float time) const {
    if (mFrames.empty()) return 1;
    MNoiseScaleFrameData p, n;
    float w = 0;
    GetLerpData(time, mFrames, p, n, w);
    // Each of the two neighbouring keys gets its own draw from its range before blending. A range
    // of 1 to 3 drawn at 0.5 gives 2, a range of 5 to 5 gives 5, and w = 0.5 makes 3.5.
    const float a = p.lower + Uniform() * (p.upper - p.lower);
    const float b = n.lower + Uniform() * (n.upper - n.lower);
    return a + (b - a) * w;
}

// Controllers.

MMovementController::MMovementController(int type, IMAnimationData* data, MSceneNode* node)
    : IMAnimationController(type), mData(data), mNode(node) {
    // Must come before the length is taken from the datum below.
    MAssert(data, "a movement controller without its datum");
    // Translation noise acts on the viewport's camera, so it alone may go without a node.
    MAssert(node || type == kCtrlTranslationNoise, "a movement controller without its node");
    // Taken once; a later change of the datum's length does not reach this controller.
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MMovementController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    // At speed 2, 0.1 elapsed gives a step of 0.2, and the clock and the motion both use it.
    const float step = elapsed * mPlaySpeed;
    mCurrentTime += step;
    // Runs before the repeat handling, so Move sees the time just reached, not the wrapped one.
    Move(step);
    HandleRepeatTime();
}

MAnim3DScaleAnimationController::MAnim3DScaleAnimationController(MAnim3DScaleData* data, MSceneNode* node)
    : MMovementController(kCtrl3DScale, data, node) {}

void MAnim3DScaleAnimationController::Move(float) {
    // The cast holds because the constructor accepts no other kind of datum.
    mNode->SetModelScale(static_cast<MAnim3DScaleData*>(mData)->Update(mCurrentTime));
}

MAnimRotationAxisController::MAnimRotationAxisController(MAnimRotationAxisData* data, MSceneNode* node)
    : MMovementController(kCtrlRotationAxis, data, node) {}

void MAnimRotationAxisController::Move(float step) {
    const auto* motion = static_cast<MAnimRotationAxisData*>(mData);
    // One matrix serves both orientation and position, so the node swings about the pivot like a
    // rigid body.
    const MMatrix r = motion->Update(mCurrentTime, step);
    mNode->SetModelRotation(Product(mNode->GetModelRotation(), r));
    const MMatrix aboutPivot = Product(Product(Translation(-motion->mPivot), r), Translation(motion->mPivot));
    mNode->SetModelTrans(Transformed(mNode->GetModelTrans(), aboutPivot));
}

MMoveTSRAnimationController::MMoveTSRAnimationController(MMovementTSRAnimData* data, MSceneNode* node)
    : MMovementController(kCtrlMoveTSR, data, node) {}

void MMoveTSRAnimationController::Move(float) {
    MMovementTSRAnimData::STransformData pose;
    // A track without keys leaves the node's pose as it is.
    if (!static_cast<MMovementTSRAnimData*>(mData)->Update(mCurrentTime, pose)) return;
    mNode->SetModelScale(pose.mScale);
    mNode->SetModelTrans(pose.mTranslation);
    MMatrix rotation;
    MatrixRotationQuaternion(pose.mRotation, rotation);
    mNode->SetModelRotation(rotation);
}

MTranslationNoiseController::MTranslationNoiseController(MNoiseData* data, MSceneNode* node)
    : MMovementController(kCtrlTranslationNoise, data, node) {}

void MTranslationNoiseController::Move(float) {
    // Only stores the offset; OnViewportChange carries it to the camera.
    mCurrentOffset = static_cast<MNoiseData*>(mData)->Update();
}

void MTranslationNoiseController::OnViewportChange(MViewport* viewport) {
    if (!viewport || !viewport->GetCamera()) return;
    MCameraNode& camera = *viewport->GetCamera();
    // Taking the previous offset out first keeps the noise from piling up. A camera resting at 10
    // and now at 10.2 goes to 10.2 - 0.2 - 0.1 = 9.9 for a new offset of -0.1.
    camera.SetLocalPosition(camera.GetLocalTrans() - mPreviousOffset + mCurrentOffset);
    mPreviousOffset = mCurrentOffset;
}

MNoiseScaleDataController::MNoiseScaleDataController(MNoiseScaleData* data, MSceneNode* node)
    : MMovementController(kCtrlNoiseScale, data, node) {}

void MNoiseScaleDataController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    const auto* noise = static_cast<MNoiseScaleData*>(mData);
    const float step = elapsed * mPlaySpeed;
    mCurrentTime += step;
    // Measures the way from the previous target to the present one, apart from the clock that
    // samples the track.
    mSinceLast += step;
    if (mSinceLast > noise->mInterval) {
        // The next ramp starts where the last one was heading, so the scale does not jump. On this
        // advance the node's scale is not written.
        mPrevious = mTarget;
        mTarget = noise->Update(mCurrentTime);
        mSinceLast = 0;
    } else {
        // An interval of 0 only takes this branch on an advance of 0, which stays at the previous target.
        const float along = noise->mInterval > 0 ? mSinceLast / noise->mInterval : 0.0f;
        // With interval 0.5, 0.25 since the last draw, previous 1 and target 2, the scale is 1.5.
        const float s = mPrevious + along * (mTarget - mPrevious);
        mNode->SetModelScale({s, s, s});
    }
    HandleRepeatTime();
}

// The movement data of an effect element.

void MMovementEditorData::AddMoveAnimData(MAnimationDataPtr data) {
    MAssert(data, "an empty movement datum");
    mData.push_back(std::move(data));
}

MAnimationDataPtr MMovementEditorData::ToTSRData(float step, const IMAssetData& asset) {
    // Written as a negation so that a step that is not a number is refused along with zero and
    // negative ones, before the division below.
    if (mData.empty() || !(step > 0)) return {};
    float length = 0;
    // The longest movement sets the length: data of 1 and 3 seconds are baked for 3.
    for (const MAnimationDataPtr& data : mData) length = std::max(length, data->GetMaxAnimTime());
    // Also refuses a length that is not a number.
    if (!(length / step < static_cast<float>(kMaxBakedFrames))) return {};

    // A temporary node lets the ordinary controllers do the work, so the bake combines movements
    // without touching a node of the scene.
    const auto carrier = MakeRefCounted<MSceneNode>("movementCarrier", SNT_SimpleMesh, SNMT_Model);
    // The speed-driven movements add to the present state, so the carrier has to begin at the
    // asset's own placement.
    carrier->SetModelRotation(asset.GetRotation());
    carrier->SetModelScale(asset.GetScale());
    carrier->SetModelTrans(asset.GetTranslation());
    for (const MAnimationDataPtr& data : mData) {
        if (MAnimationCtrlPtr controller = data->CreateAnimCtrl(carrier.Get()))
            carrier->GetMeshAnimCtrls().push_back(std::move(controller));
    }
    // The controllers must be in the list by now, and the carrier must be playing before it is
    // advanced.
    carrier->UpdateMaxAnimTime();
    carrier->Play();

    const auto baked = MakeSafeRefCounted<MMovementTSRAnimData>();
    for (unsigned frame = 0;; ++frame) {
        // Multiplying instead of adding up steps keeps rounding errors from growing over many
        // frames.
        const float key = static_cast<float>(frame) * step;
        // The end itself gets no key: length 1 and step 0.25 give keys at 0, 0.25, 0.5 and 0.75.
        // If all lengths are 0, the result is a datum without keys, not an empty pointer.
        if (!(key < length)) break;
        carrier->AdvanceTime(step);
        MMovementTSRAnimData::STransformData pose;
        pose.mScale = carrier->GetModelScale();
        pose.mTranslation = carrier->GetModelTrans();
        // Kept as a quaternion because playback interpolates rotations with Slerp.
        pose.mRotation = MQuaternion(carrier->GetModelRotation());
        baked->mTransforms[key] = pose;
    }
    // Replaces the previous bake; the early returns above leave that one in place.
    mLastTSRData = MAnimationDataPtr(baked);
    return mLastTSRData;
}

MStream& operator<<(MStream& stream, MMovementEditorData& data) {
    // Only the list of movements is streamed, not the last baked result.
    return stream << data.GetMoveAnimData();
}

void RegisterMovementAnimationData() {
    // Ties each type code to a function that makes an empty datum. A new kind of movement needs
    // its own entry before the factory can make it.
    MAnimDataFactory::SetCreator(kAnimTranslation, &Create<MAnimTranslationData>);
    MAnimDataFactory::SetCreator(kAnimSelfRotation, &Create<MAnimSelfRotationData>);
    MAnimDataFactory::SetCreator(kAnimRevolution, &Create<MAnimRevolutionData>);
    MAnimDataFactory::SetCreator(kAnimCentrifugalMotion, &Create<MAnimCentrifugalMotionData>);
    MAnimDataFactory::SetCreator(kAnimRotationAxis, &Create<MAnimRotationAxisData>);
    MAnimDataFactory::SetCreator(kAnimScale, &Create<MAnimScaleData>);
    MAnimDataFactory::SetCreator(kAnim3DScale, &Create<MAnim3DScaleData>);
    MAnimDataFactory::SetCreator(kAnimMovementTSR, &Create<MMovementTSRAnimData>);
    MAnimDataFactory::SetCreator(kAnimNoise, &Create<MNoiseData>);
    MAnimDataFactory::SetCreator(kAnimNoiseScale, &Create<MNoiseScaleData>);
}

}  // namespace Fennibar
