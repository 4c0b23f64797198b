/*
 * Sorts entries into octants by size and position, shows the octants to walkers and recycles the
 * ones that stay empty. Adding descends from the root and takes missing children from the free
 * list; removing only empties an octant, which stays linked until a pruning walk unlinks it.
 * mStorage owns the octants, while mFree lists those outside the tree.
 */
#include "scene/octree/MOctree.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "render/AppSettings.h"

namespace Fennibar {

bool MSubOctree::HasChildren() const {
    return std::any_of(mChildren.begin(), mChildren.end(), [](const MSubOctree* c) { return c != nullptr; });
}

// The entry must be in no octant beforehand: its back pointer is simply overwritten, and Remove
// later relies on it.
void MSubOctree::Append(const MOctreeNodePtr& entry) {
    mEntries.push_back(entry);
    entry->mOctant = this;
}

void MSubOctree::Remove(const MOctreeNodePtr& entry) {
    MAssert(entry->mOctant == this, "MOctree: the entry is not held by the octant it names");
    entry->mOctant = nullptr;
    mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), entry), mEntries.end());
}

MOctree::MOctree(const MBox& box, unsigned maxDepth) : mMaxDepth(maxDepth) {
    MAssert(box.mIsAABB && maxDepth > 0, "MOctree: needs an axis-aligned world box and a depth");
    Grow(kInitialPoolSize);
    mRoot = Get(nullptr, box);
}

MOctree::~MOctree() = default;

void MOctree::Grow(unsigned count) {
    // Each octant is allocated on its own, so the raw pointers in parents, children, entries and
    // mFree stay valid when mStorage reallocates.
    for (unsigned i = 0; i < count; ++i) {
        mStorage.push_back(std::make_unique<MSubOctree>());
        mFree.push_back(mStorage.back().get());
    }
}

MSubOctree* MOctree::Get(MSubOctree* parent, const MBox& box) {
    if (mFree.empty()) Grow(kPoolGrowth);
    MSubOctree* octant = mFree.back();
    mFree.pop_back();
    octant->mParent = parent;
    if (box.mIsAABB) octant->mBox = box;
    return octant;
}

// Expects an octant without entries, since mEntries is not cleared; the caller drops the parent's
// link to it.
void MOctree::Return(MSubOctree* octant) {
    for (MSubOctree*& child : octant->mChildren) child = nullptr;
    octant->mParent = nullptr;
    octant->mIdleCount = 0;
    mFree.push_back(octant);
}

bool MOctree::IsFourTimesSize(const MBox& octant, const MBox& box) {
    MAssert(box.mIsAABB, "MOctree: the entry's box is not axis-aligned");
    const MVector3 quarter = octant.mSize * 0.25f;
    return quarter.x > box.mSize.x && quarter.y > box.mSize.y && quarter.z > box.mSize.z;
}

void MOctree::AddNode(const MOctreeNodePtr& entry) {
    MAssert(entry, "MOctree::AddNode: no entry");
    _AddNode(entry, mRoot, 0);
}

void MOctree::AddRootNode(const MOctreeNodePtr& entry) {
    MAssert(entry, "MOctree::AddRootNode: no entry");
    mRoot->Append(entry);
}

// Descends until an octant is not more than four times the entry. In a world 1024 wide, an entry
// 80 wide passes boxes of 1024, 1024 and 512, whose quarters are 256, 256 and 128, and stays in
// one of 256, if the maximum depth allows.
void MOctree::_AddNode(const MOctreeNodePtr& entry, MSubOctree* octant, unsigned depth) {
    for (;;) {
        const MBox box = entry->GetAABB();
        if (depth > mMaxDepth || !IsFourTimesSize(octant->mBox, box)) {
            octant->Append(entry);
            return;
        }
        const MVector3& centre = octant->mBox.mCenter;
        const int x = box.mCenter.x < centre.x ? 0 : 1;
        const int y = box.mCenter.y < centre.y ? 0 : 1;
        const int z = box.mCenter.z < centre.z ? 0 : 1;
        MSubOctree*& child = octant->mChildren[x * 4 + y * 2 + z];
        if (!child) {
            // The root's children are as large as the root; below, each is half its parent. Either way its box is
            // twice its cell, which is a quarter of the parent's box from the parent's centre on each axis.
            const MVector3 size = depth == 0 ? octant->mBox.mSize : octant->mBox.mSize * 0.5f;
            // With a root 1024 wide, its children are 1024 wide and 256 off its centre; their
            // children are 512 wide and 128 off theirs.
            const MVector3 offset(size.x * (x ? 0.25f : -0.25f), size.y * (y ? 0.25f : -0.25f),
                                  size.z * (z ? 0.25f : -0.25f));
            child = Get(octant, MBox(centre + offset, size.x, size.y, size.z));
            // An octant that is still empty when a pruning walk first meets it goes straight back
            // to the pool.
            child->mIdleCount = 1;
        }
        octant = child;
        ++depth;
    }
}

void MOctree::RemoveNode(const MOctreeNodePtr& entry) {
    if (entry && entry->GetOctant()) entry->GetOctant()->Remove(entry);
}

bool MOctree::Walk(IOctreeWalker* walker) const {
    MAssert(mRoot, "MOctree::Walk: no root");
    return _Walk(mRoot, walker);
}

bool MOctree::Walk(IOctreeWalker* walker, bool prune) {
    MAssert(mRoot, "MOctree::Walk: no root");
    return prune ? _WalkPruning(mRoot, walker) : _Walk(mRoot, walker);
}

bool MOctree::_Walk(MSubOctree* octant, IOctreeWalker* walker) const {
    const auto result = walker->Process(octant);
    if (result == IOctreeWalker::kStop) return true;
    if (result == IOctreeWalker::kSkipChildren) return false;
    for (MSubOctree* child : octant->mChildren) {
        if (child && _Walk(child, walker)) return true;
    }
    return false;
}

bool MOctree::_WalkPruning(MSubOctree* octant, IOctreeWalker* walker) {
    ++gSAppStats.mOctantsWalked;
    const auto result = walker->Process(octant);
    if (result == IOctreeWalker::kStop) return true;
    if (result == IOctreeWalker::kSkipChildren) return false;
    for (MSubOctree*& child : octant->mChildren) {
        if (!child) continue;
        if (_WalkPruning(child, walker)) return true;
        // Children are pruned before this test, so a chain of empty octants can go in one walk.
        // The count is the number of pruning walks an empty leaf outlasts: from 3 it drops to 2,
        // then 1, and the third walk returns it. Each pruning walk that finds entries adds one.
        if (child->mEntries.empty() && !child->HasChildren()) {
            if (child->mIdleCount-- <= 1) {
                Return(child);
                child = nullptr;
            }
        } else if (!child->mEntries.empty()) {
            child->mIdleCount = std::min(child->mIdleCount + 1, kMostIdleCount);
        }
    }
    return false;
}

}  // namespace Fennibar
