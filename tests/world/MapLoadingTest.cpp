/*
 * Loads, prefetches, interrupts and switches maps while pictures are read on another thread, and
 * checks what is drawn and what stays in memory. The fixture is both the test and the stage, so
 * the tests call Load, Update and Shot directly. Reads that are under way are completed by
 * FinishReads, and the place of that call decides whether a test sees a load in progress or a
 * finished one. Progress and failures gather in the stage until a test looks at them.
 */
#include <gmock/gmock.h>

#include "support/base/LogCapture.h"
#include "support/world/WorldStage.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

// "old" is the glade encoded with another version number. "yard" is the glade with one large tile
// changed and a ground order that draws large tiles first, which makes its top left corner stone
// where the glade has sand. "torn" is the yard without its last byte, so reading it fails at the
// end.
constexpr char kMoreMaps[] = R"(
put("/map/old/map.rmp", glade().encode(40))
g = glade()
g.middle[0][0, 0], g.ground_order = m.large_tile(1, 0), (m.BIG, m.SMALL, m.MID_0, m.MID_1)
put("/map/yard/map.rmp", g.encode())
put("/map/torn/map.rmp", g.encode()[:-1])
)";

/// Pictures are read on the executor thread throughout.
struct MapLoadingThreads : testing::Test, WorldStage {
    MapLoadingThreads() : WorldStage(kMoreMaps) { engine.asyncRead = true; }

    // Equal neighbours are allowed, falling ones are not. The list is emptied so that the next
    // load is judged by its own reports.
    void ExpectRisenTo100() {
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << testing::PrintToString(progress);
        EXPECT_GT(progress.size(), 10u);
        EXPECT_EQ(progress.back(), 100);
        progress.clear();
    }
    // The reads are finished after the freeing, not before, so that a picture which arrives late
    // would show up in the counts.
    void ExpectNothingLeft() {
        world->CancelPrefetch();
        world->FreeAllPicReses();
        engine.FinishReads();
        EXPECT_EQ(CountMapPictures(), 0);
        EXPECT_EQ(world->GetMapResources().GetPictureCount(), 0u);
        EXPECT_EQ(GUObject::s_effectNum, 0u);
    }
    /// Every record of every region, as text.
    std::string DescribeRegions() {
        // Pictures are written by path and box, not by address, so that the texts of two separate
        // loads can be compared. Trees, effects and areas enter only with their number.
        std::ostringstream text;
        const auto describe = [&](const auto& lists) {
            for (const auto& list : lists) {
                for (const auto& r : list)
                    text << r.picture->path << r.rect.left << ' ' << r.rect.top << ' ' << r.color;
                text << ',';
            }
        };
        for (const RegionInfo& region : world->GetMap()->GetRegions().Cells()) {
            describe(region.pictures);
            describe(region.sortedPictures);
            text << region.trees[3].size() << region.distorts[3].size() << region.effects[8].size()
                 << region.triggerAreas.size() << region.waterAreas.size() << '\n';
        }
        return text.str();
    }

    LogCapture log;
};

TEST_F(MapLoadingThreads, RecordsAreFiledByCentreAndAreasWhereverTheyReach) {
    ASSERT_TRUE(Load("glade"));
    auto& regions = world->GetMap()->GetRegions();
    EXPECT_EQ(CPOINT(regions.Columns(), regions.Rows()), CPOINT(9, 5));
    EXPECT_EQ(regions.At(0, 0).pictures[3].size(), 7u) << "tile 255 is empty";
    // The tile's centre is (256, 256), which decides its region. Its top left corner would have
    // put it at (0, 0).
    EXPECT_EQ(regions.At(1, 1).pictures[0].at(0).rect, CRECT(0, 0, 512, 512));
    EXPECT_EQ(regions.At(7, 3).pictures[7].size(), 1u);
    EXPECT_EQ(regions.At(0, 0).trees[3], regions.At(1, 0).trees[3]);
    EXPECT_EQ(regions.At(1, 0).triggerAreas.at(0), regions.At(2, 0).triggerAreas.at(0));
    // The sum leaves open which of the two regions holds the water, but rules out that both do.
    EXPECT_EQ(regions.At(1, 0).waterAreas.size() + regions.At(2, 0).waterAreas.size(), 1u);
    EXPECT_EQ(world->GetMap()->GetTriggers().at(0).at(0).effectName, "ani/spark");

    const auto& tower = regions.At(2, 1).sortedPictures[0];
    ASSERT_EQ(tower.size(), 2u);
    EXPECT_EQ(tower[1].rect, CRECT(576, 364, 640, 428));
    // The box is centred at (700, 92). That is half the sum and half the difference of 792 and
    // 608, where 608 is the middle of the picture from 576 to 640.
    EXPECT_EQ(tower[1].base->base, CRECT(684, 76, 716, 108));  // 420 / cos 58 degrees is 792.
    EXPECT_EQ(tower[1].base->order, 420);
    EXPECT_NE(tower[0].id, tower[1].id);

    // In turn a wall, free ground and a point outside the map.
    EXPECT_THAT((std::array{world->GetMazeMask(400, 410), world->GetMazeMask(0, 0), world->GetMazeMask(-1, 0)}),
                ElementsAre(1, 0, -1));
    astar::Path path;
    finder.GetMap().SetMask(1);
    // The straight way down from y = 300 to 500 crosses the wall at (400, 410), so a path of more
    // than two points shows that it goes round.
    ASSERT_TRUE(world->GetAStartPath(path, {400, 300}, {400, 500}));
    EXPECT_GT(path.size(), 2u);
    EXPECT_EQ(path.front().y, 300);
}

