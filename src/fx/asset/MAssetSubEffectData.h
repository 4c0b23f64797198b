#pragma once

#include "fx/asset/MAssetNode.h"

namespace Fennibar {

/// An element that plays another effect file (an asset group) inside this one (asset type 10).
class MAssetSubEffectData final : public MAssetEffectData {
public:
    MAssetSubEffectData() : MAssetEffectData(kAssetSubEffect) {}

    /// The common fields, then the group file.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;

    /// The group of the file through the asset cache; empty for no file. Raises the engine assertion when the file
    /// cannot be loaded or holds no group.
    MAssetGroupDataPtr ToAssetGroupData() const;

    MString mGroupFile;

protected:
    MModelNodePtr OnCreateModelNode(const MString& nodeName) override;

private:
    MAssetSubEffectData(const MAssetSubEffectData& other) : MAssetEffectData(other), mGroupFile(other.mGroupFile) {}
};

/// The node of a sub-effect (node type 21): an effect node that makes an asset node of the named group as its child
/// and drives it with its own clock, at its own play speed. A group that names the file itself, or one of the files
/// it is nested in, fails to build with the engine assertion instead of nesting for ever. Main thread only.
class MSubEffectNode final : public MEffectNode {
public:
    MSubEffectNode(const MString& name, MAssetSubEffectData* element);
    ~MSubEffectNode() override;

    void InitNode() override;
    /// None: the asset node draws through its own renders.
    bool CreateNodeRender(IMRenderTarget* target) override;
    void UpdateNodeByElapseTime(float dt, bool force) override;
    void Play() override;
    /// Also resets the asset node to t x play speed and plays it.
    void Reset(float t, bool restoreRepeats) override;
    void Stop() override;
    /// Advances the asset node while this node plays, and takes over its bounding boxes.
    void UpdateSlaveByElapseTime(float dt, bool changed) override;
    /// The asset node follows this node's calls, not the effect propagation.
    bool FollowParentFilter(const MSceneNodePtr& child) const override;

    const MRefCountPtr<MAssetNode>& GetAssetNode() const { return mAssetNode; }

private:
    void CopyBoundingBoxes();

    MAssetSubEffectData* mSubElement;
    MAssetGroupDataPtr mGroup;
    MRefCountPtr<MAssetNode> mAssetNode;
};

}  // namespace Fennibar
