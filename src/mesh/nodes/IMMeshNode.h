#pragma once

#include "mesh/nodes/MModel.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

/// The scene node that shows a model: attaching one gives the node the mesh's bounding box and animation controllers,
/// and notes for each material level whether it blends, which moves the node into the translucent group. Main thread
/// only.
class IMMeshNode : public MModelNode {
public:
    IMMeshNode(const MString& name, ESceneNodeType type);
    ~IMMeshNode() override;

    /// The model's pass data for that material level and sub-mesh; the pass is not used.
    const void* GetMaterialPassData2(int subMesh, int level, int pass) const override;
    /// Translucent while material level 0 blends, else the node's own group.
    EDepthPriorityGroup GetDPG() const override;
    /// Asserts on a dead model or one without a live mesh. True.
    virtual bool AttachModel(const MRefCountPtr<MModel>& model);

    const MRefCountPtr<MModel>& GetModel() const { return mModel; }
    /// False for a level out of range.
    bool IsContainTransparentMaterial(int level) const;
    /// Notes again which material levels blend.
    void ParseMaterial();
    /// Takes the material again from its cache and makes the node's renders anew.
    void UpdateMaterial();
    IMBaseMesh::RenderDataPtr GetHardwareVertexRenderData(int lod) const;
    void ReplaceReflectMap(const MString& file);
    void ReplaceReflectMap(const MTexturePtr& texture);
    MTexturePtr GetReflectMap() const;

protected:
    MRefCountPtr<MModel> mModel;
    MVector<bool> mTransparent;
};

}  // namespace Fennibar
