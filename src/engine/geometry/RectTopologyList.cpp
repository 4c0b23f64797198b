#include "engine/geometry/RectTopologyList.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <utility>

namespace Zandrel {
namespace {

enum class Placement { kBefore, kAfter, kNested, kOther };

/// Where the span [first, last] lies against another that it overlaps.
Placement Place(int first, int last, int otherFirst, int otherLast) {
    if (first < otherFirst && last < otherLast) return Placement::kBefore;
    if (first > otherFirst && last > otherLast) return Placement::kAfter;
    if ((first < otherFirst && last == otherLast) || (first == otherFirst && last > otherLast)) {
        return Placement::kOther;
    }
    return Placement::kNested;
}

/// Whether a's base is wholly above b's or wholly left of it, and so behind it, before any overlap is looked at.
inline bool AheadOf(const CRECT& a, const CRECT& b) {
    return (a.bottom <= b.top && a.left <= b.right) || (a.right <= b.left && a.top <= b.bottom);
}

/// Whether a is behind b, for bases that overlap.
bool BehindOverlappingBase(const CRECT& a, int aOrder, const CRECT& b, int bOrder) {
    const Placement x = Place(a.left, a.right, b.left, b.right);
    const Placement y = Place(a.top, a.bottom, b.top, b.bottom);
    const auto clearly = [&](Placement side) {
        return (x == side && y == Placement::kNested) || (y == side && x == Placement::kNested);
    };
    return aOrder < bOrder ? !clearly(Placement::kAfter) : clearly(Placement::kBefore);
}

/// IsBehind for two objects whose images are known to overlap.
inline bool IsBehindOverlapping(const SortBaseRectType& behind, const SortBaseRectType& front) {
    const CRECT& a = behind.base;
    const CRECT& b = front.base;
    if (a == b) return false;
    if (AheadOf(a, b)) return true;
    return a.IsCross(b) && BehindOverlappingBase(a, behind.order, b, front.order);
}

enum class Behind { kNeither, kFirst, kSecond };

/// For two objects whose images overlap: the first when it is behind the second, else the second when it is behind
/// the first. This is IsBehindOverlapping one way and then the other, with what the two share worked out once.
inline Behind WhichIsBehind(const SortBaseRectType& first, const SortBaseRectType& second) {
    const CRECT& a = first.base;
    const CRECT& b = second.base;
    if (a == b) return Behind::kNeither;
    if (AheadOf(a, b)) return Behind::kFirst;
    const bool overlap = a.IsCross(b);
    if (overlap && BehindOverlappingBase(a, first.order, b, second.order)) return Behind::kFirst;
    if (AheadOf(b, a)) return Behind::kSecond;
    if (overlap && BehindOverlappingBase(b, second.order, a, first.order)) return Behind::kSecond;
    return Behind::kNeither;
}

}  // namespace

bool SortBaseRectType::IsBehind(const SortBaseRectType& other) const {
    return bounding.IsCross(other.bounding) && IsBehindOverlapping(*this, other);
}

/// A sort of an order that a sort gave, over the same relations, gives it again and breaks the same cycles: at each
/// step the node first in the rest is the one that the earlier sort picked. So a frame that changes no relation
/// keeps the last sort's order and answer.
bool RectTopologyList::Dump(Fennibar::CVector<TopologySortBase>& entries, bool sort) {
    for (const auto& node : mNodes) node->claimed = false;
    for (const TopologySortBase& entry : entries) {
        BaseStruct& node = Claim(entry.id);
        if (node.stale || node.entry.rect.base != entry.rect.base) {
            Unfile(node);
            node.entry = entry;
            node.stale = true;
            mInSortedOrder = false;
        } else {
            node.entry.data = entry.data;
        }
    }
    if (entries.size() != mNodes.size()) mInSortedOrder = false;  // some went; those that came are stale
    DropUnclaimed();
    for (const auto& node : mNodes) {
        if (!node->stale) continue;
        AddBaseStructInfoToOthers(*node);
        File(*node);
    }
    bool acyclic = true;
    if (sort) {
        if (!mInSortedOrder) {
            mLastAcyclic = RectTopologySort();
            mInSortedOrder = true;
            ++mSortsRun;
        }
        acyclic = mLastAcyclic;
    }

    auto out = entries.begin();
    for (const auto& node : mNodes) *out++ = node->entry;
    return acyclic;
}

/// Every entry gets a node of its own, so that an id given twice loses neither object.
RectTopologyList::BaseStruct& RectTopologyList::Claim(unsigned id) {
    const auto [first, last] = mById.equal_range(id);
    auto found = std::find_if(first, last, [](const auto& known) { return !known.second->claimed; });
    if (found == last) found = mById.emplace(id, mNodes.emplace_back(std::make_unique<BaseStruct>()).get());
    found->second->claimed = true;
    return *found->second;
}

void RectTopologyList::DropUnclaimed() {
    for (auto& node : mNodes) {
        if (node->claimed) continue;
        RemoveBaseStructInfoFromOthers(*node);
        Unfile(*node);
        auto known = mById.equal_range(node->entry.id).first;
        while (known->second != node.get()) ++known;
        mById.erase(known);
        node.reset();
    }
    std::erase(mNodes, nullptr);
}

/// Relates a node to all that are up to date, which are those filed in the index; those still stale will meet it
/// in their turn, and its relations with them stay as they are until then. Footprints that share an edge can each
/// be behind the other; the one that was there first then goes first.
///
/// A node that moved a little keeps most of its neighbours. So its relations with up-to-date nodes are not dropped
/// and made anew: each one that the search meets is decided again, and only those that end or turn round, and those
/// that begin, change any list.
void RectTopologyList::AddBaseStructInfoToOthers(BaseStruct& node) {
    const uint32_t inFronts = NextTurn();  // related, and not met yet: in node's fronts
    const uint32_t inBehinds = inFronts + 1;
    const uint32_t stays = inFronts + 2;  // met, and related as before
    const uint32_t ends = inFronts + 3;   // met, and related otherwise or not at all
    size_t frontsEnding = 0;
    size_t behindsEnding = 0;
    for (const Link& front : node.fronts) {
        if (!front.node->stale) front.node->meeting = inFronts, ++frontsEnding;
    }
    for (const Link& behind : node.behinds) {
        if (!behind.node->stale) behind.node->meeting = inBehinds, ++behindsEnding;
    }

    mBeginning.clear();
    const SortBaseRectType& rect = node.entry.rect;
    ForEachCrossing(rect.bounding, [&](BaseStruct& other) {
        const Behind which = WhichIsBehind(other.entry.rect, rect);
        const bool behind = which == Behind::kFirst;
        const bool front = which == Behind::kSecond;
        const uint32_t was = other.meeting;
        if (was == inFronts ? front : was == inBehinds && behind) {
            other.meeting = stays;
            --(front ? frontsEnding : behindsEnding);
            return;
        }
        if (was == inFronts || was == inBehinds) other.meeting = ends;
        if (behind || front) mBeginning.emplace_back(&other, behind);
    });

    const auto endsFor = [&](const Link& link) {
        const uint32_t meeting = link.node->meeting;
        return meeting == inFronts || meeting == inBehinds || meeting == ends;
    };
    Drop(node.fronts, frontsEnding, &BaseStruct::behinds, &BaseStruct::fronts, endsFor);
    Drop(node.behinds, behindsEnding, &BaseStruct::fronts, &BaseStruct::behinds, endsFor);
    for (const auto& [other, behind] : mBeginning) {
        if (behind) {
            Relate(*other, node);
        } else {
            Relate(node, *other);
        }
    }
    node.stale = false;
}

/// Takes the `ending` links of `list` that `ends` picks out, and their other sides in the `theirs` lists of the
/// nodes that they lead to.
template <class Ends>
void RectTopologyList::Drop(std::vector<Link>& list, size_t ending, std::vector<Link> BaseStruct::*theirs,
                            std::vector<Link> BaseStruct::*ours, Ends ends) {
    if (ending == 0) return;
    if (2 * ending < list.size()) {
        // Few end: the last takes the place of each. Backwards, so that the one moved has been seen already.
        for (size_t i = list.size(); i-- > 0;) {
            const Link link = list[i];
            if (!ends(link)) continue;
            Unlink(link.node->*theirs, link.mirror, ours);
            Unlink(list, i, theirs);
        }
        return;
    }
    // Most end: those that stay close up.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Link link = list[i];
        if (ends(link)) {
            Unlink(link.node->*theirs, link.mirror, ours);
            continue;
        }
        if (kept != i) {
            list[kept] = link;
            (link.node->*theirs)[link.mirror].mirror = kept;
        }
        ++kept;
    }
    list.resize(kept);
}

