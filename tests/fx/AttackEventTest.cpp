// Attack events end to end: descriptors and files written in Python, effect nodes in a scene, frames stepped by hand.

#include <gtest/gtest.h>

#include <string>

#include "fx/attack/MAttackEffectResManager.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/attack/RegisterAttackEffects.h"
#include "fx/kinds/EffectKinds.h"
#include "scene/app/MGameApp.h"
#include "scene/viewport/IMViewportListener.h"
#include "support/fx/AttackFiles.h"
#include "support/fx/AttackWorld.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

// Builds the least a test needs: the attack file and, if named, an effect at the caster. Without
// the second argument the descriptor has no caster effect, and the tests for events that cannot
// play depend on that.
MAttackEventDescData Descriptor(const char* attackFile, const char* casterEffect = "") {
    MAttackEventDescData descriptor;
    descriptor.GetAttackEffectDesc().SetAttackEffectFile(attackFile);
    descriptor.GetEmitPointAccompaniedEffectDesc().GetAttackAccompaniedEffectData().SetAccompaniedEffectFile(
        casterEffect);
    return descriptor;
}

// Casts from a fixed position at fixed points, so no unit has to be in the scene and hits carry no
// unit name. An empty list leaves the descriptor flag set with no descriptors behind it, a case
// that some tests want.
SAttackEventInfo AtPoints(int externalId, const MVector3& caster, std::vector<MVector3> targets) {
    SAttackEventInfo info;
    info.mExternalId = externalId;
    info.mCasterPosition = caster;
    info.mEmitFromPosition = true;
    info.mTargetsAreDescriptors = true;
    for (const MVector3& target : targets) info.mTargetDescs.push_back({target, 1.0f});
    return info;
}

/// An event that the unit named `caster` casts at the point `target`.
SAttackEventInfo FromUnit(const char* caster, const MVector3& target) {
    // The external id is left at its default, as the tests that use this ask for the event by its
    // caster's name.
    SAttackEventInfo info;
    info.mEmitUnitName = caster;
    info.mTargetsAreDescriptors = true;
    info.mTargetDescs.push_back({target, 1.0f});
    return info;
}

// Holds a scene with an event manager and a handler that records what it is told. A test writes
// its files, starts events, steps frames by hand and then looks at the recorded hits and at the
// root nodes left in the scene.
class AttackEvents : public testing::Test {
protected:
    // Set before a test can start its first event, since a handler set later is meant for later
    // events.
    AttackEvents() { world.mEvents.SetAttackEventHandler(&handler); }

    /// Frames of dt until the manager is empty; answers how many, at most `limit`.
    int RunOut(float dt, int limit = 10000) {
        // Returns 0 if nothing is running. Reaching the limit returns the limit with events still
        // alive, so a test that needs them finished checks the event count or the scene
        // afterwards.
        int frames = 0;
        while (world.mEvents.GetEventCount() > 0 && frames < limit) {
            world.Frame(dt);
            ++frames;
        }
        return frames;
    }

    AttackWorld world;
    RecordingHandler handler;
};

}  // namespace

// Checks when flights leave, first in steps of 0.25 seconds and then in a single long step. The
// target is 100 units away at one unit a second, so no flight arrives and drops out of the count
// while the test looks.
TEST_F(AttackEvents, FlightsLeaveAtTheFilesDelayAndInterval) {
    world.WriteAttackFiles(R"(
flight = FlightHit("/effect/fly.amd", strategy=Straight(1.0, 0.0), flight_max_life=100.0)
emit("/skill/three.ate", AttackEffect(flight, emit_delay=0.25, emit_effect_count=3, emit_effect_interval=0.5).encode())
)");
    const int id =
        world.mEvents.StartAttackEvent(AtPoints(7, {0, 0, 0}, {{100, 0, 0}}), Descriptor("/skill/three.ate"));
    ASSERT_NE(id, -1);
    // Starting an event does not show a flight by itself: the delay of 0.25 seconds has to pass in
    // frames first.
    EXPECT_TRUE(world.RootsNamed("__FlightEffect__").empty());
    std::vector<size_t> counts;
    for (int frame = 0; frame < 6; ++frame) {
        world.Frame(0.25f);
        counts.push_back(world.RootsNamed("__FlightEffect__").size());
    }
    // Flights at 0.25, 0.75 and 1.25 seconds.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2, 2, 3, 3}));

    // One long update sends all three at once.
    world.mEvents.ReleaseAll();
    EXPECT_TRUE(world.RootsNamed("__FlightEffect__").empty());
    world.mEvents.StartAttackEvent(AtPoints(8, {0, 0, 0}, {{100, 0, 0}}), Descriptor("/skill/three.ate"));
    // 1.5 seconds lie beyond the last departure at 1.25, so one update has to send every flight
    // that fell due within it, not just one per frame.
    world.Frame(1.5f);
    EXPECT_EQ(world.RootsNamed("__FlightEffect__").size(), 3u);
}