TEST_F(MapLoadingThreads, AnOldAndTheNewestVersionGiveTheSameRegionsAndFrame) {
    // With reads inside the load, progress and frames can be compared without FinishReads.
    engine.asyncRead = false;
    ASSERT_TRUE(Load("glade"));
    ExpectRisenTo100();
    const std::string regions = DescribeRegions();
    const Frame frame = Shot();
    ASSERT_TRUE(Load("old"));
    EXPECT_EQ(DescribeRegions(), regions);
    EXPECT_EQ(Shot(), frame);
}

TEST_F(MapLoadingThreads, ProgressRisesTo100AtOnceAndByPrefetch) {
    ASSERT_TRUE(Load("glade"));
    engine.FinishReads();
    ExpectRisenTo100();

    ISprite* const hero = AddHero({});
    world->AttachCameraTo(hero);
    ASSERT_TRUE(Load("yard", {100, 50}, true));
    // A load in the background leaves the old map in use until its reads are done. Then the name
    // changes, and the hero whom the camera follows is set down at the new centre.
    EXPECT_EQ(world->GetMapName(), "glade");
    engine.FinishReads();
    ExpectRisenTo100();
    EXPECT_EQ(world->GetMapName(), "yard");
    EXPECT_EQ(hero->GetLocation(), CPOINT(100, 50));
    EXPECT_EQ(Shot().At(10, 10), kStone);

    for (const CPOINT centre : {CPOINT(1900, 900), CPOINT(1890, 900)}) {  // The second needs nothing more.
        ASSERT_TRUE(Load("yard", centre, true));
        engine.FinishReads();
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(hero->GetLocation(), centre);
    }
}

TEST_F(MapLoadingThreads, APrefetchEndsAlthoughItsPictureWasLoadedMeanwhile) {
    ASSERT_TRUE(Load("glade"));
    ASSERT_TRUE(world->PrefetchMapRes("", "", {1900, 900}, true));
    // Loads the picture for which the prefetch is still waiting. The prefetch must notice this and
    // end, or FinishReads would leave it open.
    world->OnRendererRestore();  // Loads all at once.
    engine.FinishReads();
    EXPECT_EQ(Shot().Count(kBlue), 40 * 20);
}

TEST_F(MapLoadingThreads, APrefetchedMapIsTakenOverWithoutReadingAgain) {
    ASSERT_TRUE(Load("glade", {1900, 900}));
    ASSERT_TRUE(world->PrefetchMapRes("yard", "glade/maze.dat", {}, false));
    engine.FinishReads();
    Update();
    // With the files spoilt, a second reading would fail or draw something else. The empty maze
    // name in the load below still gives walls, because the maze came with the prefetch.
    Files().Write("/map/yard/map.rmp", "gone");
    Files().Write("/map/tiles/midtile/patch/0.png", "gone");
    ASSERT_TRUE(world->LoadMap("yard", "", {}, 0, false, false));
    EXPECT_EQ(Shot().At(10, 10), kStone);
    EXPECT_EQ(world->GetMazeMask(400, 410), 1);
}

TEST_F(MapLoadingThreads, OnlyTheSurroundingsOfTheViewStayLoaded) {
    ASSERT_TRUE(Load("glade"));
    engine.FinishReads();
    EXPECT_EQ(CountMapPictures(), 7);  // All but the far mat.
    world->SetViewport({1900, 900}, true);
    EXPECT_EQ(Shot().Count(kGrass) + Screen().Count(kBlue), 320 * 240);
    engine.FinishReads();
    EXPECT_EQ(Shot().Count(kBlue), 40 * 20) << "shown once it has come, though the view stands still";
    EXPECT_EQ(CountMapPictures(), 3);

    world->SetViewport({}, true);
    // The view leaves and returns before the reads are finished, so requests from several
    // positions are under way together.
    world->SetViewport({1900, 900}, true);
    engine.FinishReads();
    EXPECT_EQ(CountMapPictures(), 3) << "what comes after the view has left is dropped";

    // The last argument brings in the far mat too, which makes 8 pictures where the first load had
    // 7.
    ASSERT_TRUE(world->LoadMap("glade", "", {}, 0, false, true));
    Update();
    EXPECT_EQ(CountMapPictures(), 8);
    EXPECT_EQ(world->GetMazeMask(2047, 1023), 0) << "without a maze file nothing blocks";
}

