/*
 * Tests the way-finding on three levels: the bare search over cells, the finder that works in
 * pixels with 16 to a cell, and the smoothing of cells into waypoints. Use places a maze both in
 * the fixture and in the finder's map, so that a result can be checked against the maze itself.
 * Search and Find write into mCells and mPath, which Walk and Waypoints then read. Random mazes
 * are compared with a flood fill, and small ones with answers worked out by hand.
 */
#include <gtest/gtest.h>

#include "support/world/TestMaze.h"
#include "world/path/AFinder.h"

namespace astar {

// GoogleTest finds this through the namespace of Grid, so it has to stay outside the unnamed one
// below.
void PrintTo(const Grid& cell, std::ostream* out) {
    *out << "(" << cell.x << "," << cell.y << ")";
}

namespace {

class PathTest : public testing::Test {
protected:
    void Use(TestMaze maze) {
        mMaze = std::move(maze);
        mMaze.ShowIn(mFinder.GetMap());
    }
    bool Search(Grid start, Grid target) { return mSearch.find(mFinder.GetMap(), start, target, mCells); }
    // The order of the last two differs from that of the finder, which takes the window before the
    // outputs and the range after them.
    eFindResult Find(Point from, int x, int y, int range = 0, int window = 0) {
        return mFinder.find(from, x, y, window, mCells, mPath, range);
    }
    std::vector<Grid> Waypoints() const {
        std::vector<Grid> points;
        for (const Point& point : mPath) points.push_back({static_cast<int>(point.x), static_cast<int>(point.y)});
        return points;
    }

