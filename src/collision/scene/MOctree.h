#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MSubOctree;

/// An entry of an octree: anything with a world box. Records the octant that holds it.
class MOctreeNode {
public:
    virtual ~MOctreeNode() = default;
    virtual const MBox& GetAABB() = 0;
    /// The corners that the entry's record holds (see SOctreeRecord): those of GetAABB unless the entry says
    /// otherwise.
    virtual void GetRecordBox(MVector3& min, MVector3& max);
    /// What the entry's record names beside the entry, for walks that go on to it without reading the entry first:
    /// the entry itself unless it says otherwise. It may not change while the entry is in a tree.
    virtual const void* GetRecordTag() { return this; }

    MSubOctree* GetOctant() const { return mOctant; }

private:
    friend class MOctree;
    friend class MSubOctree;
    MSubOctree* mOctant = nullptr;
    /// Where the entry's record stands in its octant's records, and the entry in its entries.
    uint32_t mSlot = 0;
};

using OctreeEntryPtr = MRefCountPtr<MOctreeNode>;

/// What a walk can read of an entry without reaching the entry itself: the corners of its record box as they were
/// when it was filed or last renewed (MOctree::Renew), the entry, and its tag. The records of an octant lie side by
/// side, in the order of its entries. They are only as fresh as the entry's owner keeps them: an owner that reads them
/// renews an entry whenever its record box changes.
struct SOctreeRecord {
    MVector3 mMin;
    MVector3 mMax;
    MOctreeNode* mEntry;
    const void* mTag;
};

/// What a walk tests of an octant: its box's centre, size and corners.
struct SOctantBounds {
    MVector3 mCenter;
    MVector3 mSize;
    MVector3 mMin;
    MVector3 mMax;
};

/// One octant: its box, its children and the entries it holds. Each octant's box is twice its cell, except the
/// root's, which is the world box; an entry is only ever held by an octant whose box contains the entry's box when it
/// was added.
class alignas(64) MSubOctree {
public:
    const MBox& GetBox() const { return mBox; }
    /// The centre, size and corners of GetBox, beside the records.
    const SOctantBounds& GetBounds() const { return mBounds; }
    MSubOctree* GetChild(int index) const { return mChildren[index]; }
    /// The eight children, for fetching them ahead.
    MSubOctree* const* GetChildren() const { return mChildren; }
    MSubOctree* GetParent() const { return mParent; }
    const MVector<OctreeEntryPtr>& GetEntries() const { return mEntries; }
    /// One for each entry, in the same order.
    std::span<const SOctreeRecord> GetRecords() const { return {mRecordData, mRecordCount}; }

private:
    friend class MOctree;

    /// After every change of the records.
    void KeepRecordsAtHand() {
        mRecordData = mRecords.data();
        mRecordCount = uint32_t(mRecords.size());
    }

    // What a walk reads of every octant fills its first two cache lines: the bounds and where the records lie, then
    // the children.
    SOctantBounds mBounds{};
    const SOctreeRecord* mRecordData = nullptr;
    uint32_t mRecordCount = 0;
    MSubOctree* mChildren[8] = {};
    MSubOctree* mParent = nullptr;
    MVector<SOctreeRecord> mRecords;
    MVector<OctreeEntryPtr> mEntries;
    MBox mBox;
    int32_t mIdleCount = 0;
};

/// Visits octants: Process answers 0 to visit the octant's children, 1 to skip them, 2 to stop the whole walk.
class IOctreeWalker {
public:
    virtual ~IOctreeWalker() = default;
    virtual int Process(MSubOctree* octant) = 0;
};

/// A loose octree of entries over a fixed world box. An entry sinks, from the root, into the child on its centre's
/// side while the octant is more than four times its size on every axis and the child's box still contains it.
/// Main thread only.
class MOctree {
public:
    /// Asserts on an invalid box or a depth of 0.
    MOctree(const MBox& box, unsigned maxDepth);
    ~MOctree();
    MOctree(const MOctree&) = delete;
    MOctree& operator=(const MOctree&) = delete;

    /// Asserts on an empty entry.
    void AddNode(const OctreeEntryPtr& entry);
    /// Appends the entry to the root, whatever its size.
    void AddRootNode(const OctreeEntryPtr& entry);
    /// Does nothing for an entry not in the tree.
    void RemoveNode(const OctreeEntryPtr& entry);
    /// Copies the entry's record box into its record again; nothing for an entry not in a tree.
    static void Renew(MOctreeNode& entry);
    /// Files an entry of this tree again: from the root as AddNode does, or with `atRoot` at the root.
    void Refile(MOctreeNode& entry, bool atRoot);

    /// Depth first, children in index order x*4 + y*2 + z; true when the walker stopped the walk.
    bool Walk(IOctreeWalker* walker) const;
    /// With `prune`, children left empty for a while go back to the pool.
    bool Walk(IOctreeWalker* walker, bool prune);

    MSubOctree* GetRoot() const { return mRoot; }

private:
    void Add(const OctreeEntryPtr& entry, MSubOctree* octant, unsigned depth);
    static void Append(const OctreeEntryPtr& entry, MSubOctree* octant);
    bool WalkFrom(MSubOctree* octant, IOctreeWalker* walker, bool prune) const;
    MSubOctree* Take(MSubOctree* parent, const MBox& box);
    void Return(MSubOctree* octant) const;

    MSubOctree* mRoot = nullptr;
    unsigned mMaxDepth;
    std::vector<std::unique_ptr<MSubOctree>> mStorage;
    mutable std::vector<MSubOctree*> mPool;
};

}  // namespace Fennibar
