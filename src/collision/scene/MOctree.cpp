/*
 * Files reference-counted entries in a loose octree and walks it depth first. An added entry sinks
 * from the root until the next octant down would be too small, too deep or would not contain it,
 * and is then appended with a record beside it. The entry keeps a pointer to its octant and its
 * slot there, through which renewal, removal and refiling reach it without searching the tree.
 * Octants are lent from a pool of raw pointers while a storage list owns their memory, and a
 * pruning walk hands empty ones back. An octant's entries and records must keep the same length
 * and order.
 */
#include "collision/scene/MOctree.h"

#include <algorithm>

namespace Fennibar {
namespace {

constexpr size_t kInitialOctants = 512;
constexpr size_t kOctantGrowth = 64;
constexpr int32_t kMaxIdle = 10;

// The comparison is strict on every axis: in an octant 100 wide an entry 24 wide may sink, and one
// of exactly 25 stays.
bool IsFourTimesSize(const MBox& octant, const MBox& box) {
    return octant.mSize.x * 0.25f > box.mSize.x && octant.mSize.y * 0.25f > box.mSize.y &&
           octant.mSize.z * 0.25f > box.mSize.z;
}

}  // namespace

void MOctreeNode::GetRecordBox(MVector3& min, MVector3& max) {
    const MBox& box = GetAABB();
    min = box.mMin;
    max = box.mMax;
}

MOctree::MOctree(const MBox& box, unsigned maxDepth) : mMaxDepth(maxDepth) {
    MAssert(maxDepth > 0 && box.mMin.x <= box.mMax.x && box.mMin.y <= box.mMax.y && box.mMin.z <= box.mMax.z,
            "An octree needs a box and a depth");
    mStorage.reserve(kInitialOctants);
    for (size_t i = 0; i < kInitialOctants; ++i) {
        mStorage.push_back(std::make_unique<MSubOctree>());
        mPool.push_back(mStorage.back().get());
    }
    mRoot = Take(nullptr, box);
    mRoot->mIdleCount = 0;
}

MOctree::~MOctree() = default;

// Children, entries and records are not reset here: construction or Return has left them empty.
// The raw pointers stay good when mStorage grows, since only the owning pointers move.
MSubOctree* MOctree::Take(MSubOctree* parent, const MBox& box) {
    if (mPool.empty()) {
        for (size_t i = 0; i < kOctantGrowth; ++i) {
            mStorage.push_back(std::make_unique<MSubOctree>());
            mPool.push_back(mStorage.back().get());
        }
    }
    MSubOctree* octant = mPool.back();
    mPool.pop_back();
    octant->mParent = parent;
    octant->mBox = box;
    octant->mBounds = {box.mCenter, box.mSize, box.mMin, box.mMax};
    octant->mIdleCount = 1;
    return octant;
}

void MOctree::Return(MSubOctree* octant) const {
    std::fill(std::begin(octant->mChildren), std::end(octant->mChildren), nullptr);
    octant->mEntries.clear();
    octant->mRecords.clear();
    octant->KeepRecordsAtHand();
    octant->mParent = nullptr;
    mPool.push_back(octant);
}

void MOctree::AddNode(const OctreeEntryPtr& entry) {
    MAssert(entry, "An empty octree entry");
    Add(entry, mRoot, 0);
}

void MOctree::AddRootNode(const OctreeEntryPtr& entry) {
    MAssert(entry, "An empty octree entry");
    Append(entry, mRoot);
}

void MOctree::Append(const OctreeEntryPtr& entry, MSubOctree* octant) {
    // Taken before the push, so the slot is the index that both the record and the entry are about
    // to get.
    entry->mSlot = uint32_t(octant->mEntries.size());
    entry->mOctant = octant;
    SOctreeRecord& record = octant->mRecords.emplace_back();
    record.mEntry = entry.Get();
    record.mTag = entry->GetRecordTag();
    entry->GetRecordBox(record.mMin, record.mMax);
    octant->KeepRecordsAtHand();
    octant->mEntries.push_back(entry);
}

void MOctree::Renew(MOctreeNode& entry) {
    if (!entry.mOctant) return;
    SOctreeRecord& record = entry.mOctant->mRecords[entry.mSlot];
    entry.GetRecordBox(record.mMin, record.mMax);
}

void MOctree::Add(const OctreeEntryPtr& entry, MSubOctree* octant, unsigned depth) {
    for (;;) {
        const MBox& box = entry->GetAABB();
        // Depth is 0 at the root and the test is for greater, so with a maximum of 1 an entry can
        // still sink to depth 2.
        if (depth > mMaxDepth || !IsFourTimesSize(octant->mBox, box)) break;
        const MVector3& centre = octant->mBox.mCenter;
        const int x = box.mCenter.x >= centre.x, y = box.mCenter.y >= centre.y, z = box.mCenter.z >= centre.z;
        const int index = x * 4 + y * 2 + z;
        MSubOctree* child = octant->mChildren[index];
        if (!child) {
            // The root's children are as large as the root, and deeper ones half their parent. A
            // root over 0 to 100 gives centres 25 and 75 with a size of 100, so the lower child
            // spans -25 to 75; its own children are 50 wide, the lower two centred at 12.5 and
            // 37.5.
            const MVector3 size = depth == 0 ? octant->mBox.mSize : octant->mBox.mSize * 0.5f;
            const MVector3 childCentre(centre.x + (x ? 1 : -1) * size.x * 0.25f,
                                       centre.y + (y ? 1 : -1) * size.y * 0.25f,
                                       centre.z + (z ? 1 : -1) * size.z * 0.25f);
            const MBox childBox(childCentre, size.x, size.y, size.z);
            // An entry that would reach outside the child stays here, so that no walk can miss it.
            if (!childBox.IsBoxInside(box)) break;
            child = octant->mChildren[index] = Take(octant, childBox);
        } else if (!child->mBox.IsBoxInside(box)) {
            break;
        }
        octant = child;
        ++depth;
    }
    Append(entry, octant);
}

void MOctree::RemoveNode(const OctreeEntryPtr& entry) {
    if (!entry || !entry->mOctant) return;
    MOctreeNode* const removed = entry.Get();
    MSubOctree& octant = *removed->mOctant;
    // Before the items go: `entry` may be one of them, and the last to hold it.
    removed->mOctant = nullptr;
    // Every item holding the entry goes; the others keep their order, and their records stay beside them.
    size_t kept = 0;
    for (size_t i = 0; i < octant.mEntries.size(); ++i) {
        if (octant.mEntries[i].Get() == removed) continue;
        if (kept != i) {
            octant.mEntries[kept] = std::move(octant.mEntries[i]);
            octant.mRecords[kept] = octant.mRecords[i];
        }
        octant.mEntries[kept]->mSlot = uint32_t(kept);
        ++kept;
    }
    octant.mEntries.resize(kept);
    octant.mRecords.resize(kept);
    octant.KeepRecordsAtHand();
}

void MOctree::Refile(MOctreeNode& entry, bool atRoot) {
    MAssert(entry.mOctant, "Refiling an entry that is not in the tree");
    // This reference keeps the entry alive while RemoveNode drops the tree's own.
    const OctreeEntryPtr held = entry.mOctant->mEntries[entry.mSlot];
    RemoveNode(held);
    if (atRoot) {
        AddRootNode(held);
    } else {
        AddNode(held);
    }
}

bool MOctree::Walk(IOctreeWalker* walker) const {
    MAssert(mRoot, "An octree without a root");
    return WalkFrom(mRoot, walker, false);
}

bool MOctree::Walk(IOctreeWalker* walker, bool prune) {
    MAssert(mRoot, "An octree without a root");
    return WalkFrom(mRoot, walker, prune);
}

bool MOctree::WalkFrom(MSubOctree* octant, IOctreeWalker* walker, bool prune) const {
    const int result = walker->Process(octant);
    if (result == 2) return true;
    if (result != 0) return false;
    for (MSubOctree*& child : octant->mChildren) {
        if (!child) continue;
        if (WalkFrom(child, walker, prune)) return true;
        // The child's subtree has been walked by now, so a child whose last children were just
        // returned can count as childless in the same walk.
        if (!prune) continue;
        const bool hasChildren = std::any_of(std::begin(child->mChildren), std::end(child->mChildren),
                                             [](const MSubOctree* c) { return c != nullptr; });
        if (child->mEntries.empty() && !hasChildren) {
            // A new octant starts at 1, gains one, up to 10, when a pruning walk finds entries in
            // it, and loses one when it is found empty and childless. After one walk with entries
            // it stands at 2 and goes on the second empty walk. With children but no entries the
            // count stands still.
            if (child->mIdleCount-- <= 1) {
                Return(child);
                child = nullptr;
            }
        } else if (!child->mEntries.empty()) {
            child->mIdleCount = std::min(child->mIdleCount + 1, kMaxIdle);
        }
    }
    return false;
}

}  // namespace Fennibar
