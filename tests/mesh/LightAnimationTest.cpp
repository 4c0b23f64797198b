#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "mesh/animation/MLightAnimation.h"
#include "scene/nodes/MSceneNode.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

TEST(LightAnimation, TheLightIsOnInsideItsRangesOnly) {
    MLightOnOffAnimationData data;
    ASSERT_TRUE(data.AddRange({3, 4}));
    ASSERT_TRUE(data.AddRange({1, 2}));
    EXPECT_EQ(data.GetMaxAnimTime(), 4);
    struct Case {
        float time;
        bool on;
    };
    for (const Case c : {Case{1.0f, false}, Case{1.5f, true}, Case{2.0f, true}, Case{2.5f, false}, Case{4, true},
                         Case{4.5f, false}, Case{-1, false}}) {
        EXPECT_EQ(data.Update(c.time), c.on) << c.time;
    }
}

TEST(LightAnimation, RangesThatAreEmptyOrOverlapAreRefused) {
    MLightOnOffAnimationData data;
    ASSERT_TRUE(data.AddRange({1, 2}));
    ASSERT_TRUE(data.AddRange({3, 4}));
    EXPECT_FALSE(data.AddRange({2, 1}));
    EXPECT_FALSE(data.AddRange({1.5f, 3}));
    EXPECT_FALSE(data.AddRange({0, 0}));
    EXPECT_FALSE(data.AddRange({0, 1.5f}));
    EXPECT_TRUE(data.AddRange({5, 6}));
    EXPECT_TRUE(data.AddRange({0, 0.5f}));
    EXPECT_EQ(data.GetAllRanges().front().mStart, 0);
    EXPECT_EQ(data.GetAllRanges().size(), 4u);
}

TEST(LightAnimation, ReadingKeepsOnlyRangesThatFitTogether) {
    // Out of order, overlapping and inverted ranges, as a damaged file might hold them.
    const Bytes file = RunFormats(R"(emit("d", u32(4) + f32(3, 4) + f32(1, 2) + f32(1.5, 3.5) + f32(6, 5)))").at("d");
    MLightOnOffAnimationData data;
    MemoryStream in(file);
    data.Serialize(in);
    ASSERT_EQ(data.GetAllRanges().size(), 2u);
    EXPECT_EQ(data.GetAllRanges()[0].mStart, 1);
    MemoryStream out;
    data.Serialize(out);
    EXPECT_EQ(out.Bytes(), RunFormats(R"(emit("d", u32(2) + f32(1, 2) + f32(3, 4)))").at("d"));
    const auto node = MakeRefCounted<MSceneNode>("n", SNT_Asset, SNMT_Model);
    EXPECT_THROW(data.CreateAnimCtrl(node.Get()), MAssertException);
}
