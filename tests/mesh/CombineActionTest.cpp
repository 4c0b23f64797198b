/*
 * Checks the weight of a base action over time, the byte layout of a combined action's record, and
 * the lookup of a child node's socket. The layout is compared with bytes built separately by a
 * script, so a mistake shared by writing and reading would still show.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "mesh/animation/MCombineActionAnimData.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

// Outside the active span 1 to 5 the weight is 0, and inside it is 1 where no weight span applies.
// Rising from 1 to 2 gives 0.25 at 1.25, falling from 4 to 5 gives 0.25 at 4.75, and the half span
// gives 0.5 at 3.
TEST(CombineAction, BaseActionWeightsFollowTheirSpans) {
    SBaseAction action;
    action.mActiveSpan = TimeSpan(TimeSpan::kFull, 1, 5);
    action.mWeightSpans = {TimeSpan(TimeSpan::kRising, 1, 2), TimeSpan(TimeSpan::kFalling, 4, 5),
                           TimeSpan(TimeSpan::kHalf, 3, 3)};
    struct Case {
        float time, weight;
    };
    for (const Case c :
         {Case{0.5f, 0}, Case{1.25f, 0.25f}, Case{2.5f, 1}, Case{3, 0.5f}, Case{4.75f, 0.25f}, Case{5.5f, 0}}) {
        EXPECT_FLOAT_EQ(action.GetWeight(c.time), c.weight) << c.time;
    }
    // A span of no length must give 0 and not divide by zero.
    EXPECT_EQ(TimeSpan(TimeSpan::kRising, 2, 2).GetWeight(2), 0);
    EXPECT_THROW(TimeSpan(TimeSpan::kFull, 2, 1), MAssertException);
}

TEST(CombineAction, RecordsTravelInTheirFieldOrder) {
    SCombineAction action;
    action.mName = "slash";
    action.mLength = 1.5f;
    SBaseAction base;
    base.mID = 4;
    base.mFlags = 2;
    base.mActionName = "cut";
    base.mActiveSpan = TimeSpan(TimeSpan::kFull, 0, 1.5f);
    base.mWeightSpans = {TimeSpan(TimeSpan::kRising, 0, 0.5f)};
    // Filled in so that reading back can show it was left out of the stream.
    base.mNames = {"not stored"};
    action.mBaseActions = {base};
    action.mTimedIDs[0.5f] = {7, 8};
    MemoryStream out;
    out << action;
    // Written by hand from the record tables.
    const NamedBytes expected = RunFormats(R"(
span = lambda t, s, e: u32(t) + f32(s, e)
base = i32(4) + u32(2) + byte_string("cut") + span(0, 0.0, 1.5) + span(3, 0.0, 0.0) + u32(1) + span(1, 0.0, 0.5)
emit("action", byte_string("slash") + f32(1.5) + u32(1) + base + u32(0) + u32(1) + f32(0.5) + u32(2) + u32(7, 8))
)");
    EXPECT_EQ(out.Bytes(), expected.at("action"));
    SCombineAction back;
    MemoryStream in(out.Bytes());
    in << back;
    EXPECT_EQ(back.mBaseActions.at(0).mActionName, "cut");
    EXPECT_TRUE(back.mBaseActions.at(0).mNames.empty());
    EXPECT_EQ(back.mTimedIDs.at(0.5f), (MVector<unsigned>{7, 8}));
}

TEST(CombineAction, AChildNodeFindsItsFirstSocketOfAName) {
    SChildNodeDesc node;
    // Both sockets match "hand", and the first in the list wins.
    node.mSockets = {{"hand", "a", "1"}, {"hand", "b", "2"}};
    SSocketBoneDesc found;
    ASSERT_TRUE(node.GetSocketDescByName("hand", found));
    EXPECT_EQ(found.mFirstName, "a");
    EXPECT_FALSE(node.GetSocketDescByName("foot", found));
}