// Two targets with two flights each make four flights. The test looks at them in mid-flight and
// again after the event has ended, when there must be one hit for each flight and no node left.
TEST_F(AttackEvents, FlightsFlyTheirPathReportEachHitOnceAndLeaveNothing) {
    world.WriteAttackFiles(R"(
flight = FlightHit("/effect/fly.amd", strategy=Straight(2.0, 0.0), hit_effect_file="/effect/hit.amd",
                   hit_max_life=0.5, hit_action="burn")
emit("/skill/bolt.ate", AttackEffect(flight, emit_effect_count=2, emit_effect_interval=0.25).encode())
)");
    const int id = world.mEvents.StartAttackEvent(AtPoints(5, {0, 0, 0}, {{0, 0, 3}, {4, 0, 0}}),
                                                  Descriptor("/skill/bolt.ate", "/effect/glow.amd"));
    ASSERT_NE(id, -1);
    EXPECT_FALSE(world.mEvents.IsAttackEnd(id));
    // The flight's distance is its velocity times the time since it left, the delay stage's step carried on.
    for (int frame = 0; frame < 3; ++frame) world.Frame(0.25f);
    const std::vector<std::string> flights = world.RootsNamed("__FlightEffect__");
    ASSERT_EQ(flights.size(), 4u) << "two targets, two flights each";
    int seen = 0;
    for (const std::string& name : flights) {
        const MModelNodePtr node = world.mScene->GetModelNodeByName(MString(name));
        // The caster stands at the origin, so the length of the position is the distance flown,
        // whichever way the flight goes.
        const float travelled = node->GetLocalTrans().Size();
        // After 0.75 seconds at two units a second the first flights have gone 1.5 units. The
        // second ones left 0.25 seconds later and have gone 1.0.
        EXPECT_TRUE(std::abs(travelled - 1.5f) < 1e-5f || std::abs(travelled - 1.0f) < 1e-5f) << travelled;
        seen += std::abs(travelled - 1.5f) < 1e-5f;
    }
    EXPECT_EQ(seen, 2) << "the first flight of each target has flown 0.75 s";

    RunOut(0.25f);
    EXPECT_TRUE(world.mEvents.IsAttackEnd(id));
    ASSERT_EQ(handler.mHits.size(), 4u);
    for (const RecordingHandler::Hit& hit : handler.mHits) {
        EXPECT_EQ(hit.externalId, 5);
        // The targets were given as points, so there is no unit to name in the report.
        EXPECT_EQ(hit.unit, "");
        EXPECT_EQ(hit.action, "burn");
    }
    EXPECT_TRUE(world.mScene->GetRootNodes().empty()) << "no effect node is left behind";
}

// Follows a hit effect from its first frame to its end. At 100 units a second the target 5 units
// away is reached in the first frame that moves the flight, which keeps the count of frames exact.
TEST_F(AttackEvents, HitEffectsShowAtTheTargetForTheirLife) {
    world.WriteAttackFiles(R"(
flight = FlightHit("/effect/fly.amd", strategy=Straight(100.0, 0.0), hit_effect_file="/effect/hit.amd",
                   hit_max_life=1.0, hit_action="x")
emit("/skill/hit.ate", AttackEffect(flight).encode())
)");
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{5, 0, 0}}), Descriptor("/skill/hit.ate"));
    world.Frame(0.1f);  // delay stage
    world.Frame(0.1f);  // 20 units: arrives, the flight leaves and the hit begins
    EXPECT_TRUE(world.RootsNamed("__FlightEffect__").empty());
    const std::vector<std::string> hits = world.RootsNamed("__HitEffect__");
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(handler.mHits.size(), 1u);
    world.Frame(0.25f);
    // The name was taken before the last frame, so finding the node by it also shows that the same
    // node is still in the scene.
    const MModelNodePtr hit = world.mScene->GetModelNodeByName(MString(hits[0]));
    EXPECT_EQ(hit->GetLocalTrans(), MVector3(5, 0, 0));
    EXPECT_TRUE(hit->IsPlaying());
    // Facing the direction of flight: +y along +x.
    EXPECT_NEAR(hit->GetLocalRotation().m[1][0], 1.0f, 1e-6f);
    const int frames = RunOut(0.25f);
    // The frame after the hit ends the delay stage (whose step is not carried on); four frames of 0.25 s more make
    // up the life of 1 s.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// Ten units at four a second would take 2.5 seconds. Only 1.5 seconds are run, so the recorded hit
// must come from the wall at x = 3, which the flight passes once it has flown for one second.
TEST_F(AttackEvents, SomethingInTheWayStopsTheFlight) {
    world.WriteAttackFiles(R"(
emit("/skill/wall.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(4.0, 0.0),
                                               flight_last=1.0)).encode())
)");
    handler.mWallX = 3;
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{10, 0, 0}}), Descriptor("/skill/wall.ate"));
    for (int frame = 0; frame < 3; ++frame) world.Frame(0.5f);
    ASSERT_EQ(handler.mHits.size(), 1u) << "stopped by the wall in the frame that reaches it";
    const std::vector<std::string> flights = world.RootsNamed("__FlightEffect__");
    // flight_last=1.0 keeps the node for a second after the hit, and the frames run here end
    // within that second.
    ASSERT_EQ(flights.size(), 1u) << "the flight node stays for its last time";
    // The hit stage places the straight flight at its target.
    EXPECT_EQ(world.mScene->GetModelNodeByName(MString(flights[0]))->GetLocalTrans(), MVector3(10, 0, 0));
}

