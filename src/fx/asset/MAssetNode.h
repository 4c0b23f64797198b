#pragma once

#include "fx/asset/MAssetGroupData.h"
#include "fx/effect/MEffectNode.h"

namespace Fennibar {

class IMEffectContext;

/// Told when an effect's period ends and it starts over.
class IEffectEndHandler {
public:
    virtual ~IEffectEndHandler() = default;
    virtual void OnEnd() = 0;
};

/// Told after an effect stopped.
class IEffectStopHandler {
public:
    virtual ~IEffectStopHandler() = default;
    virtual void OnStop() = 0;
};

/// The scene node that plays one asset group: one node per element, driven from this node's clock through their time
/// windows, shown, hidden and stopped together, drawn in render-layer and depth-priority order. The effect's total
/// time is the latest end among its effect nodes; it repeats as a whole, telling the end handler at each period's
/// end and the stop handler when it stops. Element nodes that are not effect nodes (lights) stay plain children,
/// updated, played and stopped with this node. Main thread only; the group must outlive the node (the node's
/// attached asset data, or its owner, keeps it).
class MAssetNode : public MModelNode {
public:
    static constexpr const char* kElementName = "ASSET_ELEMENT";
    /// The step with which SeekToTime walks up to its time.
    static constexpr float kSeekStep = 0.025f;
    /// SeekToTime takes at most this many steps; the rest of the way is one step.
    static constexpr int kMostSeekSteps = 1 << 16;

    /// Stopped, in depth priority group 1, with the nodes of every element of the group.
    MAssetNode(const MString& name, MAssetGroupData* group);
    ~MAssetNode() override;

    /// Rebuilds the node from the group: the element nodes, sorted by render layer, and the group's controllers.
    /// Asserts without a group, and when an element makes no node.
    void InitNode(MAssetGroupData* group);

    // The controller.

    void Play() override;
    /// Tells the end handler when the time changes (and stops there when the handler stopped the node), then moves
    /// the clock and stops every effect node until its window opens again.
    void Reset(float t, bool restoreRepeats) override;
    /// Stops the node and every effect node, then tells the stop handler.
    void Stop() override;
    /// Walks a playing or paused node forward to t in forced steps of kSeekStep; a t before the current time starts
    /// from 0. Nothing for a stopped node.
    void SeekToTime(float t) override;

    /// One frame: the node's own clock, then the effect nodes through their windows and the plain children.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// For targets of usage 8, or of every usage with the every-target flag: this node's render (usage 0, 8, 10)
    /// and those of every descendant model node.
    bool CreateNodeRender(IMRenderTarget* target) override;
    /// Also shows or hides every effect node.
    void SetVisible(bool on) override;
    void EnableSpaceDistort() override;
    void DisableSpaceDistort() override;
    /// Rebuilds from the attached asset data, which must be a group, and makes new renders.
    void UpdateFromAssetData() override;
    /// Every descendant model node, ordered by depth priority group.
    void GetAllChildModelNode(MVector<MModelNodePtr>& out) override;
    /// The effect nodes' rule on this node's box.
    void CalcViewPriority() override;
    void ApplyDelayedAnimation() override;

    /// Hands the context to every effect node; asserts without one.
    void UpdateContext(IMEffectContext* context);
    /// The effect node at that index in render-layer order; false out of range.
    bool GetChildAt(int index, MEffectNodePtr& out) const;
    /// Takes the effect node out of the node and answers it; empty out of range.
    MEffectNodePtr RmvChildNodeAt(int index);
    /// Takes out the first effect node of that name, or with `all` every one, and answers them.
    MVector<MEffectNodePtr> RmvChildNodeByName(const MString& name, bool all);
    /// Takes out every element node.
    void RmvAllChildNodes();
    void StopAllNodes();
    void HideAllNodes();
    void UnHideAllNodes();
    /// The total time: the latest start + total time among the effect nodes; 0 without any.
    void UpdateMaxAnimTime();

    void SetEndHandler(IEffectEndHandler* handler) { mEndHandler = handler; }
    void SetStopHandler(IEffectStopHandler* handler) { mStopHandler = handler; }
    /// Non-zero: renders for targets of every usage.
    void SetEveryTargetFlag(uint32_t flag) { mEveryTarget = flag; }
    uint32_t GetEveryTargetFlag() const { return mEveryTarget; }
    MAssetGroupData* GetGroup() const { return mGroup; }
    const MVector<MEffectNodePtr>& GetEffectNodes() const { return mEffectNodes; }
    /// The element nodes that are no effect nodes.
    const MVector<MModelNodePtr>& GetPlainNodes() const { return mPlainNodes; }

private:
    /// The effect nodes' advance, except that a wrap only resets (the node keeps playing).
    bool AdvanceSelfTime(float dt);
    void UpdateEffectNodes(float t, float dt, bool force);
    void RemoveElementNode(const MModelNodePtr& node);

    MAssetGroupData* mGroup = nullptr;
    MVector<MEffectNodePtr> mEffectNodes;
    MVector<MModelNodePtr> mPlainNodes;
    IEffectEndHandler* mEndHandler = nullptr;
    IEffectStopHandler* mStopHandler = nullptr;
    uint32_t mEveryTarget = 0;
};

/// Draws the descendants of an asset node into one target, in depth-priority order, each through its own render.
class MAssetNodeRenderForwardLightening final : public IMNodeRender {
public:
    MAssetNodeRenderForwardLightening(MAssetNode* node, IMRenderTarget* target);

    void Render() override;
    void CollectMeshAllocQuest(MVector<SVertexAllocateQuest*>& vertices,
                               MVector<SIndexAllocateQuest*>& indices) override;

private:
    MAssetNode* mNode;
    IMRenderTarget* mTarget;
    /// Reused from frame to frame, so that a steady frame allocates nothing.
    MVector<MModelNodePtr> mDescendants;
};

}  // namespace Fennibar