void RectTopologyList::Relate(BaseStruct& behind, BaseStruct& front) {
    behind.fronts.push_back({&front, front.behinds.size()});
    front.behinds.push_back({&behind, behind.fronts.size() - 1});
}

/// The first of four marks that no node holds. When the marks run out, every node is cleared and they begin again.
uint32_t RectTopologyList::NextTurn() {
    if (mTurn > std::numeric_limits<uint32_t>::max() - 8) {
        for (const auto& node : mNodes) node->meeting = 0;
        mTurn = 0;
    }
    return mTurn += 4;
}

/// Takes the link at `at` out of `list` by moving the last one into its place, and tells the moved link's other
/// side where it went. The order of the lists means nothing.
void RectTopologyList::Unlink(std::vector<Link>& list, size_t at, std::vector<Link> BaseStruct::*mirrorList) {
    if (at + 1 != list.size()) {
        list[at] = list.back();
        (list[at].node->*mirrorList)[list[at].mirror].mirror = at;
    }
    list.pop_back();
}

void RectTopologyList::RemoveBaseStructInfoFromOthers(BaseStruct& node) {
    for (const Link& front : node.fronts) Unlink(front.node->behinds, front.mirror, &BaseStruct::fronts);
    for (const Link& behind : node.behinds) Unlink(behind.node->fronts, behind.mirror, &BaseStruct::behinds);
    node.fronts.clear();
    node.behinds.clear();
}