// A link connects its two ends for as long as it shows, so the handler hears of it frame after
// frame, while the hit is still reported once.
TEST_F(AttackEvents, LinksAreReportedEveryFrameTheyShow) {
    world.WriteAttackFiles(R"(
emit("/skill/link.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Link(), flight_last=1.0)).encode())
)");
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{0, 6, 0}}), Descriptor("/skill/link.ate"));
    const int frames = RunOut(0.25f);
    EXPECT_EQ(handler.mHits.size(), 1u);
    // The margin of two frames on either side allows for frames at the start and end of the event
    // in which the link does not show.
    EXPECT_GE(handler.mLinks, frames - 2);
    EXPECT_LE(handler.mLinks, frames + 2);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// Separates starts that are refused with -1, because there is nothing to play, from starts that go
// ahead with the part that can play.
TEST_F(AttackEvents, EventsThatCannotPlayAreNotMade) {
    world.WriteAttackFiles(R"(
emit("/skill/plain.ate", AttackEffect(FlightHit("/effect/fly.amd")).encode())
)");
    EXPECT_EQ(world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{1, 0, 0}}), Descriptor("")), -1);
    EXPECT_EQ(world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {}), Descriptor("/skill/plain.ate")), -1)
        << "no targets and no accompanied effect";
    // An id that the manager does not know counts as ended, so a caller may keep asking after the
    // event has gone.
    EXPECT_TRUE(world.mEvents.IsAttackEnd(123456));

    // Descriptors flagged but none given: only the caster's effect plays.
    const int caster =
        world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {}), Descriptor("/skill/plain.ate", "/effect/glow.amd"));
    ASSERT_NE(caster, -1);
    EXPECT_FALSE(world.mEvents.GetEvent(caster)->GetAttackEffect());
    // A file that does not exist leaves the attack effect without flights; the caster's effect still plays.
    const int missing = world.mEvents.StartAttackEvent(AtPoints(2, {0, 0, 0}, {{1, 0, 0}}),
                                                       Descriptor("/skill/missing.ate", "/effect/glow.amd"));
    ASSERT_EQ(missing, caster + 1) << "ids count up";
    world.Frame(0.1f);
    // One effect belongs to the event without targets, which is still running, and one to the
    // event whose file is missing.
    EXPECT_EQ(world.RootsNamed("_AccompaniedEffect__").size(), 2u);
    EXPECT_TRUE(world.RootsNamed("__FlightEffect__").empty());
    RunOut(0.25f);
    EXPECT_TRUE(handler.mHits.empty());
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// The flight gets no node from a file without an effect, but its timing still runs and the hit is
// reported. Game logic that waits for the hit is therefore not held up by a bad picture.
TEST_F(AttackEvents, AFileThatHoldsNoEffectIsRefusedAndTheHitStillComes) {
    world.WriteAttackFiles(R"(
emit("/skill/mesh.ate", AttackEffect(FlightHit("/effect/mesh.amd", hit_action="thud")).encode())
)");
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{1, 0, 0}}), Descriptor("/skill/mesh.ate"));
    RunOut(0.1f);
    ASSERT_EQ(handler.mHits.size(), 1u);
    EXPECT_EQ(handler.mHits[0].action, "thud");
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// At 0.1 units a second a target 9 units away takes 90 seconds, so neither event can end on its
// own and whatever disappears was stopped.
TEST_F(AttackEvents, StopTakesTheExternalIdAndHandlersReachOnlyLaterEvents) {
    world.WriteAttackFiles(R"(
emit("/skill/slow.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(0.1, 0.0))).encode())
)");
    const int first =
        world.mEvents.StartAttackEvent(AtPoints(9, {0, 0, 0}, {{9, 0, 0}}), Descriptor("/skill/slow.ate"));
    world.mEvents.SetAttackEventHandler(nullptr);
    // Both events share the external id 9 but get manager ids of their own, one after the other.
    // Stopping goes by the external id, asking for an event by the manager's.
    const int second =
        world.mEvents.StartAttackEvent(AtPoints(9, {0, 0, 0}, {{9, 0, 0}}), Descriptor("/skill/slow.ate"));
    EXPECT_EQ(second, first + 1);
    world.Frame(0.25f);
    EXPECT_EQ(world.RootsNamed("__FlightEffect__").size(), 2u);
    // One call stops one event, even when several carry the same external id. The second of the
    // pair needs the second call below.
    world.mEvents.StopAttackEvent(9);
    EXPECT_EQ(world.mEvents.GetEventCount(), 1u);
    EXPECT_EQ(world.RootsNamed("__FlightEffect__").size(), 1u) << "a stopped event's nodes leave at once";
    world.mEvents.StopAttackEvent(9);
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// Changes the manager's events from inside its own reports. An interval of 0 makes the flights of
// an event leave together, so more hits may be due when the first one already stops the event.
TEST_F(AttackEvents, HandlersMayStopAndStartEventsWhileTheyRun) {
    world.WriteAttackFiles(R"(
quick = FlightHit("/effect/fly.amd", strategy=Straight(50.0, 0.0), hit_effect_file="/effect/hit.amd", hit_action="a")
emit("/skill/quick.ate", AttackEffect(quick, emit_effect_count=4, emit_effect_interval=0.0).encode())
none = FlightHit(hit_action="b")
emit("/skill/none.ate", AttackEffect(none, emit_effect_count=3, emit_effect_interval=0.0).encode())
)");
    int started = 0;
    handler.mOnHit = [&](const RecordingHandler::Hit& hit) {
        // Every hit stops its own event; the first few start another one, which hits inside its own start.
        world.mEvents.StopAttackEvent(hit.externalId);
        if (started < 6) {
            // Counted before the start, because starting may report a hit and enter this handler
            // again before it returns. Counting afterwards would let the nested calls see the old
            // number and start more than six.
            ++started;
            // The ids run from 101 to 106, so stopping by external id reaches one event. Odd turns
            // use the file without a flight effect and even ones the file with it, which mixes
            // hits inside a start with hits inside a frame.
            world.mEvents.StartAttackEvent(AtPoints(100 + started, {0, 0, 0}, {{1, 0, 0}, {2, 0, 0}}),
                                           Descriptor(started % 2 ? "/skill/none.ate" : "/skill/quick.ate"));
        }
    };
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}}),
                                   Descriptor("/skill/quick.ate"));
    RunOut(0.1f, 1000);
    EXPECT_EQ(started, 6);
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());

    // Releasing everything from inside a report is safe too.
    handler.mOnHit = [&](const RecordingHandler::Hit&) { world.mEvents.ReleaseAll(); };
    // With two events running, the first report releases both, including the one the manager may
    // not have reached yet in that frame.
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{3, 0, 0}}), Descriptor("/skill/quick.ate"));
    world.mEvents.StartAttackEvent(AtPoints(2, {0, 0, 0}, {{3, 0, 0}}), Descriptor("/skill/quick.ate"));
    RunOut(0.1f, 1000);
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// Runs about 333 seconds of game time at 30 frames a second and starts an event every tenth frame.
// That makes 1000 events with two flights each, hence the 2000 hits at the end.
TEST_F(AttackEvents, NothingPilesUpOverTenThousandFrames) {
    world.WriteAttackFiles(R"(
flight = FlightHit("/effect/fly.amd", strategy=Missile(20.0, 5.0, 3.0), hit_effect_file="/effect/hit.amd",
                   hit_max_life=0.2, hit_action="h")
emit("/skill/missile.ate", AttackEffect(flight, emit_effect_count=2, emit_effect_interval=0.1).encode())
)");
    // Without a callback the handler still records its hits, which the final count needs.
    handler.mOnHit = nullptr;
    size_t mostEvents = 0, mostNodes = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        if (frame % 10 == 0)
            world.mEvents.StartAttackEvent(AtPoints(frame, {0, 0, 0}, {{8, 0, 0}}),
                                           Descriptor("/skill/missile.ate", "/effect/glow.amd"));
        world.Frame(1.0f / 30);
        // The peaks are taken inside the loop because a pile that builds up and clears again would
        // not show at the end. The node limit of 40 is four nodes for each of the ten events
        // allowed.
        mostEvents = std::max(mostEvents, world.mEvents.GetEventCount());
        mostNodes = std::max(mostNodes, world.mScene->GetRootNodes().size());
    }
    EXPECT_LE(mostEvents, 10u) << "an event lasts about two seconds, one starts every third of a second";
    EXPECT_LE(mostNodes, 40u);
    // The last event starts at frame 9990, so it is still under way when the loop ends. Its
    // flights must finish before the hits are counted.
    RunOut(1.0f / 30);
    EXPECT_EQ(handler.mHits.size(), 2000u) << "every flight of every event hit once";
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// A count of 0xFFFFFFFF is 4294967295 flights, and with an interval of 0 they would fall due
// together. The number of parts is capped instead, and with one target the hits equal that cap.
TEST_F(AttackEvents, DamagedCountsAreCutRatherThanMadeAllAtOnce) {
    world.WriteAttackFiles(R"(
emit("/skill/flood.ate", AttackEffect(FlightHit(hit_action="f"), emit_effect_count=0xFFFFFFFF,
                                      emit_effect_interval=0.0).encode())
)");
    world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{1, 0, 0}}), Descriptor("/skill/flood.ate"));
    RunOut(0.1f);
    EXPECT_EQ(handler.mHits.size(), static_cast<size_t>(kMostAttackParts));
}

