#pragma once

#include "collision/scene/MOctree.h"
#include "scene/manager/MCommonSceneManager.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

/// An octree entry for one model node: its box is the node's world axis-aligned box. Its record box is that box, or
/// all of space for a node that is never clipped or whose box is not axis-aligned, so that a walk that rejects records
/// by the frustum rejects only nodes that the node's own frustum test would. The node tells its entries of every
/// change of its box and of its no-clipping bit, so the record stays true; a node whose box left its octant's box is
/// filed again at once, as a report of its move would have it.
class MModelOctreeNode : public MOctreeNode {
public:
    /// Asserts on an empty node. Changes of the node reach the entry until Detach; `tree`, when given, is the octree
    /// the entry is filed in.
    explicit MModelOctreeNode(MModelNodePtr node, MOctree* tree = nullptr);
    ~MModelOctreeNode() override;
    MModelOctreeNode(const MModelOctreeNode&) = delete;
    MModelOctreeNode& operator=(const MModelOctreeNode&) = delete;

    const MBox& GetAABB() override { return mNode->GetWorldBoundingBox(); }
    void GetRecordBox(MVector3& min, MVector3& max) override;
    /// The node.
    const void* GetRecordTag() override { return mNode.Get(); }
    const MModelNodePtr& GetNode() const { return mNode; }
    /// Changes of the node no longer reach the entry.
    void Detach();

private:
    friend class MModelNode;

    /// Renews the record and, when the box left the octant's box, files the entry again.
    void TakeUpChange(bool boxChanged);

    MModelNodePtr mNode;
    MOctree* mTree;
    /// The next entry that stands for the same node.
    MModelOctreeNode* mNextOfNode = nullptr;
};

/// The scene manager of large scenes: model nodes live in a loose octree, and visibility and picking walk only the
/// octants that the view or the line reaches. Octants far from the eye compared with their size hand over no entries
/// of their own. Nodes move between octants only when they leave their octant's box.
class MOctreeSceneManager : public MCommonSceneManager {
public:
    static constexpr int kGroupCount = MModelNode::kDPGCount;

    /// Asserts as MOctree does.
    MOctreeSceneManager(const MBox& box, unsigned maxDepth);
    ~MOctreeSceneManager() override;

    /// Makes the node's renders and, for nodes that keep to the octree, files it there.
    bool AddModelNode(const MModelNodePtr& node) override;
    bool RmvModelNode(const MModelNodePtr& node) override;
    void RmvAllModelNode() override;
    MModelNodePtr GetModelNodeByName(const MString& name) override;
    /// Asserts on a node that does not keep to the octree. A node that never clips goes to the root.
    void AddModelNodeToOctree(const MModelNodePtr& node);

    using IMSceneManager::GetVisibleSceneNode;
    void GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out,
                             const INodeFilter& filter) override;
    /// The nearest hit of the nodes' own line tests; `distance` receives 3.4e38 when nothing is hit.
    MModelNodePtr GetFirstIntersectNode(const MMathLine& line, float* distance, MVector3* point) override;
    void GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) override;
    /// Whether a node's own line test hits the segment.
    bool IsIntersectNode(const MVector3& from, const MVector3& to) override;

    void OnAddRenderTarget2(IMRenderTarget* target) override;
    void OnRmvRenderTarget2(IMRenderTarget* target) override;
    void UpdateNodesByElapseTime(float dt) override;
    /// Refiles a node that left its octant's box, then follows it through portals.
    void OnModelNodePosUpdated(MModelNode* node) override;

    /// Walks the octree, pruning it about once a second of frame time. Whether the walker stopped the walk.
    bool WalkTree(IOctreeWalker* walker);
    const MOctree& GetOctree() const { return mOctree; }

    /// The frame's elapsed time that pruning counts, set by the 3D application each frame.
    static void SetFrameTime(float seconds) { sFrameTime = seconds; }

private:
    class VisibilityWalker;

    MOctree mOctree;
    MHashMap<MModelNode*, OctreeEntryPtr> mOctreeEntries;
    MHashMap<MString, MModelNodePtr> mModelNodes;
    bool mWalkCounted = false;
    MArray<MVector<MModelNodePtr>, kGroupCount> mResultGroups;

    static float sFrameTime;
    static float sPruneClock;
};

}  // namespace Fennibar