namespace {

/// The side of a cell of the index, in pixels: a little more than a standing figure is wide.
constexpr int kCellShift = 7;
/// A rectangle that would be filed in more cells than this goes among the wide ones.
constexpr int64_t kMostCells = 64;
/// How many cells may pile up before the empty ones are swept away, above twice those in use.
constexpr size_t kFewCells = 256;
/// What the tree of least counts holds for a node already placed.
constexpr size_t kPlaced = std::numeric_limits<size_t>::max();

/// IsCross with one branch rather than four: a scan meets as many rectangles that it misses as that it crosses, and
/// could guess no better.
bool Crosses(const CRECT& a, const CRECT& b) {
    return (a.left < b.right) & (b.left < a.right) & (a.top < b.bottom) & (b.top < a.bottom);
}

/// The groups of a cell, by where a span begins against it: above, here, left, left and above. So the groups that
/// a search reads in a cell lie next to each other, whatever the cell.
int GroupOf(int from) {
    constexpr int kGroups[4] = {1, 0, 2, 3};
    return kGroups[from];
}

}  // namespace

/// Both ends of each side are included, and an inverted side is turned round: then any two rectangles that
/// IsCross accepts share a cell, whatever their shape.
inline RectTopologyList::CellSpan RectTopologyList::SpanOf(const CRECT& r) {
    return {std::min(r.left, r.right) >> kCellShift, std::min(r.top, r.bottom) >> kCellShift,
            std::max(r.left, r.right) >> kCellShift, std::max(r.top, r.bottom) >> kCellShift};
}

uint64_t RectTopologyList::CellKey(int x, int y) {
    return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y);
}