// A file that cannot be read makes no attack effect; one that reads plays whatever it now says, with no more nodes
// than its parts allow, and leaves nothing behind.
TEST_F(AttackEvents, EveryBitFlipAndEveryInvertedByteOfAFileFailsItsLoadOrPlaysAndLeavesNothing) {
    // A small file that still has two file names, a strategy, an action and a count, so the
    // changed bytes fall in fields of different types.
    const Bytes file = RunAttackFormats(R"(
flight = FlightHit("/effect/fly.amd", strategy=Straight(2.0, 0.0), hit_effect_file="/effect/hit.amd", hit_action="m")
emit("file", AttackEffect(flight, emit_effect_count=2, emit_effect_interval=0.25).encode())
)")
                           .at("file");
    // Each bit of a byte alone, then the whole byte.
    constexpr unsigned char kMasks[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xff};
    // The cache is keyed by file and outlives an event. It must be emptied before the same path is
    // written again, or the next start would play the previous contents.
    MAttackEffectResManager& cache = *MAttackEffectResManager::GetInstance();
    for (const unsigned char mask : kMasks) {
        for (size_t at = 0; at < file.size(); ++at) {
            const std::string where = "byte " + std::to_string(at) + " ^ " + std::to_string(mask);
            // Starts from the good file each time, so exactly one byte differs and the text in
            // `where` is enough to repeat a failure.
            Bytes mutated = file;
            mutated[at] ^= mask;
            cache.RemoveAll();
            world.mRoot.Write("/skill/mutated.ate", std::string(mutated.begin(), mutated.end()));
            const int id =
                world.mEvents.StartAttackEvent(AtPoints(1, {0, 0, 0}, {{4, 0, 0}}), Descriptor("/skill/mutated.ate"));
            try {
                // 40 frames of 0.125 seconds are five seconds. A changed velocity or delay can
                // make an event last far longer, so the loop has a limit and the rest is released
                // below.
                for (int frame = 0; frame < 40 && world.mEvents.GetEventCount() > 0; ++frame) world.Frame(0.125f);
            } catch (const std::exception& e) {
                // A changed file may be refused when it is loaded, but once its event runs, no
                // frame may throw. Catching here lets the remaining bytes be tried as well.
                ADD_FAILURE() << where << ": " << e.what();
            }
            // Allows two nodes for each part, up to the cap on parts, whatever count the changed
            // file asks for.
            EXPECT_LE(world.mScene->GetRootNodes().size(), static_cast<size_t>(2 * kMostAttackParts)) << where;
            world.mEvents.ReleaseAll();
            EXPECT_TRUE(world.mScene->GetRootNodes().empty()) << where;
            // Holds for a refused start as well, since -1 is no running event.
            EXPECT_TRUE(world.mEvents.IsAttackEnd(id)) << where;
        }
    }
    // The cache is shared with later tests, which should not find a changed file in it.
    cache.RemoveAll();
}

