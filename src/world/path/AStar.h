#pragma once

#include <cstdint>
#include <vector>

#include "world/path/Point.h"

namespace astar {

/// What a search knows of one cell.
struct ANode {
    int16_t x = 0;
    int16_t y = 0;
    uint32_t stamp = 0;  ///< The other fields count only while this is one of the running search's stamps.
    int parent = 0;      ///< An index into the node table.
    int g = 0;           ///< The cost of the best known way from the start.
    int heapIndex = 0;
};

/// A binary min-heap of nodes by their estimated total cost f. How it breaks ties decides which of several
/// equally good paths is found, so it is not to be swapped for another queue.
class AOpenList {
public:
    explicit AOpenList(int capacity) : mEntries(static_cast<size_t>(capacity)) {}

    bool empty() const { return mCount == 0; }
    void clear() { mCount = 0; }
    void push(ANode& node, int f) { MoveUp(mCount++, {f, &node}); }
    ANode& pop();
    /// Lowers the f of a node that is on the list.
    void decrease(ANode& node, int by) { MoveUp(node.heapIndex, {mEntries[node.heapIndex].f - by, &node}); }

private:
    /// f lies here, not in the node, so that sifting compares within one array.
    struct Entry {
        int f;
        ANode* node;
    };

    void MoveUp(int index, Entry entry);
    void Place(int index, Entry entry);

    std::vector<Entry> mEntries;
    int mCount = 0;
};

/// The A* search over cells. All its memory is allocated once, and a search touches only the cells it visits.
class AStar {
public:
    static constexpr int kMaxWidth = 320;
    static constexpr int kMaxHeight = 240;
    static constexpr int kStraightCost = 5;
    static constexpr int kDiagonalCost = 7;

    AStar();

    /// Replaces `cells` by the way from after `start` up to `target`, which never cuts a blocked corner. The search
    /// ends as soon as it sees the target, so a slightly shorter way may exist. False, with `cells` unchanged, when
    /// there is no way, the start is off the map or is the target, or the map is larger than the maximum.
    bool find(const AMap& map, Grid start, Grid target, GridList& cells);

private:
    static int IndexOf(int x, int y) { return x + y * kMaxWidth; }

    void BeginSearch();
    void Expand(const AMap& map, const ANode& node, Grid target);
    void Visit(const ANode& from, int x, int y, int cost, Grid target);

    std::vector<ANode> mNodes;
    std::vector<uint16_t> mEstimates;  ///< The heuristic, by IndexOf the distances along x and y.
    AOpenList mOpenList;
    uint32_t mClosedStamp = 2;
    uint32_t mOpenStamp = 1;
};

}  // namespace astar