TEST_F(MapLoadingThreads, MapsThatCannotBeReadAreReportedAndMissingPartsLeftOut) {
    ASSERT_TRUE(Load("glade"));
    for (const char* name : {"torn", "nowhere"}) {
        // A background load returns true even for a map that cannot be read, because the failure
        // comes later through the callback. Loaded at once, the same map returns false, and by
        // then the old map is gone along with its maze.
        EXPECT_TRUE(Load(name, {}, true));
        engine.FinishReads();
    }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(Shot().At(10, 10), kSand) << "the old map is still drawn";
    EXPECT_FALSE(Load("torn"));
    EXPECT_FALSE(world->IsMapLoaded());
    EXPECT_EQ(finder.GetMap().GetWidth(), 0);

    // Collects parts that cannot be shown: tiles without a picture, objects without a file and a
    // picture that is only text. The tower's box spans the whole range of a 32 bit int, so its
    // width of 2^32 - 1 does not fit into one. The tile number expected in the log is 9 * 256 =
    // 2304.
    Generate(R"(
import formats.map as m
g = m.Map(256, 256)
g.ground_order, g.water[0, 0], g.small[0][0, 0], g.small[0][1, 0] = [m.SMALL] * 4, 0xFF, m.small_tile(9, 0, 0), m.small_tile(1, 0, 0)
for kind in m.ELEMENT, m.LINKED, m.DISTORTION:
    g.place(kind, "/map/none", 2, (0, 0, 9, 9))
g.place(m.ELEMENT, "/map/ele/tower", 8, (-2**31, -2**31, 2**31 - 1, 2**31 - 1))
put("/map/ele/tower_0.png", "no picture")
put("/map/odd/map.rmp", g.encode()))");
    ASSERT_TRUE(Load("odd"));
    engine.FinishReads();
    Shot();
    for (const char* line : {"tile = 2304", "imgfile failed, file is /map/none.img", "linked obj file failed",
                             "distort obj file failed"}) {
        EXPECT_EQ(log.Count(line), 2) << line;
    }
    EXPECT_TRUE(log.Contains("load file error: /map/tiles/smalltile/grass/0-0.png"));
    ExpectNothingLeft();
}

// Each way to interrupt is tried at each of the first 22 reports, for loads at once and in the
// background. Whether the load itself succeeds is left open; what counts is that nothing remains.
TEST_F(MapLoadingThreads, AScriptMayInterruptALoadAtAnyReport) {
    const std::function<bool()> interruptions[] = {
        [] { return false; },
        [&] { return world->UnloadMap(); },
        [&] { return world->CancelPrefetch(), true; },
        [&] { return Load("old"); },
        [&] { return Load("old", {}, true); },
    };
    for (const bool async : {false, true}) {
        for (const auto& interrupt : interruptions) {
            for (int at = 1; at <= 22; ++at) {
                // The counter belongs to the handler and passes zero once. With at = 3 it goes 2,
                // 1, 0 and interrupts at the third report; reports of a load started by the
                // interruption make it negative and let that load run.
                onProgress = [&, left = at](int) mutable { return --left != 0 || interrupt(); };
                Load("yard", {}, async);
                engine.FinishReads();
                Update();
                onProgress = nullptr;
                ExpectNothingLeft();
            }
        }
    }
}

TEST_F(MapLoadingThreads, SwitchingMapsAHundredTimesLeavesNoPictureBehind) {
    for (int i = 0; i < 100; ++i) {
        // The factors scatter the centres over the map. Two of three loads run in the background,
        // so many are replaced while their reads are still open.
        Load(i % 2 ? "yard" : "glade", {i * 97 % 2048, i * 41 % 1024}, i % 3 != 0);
        for (int frame = 0; frame < i % 4; ++frame) {  // Mostly too few for the reads.
            engine.WaitForWorker();
            Update();
            Render();
        }
        if (i % 7 == 0) world->UnloadMap();
    }
    ASSERT_TRUE(Load("glade"));
    engine.FinishReads();
    EXPECT_EQ(Shot().At(10, 70), kGrass);
    ExpectNothingLeft();

    Load("yard");
    Load("glade", {}, true);
    // The world goes while a background load is under way, and the reads that finish afterwards
    // must not reach for it.
    world.reset();
    engine.FinishReads();
    EXPECT_EQ(CountMapPictures(), 0);
}

}  // namespace