// Attacks a point instead of listed targets: the descriptor's spread decides how many flights
// leave and when. Three groups of five, one second apart, give 15 hits.
TEST_F(AttackEvents, AttacksAtAPointSendTheirGroupsAtTheInterval) {
    world.WriteAttackFiles(R"(
emit("/skill/rain.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Meteor(1000.0, 0.0, 5.0),
                                               hit_action="r")).encode())
)");
    MAttackEventDescData descriptor = Descriptor("/skill/rain.ate");
    descriptor.GetVirtualTargetsPointsAccompaniedEffectDesc().GetAttackAccompaniedEffectData().SetAccompaniedEffectFile(
        "/effect/glow.amd");
    MVirtualTargesAttackDescData& spread = descriptor.GetVirtualTargetsAttackDesc();
    spread.SetEmitGroupCount(3);
    spread.SetEmitGroupInterval(1.0f);
    spread.SetEmitCountInGroup(5);
    SAttackEventInfo info;
    info.mExternalId = 4;
    info.mEmitFromPosition = true;
    // This flag makes the event take its target from the point below and its numbers from the
    // spread, so no target names or descriptors are filled in.
    info.mVirtualTarget = true;
    info.mVirtualTargetPoint = MVector3(0, 0, 10);
    world.mEvents.StartAttackEvent(info, descriptor);
    std::vector<size_t> hits;
    for (int frame = 0; frame < 12; ++frame) {
        world.Frame(0.25f);
        // Records the running total after each frame. With four frames to a second, the total
        // rises at indices 1, 5 and 9.
        hits.push_back(handler.mHits.size());
    }
    // Five meteors a group, falling in the second frame after it left, groups at 0, 1 and 2 seconds.
    EXPECT_EQ(hits, (std::vector<size_t>{0, 5, 5, 5, 5, 10, 10, 10, 10, 15, 15, 15}));
    RunOut(0.25f);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

TEST(VirtualTargets, FansAndSpreadsPlaceTheirOffsets) {
    MVirtualTargesAttackDescData spread;
    // With randomness off, the offsets depend on the index alone and can be compared exactly.
    spread.SetXRandom(false);
    spread.SetYRandom(false);
    spread.SetZRandom(false);
    spread.SetXRadius(2);
    // A fan begins in the middle and then takes turns left and right. With a radius of 2 the steps
    // are 0.5, so five flights run from -1 to 1, and the radius is the full width of the fan and
    // not half of it. A fan of four uses the same steps and leaves the place at +1 empty; a single
    // flight goes straight.
    const struct {
        int count;
        std::vector<float> x;
    } fans[] = {{5, {0, -0.5f, 0.5f, -1, 1}}, {4, {0, -0.5f, 0.5f, -1}}, {1, {0}}};
    for (const auto& fan : fans) {
        spread.SetEmitCountInGroup(fan.count);
        for (int i = 0; i < fan.count; ++i)
            EXPECT_EQ(MVirtualTargetsAttackEffect::GetVirtualTargetDeltaTranslate(i, 10, spread),
                      MVector3(fan.x[i], 0, 0))
                << fan.count << " at " << i;
    }
    // Angles: the widest flight of a fan of three leans by tan(0.1) x 10 x 0.5.
    spread.SetType(VTAT_Angle);
    // In angle mode the radius is an angle in radians and the second argument the distance it
    // opens over. tan(0.1) times 10 is about 1.003, and index 2 of three flights stands at half of
    // that.
    spread.SetXRadius(0.1f);
    spread.SetEmitCountInGroup(3);
    EXPECT_NEAR(MVirtualTargetsAttackEffect::GetVirtualTargetDeltaTranslate(2, 10, spread).x,
                std::tan(0.1f) * 10 * 0.5f, 1e-6f);
    // Random spreads stay within their radii.
    spread.SetType(VTAT_Length);
    // The x radius is still 0.1 from above but is a length again here, so it bounds x directly.
    spread.SetXRandom(true);
    spread.SetZRandom(true);
    spread.SetZRadius(3);
    for (int i = 0; i < 100; ++i) {
        // i % 3 keeps the index within the group of three set above. The draws are random, so the
        // test checks their bounds and no exact values.
        const MVector3 d = MVirtualTargetsAttackEffect::GetVirtualTargetDeltaTranslate(i % 3, 10, spread);
        EXPECT_LE(std::abs(d.x), 0.1f);
        EXPECT_LE(std::abs(d.z), 3.0f);
    }
}

