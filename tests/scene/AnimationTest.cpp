/*
 * Pins down the clock that animation controllers share, the key frame maps, and the factory that
 * turns type codes into animation records. Player pairs a two-key track with its controller and
 * starts it, so that tests only advance it and look at time, repeats and state. Recorder logs
 * virtual calls to show which clock operations go through them. Records can be made only while
 * their creators are entered, which a TestKinds object sees to for the test kinds; they then
 * travel through memory streams as a type code followed by a body.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "base/log/MAssert.h"
#include "scene/animation/MAnimDataFactory.h"
#include "support/base/MemoryStream.h"
#include "support/scene/TestKinds.h"

using namespace Fennibar;

namespace {

using State = IMAnimationController::EState;
using Bytes = std::vector<unsigned char>;

/// A track from 0 to `cycle` seconds, played by its controller.
struct Player {
    explicit Player(float cycle, int repeats = 1) : track(Track(cycle)) {
        // Repeats are set before Play, because Play with no repeats left does not start the clock.
        controller.SetRepeatTime(repeats);
        controller.Play();
    }
    static TestTrack Track(float cycle) {
        TestTrack track;
        track.mKeys = {{0.0f, 0.0f}, {cycle, cycle}};
        return track;
    }
    TestTrack track;
    // Built from the address of track, so track has to be declared first.
    TestTrackCtrl controller{&track};
};

/// Records the virtual calls that the clock rules make.
struct Recorder : TestTrackCtrl {
    using TestTrackCtrl::TestTrackCtrl;
    void Reset(float time, bool restore) override {
        calls += restore ? "R" : "r";
        TestTrackCtrl::Reset(time, restore);
    }
    // Only records: the clock does not move, so a later change of time cannot have come through
    // here.
    void SeekToTime(float time) override { seeks.push_back(time); }
    std::string calls;
    std::vector<float> seeks;
};

}  // namespace

TEST(AnimationController, StartsStoppedAndPlaysOnlyWithACycleAndRepeatsLeft) {
    TestTrack empty;
    TestTrackCtrl idle(&empty);
    EXPECT_EQ(idle.GetState(), State::kStopped);
    EXPECT_EQ(idle.GetRepeatTime(), 1);
    EXPECT_EQ(idle.GetRepeatsLeft(), 1);
    EXPECT_EQ(idle.GetPlaySpeed(), 1.0f);
    EXPECT_EQ(idle.GetCtrlType(), IMAnimationController::kCtrlMaterial);
    idle.Play();
    EXPECT_EQ(idle.GetState(), State::kStopped);  // no cycle: it never plays, and never wraps
    idle.SeekToTime(5);
    idle.HandleRepeatTime();
    EXPECT_EQ(idle.GetCurrentTime(), 5.0f);

    Player player(1.0f);
    EXPECT_EQ(player.controller.GetState(), State::kPlaying);
    player.controller.SetRepeatTime(0);
    player.controller.Play();
    EXPECT_EQ(player.controller.GetState(), State::kStopped);
}

TEST(AnimationController, EachCycleSpendsARepeatUntilItStops) {
    Player player(1.0f, 3);
    // Each wrap at 1.0 puts the time back to 0 and spends a repeat. The third wrap spends the last
    // one, which stops the controller and restores the count to 3.
    const struct {
        float time;
        int left;
        State state;
    } afterEachHalfSecond[] = {
        {0.5f, 3, State::kPlaying}, {0.0f, 2, State::kPlaying}, {0.5f, 2, State::kPlaying},
        {0.0f, 1, State::kPlaying}, {0.5f, 1, State::kPlaying}, {0.0f, 3, State::kStopped},
    };
    for (const auto& expected : afterEachHalfSecond) {
        player.controller.AdvanceTime(0.5f);
        const int step = static_cast<int>(&expected - afterEachHalfSecond);
        EXPECT_EQ(player.controller.GetCurrentTime(), expected.time) << step;
        EXPECT_EQ(player.controller.GetRepeatsLeft(), expected.left) << step;
        EXPECT_EQ(player.controller.GetState(), expected.state) << step;
    }
    player.controller.AdvanceTime(0.5f);  // a stopped controller does not move
    EXPECT_EQ(player.controller.GetCurrentTime(), 0.0f);
}

TEST(AnimationController, OneLongAdvanceWrapsSeveralCycles) {
    // With a cycle of 1 second, 2.5 seconds hold two full cycles. Three repeats leave one and time
    // 0.5; two repeats run out, so the rest of the time is dropped. kEndless is a plain count that
    // also goes down: 1e9 seconds take a billion from it, while 1e30 or infinity exceed it and
    // stop the clock.
    const struct {
        int left;
        float elapsed;
        float time;
        int leftAfter;
        State state;
    } cases[] = {
        {3, 2.5f, 0.5f, 1, State::kPlaying},
        {2, 2.5f, 0.0f, 2, State::kStopped},  // stopping restores the repeats
        {IMAnimationController::kEndless, 1e9f, 0.0f, IMAnimationController::kEndless - 1000000000, State::kPlaying},
        {IMAnimationController::kEndless, 1e30f, 0.0f, IMAnimationController::kEndless, State::kStopped},
        {IMAnimationController::kEndless, std::numeric_limits<float>::infinity(), 0.0f, IMAnimationController::kEndless,
         State::kStopped},
    };
    for (const auto& c : cases) {
        Player player(1.0f, c.left);
        player.controller.AdvanceTime(c.elapsed);
        EXPECT_FLOAT_EQ(player.controller.GetCurrentTime(), c.time) << c.elapsed;
        EXPECT_EQ(player.controller.GetRepeatsLeft(), c.leftAfter) << c.elapsed;
        EXPECT_EQ(player.controller.GetState(), c.state) << c.elapsed;
    }
}

TEST(AnimationController, ClockOperationsFollowTheSharedRules) {
    TestTrack track = Player::Track(2.0f);
    Recorder recorder(&track);
    recorder.SetRepeatTime(4);
    recorder.Play();
    recorder.Pause();
    EXPECT_EQ(recorder.GetState(), State::kPaused);
    recorder.Stop();
    EXPECT_EQ(recorder.calls, "R");  // Stop resets through the virtual
    EXPECT_EQ(recorder.GetState(), State::kStopped);

    EXPECT_EQ(recorder.GetAnimTotalTime(), 8.0f);
    recorder.SetRepeatTime(IMAnimationController::kEndless);
    EXPECT_EQ(std::bit_cast<uint32_t>(recorder.GetAnimTotalTime()), 0x78D18A8Bu);

    // Frames become seconds at 40 a second: 40 gives 1.0 and -4 gives -0.1. The negative time is
    // passed unclamped to the virtual SeekToTime.
    recorder.SeekToFrame(40);
    recorder.SeekToFrame(-4);
    EXPECT_EQ(recorder.seeks, (std::vector<float>{1.0f, -0.1f}));

    Player source(3.0f, 5);
    source.controller.SetPlaySpeed(2);
    source.controller.AdvanceTime(1);
    // The source stands at 1 * 2 = 2 seconds of its 3. Synchronize takes over its state, time,
    // cycle, speed and repeats, so the cycle becomes 3 although the recorder's own track ends at
    // 2. As SeekToTime moves nothing here, the time must have been set directly.
    recorder.Synchronize(&source.controller);
    EXPECT_EQ(recorder.GetState(), State::kPlaying);
    EXPECT_EQ(recorder.GetCurrentTime(), 2.0f);
    EXPECT_EQ(recorder.GetMaxAnimTime(), 3.0f);
    EXPECT_EQ(recorder.GetPlaySpeed(), 2.0f);
    EXPECT_EQ(recorder.GetRepeatTime(), 5);
    EXPECT_EQ(recorder.GetCtrlType(), IMAnimationController::kCtrlMaterial);
}

TEST(KeyFrames, LinearLerpClampsAtBothEnds) {
    const MKeyFrames<float> keys{{0.0f, 0.0f}, {2.0f, 10.0f}};
    const struct { float time, value; } samples[] = {{-1, 0}, {0, 0}, {1, 5}, {2, 10}, {7, 10}};
    for (const auto& s : samples) EXPECT_EQ(LinearLerp(s.time, keys), s.value) << s.time;

    const MKeyFrames<float> single{{3.0f, 4.0f}};
    for (const float time : {-5.0f, 3.0f, 9.0f}) EXPECT_EQ(LinearLerp(time, single), 4.0f);
    EXPECT_EQ(single.GetMaxTime(), 3.0f);
    EXPECT_EQ(MKeyFrames<float>().GetMaxTime(), 0.0f);
    EXPECT_THROW(LinearLerp(0.0f, MKeyFrames<float>()), MAssertException);

    const MKeyFrames<MLinearColor> colours{{1.0f, {0, 0, 0, 0}}, {3.0f, {1, 0.5f, 0, 1}}};
    // 1.5 lies a quarter of the way from 1 to 3, so each channel is a quarter of the second
    // colour's.
    EXPECT_EQ(LinearLerp(1.5f, colours), MLinearColor(0.25f, 0.125f, 0, 0.25f));
    const MKeyFrames<MVector3> points{{0.0f, {0, 0, 0}}, {1.0f, {4, 8, -4}}, {2.0f, {0, 0, 0}}};
    EXPECT_EQ(LinearLerp(1.75f, points), MVector3(1, 2, -1));
}

TEST(KeyFrames, LerpDataGivesTheKeysAroundATime) {
    const MKeyFrames<int> keys{{0.0f, 1}, {1.0f, 2}, {3.0f, 3}};
    // Outside the keys, and exactly on the first or last one, both neighbours are that end key
    // with weight 0. On an inner key the pair is that key and the one after it: time 1 gives 2 and
    // 3 with weight 0. Time 2 is halfway from 1 to 3, hence 0.5.
    const struct {
        float time;
        int previous, next;
        float weight;
    } cases[] = {{-1, 1, 1, 0}, {0, 1, 1, 0}, {2, 2, 3, 0.5f}, {1, 2, 3, 0}, {3, 3, 3, 0}, {4, 3, 3, 0}};
    for (const auto& c : cases) {
        // These start values appear in no case, so an output left unwritten fails the comparison.
        int previous = 0, next = 0;
        float weight = -1;
        GetLerpData(c.time, keys, previous, next, weight);
        EXPECT_EQ(std::tie(previous, next, weight), std::tie(c.previous, c.next, c.weight)) << c.time;
    }
    int unused = 0;
    float weight = 0;
    EXPECT_THROW(GetLerpData(0, MKeyFrames<int>(), unused, unused, weight), MAssertException);
}

TEST(KeyFrames, AReadKeyTwiceKeepsTheLaterValueAndEarlierKeysStay) {
    // Two keys at 1.0 (0x3F800000): 2.0 and then 3.0.
    MemoryStream in({2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3F, 0, 0, 0x40, 0x40});
    MKeyFrames<float> keys{{0.0f, 9.0f}};
    // The stream holds a count and then key and value pairs. Reading adds to the map without
    // clearing it, so the key at 0.0 survives.
    SerializeMap(in, keys);
    EXPECT_EQ(keys, (MKeyFrames<float>{{0.0f, 9.0f}, {1.0f, 3.0f}}));
}

TEST(AnimationDataFactory, OnlyTheCodesOfRecordsCanBeMade) {
    for (const int code : {3, 0x1008, 0x1015, 0x101B, 0x101C, 0x101D, 0x101E, 0x101F, 0x1022, 0x1025, -1}) {
        EXPECT_FALSE(MAnimDataFactory::IsRecordCode(code)) << code;
        EXPECT_THROW(MAnimDataFactory::CreateAnimatonData(code), MAssertException) << code;
        EXPECT_THROW(MAnimDataFactory::SetCreator(code, nullptr), MAssertException) << code;
    }
    int records = 0;
    for (int code = 0; code <= 0x1024; ++code) records += MAnimDataFactory::IsRecordCode(code);
    EXPECT_EQ(records, 26);

    EXPECT_THROW(MAnimDataFactory::CreateAnimatonData(kAnimRing), MAssertException);  // not entered
    // While kinds lives, the codes of the test records have creators; a code without one fails as
    // above.
    const TestKinds kinds;
    const MAnimationDataPtr made = MAnimDataFactory::CreateAnimatonData(TestTrack::kType);
    EXPECT_EQ(made->GetType(), TestTrack::kType);
}

TEST(AnimationDataFactory, ARecordIsItsTypeThenItsBody) {
    const TestKinds kinds;
    const auto track = MakeSafeRefCounted<TestTrack>();
    track->mKeys = {{0.5f, 2.0f}};
    MAnimationDataPtr record = track;
    MemoryStream out;
    out << record;
    // Little-endian: the type 0x101A, a count of one key, then 0.5 (0x3F000000) and 2.0
    // (0x40000000).
    EXPECT_EQ(out.Bytes(), (Bytes{0x1A, 0x10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0x40}));

    MemoryStream in(out.Bytes());
    MAnimationDataPtr read;
    in << read;
    ASSERT_TRUE(read);
    EXPECT_NE(read, record);
    EXPECT_EQ(static_cast<const TestTrack&>(*read).mKeys, track->mKeys);

    MAnimationDataPtr none;
    MemoryStream nowhere;
    EXPECT_THROW(nowhere << none, MAssertException);
}