void RectTopologyList::File(BaseStruct& node) {
    const CellSpan span = SpanOf(node.entry.rect.bounding);
    const int64_t count = (int64_t{span.right} - span.left + 1) * (int64_t{span.bottom} - span.top + 1);
    node.wide = count > kMostCells;
    const Filed filed{node.entry.rect.bounding, &node};
    if (node.wide) {
        mWide.push_back(filed);
        return;
    }
    node.cells = span;
    for (int x = span.left; x <= span.right; ++x) {
        for (int y = span.top; y <= span.bottom; ++y) mCells[CellKey(x, y)].Add(GroupOf(FromOf(span, x, y)), filed);
    }
}

void RectTopologyList::Unfile(BaseStruct& node) {
    const auto isNode = [&node](const Filed& filed) { return filed.node == &node; };
    if (node.wide) {
        std::erase_if(mWide, isNode);
        node.wide = false;
        return;
    }
    const CellSpan span = std::exchange(node.cells, {});
    for (int x = span.left; x <= span.right; ++x) {
        for (int y = span.top; y <= span.bottom; ++y) {
            mCells.find(CellKey(x, y))->second.Remove(GroupOf(FromOf(span, x, y)), node);
        }
    }
    // Empty cells are kept for the next object that comes, until they have piled up.
    if (mCells.size() > mSweepAt) {
        std::erase_if(mCells, [](const auto& cell) { return cell.second.filed.empty(); });
        mSweepAt = 2 * mCells.size() + kFewCells;
    }
}

/// Makes room at the end of `group` by moving the first of each later group to that group's end.
void RectTopologyList::Cell::Add(int group, const Filed& entry) {
    filed.emplace_back();
    size_t hole = filed.size() - 1;
    for (int later = 3; later > group; --later) {
        const size_t begin = ends[later - 1];
        filed[hole] = filed[begin];
        hole = begin;
        ++ends[later];
    }
    ++ends[group];
    filed[hole] = entry;
}

/// Fills the place of `node` with the last of its group, and that place with the last of the next group, and so on.
void RectTopologyList::Cell::Remove(int group, const BaseStruct& node) {
    size_t hole = group == 0 ? 0 : ends[group - 1];
    while (filed[hole].node != &node) ++hole;
    for (int from = group; from < 4; ++from) {
        const size_t last = --ends[from];
        filed[hole] = filed[last];
        hole = last;
    }
    filed.pop_back();
}

/// Where the search began left of this cell, an object that began left of it too has been taken already, and where
/// it began above, one that began above.
std::pair<size_t, size_t> RectTopologyList::Cell::ForSearch(int searchBegan) const {
    const size_t first = (searchBegan & 1) ? ends[0] : 0;
    const size_t last = (searchBegan & 2) ? ends[1] : (searchBegan & 1) ? ends[2] : ends[3];
    return {first, last};
}

/// Every filed object whose bounding rectangle crosses `bounding`, each once, in no particular order. An object
/// filed in several cells is taken only in the first cell that both spans share, the one of least x and least y,
/// which every search reads. In a cell right of the search's first column, that is the cell only of objects that
/// begin in its column, and below the first row, only of those that begin in its row: the others are not read.
template <class Visit>
void RectTopologyList::ForEachCrossing(const CRECT& bounding, Visit visit) {
    const CellSpan span = SpanOf(bounding);
    const auto meetIn = [&](int x, int y, const Cell& cell) {
        // Where the search began before this cell, an object that began there too has been taken already.
        const auto [first, last] = cell.ForSearch(FromOf(span, x, y));
        if (mCrossing.size() < last - first) mCrossing.resize(last - first);
        size_t crossing = 0;
        for (size_t i = first; i < last; ++i) {
            const Filed& other = cell.filed[i];
            mCrossing[crossing] = other.node;
            crossing += Crosses(bounding, other.bounding);
        }
        for (size_t i = 0; i < crossing; ++i) visit(*mCrossing[i]);
    };
    const int64_t count = (int64_t{span.right} - span.left + 1) * (int64_t{span.bottom} - span.top + 1);
    if (count > static_cast<int64_t>(mCells.size())) {
        for (const auto& [key, cell] : mCells) {
            const auto x = static_cast<int32_t>(key >> 32);
            const auto y = static_cast<int32_t>(key & 0xffffffffu);
            if (x >= span.left && x <= span.right && y >= span.top && y <= span.bottom) meetIn(x, y, cell);
        }
    } else {
        for (int x = span.left; x <= span.right; ++x) {
            for (int y = span.top; y <= span.bottom; ++y) {
                const auto cell = mCells.find(CellKey(x, y));
                if (cell != mCells.end()) meetIn(x, y, cell->second);
            }
        }
    }
    for (const Filed& other : mWide) {
        if (bounding.IsCross(other.bounding)) visit(*other.node);
    }
}