namespace {

/// The 3D application over a running render system, with the attack effects entered into its frame.
class AttackFrames : public RenderTest {
protected:
    // The render system of the base class is up before the members and this body run. The
    // application is initialised first and then given the attack effects, so its frame update
    // steps the events without the tests calling the manager.
    AttackFrames() {
        mApp.Init();
        RegisterAttackEffects(mApp);
        world.mEvents.SetAttackEventHandler(&handler);
    }
    // The body of a destructor runs before the members go, so the listeners are released while the
    // application and the world still exist.
    ~AttackFrames() override { MViewportListenerManager::ReleaseInstance(); }

    AttackWorld world;
    RecordingHandler handler;
    MGameApp mApp;
};

}  // namespace

// Here the application's frame drives the events, where the tests above step the world themselves.
TEST_F(AttackFrames, TheFrameOfTheTwoDimensionalEngineAdvancesAttackEventsToTheirEnd) {
    world.WriteAttackFiles(R"(
emit("/skill/bolt.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(20.0, 0.0),
                                               hit_effect_file="/effect/hit.amd", hit_max_life=0.5,
                                               hit_action="z")).encode())
)");
    world.mEvents.StartAttackEvent(AtPoints(3, {0, 0, 0}, {{4, 0, 0}}), Descriptor("/skill/bolt.ate"));
    mApp.ZandrelUpdate(0);
    EXPECT_EQ(world.mEvents.GetEventCount(), 1u) << "a frame of no time runs nothing";
    // Bounded at 100 frames, so an event that does not advance fails the next check instead of
    // hanging the test.
    for (int frame = 0; frame < 100 && world.mEvents.GetEventCount() > 0; ++frame) mApp.ZandrelUpdate(0.1f);
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    ASSERT_EQ(handler.mHits.size(), 1u);
    EXPECT_EQ(handler.mHits[0].action, "z");
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());

    // At exit the application releases the events still running.
    world.mEvents.StartAttackEvent(AtPoints(4, {0, 0, 0}, {{4, 0, 0}}), Descriptor("/skill/bolt.ate"));
    // One frame is needed for the flight to show. Without it, the empty scene after the release
    // would prove nothing.
    mApp.ZandrelUpdate(0.1f);
    EXPECT_FALSE(world.mScene->GetRootNodes().empty());
    MAttackEventManager::GetInstance()->ReleaseAll();
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

// The 2D engine's frame updates no scene, so the application advances what the events show: the flight's world place
// follows its path and its animation runs, frame by frame, and its caster finds it, and then the hit, to draw them.
TEST_F(AttackFrames, UnderTheTwoDimensionalEngineWhatAnEventShowsAdvancesAndItsCasterFindsIt) {
    world.WriteAttackFiles(R"(
emit("/skill/bolt.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(10.0, 0.0),
                                               hit_effect_file="/effect/hit.amd", hit_max_life=0.5)).encode())
)");
    // The unit has to exist before the start, since the event refers to its caster by name.
    world.AddUnit("caster", {0, 0, 0});
    ASSERT_NE(world.mEvents.StartAttackEvent(FromUnit("caster", {4, 0, 0}), Descriptor("/skill/bolt.ate")), -1);
    // Collects what the manager shows for one caster. The list is made anew for each call because
    // the manager appends to the one it is given.
    const auto shownBy = [&](const char* caster) {
        MVector<MModelNodePtr> shown;
        world.mEvents.AppendShownNodes(MCString(caster), shown);
        return shown;
    };
    std::vector<std::string> seen;  // the node kinds shown, in the order they first show
    int flightFrames = 0;
    for (int frame = 0; frame < 30 && world.mEvents.GetEventCount() > 0; ++frame) {
        mApp.ZandrelUpdate(0.1f);
        EXPECT_TRUE(shownBy("someone else").empty());
        for (const MModelNodePtr& node : shownBy("caster")) {
            const std::string name(node->GetName());
            // Cuts off what follows the last underscore, so a node named __FlightEffect__ with a
            // suffix counts as the kind __FlightEffect__, and two nodes of one kind are noted
            // once.
            const std::string kind = name.substr(0, name.find_last_of('_') + 1);
            if (std::find(seen.begin(), seen.end(), kind) == seen.end()) seen.push_back(kind);
            // A flight can be shown without its animation running, and the check for a time above
            // zero would then fail. Such frames are passed over.
            if (kind != "__FlightEffect__" || !node->IsPlaying()) continue;
            ++flightFrames;
            const MMatrix& world = node->GetWorldMatrix();
            // Row 3 of the matrix holds the translation. The flight has no parent, so its world
            // place must equal its local one, and a world matrix that was not updated in this
            // frame would lag behind.
            EXPECT_EQ(MVector3(world.m[3][0], world.m[3][1], world.m[3][2]), node->GetLocalTrans()) << frame;
            EXPECT_GT(node->GetCurrentTime(), 0.0f) << "its animation runs; frame " << frame;
        }
    }
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    EXPECT_GE(flightFrames, 2) << "four units at ten a second, in frames of a tenth";
    EXPECT_EQ(seen, (std::vector<std::string>{"__FlightEffect__", "__HitEffect__"}));
}

