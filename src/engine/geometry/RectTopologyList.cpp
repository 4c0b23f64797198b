#include "engine/geometry/RectTopologyList.h"

#include <functional>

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

}  // namespace

bool SortBaseRectType::IsBehind(const SortBaseRectType& other) const {
    const CRECT& a = base;
    const CRECT& b = other.base;
    if (a == b || !bounding.IsCross(other.bounding)) return false;
    if (a.bottom <= b.top && a.left <= b.right) return true;
    if (a.right <= b.left && a.top <= b.bottom) return true;
    if (!a.IsCross(b)) return false;

    const Placement x = Place(a.left, a.right, b.left, b.right);
    const Placement y = Place(a.top, a.bottom, b.top, b.bottom);
    const auto clearly = [&](Placement side) {
        return (x == side && y == Placement::kNested) || (y == side && x == Placement::kNested);
    };
    return order < other.order ? !clearly(Placement::kAfter) : clearly(Placement::kBefore);
}

bool RectTopologyList::Dump(Fennibar::CVector<TopologySortBase>& entries, bool sort) {
    for (const auto& node : mNodes) node->claimed = false;
    for (const TopologySortBase& entry : entries) {
        BaseStruct& node = Claim(entry.id);
        if (node.stale || node.entry.rect.base != entry.rect.base) {
            RemoveBaseStructInfoFromOthers(node);
            node.entry = entry;
            node.stale = true;
        } else {
            node.entry.data = entry.data;
        }
    }
    DropUnclaimed();

    for (const auto& node : mNodes) {
        if (node->stale) AddBaseStructInfoToOthers(*node);
    }
    const bool acyclic = !sort || RectTopologySort();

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
        auto known = mById.equal_range(node->entry.id).first;
        while (known->second != node.get()) ++known;
        mById.erase(known);
        node.reset();
    }
    std::erase(mNodes, nullptr);
}

/// Relates a node to all that are up to date; those still stale will meet it in their turn. Footprints that
/// share an edge can each be behind the other; the one that was there first then goes first.
void RectTopologyList::AddBaseStructInfoToOthers(BaseStruct& node) {
    const auto link = [](BaseStruct& behind, BaseStruct& front) {
        behind.fronts.push_back(&front);
        front.behinds.push_back(&behind);
    };
    const SortBaseRectType& rect = node.entry.rect;
    for (const auto& other : mNodes) {
        if (!rect.bounding.IsCross(other->entry.rect.bounding) || other->stale) continue;
        if (other->entry.rect.IsBehind(rect)) {
            link(*other, node);
        } else if (rect.IsBehind(other->entry.rect)) {
            link(node, *other);
        }
    }
    node.stale = false;
}

void RectTopologyList::RemoveBaseStructInfoFromOthers(BaseStruct& node) {
    for (BaseStruct* front : node.fronts) std::erase(front->behinds, &node);
    for (BaseStruct* behind : node.behinds) std::erase(behind->fronts, &node);
    node.fronts.clear();
    node.behinds.clear();
}

/// Always places the earliest node that waits for nothing, so objects keep their order unless a relation
/// forces a move. A placed node leaves a null in `mNodes`.
bool RectTopologyList::RectTopologySort() {
    mUnblocked.clear();  // A heap of positions, earliest on top; ascending order is one already.
    for (size_t i = 0; i < mNodes.size(); ++i) {
        mNodes[i]->position = i;
        mNodes[i]->waitingFor = mNodes[i]->behinds.size();
        if (mNodes[i]->waitingFor == 0) mUnblocked.push_back(i);
    }

    bool acyclic = true;
    mSorted.clear();
    while (mSorted.size() < mNodes.size()) {
        if (mUnblocked.empty()) {
            acyclic = false;
            mUnblocked.push_back(LeastBlocked());
        }
        std::pop_heap(mUnblocked.begin(), mUnblocked.end(), std::greater<>());
        const BaseStruct& placed = *mSorted.emplace_back(std::move(mNodes[mUnblocked.back()]));
        mUnblocked.pop_back();

        for (BaseStruct* front : placed.fronts) {
            if (--front->waitingFor != 0 || !mNodes[front->position]) continue;
            mUnblocked.push_back(front->position);
            std::push_heap(mUnblocked.begin(), mUnblocked.end(), std::greater<>());
        }
    }
    mNodes.swap(mSorted);
    return acyclic;
}

/// The position of the first unplaced node among those that wait for the fewest others.
size_t RectTopologyList::LeastBlocked() const {
    const BaseStruct* best = nullptr;
    for (const auto& node : mNodes) {
        if (node && (!best || node->waitingFor < best->waitingFor)) best = node.get();
    }
    return best->position;
}

}  // namespace Zandrel
