/*
 * Ties a scene node to a model and answers questions about it from what the model holds.
 * AttachModel takes over the mesh's box and animation controllers, then has ParseMaterial note one
 * blend flag per material level; GetDPG reads flag 0 to choose the translucent group. The flags
 * are a snapshot, so UpdateMaterial parses again once the material is renewed. Without a model the
 * getters return null and the reflection-map setters do nothing.
 */
#include "mesh/nodes/IMMeshNode.h"

#include "base/log/MAssert.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {

IMMeshNode::IMMeshNode(const MString& name, ESceneNodeType type) : MModelNode(name, type) {}

IMMeshNode::~IMMeshNode() = default;

const void* IMMeshNode::GetMaterialPassData2(int subMesh, int level, int /*pass*/) const {
    return mModel && mModel->GetMatLodCount() > 0 ? mModel->GetPassData(level, subMesh) : nullptr;
}

MModelNode::EDepthPriorityGroup IMMeshNode::GetDPG() const {
    return IsContainTransparentMaterial(0) ? DPG_Translucent : MModelNode::GetDPG();
}

bool IMMeshNode::AttachModel(const MRefCountPtr<MModel>& model) {
    MAssert(model, "no model for node %s", GetName().c_str());
    MAssert(model->GetMesh(), "the model of node %s has no mesh", GetName().c_str());
    if (model != mModel) mModel = model;
    const IMBaseMesh& mesh = *mModel->GetMesh();
    mModel->GetMesh()->CreateMeshAnimCtrls(GetMeshAnimCtrls(), this);
    mLocalBoundingBox = mesh.GetBoundingBox();
    UpdateMaxAnimTime();
    ParseMaterial();
    return true;
}

bool IMMeshNode::IsContainTransparentMaterial(int level) const {
    return level >= 0 && level < static_cast<int>(mTransparent.size()) && mTransparent[level];
}

void IMMeshNode::ParseMaterial() {
    // Without a model the list stays empty, so IsContainTransparentMaterial is false for each
    // level and GetDPG keeps the base group.
    mTransparent.clear();
    if (!mModel) return;
    const int subMeshes = mModel->GetMesh() ? mModel->GetMesh()->GetSubMeshNum(0) : 0;
    for (int level = 0; level < mModel->GetMatLodCount(); ++level) {
        bool blends = false;
        // One blending sub-mesh marks the whole level: with opaque, blending, opaque the loop
        // stops after the second. A null pass counts as opaque.
        for (int j = 0; j < subMeshes && !blends; ++j) {
            const IMMaterialPassData* pass = mModel->GetPassData(level, j);
            blends = pass && pass->HasAlphaBlend();
        }
        mTransparent.push_back(blends);
    }
}

void IMMeshNode::UpdateMaterial() {
    if (mModel) mModel->UpdateMaterial();
    GetMatlAnimCtrls().clear();
    // The old renders must go before the scene makes new ones from the renewed material.
    RmvAllNodeRender();
    MSceneRender::instance().CreateRendersForModelNode(this);
    UpdateMaxAnimTime();
    ParseMaterial();
}

IMBaseMesh::RenderDataPtr IMMeshNode::GetHardwareVertexRenderData(int lod) const {
    return mModel && mModel->GetMesh() ? mModel->GetMesh()->GetSharableVertexRenderData(lod) : nullptr;
}

void IMMeshNode::ReplaceReflectMap(const MString& file) {
    if (mModel) mModel->ReplaceReflectMap(file);
}

void IMMeshNode::ReplaceReflectMap(const MTexturePtr& texture) {
    if (mModel) mModel->ReplaceReflectMap(texture);
}

MTexturePtr IMMeshNode::GetReflectMap() const {
    return mModel ? mModel->GetReflectMap() : MTexturePtr();
}

}  // namespace Fennibar
