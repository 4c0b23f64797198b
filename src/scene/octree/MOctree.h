#pragma once

#include <cstdint>
#include <memory>

#include "base/containers/MArray.h"
#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MSubOctree;

/// Something the octree holds: it answers its axis-aligned box and remembers the octant that holds it.
class MOctreeNode {
public:
    virtual ~MOctreeNode() = default;
    virtual MBox GetAABB() const = 0;

    /// Null while the entry is in no tree.
    MSubOctree* GetOctant() const { return mOctant; }

private:
    friend class MSubOctree;
    MSubOctree* mOctant = nullptr;
};

using MOctreeNodePtr = MRefCountPtr<MOctreeNode>;

/// One octant: a loose box (twice the size of its cell, except the root's, which is the world box), the entries that
/// fit it and not a smaller octant, and up to eight children, indexed x * 4 + y * 2 + z with 1 for the upper half.
class MSubOctree {
public:
    static constexpr int kChildCount = 8;

    const MBox& GetBox() const { return mBox; }
    MSubOctree* GetParent() const { return mParent; }
    MSubOctree* GetChild(int index) const { return mChildren[index]; }
    bool HasChildren() const;
    const MVector<MOctreeNodePtr>& GetEntries() const { return mEntries; }
    int GetIdleCount() const { return mIdleCount; }

private:
    friend class MOctree;

    void Append(const MOctreeNodePtr& entry);
    /// Asserts that the entry is held here.
    void Remove(const MOctreeNodePtr& entry);

    MArray<MSubOctree*, kChildCount> mChildren{};
    MBox mBox;
    MSubOctree* mParent = nullptr;
    MVector<MOctreeNodePtr> mEntries;
    int mIdleCount = 0;
};

/// Visits octants for MOctree::Walk.
class IOctreeWalker {
public:
    enum EResult : int {
        kVisitChildren = 0,
        kSkipChildren = 1,
        kStop = 2,
    };

    virtual ~IOctreeWalker() = default;
    virtual EResult Process(MSubOctree* octant) = 0;
};

/// A loose octree over a fixed world box. An entry sinks to the deepest octant whose box is more than four times its
/// own on every axis (down to the maximum depth); entries larger than that stay higher up, whatever lies outside the
/// world box stays in the root. Octants come from a pool and go back to it only through pruning walks. Owns all its
/// octants; render thread only.
class MOctree {
public:
    static constexpr unsigned kInitialPoolSize = 512;
    static constexpr unsigned kPoolGrowth = 64;
    static constexpr int kMostIdleCount = 10;

    /// Asserts that the box is axis-aligned and maxDepth is not 0.
    MOctree(const MBox& box, unsigned maxDepth);
    ~MOctree();
    MOctree(const MOctree&) = delete;
    MOctree& operator=(const MOctree&) = delete;

    /// Asserts that the entry is set.
    void AddNode(const MOctreeNodePtr& entry);
    /// Into the root, whatever its size.
    void AddRootNode(const MOctreeNodePtr& entry);
    /// Takes the entry out of the octant that holds it; nothing for an empty entry or one in no octant.
    void RemoveNode(const MOctreeNodePtr& entry);

    /// Whether the walker stopped the walk. With `prune`, empty octants that stayed empty long enough go back to
    /// the pool, and every octant visited is counted in the frame statistics.
    bool Walk(IOctreeWalker* walker) const;
    bool Walk(IOctreeWalker* walker, bool prune);

    const MSubOctree* GetRoot() const { return mRoot; }
    unsigned GetMaxDepth() const { return mMaxDepth; }
    /// Octants free in the pool.
    size_t GetFreeOctantCount() const { return mFree.size(); }

    /// Whether `octant` is more than four times `box` on every axis. Asserts that `box` is axis-aligned.
    static bool IsFourTimesSize(const MBox& octant, const MBox& box);

private:
    void _AddNode(const MOctreeNodePtr& entry, MSubOctree* octant, unsigned depth);
    bool _Walk(MSubOctree* octant, IOctreeWalker* walker) const;
    bool _WalkPruning(MSubOctree* octant, IOctreeWalker* walker);
    MSubOctree* Get(MSubOctree* parent, const MBox& box);
    void Return(MSubOctree* octant);
    void Grow(unsigned count);

    MSubOctree* mRoot = nullptr;
    unsigned mMaxDepth;
    MVector<MSubOctree*> mFree;
    MVector<std::unique_ptr<MSubOctree>> mStorage;
};

}  // namespace Fennibar