/// Always places the earliest node that waits for nothing, so objects keep their order unless a relation
/// forces a move. A placed node leaves a null in `mNodes`.
///
/// The earliest is found by a cursor that walks the list once: the nodes before it are placed or were waiting
/// when it passed them. Only one that stops waiting behind the cursor goes into a heap, and any such one is
/// earlier than all that the cursor has still to find.
bool RectTopologyList::RectTopologySort() {
    for (size_t i = 0; i < mNodes.size(); ++i) {
        mNodes[i]->position = i;
        mNodes[i]->waitingFor = mNodes[i]->behinds.size();
    }

    bool acyclic = true;
    mUnblocked.clear();  // A heap of positions behind the cursor, earliest on top.
    mSorted.clear();
    mLeast.clear();
    size_t cursor = 0;
    while (mSorted.size() < mNodes.size()) {
        size_t next = cursor;
        if (!mUnblocked.empty()) {
            std::pop_heap(mUnblocked.begin(), mUnblocked.end(), std::greater<>());
            next = mUnblocked.back();
            mUnblocked.pop_back();
        } else {
            while (cursor < mNodes.size() && (!mNodes[cursor] || mNodes[cursor]->waitingFor != 0)) ++cursor;
            next = cursor;
            if (cursor == mNodes.size()) {
                acyclic = false;
                next = LeastBlocked();
            }
        }
        const BaseStruct& placed = *mSorted.emplace_back(std::move(mNodes[next]));
        if (!mLeast.empty()) SetLeast(next, kPlaced);

        for (const Link& link : placed.fronts) {
            BaseStruct* front = link.node;
            --front->waitingFor;
            if (!mNodes[front->position]) continue;
            if (!mLeast.empty()) SetLeast(front->position, front->waitingFor);
            if (front->waitingFor != 0 || front->position >= cursor) continue;
            mUnblocked.push_back(front->position);
            std::push_heap(mUnblocked.begin(), mUnblocked.end(), std::greater<>());
        }
    }
    mNodes.swap(mSorted);
    return acyclic;
}

/// The position of the first unplaced node among those that wait for the fewest others. The first cycle of a sort
/// builds a tree of the least counts over the positions, which the rest of that sort keeps up to date.
size_t RectTopologyList::LeastBlocked() {
    if (mLeast.empty()) {
        mLeaves = std::bit_ceil(mNodes.size());
        mLeast.assign(2 * mLeaves, kPlaced);
        for (size_t i = 0; i < mNodes.size(); ++i) {
            if (mNodes[i]) mLeast[mLeaves + i] = mNodes[i]->waitingFor;
        }
        for (size_t i = mLeaves - 1; i > 0; --i) mLeast[i] = std::min(mLeast[2 * i], mLeast[2 * i + 1]);
    }
    size_t i = 1;
    while (i < mLeaves) i = mLeast[2 * i] == mLeast[i] ? 2 * i : 2 * i + 1;
    return i - mLeaves;
}

void RectTopologyList::SetLeast(size_t position, size_t waitingFor) {
    size_t i = mLeaves + position;
    mLeast[i] = waitingFor;
    for (i /= 2; i > 0; i /= 2) {
        const size_t least = std::min(mLeast[2 * i], mLeast[2 * i + 1]);
        if (mLeast[i] == least) break;  // and so is every count above
        mLeast[i] = least;
    }
}

}  // namespace Zandrel