// A caster that draws its events marks them, each half that it drew; what stays unmarked (an event cast from a
// position, or by a caster nobody drew) is handed out by the halves still to draw, until the marks are cleared.
TEST_F(AttackFrames, WhatACasterDrawsIsMarkedAndWhatNoCasterDrewIsHandedOutByHalves) {
    world.WriteAttackFiles(R"(
emit("/skill/bolt.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(1.0, 0.0),
                                               hit_effect_file="/effect/hit.amd")).encode())
)");
    // Two events run side by side, one cast by a unit and one from a position. The caster can draw
    // and mark its own, while the other has nobody to draw it.
    world.AddUnit("caster", {0, 0, 0});
    ASSERT_NE(world.mEvents.StartAttackEvent(FromUnit("caster", {4, 0, 0}), Descriptor("/skill/bolt.ate")), -1);
    ASSERT_NE(world.mEvents.StartAttackEvent(AtPoints(2, {0, 0, 0}, {{0, 0, 4}}), Descriptor("/skill/bolt.ate")), -1);
    mApp.ZandrelUpdate(0.1f);
    MVector<MModelNodePtr> cast;
    world.mEvents.AppendShownNodes(MCString("caster"), cast);
    ASSERT_EQ(cast.size(), 1u) << "the caster's flight shows";

    // Each case lists the draws the caster makes and how many nodes should then be left in each of
    // the three lists.
    struct Case {
        std::vector<std::pair<bool, bool>> draws;  // the caster draws, effects and others
        size_t both, effectsOnly, othersOnly;      // what is left undrawn
    };
    // With no draw, both events' nodes are left whole. If the caster draws the effects half, its
    // node moves to the list of others still to draw, and the other way round. Once it has drawn
    // both halves, in one call or in two, only the node of the position's event remains.
    for (const Case& c : {Case{{}, 2, 0, 0}, Case{{{true, false}}, 1, 0, 1}, Case{{{false, true}}, 1, 1, 0},
                          Case{{{true, false}, {false, true}}, 1, 0, 0}, Case{{{true, true}}, 1, 0, 0}}) {
        // Marks stay until they are cleared, so without this the draws of one case would count in
        // the next.
        world.mEvents.ClearDrawnMarks();
        for (const auto& [effects, others] : c.draws) {
            MVector<MModelNodePtr> drawn;
            world.mEvents.AppendNodesToDraw(MCString("caster"), effects, others, drawn);
            EXPECT_EQ(drawn.size(), 1u) << "the caster draws its own flight";
        }
        MVector<MModelNodePtr> both, effectsOnly, othersOnly;
        world.mEvents.AppendUndrawnNodes(both, effectsOnly, othersOnly);
        EXPECT_EQ(both.size(), c.both) << c.draws.size();
        EXPECT_EQ(effectsOnly.size(), c.effectsOnly) << c.draws.size();
        EXPECT_EQ(othersOnly.size(), c.othersOnly) << c.draws.size();
        // When the caster drew nothing, its node rightly stands in the list of whole ones, and the
        // check below would fail.
        if (c.draws.empty()) continue;
        for (const MModelNodePtr& node : both) EXPECT_NE(node, cast[0]) << "only the point's is left whole";
    }
    MVector<MModelNodePtr> drawn;
    // An empty name must not match the event that has no caster, or its node would be drawn and
    // marked here as though a unit had cast it.
    world.mEvents.AppendNodesToDraw(MCString(), true, true, drawn);
    EXPECT_TRUE(drawn.empty()) << "no unit casts what a position cast";
}

// Over a render system, which the glow's picture needs.
TEST_F(AttackFrames, TheSamplesMissileSkillHomesOnAMovingTarget) {
    RegisterEffectKinds();  // the glow is a real 2D plane; the world gives the test square back at its end
    const NamedBytes files = RunSpriteFormats(R"(
import missile
sample_files(missile)
emit("event", missile.missile_event())
)");
    // The script emits the skill's files under the paths they are loaded from, and these go to
    // disk. The event is kept back because it is read from memory below.
    for (const auto& [name, bytes] : files)
        if (name != "event") world.mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
    const MAttackEventDescData descriptor = ReadAttackEvent(files.at("event"));
    world.AddUnit("walker", {0, 0, 0});
    const MModelNodePtr target = world.AddUnit("target", {8, 0, 0});
    SAttackEventInfo info;
    info.mExternalId = 12;
    info.mEmitUnitName = "walker";
    info.mTargetUnitNames.push_back("target");
    ASSERT_NE(world.mEvents.StartAttackEvent(info, descriptor), -1);
    float closest = 1e9f;
    for (int frame = 0; frame < 300 && world.mEvents.GetEventCount() > 0; ++frame) {
        // The target walks away along z; the missile follows it.
        target->SetLocalTrans({8, 0, frame * 0.02f});
        world.Frame(1.0f / 30);
        // The nodes are looked up by name in each frame, since the flight goes away after its hit
        // and a kept pointer would hide that.
        for (const std::string& name : world.RootsNamed("__FlightEffect__")) {
            const MVector3 gap = world.mScene->GetModelNodeByName(MString(name))->GetLocalTrans() -
                                 (target->GetLocalTrans() + MVector3(0, 2, 0));
            // The smallest gap over the whole flight is kept. The node may be gone in the frame
            // after it arrives, so the last gap alone would depend on timing.
            closest = std::min(closest, gap.Size());
        }
    }
    EXPECT_EQ(world.mEvents.GetEventCount(), 0u);
    ASSERT_EQ(handler.mHits.size(), 1u);
    EXPECT_EQ(handler.mHits[0].unit, "target");
    EXPECT_EQ(handler.mHits[0].action, "missile_hit");
    EXPECT_LT(closest, 0.5f) << "it reached the target's middle";
    // The two units are still in the scene, so the root nodes cannot be empty. The search is for
    // the underscores that the effect nodes have in their names.
    EXPECT_EQ(world.RootsNamed("__").size(), 0u);
}

