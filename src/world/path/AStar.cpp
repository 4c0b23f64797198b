/*
 * Finds a way through the maze by A*, on tables allocated once for the largest map. BeginSearch
 * takes two fresh stamps in place of clearing the nodes; find then pops the cheapest open node,
 * stamps it closed and expands it, and Visit opens its neighbours or makes them cheaper. Once the
 * target is stamped open, the parent indices are followed back from it and the cells are reversed.
 */
#include "world/path/AStar.h"

#include <cmath>

namespace astar {

namespace {
constexpr int kNodeCount = AStar::kMaxWidth * AStar::kMaxHeight;
}

inline void AOpenList::Place(int index, Entry entry) {
    mEntries[index] = entry;
    entry.node->heapIndex = index;
}

void AOpenList::MoveUp(int index, Entry entry) {
    while (index > 0) {
        const int parent = (index - 1) / 2;
        if (entry.f >= mEntries[parent].f) break;
        Place(index, mEntries[parent]);
        index = parent;
    }
    Place(index, entry);
}

ANode& AOpenList::pop() {
    ANode& first = *mEntries[0].node;
    const int count = --mCount;
    // The last entry has to fill the gap at the root, so smaller children rise until none is
    // smaller than it.
    const Entry moving = mEntries[count];
    int index = 0;
    for (int child = 1; child < count; child = 2 * index + 1) {
        // Of two equal children the right one rises.
        if (child + 1 < count) child += mEntries[child + 1].f <= mEntries[child].f;
        if (mEntries[child].f >= moving.f) break;
        Place(index, mEntries[child]);
        index = child;
    }
    Place(index, moving);
    return first;
}

AStar::AStar() : mNodes(kNodeCount), mEstimates(kNodeCount), mOpenList(kNodeCount) {
    for (int16_t y = 0; y < kMaxHeight; ++y) {
        for (int16_t x = 0; x < kMaxWidth; ++x) {
            mNodes[IndexOf(x, y)] = {.x = x, .y = y};
            const int distance = static_cast<int>(std::sqrt(x * x + y * y));
            // The root is cut to whole cells first: (1, 1) gives 5 and (3, 4) gives 25. The
            // farthest entry, (319, 239), gives 1990 and fits 16 bits.
            mEstimates[IndexOf(x, y)] = static_cast<uint16_t>(kStraightCost * distance);
        }
    }
}

void AStar::BeginSearch() {
    mOpenList.clear();
    mClosedStamp += 2;
    mOpenStamp += 2;
    // Closed stamps are even and open ones odd, so when the counter overflows the closed one comes
    // to 0. Old stamps could then match new ones, so the nodes are cleared and the count begins
    // again.
    if (mClosedStamp != 0) return;
    for (ANode& node : mNodes) node.stamp = 0;
    mClosedStamp = 2;
    mOpenStamp = 1;
}

inline void AStar::Visit(const ANode& from, int x, int y, int cost, Grid target) {
    ANode& node = mNodes[IndexOf(x, y)];
    if (node.stamp == mClosedStamp) return;
    const int g = from.g + cost;
    if (node.stamp != mOpenStamp) {
        node.stamp = mOpenStamp;
        mOpenList.push(node, g + mEstimates[IndexOf(std::abs(x - target.x), std::abs(y - target.y))]);
    } else if (g < node.g) {
        // The estimate for a cell is fixed during a search, so f falls by just what g falls.
        mOpenList.decrease(node, node.g - g);
    } else {
        return;
    }
    node.g = g;
    node.parent = IndexOf(from.x, from.y);
}

inline void AStar::Expand(const AMap& map, const ANode& node, Grid target) {
    const int x = node.x;
    const int y = node.y;
    const bool up = map.walkable(x, y - 1);
    const bool left = map.walkable(x - 1, y);
    const bool right = map.walkable(x + 1, y);
    const bool down = map.walkable(x, y + 1);

    if (up && left && map.walkable(x - 1, y - 1)) Visit(node, x - 1, y - 1, kDiagonalCost, target);
    if (up) Visit(node, x, y - 1, kStraightCost, target);
    if (up && right && map.walkable(x + 1, y - 1)) Visit(node, x + 1, y - 1, kDiagonalCost, target);
    if (left) Visit(node, x - 1, y, kStraightCost, target);
    if (right) Visit(node, x + 1, y, kStraightCost, target);
    if (down && left && map.walkable(x - 1, y + 1)) Visit(node, x - 1, y + 1, kDiagonalCost, target);
    if (down) Visit(node, x, y + 1, kStraightCost, target);
    if (down && right && map.walkable(x + 1, y + 1)) Visit(node, x + 1, y + 1, kDiagonalCost, target);
}

bool AStar::find(const AMap& map, Grid start, Grid target, GridList& cells) {
    if (map.GetWidth() > kMaxWidth || map.GetHeight() > kMaxHeight) return false;
    // The start need not be walkable, so a mover standing in a blocked cell can leave it.
    if (!map.Contains(start.x, start.y) || !map.walkable(target.x, target.y) || start == target) return false;

    BeginSearch();
    ANode& first = mNodes[IndexOf(start.x, start.y)];
    const ANode& last = mNodes[IndexOf(target.x, target.y)];
    first.g = 0;
    mOpenList.push(first, 0);
    while (last.stamp != mOpenStamp) {
        if (mOpenList.empty()) return false;
        ANode& node = mOpenList.pop();
        node.stamp = mClosedStamp;
        Expand(map, node, target);
    }

    cells.clear();
    for (const ANode* node = &last; node != &first; node = &mNodes[node->parent]) cells.push_back({node->x, node->y});
    std::reverse(cells.begin(), cells.end());
    return true;
}

}  // namespace astar
