#pragma once

#include "base/containers/MArray.h"
#include "scene/manager/MCommonSceneManager.h"

namespace Fennibar {

/// When set, the next visibility query logs the names of the nodes it returns and clears it.
extern bool g_catchModels;

/// The flat scene manager: model nodes by name and, weakly, in one draw-order list per depth priority group. Its
/// visibility query walks every list each frame: fine for small scenes; large ones take the octree manager.
class MDefaultSceneManager : public MCommonSceneManager {
public:
    static constexpr int kGroupCount = 18;

    MDefaultSceneManager();
    ~MDefaultSceneManager() override;

    /// Makes the node's renders and puts it at the end of its group's list.
    bool AddModelNode(const MModelNodePtr& node) override;
    bool RmvModelNode(const MModelNodePtr& node) override;
    void RmvAllModelNode() override;
    MModelNodePtr GetModelNodeByName(const MString& name) override;
    /// Appends the node to its group's list unless it is there; asserts on a group past the last.
    void AddToDPG(const MModelNodePtr& node);

    using IMSceneManager::GetVisibleSceneNode;
    void GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection, MVector<MModelNodePtr>& out,
                             const INodeFilter& filter) override;
    /// Of the oriented world boxes, the nearest ahead of the line's origin; `point` is not written.
    MModelNodePtr GetFirstIntersectNode(const MMathLine& line, float* distance, MVector3* point) override;
    void GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) override;
    /// Always false.
    bool IsIntersectNode(const MVector3&, const MVector3&) override { return false; }

    void OnAddRenderTarget2(IMRenderTarget* target) override;
    void OnRmvRenderTarget2(IMRenderTarget* target) override;
    void RemoveAllNodes() override;

    const MVector<MRefCountWPtr<MModelNode>>& GetDPGList(int group) const { return mDPGLists[group]; }

private:
    MHashMap<MString, MModelNodePtr> mModelNodes;
    MArray<MVector<MRefCountWPtr<MModelNode>>, kGroupCount> mDPGLists;
    /// The query's groups, kept between frames so that a steady frame allocates nothing.
    MArray<MVector<MModelNodePtr>, kGroupCount> mResultGroups;
};

}  // namespace Fennibar
