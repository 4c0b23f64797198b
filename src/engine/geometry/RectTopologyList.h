#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/CVector.h"
#include "engine/geometry/Geometry.h"

namespace Zandrel {

/// What decides the drawing order of an object that stands on the ground.
struct SortBaseRectType {
    CRECT base;      ///< The footprint in diamond coordinates; larger x and y are nearer to the viewer.
    CRECT bounding;  ///< The image on the screen.
    int order = 0;   ///< Decides between footprints that overlap; the smaller is drawn first.

    /// Whether this object must be drawn before `other`. Objects whose images do not overlap are unrelated.
    bool IsBehind(const SortBaseRectType& other) const;
};

struct TopologySortBase {
    unsigned id = 0;       ///< Identifies the object from frame to frame.
    void* data = nullptr;  ///< Carried for the caller.
    SortBaseRectType rect;
};

/// Sorts the objects of one world layer back to front. It keeps their relations and their order between
/// frames, so only objects that appeared or whose footprint moved are compared with the others again.
class RectTopologyList {
public:
    /// Takes this frame's objects and overwrites them in drawing order; without `sort`, in last frame's order
    /// with the new ones at the end. An object whose footprint has not moved keeps the bounding rectangle and
    /// order it had. False when a cycle had to be broken; the order is usable either way.
    bool Dump(Fennibar::CVector<TopologySortBase>& entries, bool sort);

    /// How many sorts have run. A frame in which no object came, went or moved its footprint runs none: the
    /// order, and whether a cycle had to be broken, are those of the last sort.
    unsigned SortsRun() const { return mSortsRun; }

private:
    struct BaseStruct;

    /// One side of a relation. `mirror` is where the other side stands in the other node's list, so that either
    /// side can be taken out without a search.
    struct Link {
        BaseStruct* node;
        size_t mirror;
    };

    /// The cells of the index that a bounding rectangle is filed under, both ends included.
    struct CellSpan {
        int left = 0, top = 0, right = -1, bottom = -1;
        bool Empty() const { return right < left; }
    };

    /// What a search reads of each object that it takes comes first, in one cache line.
    struct alignas(64) BaseStruct {
        TopologySortBase entry;
        uint32_t meeting = 0;       ///< While an object is related: what this one is to it, as a mark of that turn.
        bool claimed = false;       ///< Among this frame's entries.
        bool stale = true;          ///< Its relations are yet to be worked out; it is not filed meanwhile.
        bool wide = false;          ///< Filed among the wide objects instead of in cells.
        std::vector<Link> fronts;   ///< The objects that this one is behind.
        std::vector<Link> behinds;  ///< The objects behind this one.
        CellSpan cells;             ///< Where it is filed; empty while it is not.
        size_t position = 0;        ///< While sorting: its place in the unsorted list.
        size_t waitingFor = 0;      ///< While sorting: how many of `behinds` are not yet placed.
    };

    BaseStruct& Claim(unsigned id);
    void DropUnclaimed();
    void AddBaseStructInfoToOthers(BaseStruct& node);
    static void RemoveBaseStructInfoFromOthers(BaseStruct& node);
    static void Relate(BaseStruct& behind, BaseStruct& front);
    uint32_t NextTurn();
    static void Unlink(std::vector<Link>& list, size_t at, std::vector<Link> BaseStruct::*mirrorList);
    template <class Ends>
    static void Drop(std::vector<Link>& list, size_t ending, std::vector<Link> BaseStruct::*theirs,
                     std::vector<Link> BaseStruct::*ours, Ends ends);
    bool RectTopologySort();
    size_t LeastBlocked();
    void SetLeast(size_t position, size_t waitingFor);

    // The index over the bounding rectangles: a grid of square cells, each listing the objects whose rectangle
    // reaches into it. A rectangle that would be filed in too many cells is kept in one list that every search reads.
    static CellSpan SpanOf(const CRECT& bounding);
    static uint64_t CellKey(int x, int y);
    void File(BaseStruct& node);
    void Unfile(BaseStruct& node);
    template <class Visit>
    void ForEachCrossing(const CRECT& bounding, Visit visit);

    std::vector<std::unique_ptr<BaseStruct>> mNodes;  ///< In drawing order.
    std::unordered_multimap<unsigned, BaseStruct*> mById;
    /// An object as its cells list it: with a copy of its bounding rectangle, so that a search reads the objects
    /// that it does not cross from the cell alone.
    struct Filed {
        CRECT bounding;
        BaseStruct* node;
    };

    /// One cell lists the objects filed in it in four groups, by where their span begins: in a cell above it, in
    /// this cell, in a cell left of it, or left and above. A search takes an object only in the first cell that both
    /// spans share, and so, in most of its cells, reads only one or two groups, which lie next to each other.
    struct Cell {
        std::vector<Filed> filed;
        std::array<uint32_t, 4> ends{};  ///< Where each group ends in `filed`.

        void Add(int group, const Filed& entry);
        void Remove(int group, const BaseStruct& node);
        /// The part of `filed` that a search whose span began as `searchBegan` tells reads in this cell.
        std::pair<size_t, size_t> ForSearch(int searchBegan) const;
    };
    /// Whether a span begins left of the cell (2) and above it (1).
    static int FromOf(const CellSpan& span, int x, int y) { return (span.left < x ? 2 : 0) | (span.top < y ? 1 : 0); }

    std::unordered_map<uint64_t, Cell> mCells;
    std::vector<Filed> mWide;
    std::vector<BaseStruct*> mCrossing;  ///< While a cell is searched: those of one list that cross.
    size_t mSweepAt = 256;

    uint32_t mTurn = 0;  ///< Marks the relating of one object; `meeting` holds it and the three values above it.
    /// While an object is related: the others whose relation with it begins or turns round, and whether each is
    /// then behind it.
    std::vector<std::pair<BaseStruct*, bool>> mBeginning;

    // Scratch space of the sort, kept so that a steady frame allocates nothing.
    std::vector<std::unique_ptr<BaseStruct>> mSorted;
    std::vector<size_t> mUnblocked;
    std::vector<size_t> mLeast;  ///< While sorting, after a cycle: a tree of the least counts that nodes wait for.
    size_t mLeaves = 0;

    bool mInSortedOrder = false;  ///< `mNodes` holds what a sort of the relations as they stand would give.
    bool mLastAcyclic = true;     ///< What that sort answered.
    unsigned mSortsRun = 0;
};

}  // namespace Zandrel
