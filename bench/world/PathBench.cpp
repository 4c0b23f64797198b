/*
 * Sets the astar search against a yardstick in two ways. The first makes it exhaust a large maze
 * whose target is cut off, beside a plain search written here that answers only whether a path
 * exists. The second runs the same search on both sides, over a large and a tiny grid with one
 * identical detour, so that any cost growing with the map's size shows.
 */
#include <climits>
#include <cmath>
#include <queue>
#include <utility>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "support/world/TestMaze.h"
#include "world/path/AStar.h"

using astar::Grid;

namespace {

/// A textbook A* with the same moves, costs and estimate, on a standard binary heap.
bool PlainAStar(const TestMaze& maze, Grid start, Grid target) {
    using Entry = std::pair<int, int>;  // f and the cell's index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::vector<int> cost(maze.cells.size(), INT_MAX);
    std::vector<int> parent(maze.cells.size());
    std::vector<char> closed(maze.cells.size());
    cost[start.x + start.y * maze.width] = 0;
    open.emplace(0, start.x + start.y * maze.width);
    while (!open.empty()) {
        const int index = open.top().second;
        open.pop();
        // A cell is queued again whenever a cheaper way to it turns up, so the later entries of a
        // closed cell are dropped here.
        if (std::exchange(closed[index], true)) continue;
        const Grid at{index % maze.width, index / maze.width};
        if (at == target) return true;
        for (int y = at.y - 1; y <= at.y + 1; ++y) {
            for (int x = at.x - 1; x <= at.x + 1; ++x) {
                // A diagonal step needs both cells beside it free, so no path cuts a wall's
                // corner.
                if (!maze.IsFree(x, y) || !maze.IsFree(x, at.y) || !maze.IsFree(at.x, y)) continue;
                const int next = x + y * maze.width;
                // 7 to 5 stands in whole numbers for the square root of 2 to 1.
                const int g = cost[index] + (x != at.x && y != at.y ? 7 : 5);
                if (closed[next] || g >= cost[next]) continue;
                cost[next] = g;
                parent[next] = index;
                const int squared = (x - target.x) * (x - target.x) + (y - target.y) * (y - target.y);
                open.emplace(g + 5 * static_cast<int>(std::sqrt(squared)), next);
            }
        }
    }
    return false;
}

/// The target is walled in, so every cell that can be reached is visited.
void PathWorstCase(benchmark::State& state) {
    std::mt19937 random(1);
    TestMaze maze(320, 240);
    maze.Scatter(random, static_cast<unsigned>(state.range(0)));
    // Scattered walls could otherwise cover the start or shut it in at once.
    for (int i = 0; i < 8; ++i) maze.At(i, 0) = maze.At(0, i) = 0;
    maze.At(319, 239) = 0;
    // These two walls also bar the diagonal from (318, 238), which needs both cells free.
    maze.At(318, 239) = maze.At(319, 238) = 1;

    astar::AMap map;
    astar::AStar search;
    astar::GridList cells;
    const auto ours = [&] { benchmark::DoNotOptimize(search.find(maze.ShowIn(map), {0, 0}, {319, 239}, cells)); };
    CompareWithYardstick(state, ours, [&] { benchmark::DoNotOptimize(PlainAStar(maze, {0, 0}, {319, 239})); });
    state.counters["allocations"] = static_cast<double>(AllocationsOf(ours));
}
BENCHMARK(PathWorstCase)->ArgName("percent_walls")->Arg(0)->Arg(20);

/// The same short detour on the largest map and, as the yardstick, on a tiny one.
void PathShortSearchOnALargeMap(benchmark::State& state) {
    astar::AStar search;
    astar::GridList cells;
    const auto searchOn = [&](TestMaze maze) {
        for (int y = 2; y < 9; ++y) maze.At(6, y) = 1;
        // The maze is captured by copy because the parameter is gone by the time the lambda runs.
        return [&, maze] {
            astar::AMap map;
            for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(search.find(maze.ShowIn(map), {3, 5}, {9, 5}, cells));
        };
    };
    CompareWithYardstick(state, searchOn({320, 240}), searchOn({16, 16}));
}
BENCHMARK(PathShortSearchOnALargeMap);

}  // namespace
