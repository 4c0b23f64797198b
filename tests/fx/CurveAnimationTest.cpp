#include <gtest/gtest.h>

#include <cmath>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MIOException.h"
#include "fx/kinds/MCurveAnimation.h"
#include "scene/nodes/MSceneNode.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

constexpr float kHalfPi = 1.5707963f;

/// Reads a list of animation-data records, as an element carries them.
MAnimationDataList ReadRecords(const Bytes& bytes) {
    MemoryStream in(bytes);
    MAnimationDataList list;
    in << list;
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    return list;
}

class CurveAnimation : public testing::Test {
protected:
    CurveAnimation() { RegisterCurveAnimationData(); }
};

}  // namespace

TEST_F(CurveAnimation, EveryKindReadsAndWritesTheIndependentWritersBytes) {
    const Bytes file = RunFormats(R"(
from formats.effect_kinds import *
emit("records", records([
    curve_translation([(0, LINEAR, (0, 0, 0)), (1, CATMULL_ROM, (1, 2, 3)), (2, LINEAR, (4, 0, 0))], 0, 2),
    curve_xyz_translation([(0, LINEAR, (0, 1))], [(0, LINEAR, (0, 2)), (5, LINEAR, (1, 3))], [(3, LINEAR, (0, 4))]),
    curve_xyz_rotation([], [(0, CATMULL_ROM, (0, 0.5))], []),
    anim_curve_translation([(0.5, (1, 1, 1)), (0.25, (2, 2, 2))]),
]))
)")
                           .at("records");
    MAnimationDataList list = ReadRecords(file);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->GetType(), kAnimCurveTranslation);
    EXPECT_EQ(list[1]->GetType(), kAnimCurveXYZTranslation);
    EXPECT_EQ(list[2]->GetType(), kAnimCurveXYZRotation);
    EXPECT_EQ(list[3]->GetType(), kAnimAnimCurveTranslation);
    EXPECT_EQ(list[0]->GetMaxAnimTime(), 2);
    EXPECT_EQ(list[1]->GetMaxAnimTime(), 5);
    EXPECT_EQ(list[3]->GetMaxAnimTime(), 0.25f) << "keys stay in stream order";
    MemoryStream out;
    out << list;
    EXPECT_EQ(out.Bytes(), file);

    // Every cut fails as a short file, never as a crash or a record made up.
    for (size_t size = 0; size < file.size(); ++size) {
        MemoryStream in(Bytes(file.begin(), file.begin() + long(size)));
        MAnimationDataList partial;
        EXPECT_THROW(in << partial, MIOException) << size;
    }
}

TEST_F(CurveAnimation, AKeyOfAnUnknownInterpolationFailsTheRead) {
    const Bytes file = RunFormats(R"(
from formats.effect_kinds import *
emit("r", records([curve_translation([(0, LINEAR, (0, 0, 0)), (1, 3, (1, 0, 0))])]))
)")
                           .at("r");
    MemoryStream in(file);
    MAnimationDataList list;
    EXPECT_THROW(in << list, MAssertException);
}

TEST_F(CurveAnimation, SegmentsBlendByTheKindOfTheirFirstKey) {
    MCurveTranslationData data;
    data.mPosition.mStartTime = 0;
    data.mPosition.mEndTime = 3;
    using Key = MMultInterpolateAnimationData<MVector3>::Keyframe;
    data.mPosition.mKeyframes = {Key{0, 2, {0, 0, 0}}, Key{1, 1, {1, 0, 0}}, Key{2, 1, {3, 0, 0}},
                                 Key{3, 1, {3, 6, 0}}};
    // Worked by hand: the spline of 0, 0, 1, 3 at s = 0.5 is 0.5 x (1.125 x 1 - 0.125 x 3) = 0.375.
    const struct {
        float time;
        MVector3 value;
    } cases[] = {{-1, {0, 0, 0}},   {0.5f, {0.375f, 0, 0}}, {1, {1, 0, 0}}, {1.5f, {2, 0, 0}},
                 {2.5f, {3, 3, 0}}, {3, {3, 6, 0}},         {9, {3, 6, 0}}};
    for (const auto& c : cases) EXPECT_TRUE(FloatsNear(data.Update(c.time), c.value)) << c.time;

    MCurveTranslationData empty;
    EXPECT_TRUE(FloatsNear(empty.Update(1), {0, 0, 0}));
    MCurveTranslationData single;
    single.mPosition.mKeyframes = {Key{0.5f, 1, {7, 8, 9}}};
    EXPECT_TRUE(FloatsNear(single.Update(4), {7, 8, 9}));
}

TEST_F(CurveAnimation, BoundsOutsideTheKeysHoldTheNearerEndValue) {
    MCurveTranslationData data;
    using Key = MMultInterpolateAnimationData<MVector3>::Keyframe;
    data.mPosition.mStartTime = 0;
    data.mPosition.mEndTime = 10;
    data.mPosition.mKeyframes = {Key{2, 1, {1, 0, 0}}, Key{4, 1, {5, 0, 0}}};
    EXPECT_TRUE(FloatsNear(data.Update(1), {1, 0, 0}));
    EXPECT_TRUE(FloatsNear(data.Update(3), {3, 0, 0}));
    EXPECT_TRUE(FloatsNear(data.Update(7), {5, 0, 0}));
}

