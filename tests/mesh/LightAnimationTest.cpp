/*
 * Exercises on/off light ranges from the data that holds them to the controller that plays them.
 * The data tests add or read ranges and look at what was accepted, how it is sorted and what is
 * written back. The controller test enters a function that supplies the light, plays the ranges on
 * a light model node and compares the log of switches. That function and the light behind it are
 * shared state, so the test puts both back at its end.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "mesh/animation/MLightAnimation.h"
#include "render/RSI.h"
#include "scene/lights/MLightNode.h"
#include "scene/nodes/MSceneNode.h"
#include "support/base/MemoryStream.h"
#include "support/render/LightSwitches.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

TEST(LightAnimation, TheLightIsOnInsideItsRangesOnly) {
    MLightOnOffAnimationData data;
    ASSERT_TRUE(data.AddRange({3, 4}));
    ASSERT_TRUE(data.AddRange({1, 2}));
    // The longest time is the end of the latest range, whichever order the ranges were added in.
    EXPECT_EQ(data.GetMaxAnimTime(), 4);
    struct Case {
        float time;
        bool on;
    };
    // A range leaves out its start and includes its end: with {1, 2}, time 1.0 is off and 2.0 is
    // on. Negative times are off.
    for (const Case c : {Case{1.0f, false}, Case{1.5f, true}, Case{2.0f, true}, Case{2.5f, false}, Case{4, true},
                         Case{4.5f, false}, Case{-1, false}}) {
        EXPECT_EQ(data.Update(c.time), c.on) << c.time;
    }
}

TEST(LightAnimation, RangesThatAreEmptyOrOverlapAreRefused) {
    MLightOnOffAnimationData data;
    ASSERT_TRUE(data.AddRange({1, 2}));
    ASSERT_TRUE(data.AddRange({3, 4}));
    // The refused ranges are an inverted one, one that starts inside {1, 2}, one of no length, and
    // one that begins before {1, 2} but ends inside it.
    EXPECT_FALSE(data.AddRange({2, 1}));
    EXPECT_FALSE(data.AddRange({1.5f, 3}));
    EXPECT_FALSE(data.AddRange({0, 0}));
    EXPECT_FALSE(data.AddRange({0, 1.5f}));
    EXPECT_TRUE(data.AddRange({5, 6}));
    EXPECT_TRUE(data.AddRange({0, 0.5f}));
    // The range added last is now first, because the ranges are kept sorted by start. The refused
    // ones left nothing behind, so two and two make four.
    EXPECT_EQ(data.GetAllRanges().front().mStart, 0);
    EXPECT_EQ(data.GetAllRanges().size(), 4u);
}

TEST(LightAnimation, ReadingKeepsOnlyRangesThatFitTogether) {
    // Out of order, overlapping and inverted ranges, as a damaged file might hold them.
    const Bytes file = RunFormats(R"(emit("d", u32(4) + f32(3, 4) + f32(1, 2) + f32(1.5, 3.5) + f32(6, 5)))").at("d");
    MLightOnOffAnimationData data;
    MemoryStream in(file);
    data.Serialize(in);
    // (3, 4) and (1, 2) stay. (1.5, 3.5) overlaps both of them and (6, 5) is inverted, so both are
    // dropped without failing the read, and the count written back is 2.
    ASSERT_EQ(data.GetAllRanges().size(), 2u);
    EXPECT_EQ(data.GetAllRanges()[0].mStart, 1);
    MemoryStream out;
    data.Serialize(out);
    EXPECT_EQ(out.Bytes(), RunFormats(R"(emit("d", u32(2) + f32(1, 2) + f32(3, 4)))").at("d"));
    const auto node = MakeRefCounted<MSceneNode>("n", SNT_Asset, SNMT_Model);
    EXPECT_THROW(data.CreateAnimCtrl(node.Get()), MAssertException);
}

namespace {

/// The light that the light model nodes of these tests carry.
MLightNode* gLight = nullptr;

// Ignores the node and hands out gLight, so a test has to set gLight before a controller asks for
// its light.
MLightNode* TheLight(MSceneNode&) {
    return gLight;
}

}  // namespace

TEST(LightAnimation, TheControllerSwitchesOnlyTheLightThatItSwitchedOn) {
    MLightOnOffAnimationData data;
    data.AddRange({1, 2});
    data.AddRange({3, 4});
    const auto lightModel = MakeRefCounted<MSceneNode>("lamp", SNT_LightModel, SNMT_Model);
    EXPECT_THROW(data.CreateAnimCtrl(lightModel.Get()), MAssertException) << "no light access entered";

    LightSwitches switches;
    const auto light = MakeRefCounted<MLightNode>("light", SLightData{});
    gLight = light.Get();
    // The access function is static and outlives this test, so the former one is kept and entered
    // again at the end.
    const auto former = MAnimLightController::SetLightAccess(&TheLight);
    const MAnimationCtrlPtr controller = data.CreateAnimCtrl(lightModel.Get());
    EXPECT_EQ(controller->GetCtrlType(), IMAnimationController::kCtrlLight);
    EXPECT_EQ(controller->GetMaxAnimTime(), 4);
    controller->Play();
    // Six half-second advances visit 0.5 to 3.0. The first two lie before any range and log
    // nothing, since the controller has not switched the light on yet; 3.0 is the excluded start
    // of the second range.
    for (int step = 0; step < 6; ++step) controller->AdvanceTime(0.5f);
    // On at 1.5 and 2.0, off once at 2.5, nothing at 3.0.
    EXPECT_EQ(switches.mLog, "0:on 0:on 0:off ");

    // A light that someone else switched on stays on outside the ranges.
    switches.mLog.clear();
    light->SetFixPipeLineLight(true, 3);
    // Time 0.5 is outside the ranges, so a controller that switched off whatever it found lit
    // would add an off to the log here.
    controller->SeekToTime(0);
    controller->AdvanceTime(0.5f);
    EXPECT_EQ(switches.mLog, "3:on ");
    EXPECT_TRUE(light->IsFixPipeLineLightEnabled());

    // Without ranges the cycle is 0 and the controller cannot play.
    MLightOnOffAnimationData dark;
    const MAnimationCtrlPtr idle = dark.CreateAnimCtrl(lightModel.Get());
    idle->Play();
    EXPECT_FALSE(idle->IsPlaying());
    MAnimLightController::SetLightAccess(former);
    // gLight is a bare pointer that does not keep the light alive, so it is cleared before the
    // light is released.
    gLight = nullptr;
}