    /// Corners cannot be cut, so four neighbours reach what eight do.
    void FloodFill(Grid cell, TestMaze& unreached) const {
        if (!unreached.IsFree(cell.x, cell.y)) return;
        // Marking a visited cell as a wall ends the recursion, and it lets the caller recognise
        // reached cells as those no longer free.
        unreached.At(cell.x, cell.y) = 1;
        for (const Grid step : {Grid{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            FloodFill({cell.x + step.x, cell.y + step.y}, unreached);
    }

    /// The cost of mCells, each step of which must be allowed.
    int Walk(Grid at) const {
        int cost = 0;
        for (const Grid& next : mCells) {
            EXPECT_EQ(std::max(std::abs(next.x - at.x), std::abs(next.y - at.y)), 1);
            // A diagonal step needs both cells beside it free. For a straight step these two are
            // its own ends, so the same test serves.
            EXPECT_TRUE(mMaze.IsFree(next.x, next.y) && mMaze.IsFree(at.x, next.y) && mMaze.IsFree(next.x, at.y));
            cost += next.x != at.x && next.y != at.y ? 7 : 5;
            at = next;
        }
        return cost;
    }

    TestMaze mMaze{0, 0};
    AFinder<AMap, 16> mFinder;
    AStar mSearch;
    GridList mCells;
    Path mPath;
};

TEST_F(PathTest, FindsAWayExactlyWhereAFloodFillDoes) {
    std::mt19937 random(7);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        Use(TestMaze(24, 18).Scatter(random, 15 + round % 30));
        const auto anywhere = [&] { return Grid{static_cast<int>(random() % 24), static_cast<int>(random() % 18)}; };
        const Grid start = anywhere();
        const Grid target = anywhere();
        // The start may have fallen on a wall. It is freed before the copy is made, so that the
        // fill can begin, but the finder's map keeps the maze as shown.
        mMaze.At(start.x, start.y) = 0;
        TestMaze unreached = mMaze;
        FloodFill(start, unreached);
        // The target must have been free before the fill and marked by it. A start equal to the
        // target counts as no way.
        const bool reachable =
            start != target && mMaze.IsFree(target.x, target.y) && !unreached.IsFree(target.x, target.y);

        ASSERT_EQ(Search(start, target), reachable) << round;
        if (!reachable) continue;
        ++found;
        EXPECT_EQ(mCells.back(), target);
        Walk(start);

        Point at{start.x * 16 + 8.0f, start.y * 16 + 8.0f};
        ASSERT_EQ(Find(at, target.x * 16 + 8, target.y * 16 + 8), kPathFound);
        for (const Point& next : mPath) {
            // Smoothing may drop cells but must not lead through walls: the straight line from one
            // waypoint to the next has to be clear.
            EXPECT_EQ(Bresenham(at.x, at.y, next.x, next.y, mFinder.GetMap()), kPathFound) << round;
            at = next;
        }
    }
    // Guards the test itself: of the 300 rounds, enough must have a way and enough must have none.
    EXPECT_GT(found, 100);
    EXPECT_LT(found, 250);
}

TEST_F(PathTest, SmallMazesGiveTheirCellsAndCost) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        Grid start, target;
        GridList cells;
        // A straight step costs 5 and a diagonal one 7, so two diagonals make 14, and the six
        // straight steps round the wall make 30.
        int cost;
    } cases[] = {
        {"diagonal", {"...", "...", "..."}, {0, 0}, {2, 2}, {{1, 1}, {2, 2}}, 14},
        {"no corner is cut", {".#", ".."}, {0, 0}, {1, 1}, {{0, 1}, {1, 1}}, 10},
        {"round a wall", {".#.", ".#.", "..."}, {0, 0}, {2, 0}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}, 30},
        // (1,0) and (1,1) have f = 5 + 5 and 7 + 5, and the target is taken from the first that sees it.
        {"the rounded estimate", {"...", "..."}, {0, 0}, {2, 1}, {{1, 0}, {2, 1}}, 12},
        // (1,0) and (1,2) tie at f = 15, and the one pushed first stays at the root.
        {"a tie", {"...", ".#.", "..."}, {0, 1}, {2, 1}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 20},
    };
    for (const auto& c : cases) {
        Use(c.rows);
        ASSERT_TRUE(Search(c.start, c.target)) << c.what;
        EXPECT_EQ(mCells, c.cells) << c.what;
        EXPECT_EQ(Walk(c.start), c.cost) << c.what;
    }
}

TEST_F(PathTest, HopelessSearchesFailAndLeaveTheOutputs) {
    Use(std::vector<std::string>{".#..", "#...", "...#"});
    // A marker that no search here could produce, to show that failures leave the list as it was.
    mCells = {{9, 9}};
    EXPECT_FALSE(Search({0, 0}, {1, 1})) << "between two walls";
    EXPECT_FALSE(Search({2, 0}, {3, 2})) << "into a wall";
    EXPECT_FALSE(Search({2, 0}, {2, 0}));
    for (const Grid outside : {Grid{-1, 2}, {4, 0}, {0, 3}, {100000, -100000}}) {
        EXPECT_FALSE(Search(outside, {2, 1}));
        EXPECT_FALSE(Search({2, 1}, outside));
    }
    mPath = {Point{1, 2}};
    // Coordinates far outside the range of int must be refused like any other place off the map.
    EXPECT_EQ(Find({-1e30f, 1e30f}, 40, 24), kNoPath);
    EXPECT_EQ(Find({40, 24}, INT_MIN, INT_MAX), kNoPath);
    EXPECT_EQ(mCells, (GridList{{9, 9}}));
    EXPECT_EQ(mPath.size(), 1u);

    // One column more than 320 makes even a short search fail, while 320 by 240 works from corner
    // to corner.
    Use({321, 2});
    EXPECT_FALSE(Search({0, 0}, {2, 0}));
    Use({320, 240});
    EXPECT_TRUE(Search({0, 0}, {319, 239}));
    // The second corner is exclusive: cell (9, 9) can be reached, but (10, 9) cannot.
    mFinder.GetMap().SetWindow({-5, -5}, {10, 10});
    EXPECT_TRUE(Search({0, 0}, {9, 9}));
    EXPECT_FALSE(Search({0, 0}, {10, 9}));
}

TEST_F(PathTest, AClearLineIsOneWaypointCutToTheRange) {
    Use({40, 40});
    ASSERT_EQ(Find({100.4f, 50.6f}, 300, 50), kPathFound);
    EXPECT_EQ(Waypoints(), (GridList{{300, 50}}));
    // The steps keep the fractions of the start: 300 - 100.4 = 199.6, and 50 - 50.6 = -0.6.
    EXPECT_NEAR(mPath.front().dx, 199.6f, 1e-4);
    EXPECT_NEAR(mPath.front().dy, -0.6f, 1e-4);

    // The range is taken off the end of the line, 300 - 50 = 250. A range of 250 exceeds the
    // distance of 200 and leaves nothing to walk.
    ASSERT_EQ(Find({100, 50}, 300, 50, 50), kPathFound);
    EXPECT_EQ(Waypoints(), (GridList{{250, 50}}));
    EXPECT_EQ(Find({100, 50}, 300, 50, 250), kNothingToWalk);
    EXPECT_TRUE(mPath.empty());
    // One pixel is still worth a path, while 0.4 counts as having arrived.
    EXPECT_EQ(Find({100, 50}, 101, 50), kPathFound);
    EXPECT_EQ(Find({99.6f, 50}, 100, 50), kAtTarget);
    EXPECT_TRUE(mPath.empty());
}

TEST_F(PathTest, AShortDetourKeepsItsCornersAndLosesOnlyItsLastSegmentToTheRange) {
    Use(std::vector<std::string>{".#.", ".#.", "..."});
    // The target lies in cell (2, 0), and the way ends at the centre of that cell, (40, 8), not at
    // (44, 3).
    ASSERT_EQ(Find({8, 8}, 44, 3), kPathFound);
    EXPECT_EQ(Waypoints(), (GridList{{8, 40}, {40, 40}, {40, 8}}));
    ASSERT_EQ(Find({8, 8}, 44, 3, 8), kPathFound);
    EXPECT_EQ(Waypoints(), (GridList{{8, 40}, {40, 40}, {40, 16}}));
    // The range exceeds the whole way, yet only the segment after the last corner goes.
    ASSERT_EQ(Find({8, 8}, 44, 3, 500), kPathFound);
    EXPECT_EQ(Waypoints(), (GridList{{8, 40}, {40, 40}}));
}

TEST_F(PathTest, ALongWayIsCutByCellsAndSmoothedAWindowAtATime) {
    Use(std::vector<std::string>{std::string(20, '.'), std::string(19, '#') + ".", std::string(20, '.')});
    GridList raw;
    // There are 19 cells to the right, 2 down and 19 back, 40 in all. A range of 36 pixels takes
    // off two whole cells, so the way ends at (2, 2). The window covers the first ten, which
    // become one waypoint at 10 * 16 + 8 = 168, and the rest wait in mCells from (11, 0) on.
    ASSERT_EQ(mFinder.find({8, 8}, 8, 40, 10, mCells, mPath, 36, &raw), kPathFound);
    EXPECT_EQ(raw.size(), 40u);
    EXPECT_EQ(Waypoints(), (GridList{{168, 8}}));
    EXPECT_EQ(mCells.front(), (Grid{11, 0}));
    EXPECT_EQ(mCells.back(), (Grid{2, 2}));

    mFinder.smoothness2({168, 8}, mCells, 10, mPath);
    EXPECT_EQ(mPath.size(), 1u) << "nothing is added while waypoints are left";
    EXPECT_EQ(Find({8, 8}, 8, 40, 5000), kNothingToWalk);
}

}  // namespace
}  // namespace astar