TEST_F(CurveAnimation, AxisCurvesTakeTheSecondComponentAndTurnByYawPitchRoll) {
    MCurveXYZRotationData rotation;
    EXPECT_EQ(rotation.Update(1), MMatrix::Identity);
    using Key = MMultInterpolateAnimationData<SVector2>::Keyframe;
    rotation.mY.mKeyframes = {Key{0, 1, {9, kHalfPi}}};  // yaw
    // A quarter turn about Y takes +X to -Z (row vectors, left-handed turns).
    EXPECT_TRUE(FloatsNear(rotation.Update(0).TransformPoint3({1, 0, 0}).XYZ(), {0, 0, -1}));
    rotation.mY.mKeyframes.clear();
    rotation.mX.mKeyframes = {Key{0, 1, {9, kHalfPi}}};  // pitch: +Y goes to +Z
    EXPECT_TRUE(FloatsNear(rotation.Update(0).TransformPoint3({0, 1, 0}).XYZ(), {0, 0, 1}));

    MCurveXYZTranslationData translation;
    translation.mX.mEndTime = 2;
    translation.mY.mEndTime = 5;
    translation.mZ.mEndTime = 3;
    translation.mX.mKeyframes = {Key{0, 1, {100, 1}}};
    translation.mZ.mKeyframes = {Key{0, 1, {0, 0}}, Key{3, 1, {30, 3}}};
    translation.mZ.mEndTime = 3;
    EXPECT_EQ(translation.GetMaxAnimTime(), 5);
    EXPECT_TRUE(FloatsNear(translation.Update(1), {1, 0, 1}));
}

TEST_F(CurveAnimation, EditableCurvesKeepTheirKeysInTimeOrder) {
    MAnimCurveTranslationData data;
    data.AddKeyframe(1.0f, {1, 0, 0});
    data.AddKeyframe(0.5f, {0, 0, 0});
    data.AddKeyframe(1.0f, {2, 0, 0});
    data.AddKeyframe(2.0f, {4, 0, 0});
    EXPECT_EQ(data.GetMaxAnimTime(), 2);
    data.RmvKeyframe(1.0f);
    ASSERT_EQ(data.mPosition.mKeyframes.size(), 3u);
    EXPECT_EQ(data.mPosition.mKeyframes[1].mValue.x, 2) << "only the first key at 1.0 goes";
    data.RmvKeyframe(7.0f);
    EXPECT_EQ(data.mPosition.mKeyframes.size(), 3u);
    // Through every key, flat at the ends: 0.5 x (1.125 x 2 - 0.125 x 4) at the middle of the first segment.
    EXPECT_TRUE(FloatsNear(data.Update(0.5f), {0, 0, 0}));
    EXPECT_TRUE(FloatsNear(data.Update(1.0f), {2, 0, 0}));
    EXPECT_TRUE(FloatsNear(data.Update(0.75f), {0.875f, 0, 0}));
}

TEST_F(CurveAnimation, ControllersMoveTheirNodeOnlyWhilePlaying) {
    MCurveTranslationData data;
    using Key = MMultInterpolateAnimationData<MVector3>::Keyframe;
    data.mPosition.mEndTime = 2;
    data.mPosition.mKeyframes = {Key{0, 1, {0, 0, 0}}, Key{2, 1, {0, 4, 0}}};
    const auto node = MakeRefCounted<MSceneNode>("n", SNT_3DPlane, SNMT_Model);
    const MAnimationCtrlPtr controller = data.CreateAnimCtrl(node.Get());
    EXPECT_EQ(controller->GetCtrlType(), IMAnimationController::kCtrlCurve);
    EXPECT_EQ(controller->GetMaxAnimTime(), 2);
    EXPECT_EQ(controller->GetAnimationData(), &data);

    controller->AdvanceTime(0.5f);
    controller->SeekToTime(1.0f);
    EXPECT_TRUE(FloatsNear(node->GetModelTrans(), {0, 0, 0})) << "stopped, and seeking alone moves nothing";
    controller->Play();
    controller->AdvanceTime(0.5f);
    EXPECT_TRUE(FloatsNear(node->GetModelTrans(), {0, 3, 0}));
    EXPECT_TRUE(node->IsModelDirty());

    MCurveXYZRotationData rotation;
    using Key2 = MMultInterpolateAnimationData<SVector2>::Keyframe;
    rotation.mY.mEndTime = 1;
    rotation.mY.mKeyframes = {Key2{0, 1, {0, 0}}, Key2{1, 1, {0, 2 * kHalfPi}}};
    const MAnimationCtrlPtr turner = rotation.CreateAnimCtrl(node.Get());
    turner->Play();
    turner->AdvanceTime(0.5f);
    EXPECT_TRUE(FloatsNear(node->GetModelRotation().TransformPoint3({1, 0, 0}).XYZ(), {0, 0, -1}));
    EXPECT_THROW(rotation.CreateAnimCtrl(nullptr), MAssertException);
}
