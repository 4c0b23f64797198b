/*
 * Plays movement data on nodes and compares the resulting pose with values worked out by hand. A
 * datum makes a controller for a node, and Play sets its speed, starts it and advances it in equal
 * steps; the noise tests also seed the random generator so that each draw is known. Later tests
 * bake several movements into one key-framed track and send all ten kinds of data through the
 * stream and back. The camera test needs the viewport listener manager to exist before its
 * viewport and to outlast it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "mesh/animation/MAnimMovement.h"
#include "scene/asset/IMAssetData.h"
#include "scene/camera/MCameraNode.h"
#include "scene/nodes/MModelNode.h"
#include "scene/nodes/MSceneNode.h"
#include "scene/viewport/MViewport.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

constexpr float kPi = 3.14159265f;

MSceneNodePtr NodeAt(const MVector3& position) {
    auto node = MakeRefCounted<MSceneNode>("n", SNT_Asset, SNMT_Model);
    node->SetModelTrans(position);
    return node;
}

/// Plays the datum's controller on the node in `steps` advances of `dt` seconds.
MAnimationCtrlPtr Play(IMAnimationData& data, MSceneNode& node, int steps, float dt, float speed = 1) {
    MAnimationCtrlPtr controller = data.CreateAnimCtrl(&node);
    controller->SetPlaySpeed(speed);
    controller->Play();
    for (int i = 0; i < steps; ++i) controller->AdvanceTime(dt);
    return controller;
}

void ExpectNear(const MVector3& actual, const MVector3& expected, const char* what) {
    // Poses built from many float steps and sines carry rounding errors, so each component may be
    // off by 1e-4.
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The least that can be instantiated of an asset: it reads nothing and makes no node. Baking needs
// only the transform that the base class holds.
class BareAsset final : public IMAssetData {
public:
    BareAsset() : IMAssetData(0) {}
    void Serialize(MStream&) override {}
    MRefCountPtr<MModelNode> CreateModelNode(const MString&) override { return {}; }
};

}  // namespace

TEST(MovementAnimation, SpeedDrivenMotionAddsEachAdvancesShare) {
    MAnimTranslationData translation;
    translation.mDirection = {1, 0, 0};
    // Each entry is a time and a speed. A single key holds for all times, so an advance of 0.1
    // seconds moves the node 2 x 0.1 = 0.2 units.
    translation.mSpeed = {{0.0f, 2.0f}};
    MAnimRevolutionData revolution;
    revolution.mAxis = {0, 1, 0};
    revolution.mSpeed = {{0.0f, kPi}};
    MAnimCentrifugalMotionData centrifugal;
    centrifugal.mSpeed = {{0.0f, 5.0f}};
    MAnimRotationAxisData aboutPivot;
    aboutPivot.mAxis = {0, 1, 0};
    aboutPivot.mPivot = {1, 0, 0};
    aboutPivot.mSpeed = {{0.0f, kPi / 2}};
    const struct {
        const char* what;
        // A reference, because the data classes differ and each case has to reach its own
        // CreateAnimCtrl.
        IMAnimationData& data;
        MVector3 start;
        int steps;
        float speed;
        MVector3 end;
    } cases[] = {
        {"translation at speed 1", translation, {0, 0, 0}, 1, 1, {0.2f, 0, 0}},
        {"translation at speed 2", translation, {0, 0, 0}, 1, 2, {0.4f, 0, 0}},
        // Half a turn about the vertical in one second, in ten steps.
        {"revolution", revolution, {1, 0, 0}, 10, 1, {-1, 0, 0}},
        // A 3-4-5 triangle: five units further along the same ray.
        {"centrifugal", centrifugal, {0, 3, 4}, 10, 1, {0, 6, 8}},
        // A quarter turn about the vertical through (1, 0, 0); with row vectors +x turns towards -z.
        {"rotation about a pivot", aboutPivot, {2, 0, 0}, 10, 1, {1, 0, -1}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh node, since the motion adds to whatever place the node already
        // has.
        const MSceneNodePtr node = NodeAt(c.start);
        Play(c.data, *node, c.steps, 0.1f, c.speed);
        ExpectNear(node->GetModelTrans(), c.end, c.what);
        EXPECT_TRUE(node->IsModelDirty()) << c.what;
    }
    // The pivot's quarter turn also turned the node itself: its +x axis now points along -z.
    const MSceneNodePtr node = NodeAt({2, 0, 0});
    // Ten steps of 0.1 seconds at a quarter turn a second make one quarter turn.
    Play(aboutPivot, *node, 10, 0.1f);
    MVector3 axis;
    Vec3TransformNormal(axis, {1, 0, 0}, node->GetModelRotation());
    ExpectNear(axis, {0, 0, -1}, "rotation");
}

TEST(MovementAnimation, ControllersReportTheirTypesAndSelfRotationNeedsASpeed) {
    const MSceneNodePtr node = NodeAt({0, 0, 0});
    MAnimSelfRotationData spin;
    // Without speed keys the self-rotation gives an empty controller, while the translation
    // further down gets one even though it has none.
    EXPECT_FALSE(spin.CreateAnimCtrl(node.Get()));
    spin.mSpeed = {{0.0f, kPi}};
    // Five steps of 0.1 seconds at half a turn a second make the quarter turn checked below. No
    // axis is set, so the turn goes about the default one.
    Play(spin, *node, 5, 0.1f);
    MVector3 side;
    Vec3TransformNormal(side, {1, 0, 0}, node->GetModelRotation());
    // A quarter turn about -z takes +x to -y with row vectors, as a quarter about +z takes it to +y.
    ExpectNear(side, {0, -1, 0}, "spin");
    ExpectNear(node->GetModelTrans(), {0, 0, 0}, "spinning in place");

    MAnimTranslationData translation;
    const MAnimationCtrlPtr moving = translation.CreateAnimCtrl(node.Get());
    EXPECT_EQ(moving->GetCtrlType(), IMAnimationController::kCtrlSelfRotationOrTranslation);
    // Speed-driven motion has no last key to end at, so it repeats endlessly and its time has no
    // bound.
    EXPECT_EQ(moving->GetRepeatsLeft(), IMAnimationController::kEndless);
    EXPECT_EQ(moving->GetMaxAnimTime(), kUnboundedAnimTime);
    EXPECT_EQ(MNoiseScaleData().CreateAnimCtrl(node.Get())->GetCtrlType(), IMAnimationController::kCtrlNoiseScale);
    EXPECT_EQ(MMovementTSRAnimData().CreateAnimCtrl(node.Get())->GetCtrlType(), IMAnimationController::kCtrlMoveTSR);
    EXPECT_THROW(translation.CreateAnimCtrl(nullptr), MAssertException);
}

TEST(MovementAnimation, KeyFramedScaleAndTransformFollowTheirTracks) {
    const MSceneNodePtr node = NodeAt({0, 0, 0});
    MAnim3DScaleData scale;
    scale.mScale = {{0.0f, MVector3(1, 1, 1)}, {1.0f, MVector3(3, 5, 1)}};
    // Halfway between the keys, x is (1 + 3) / 2 = 2, y is (1 + 5) / 2 = 3 and z stays 1.
    Play(scale, *node, 1, 0.5f);
    ExpectNear(node->GetModelScale(), {2, 3, 1}, "3D scale");

    MMovementTSRAnimData tsr;
    // The first key keeps its defaults: no translation, no rotation and scale 1. That is why
    // halfway gives a translation of 2 and a scale of (1 + 3) / 2 = 2.
    MMovementTSRAnimData::STransformData first, second;
    second.mTranslation = {4, 0, 0};
    second.mScale = {3, 3, 3};
    second.mRotation = MQuaternion(MVector3(0, 1, 0), kPi / 2);
    tsr.mTransforms = {{0.0f, first}, {2.0f, second}};
    // The length of the track is the time of its last key, so one second is halfway.
    EXPECT_EQ(tsr.GetMaxAnimTime(), 2);
    Play(tsr, *node, 1, 1.0f);
    ExpectNear(node->GetModelTrans(), {2, 0, 0}, "halfway");
    ExpectNear(node->GetModelScale(), {2, 2, 2}, "halfway scale");
    // Halfway along the quarter turn is an eighth of a turn.
    MVector3 axis;
    Vec3TransformNormal(axis, {1, 0, 0}, node->GetModelRotation());
    ExpectNear(axis, {std::cos(kPi / 4), 0, -std::sin(kPi / 4)}, "halfway rotation");
}

TEST(MovementAnimation, ScaleNoiseGlidesAndPicksATargetOnlyAfterAnInterval) {
    MNoiseScaleData noise;
    noise.mInterval = 0.5f;
    // The frame names the upper bound first and the lower second, so targets are drawn between 2
    // and 4.
    noise.mFrames = {{0.0f, MNoiseScaleFrameData{4, 2}}};
    const MSceneNodePtr node = NodeAt({0, 0, 0});
    // Seeded before the controller is made, so that the first number it draws is the generator's
    // first.
    srand48(0);
    const MAnimationCtrlPtr controller = Play(noise, *node, 2, 0.25f);
    // Two advances of 0.25 are not more than the interval: the node glides towards the first target, which is 1.
    ExpectNear(node->GetModelScale(), {1, 1, 1}, "before the first target");
    // 7 is a scale that the noise cannot produce, so finding it untouched proves that the next
    // advance writes nothing. That advance brings the time to 0.75, past the interval, and only
    // draws the target.
    node->SetModelScale({7, 7, 7});
    controller->AdvanceTime(0.25f);
    ExpectNear(node->GetModelScale(), {7, 7, 7}, "the advance that picks a target leaves the node");
    // The target drawn: lower + u x (upper - lower), with the generator's first number after srand48(0).
    const float target = 2 + static_cast<float>(366850414 * 0x1p-31) * 2;
    // A further 0.25 seconds is half of the 0.5 interval. The first draw is about 0.171, so the
    // target is about 2.342 and the scale about 1.671. The glide starts from the former target 1,
    // not from the 7 set on the node.
    controller->AdvanceTime(0.25f);
    const float expected = 1 + 0.5f * (target - 1);
    ExpectNear(node->GetModelScale(), {expected, expected, expected}, "halfway to the target");
}

TEST(MovementAnimation, CameraNoiseJittersWithoutDrifting) {
    MViewportListenerManager::CreateInstance();
    {
        MViewport viewport(64, 64, 0, false, SProjectInfo{0, 1, 100, 0.9f, 1, 64, 64});
        const auto camera = MakeRefCounted<MCameraNode>("camera");
        camera->Init(CT_Free, {0, 0, 1}, {1, 0, 0}, {0, 0, -10});
        ASSERT_TRUE(viewport.SelectCamera(camera));
        MNoiseData noise;
        noise.mAmplitude = 2;
        noise.mDirection = {1, 0, 0};
        // This noise takes no node: it moves the camera selected in the viewport, so null is
        // accepted here, where a translation asserts.
        const MAnimationCtrlPtr controller = noise.CreateAnimCtrl(nullptr);
        auto& jitter = static_cast<MTranslationNoiseController&>(*controller);
        controller->Play();
        srand48(0);
        float last = 0;
        for (int frame = 0; frame < 3; ++frame) {
            // The advance comes before the viewport notice, so that the camera is compared with
            // the offset of the current frame.
            controller->AdvanceTime(0.1f);
            MViewportListenerManager::GetInstance()->OnViewportChange(&viewport);
            last = jitter.GetCurrentOffset().x;
            // The offset is the amplitude 2 times a number from -0.5 to 0.5, so it stays within
            // one unit either way.
            EXPECT_LE(std::fabs(last), 1.0f);
            // x is the latest offset alone, not the sum of all so far: each frame takes the former
            // offset back before adding its own.
            ExpectNear(camera->GetLocalPosition(), {last, 0, -10}, "jittered");
        }
        // The third number after srand48(0), one drawn for each frame. It is about 0.096, which
        // gives 2 x (0.096 - 0.5), or about -0.807.
        EXPECT_EQ(last, 2 * (static_cast<float>(206956554 * 0x1p-31) - 0.5f));
        // Once the noise stops, the last offset stays where it was put.
        controller->Stop();
        MViewportListenerManager::GetInstance()->OnViewportChange(&viewport);
        ExpectNear(camera->GetLocalPosition(), {last, 0, -10}, "held");
    }
    MViewportListenerManager::ReleaseInstance();
}

TEST(MovementAnimation, BakingKeysThePoseAfterEachStep) {
    MMovementEditorData editor;
    BareAsset asset;
    asset.SetTranslation({1, 2, 3});
    // With no movement added there is nothing to bake, and the answer is an empty pointer. A step
    // of 0 is refused the same way below.
    EXPECT_FALSE(editor.ToTSRData(0.25f, asset));
    auto scale = MakeSafeRefCounted<MAnimScaleData>();
    scale->mScale = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    editor.AddMoveAnimData(MAnimationDataPtr(scale));
    EXPECT_FALSE(editor.ToTSRData(0, asset));
    // One second in steps of 0.25 gives four keys, at 0 to 0.75. Each key holds the pose reached
    // at the end of its step: key 0 has scale 1.5, key 0.75 has scale 3, and no key holds the
    // starting scale 1.
    const MAnimationDataPtr baked = editor.ToTSRData(0.25f, asset);
    ASSERT_TRUE(baked);
    // The editor keeps the last track it baked and hands out that same object.
    EXPECT_EQ(editor.GetLastTSRData(), baked);
    const auto& track = static_cast<MMovementTSRAnimData&>(*baked).mTransforms;
    ASSERT_EQ(track.size(), 4u);
    const float keys[] = {0, 0.25f, 0.5f, 0.75f};
    auto frame = track.begin();
    for (const float key : keys) {
        EXPECT_EQ(frame->first, key);
        // The scale a quarter second later on the line from 1 to 3; the asset's place is kept.
        const float s = 1 + 2 * (key + 0.25f);
        ExpectNear(frame->second.mScale, {s, s, s}, "scale");
        ExpectNear(frame->second.mTranslation, {1, 2, 3}, "translation");
        ++frame;
    }
    // Motion that runs until stopped cannot be baked.
    editor.AddMoveAnimData(MAnimationDataPtr(MakeSafeRefCounted<MAnimTranslationData>()));
    // The scale is still in the list, so a single unbounded movement is enough to refuse the whole
    // bake.
    EXPECT_FALSE(editor.ToTSRData(0.25f, asset));
    EXPECT_THROW(editor.AddMoveAnimData({}), MAssertException);
}

TEST(MovementAnimation, EditorDataRoundTripWithTheWriterAndRefuseEveryCut) {
    // Reading has to build an object of the right class for each record, so the classes are
    // registered before the first read.
    RegisterMovementAnimationData();
    const Bytes file = RunFormats(R"(
from formats.animation import *
emit("list", records([
    translation({0: 2.0, 1.5: 3.0}, direction=(1, 0, 0)),
    self_rotation({0: 1.0}, axis=(0, 1, 0)),
    revolution({0: 3.0}, axis=(0, 1, 0), centre=(1, 2, 3)),
    centrifugal({0.5: 4.0}, centre=(0, 1, 0)),
    rotation_axis({0: 1.0}, axis=(1, 0, 0), pivot=(0, 0, 2)),
    scale({0: 1.0, 2: 4.0}),
    scale_3d({1: (1, 2, 3)}),
    movement_tsr({0: ((1, 1, 1), (0, 5, 0), (0, 0, 0, 1))}),
    noise(0.5, direction=(0, 0, 1), max_time=9),
    noise_scale({0: (3, 1)}, interval=0.25),
]))
)")
                           .at("list");
    MMovementEditorData editor;
    MemoryStream in(file);
    in << editor;
    const MAnimationDataList& list = editor.GetMoveAnimData();
    ASSERT_EQ(list.size(), 10u);
    // The types in the order in which the script wrote the records. The casts below pick entries
    // by position and rely on it.
    const int types[] = {kAnimTranslation,  kAnimSelfRotation, kAnimRevolution, kAnimCentrifugalMotion,
                         kAnimRotationAxis, kAnimScale,        kAnim3DScale,    kAnimMovementTSR,
                         kAnimNoise,        kAnimNoiseScale};
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->GetType(), types[i]) << i;
    const auto& revolution = static_cast<const MAnimRevolutionData&>(*list[2]);
    EXPECT_EQ(revolution.mCentre, MVector3(1, 2, 3));
    EXPECT_EQ(revolution.mAxis, MVector3(0, 1, 0));
    // The scale ends at its last key, 2, while the noise has no keys and takes its length from the
    // stored 9.
    EXPECT_EQ(static_cast<const MAnimScaleData&>(*list[5]).GetMaxAnimTime(), 2);
    EXPECT_EQ(static_cast<const MNoiseData&>(*list[8]).GetMaxAnimTime(), 9);
    EXPECT_EQ(static_cast<const MNoiseScaleData&>(*list[9]).mInterval, 0.25f);
    // The script wrote (3, 1), upper bound first, so the lower one is 1.
    EXPECT_EQ(static_cast<const MNoiseScaleData&>(*list[9]).mFrames.at(0).lower, 1);

    // Clones are deep, and writing the clones gives the writer's bytes.
    MMovementEditorData copy;
    for (const MAnimationDataPtr& data : list) copy.AddMoveAnimData(data->Clone());
    // Clearing the original after cloning shows whether the keys are shared: if they were, the
    // copy would write an empty scale track and the bytes would differ.
    static_cast<MAnimScaleData&>(*list[5]).mScale.clear();
    MemoryStream out;
    out << copy;
    EXPECT_EQ(out.Bytes(), file);

    // The cuts run from an empty stream to one byte short of the whole, including those that fall
    // between two records. Any kind of exception will do, since a cut can be noticed in different
    // places.
    for (size_t size = 0; size < file.size(); ++size) {
        MMovementEditorData cut;
        MemoryStream part(Bytes(file.begin(), file.begin() + static_cast<long>(size)));
        EXPECT_ANY_THROW(part << cut) << size;
    }
}