// In a sequence each target becomes the start of the next flight. The targets are ten units apart,
// one after another, so every leg takes the same time and the gaps between hits can be compared.
TEST_F(AttackEvents, SequenceEmitAttacksEachTargetFromThePreviousAfterItsHit) {
    world.WriteAttackFiles(R"(
emit("/skill/chain.ate", AttackEffect(FlightHit("/effect/fly.amd", strategy=Straight(40.0, 0.0),
                                                hit_action="c")).encode())
)");
    MAttackEventDescData descriptor = Descriptor("/skill/chain.ate");
    // Set in code, as the descriptor's stream has no place for this record.
    descriptor.GetAttackEffectDesc().GetGroupTargetsAttackDesc().SetSequenceEmit(true);
    descriptor.GetAttackEffectDesc().GetGroupTargetsAttackDesc().SetEmitInterval(0.5f);
    world.mEvents.StartAttackEvent(AtPoints(2, {0, 0, 0}, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), descriptor);
    std::vector<int> hitFrames;
    // A negative x means that no start has been seen yet. No target has one, so a real position
    // cannot be mistaken for it.
    MVector3 secondStart(-1, -1, -1);
    for (int frame = 1; frame <= 60 && world.mEvents.GetEventCount() > 0; ++frame) {
        const size_t before = handler.mHits.size();
        world.Frame(0.1f);
        // Notes the frame once however many hits fall in it, so three entries mean that the hits
        // came in three different frames.
        if (handler.mHits.size() > before) hitFrames.push_back(frame);
        // The second flight shows at its start pose when it prepares: the first target.
        if (hitFrames.size() == 1 && secondStart.x < 0) {
            for (const std::string& name : world.RootsNamed("__FlightEffect__")) {
                const MModelNodePtr node = world.mScene->GetModelNodeByName(MString(name));
                // Skips nodes whose animation is not running, such as one that is no longer in
                // use, so the position taken is that of the second flight.
                if (node->IsPlaying()) secondStart = node->GetLocalTrans();
            }
        }
    }
    ASSERT_EQ(hitFrames.size(), 3u);
    // Each flight waits the interval after the previous hit, then takes a frame to prepare and a frame to fly.
    EXPECT_GE(hitFrames[1] - hitFrames[0], 5);
    EXPECT_GE(hitFrames[2] - hitFrames[1], 5);
    EXPECT_EQ(secondStart, MVector3(10, 0, 0));
}

// Plays an effect at the caster with no attack file and no targets. Its offset must be turned and
// moved with the host, while its scale is its own.
TEST_F(AttackEvents, AccompaniedEffectsStandOffTheirHost) {
    MAttackEventDescData descriptor = Descriptor("", "/effect/glow.amd");
    MAttackAccompaniedEffectDescData& caster = descriptor.GetEmitPointAccompaniedEffectDesc();
    caster.GetAttackAccompaniedEffectData().SetAccompaniedEffectMaxLifeTime(0.5f);
    caster.GetAttackAccompaniedEffectTransform().SetTrans({1, 2, 0});
    caster.GetAttackAccompaniedEffectTransform().SetScale({3, 3, 3});
    SAttackEventInfo info = AtPoints(1, {5, 0, 0}, {});
    MatrixRotationYawPitchRoll(info.mCasterRotation, 1.5707964f, 0, 0);  // the caster faces +x
    ASSERT_NE(world.mEvents.StartAttackEvent(info, descriptor), -1);
    world.Frame(0.1f);
    const std::vector<std::string> effects = world.RootsNamed("_AccompaniedEffect__");
    ASSERT_EQ(effects.size(), 1u);
    const MModelNodePtr node = world.mScene->GetModelNodeByName(MString(effects[0]));
    MVector3 expected;
    // The host's matrix is its rotation with its position written into row 3. Only x is set,
    // because the caster stands at (5, 0, 0). The quarter turn carries the offset's x of 1 onto
    // the z axis, so the expected x stays about 5, and the height of 2 is untouched.
    Vec3TransformCoord(expected, {1, 2, 0}, [&] {
        MMatrix host = info.mCasterRotation;
        host.m[3][0] = 5;
        return host;
    }());
    EXPECT_NEAR(node->GetLocalTrans().x, expected.x, 1e-5f);
    EXPECT_NEAR(node->GetLocalTrans().y, 2.0f, 1e-5f);
    EXPECT_NEAR(node->GetLocalTrans().z, expected.z, 1e-5f);
    EXPECT_EQ(node->GetLocalScale(), MVector3(3, 3, 3)) << "the host's scale is not passed on";
    // A life of 0.5 seconds is five frames of 0.1. The frame already run above does not count
    // towards it.
    EXPECT_EQ(RunOut(0.1f), 5);
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}
