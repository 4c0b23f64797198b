/*
 * Binds a skinned mesh to a skeleton and draws it with bone matrices packed for the shader.
 * AttachModel and AttachSkeleton build, for each sub-mesh, parallel lists of pointers to offset
 * and bone matrices; the per-frame update multiplies them into shader rows when the skeleton's
 * cursor has moved. The node takes its place in the world from an owner set by AttachParentNode,
 * which must come before UpdateTransformMatrix. Each target's render fixes its layout and programs
 * when it is made, then reads the node's matrices, palettes and colour mask at every draw.
 */
#include "mesh/nodes/MSkinMeshNode.h"

#include "base/log/MAssert.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "render/AppSettings.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "render/RenderStatePool.h"
#include "render/vertex/MVertexDeclaration.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

namespace {

// Fills the rows of a new shader palette; packing overwrites three rows for each bone in use, and
// the rest keep this value.
const MVector4 kPaletteRest{0, 0, 0, 1};

}  // namespace

MSkinMeshNode::MSkinMeshNode(const MString& name) : IMMeshNode(name, SNT_SkinMesh) {}

// The skeleton was given this node's plain pointer in AttachSkeleton, so it has to be told before
// the node goes.
MSkinMeshNode::~MSkinMeshNode() {
    if (mSkeleton) mSkeleton->DetachMeshNode(this);
}

// The bone counts are checked before anything changes, so a refused model leaves the node with its
// former model and palettes. A mesh that is not skinned skips the check and gets empty bone lists.
bool MSkinMeshNode::AttachModel(const MRefCountPtr<MModel>& model) {
    MAssert(model && model->GetMesh(), "no model with a mesh for node %s", GetName().c_str());
    IMBaseMesh& mesh = *model->GetMesh();
    const int subMeshes = mesh.GetSubMeshNum(0);
    if (mesh.GetType() == IMBaseMesh::kSkinnedMesh) {
        // The shader holds no more bones than this: a longer palette would write past its uniforms.
        for (int i = 0; i < subMeshes; ++i)
            if (mesh.GetSubMeshWorldMatrixPalette(i).size() > size_t{kMaxPaletteBones}) return false;
    }
    IMMeshNode::AttachModel(model);
    // The old lists point into the former mesh's offsets, so they are replaced along with the
    // model.
    mOffsets.assign(subMeshes, {});
    mBonePalettes.assign(subMeshes, {});
    mShaderPalettes.assign(subMeshes, ShaderPalette(kPaletteRows, kPaletteRest));
    if (mSkeleton && mesh.GetType() == IMBaseMesh::kSkinnedMesh) {
        // UpdateTransformMatrix asserts on a missing owner, so a node that has none yet skips it.
        if (mOwner) UpdateTransformMatrix();
        // AttachSkeleton takes a reference, detaches mSkeleton and assigns to it. The copy keeps
        // the skeleton alive and stops the parameter from being the very member that changes.
        const MSkeletonPtr skeleton = mSkeleton;
        AttachSkeleton(skeleton);
    }
    return true;
}

// False, with the present binding untouched, when the skeleton is null or the model has no skinned
// mesh. A node can thus not get its skeleton before its model.
bool MSkinMeshNode::AttachSkeleton(const MSkeletonPtr& skeleton) {
    if (!skeleton || !mModel || !mModel->GetMesh() || mModel->GetMesh()->GetType() != IMBaseMesh::kSkinnedMesh)
        return false;
    auto& mesh = static_cast<MSkinnedMesh&>(*mModel->GetMesh());
    if (mSkeleton) mSkeleton->DetachMeshNode(this);
    mSkeleton = skeleton;
    mSkeleton->AttachMeshNode(this);
    // One behind on purpose, so the next update packs even if the skeleton does not move: with the
    // cursor at 5 this stores 4, and the two differ.
    mLastSkeletonCursor = mSkeleton->GetUpdateCursor() - 1;

    mOffsets.clear();
    mBonePalettes.clear();
    mShaderPalettes.clear();
    // The order of the ids is kept, since the place in the list decides the shader rows. For a
    // palette of bones 7 and 2, bone 7 gets rows 0 to 2 and bone 2 gets rows 3 to 5.
    for (int i = 0; i < mesh.GetSubMeshNum(0); ++i) {
        MVector<const MMatrix*> offsets, bones;
        for (int id : mesh.GetSubMeshWorldMatrixPalette(i)) {
            const MBonePtr bone = mSkeleton->GetBoneByID(id);
            MAssert(bone, "%s", GetName().c_str());
            const auto offset = mesh.mBoneOffsets.find(id);
            MAssert(offset != mesh.mBoneOffsets.end(), "bone %d has no offset in the mesh of %s", id,
                    GetName().c_str());
            // Addresses, not copies: packing reads the bones' current matrices without looking up
            // ids again. They hold only while the skeleton keeps its bones and the mesh its offset
            // table, so both lists must be rebuilt when either is exchanged.
            bones.push_back(&bone->GetWorldMatrix());
            offsets.push_back(&offset->second);
        }
        mBonePalettes.push_back(std::move(bones));
        mOffsets.push_back(std::move(offsets));
        mShaderPalettes.emplace_back(kPaletteRows, kPaletteRest);
    }
    return true;
}

// Packs only when the skeleton's cursor differs from the one last packed, which spares the work
// for a skeleton at rest; force packs regardless. Without a skeleton nothing happens.
void MSkinMeshNode::UpdateShaderBonePalette(bool force) {
    if (!mSkeleton) return;
    const int cursor = mSkeleton->GetUpdateCursor();
    if (cursor == mLastSkeletonCursor && !force) return;
    PackShaderBonePalettes();
    mLastSkeletonCursor = cursor;
}

void MSkinMeshNode::UpdateNodeByElapseTime(float dt, bool force) {
    IMMeshNode::UpdateNodeByElapseTime(dt, force);
    // The caller's force goes to the base class only; here the cursor alone decides.
    UpdateShaderBonePalette(false);
}

// Can be done once, as a second owner asserts. The owner is kept as a plain pointer and read at
// each transform update, so it must stay alive until then.
void MSkinMeshNode::AttachParentNode(MModelNode* owner) {
    MAssert(owner != nullptr, "no owner for node %s", GetName().c_str());
    MAssert(mOwner == nullptr, "node %s already has an owner", GetName().c_str());
    mOwner = owner;
}

// Null for an index out of range, whereas GetSubMeshShaderPalette asserts on one.
const MVector<const MMatrix*>* MSkinMeshNode::GetSubMeshBonePalette(int subMesh) const {
    return subMesh >= 0 && subMesh < static_cast<int>(mBonePalettes.size()) ? &mBonePalettes[subMesh] : nullptr;
}

const MVector<const MMatrix*>* MSkinMeshNode::GetSubMeshToBone(int subMesh) const {
    return subMesh >= 0 && subMesh < static_cast<int>(mOffsets.size()) ? &mOffsets[subMesh] : nullptr;
}

MSkinMeshNode::ShaderPalette& MSkinMeshNode::GetSubMeshShaderPalette(int subMesh) {
    MAssert(subMesh >= 0 && subMesh < GetShaderPaletteNum(), "palette %d of %d", subMesh, GetShaderPaletteNum());
    return mShaderPalettes[subMesh];
}

const MSkinMeshNode::ShaderPalette& MSkinMeshNode::GetSubMeshShaderPalette(int subMesh) const {
    MAssert(subMesh >= 0 && subMesh < GetShaderPaletteNum(), "palette %d of %d", subMesh, GetShaderPaletteNum());
    return mShaderPalettes[subMesh];
}

// Writes three rows for each bone, so rows must have room for three times the number of offsets.
// Both lists are read in step and must have equal length.
void MSkinMeshNode::PackShaderBonePalette(const MVector<const MMatrix*>& offsets,
                                          const MVector<const MMatrix*>& toWorld, MVector4* rows) {
    MAssert(offsets.size() == toWorld.size(), "%zu offsets for %zu bones", offsets.size(), toWorld.size());
    MAssert(offsets.size() <= size_t{kMaxPaletteBones}, "%zu bones in one palette", offsets.size());
    MMatrix s;
    for (size_t k = 0; k < offsets.size(); ++k) {
        // The offset comes first: a vertex goes from the mesh's space into the bone's, and from
        // there to where the bone is now.
        MatrixMultiply(s, *offsets[k], *toWorld[k]);
        MVector4* row = rows + 3 * k;
        // Each row takes one column of the product, and the fourth column is left out. A pure
        // shift with 5, 0, 2 in m[3] becomes the rows (1,0,0,5), (0,1,0,0) and (0,0,1,2).
        for (int c = 0; c < 3; ++c) row[c] = {s.m[0][c], s.m[1][c], s.m[2][c], s.m[3][c]};
    }
}

// Relies on the three lists having one entry for each sub-mesh, which both attach methods keep by
// rebuilding them together.
void MSkinMeshNode::PackShaderBonePalettes() {
    for (size_t i = 0; i < mBonePalettes.size(); ++i)
        PackShaderBonePalette(mOffsets[i], mBonePalettes[i], mShaderPalettes[i].data());
}

void MSkinMeshNode::UpdateTransformMatrix() {
    MAssert(mSkeleton, "node %s has no skeleton", GetName().c_str());
    MAssert(mOwner != nullptr, "node %s has no owner", GetName().c_str());
    // The order matters: the attach matrix is applied before the owner's world matrix, and the
    // node's local matrix before both. The boxes come after, as they use the finished world
    // matrix.
    MatrixMultiply(mParentMatrix, GetAttachMatrix(), mOwner->GetWorldMatrix());
    MatrixMultiply(mWorldMatrix, GetLocalTransMatrix(), mParentMatrix);
    CalcBoundingBox();
    if (!IsViewPriorityFixed()) CalcViewPriority();
    // Positions are copied from the owner, not taken from this node's matrix, so the node reports
    // the same movement as its owner.
    mCurWorldPos = mOwner->GetCurWorldPos();
    mPrevWorldPos = mOwner->GetPrevWorldPos();
}

void MSkinMeshNode::CalcBoundingBox() {
    // The transformed box is kept as it is for the debug drawing in Render; the base class gets
    // only its axis-aligned bounds.
    mWorldBox = mLocalBoundingBox.GetTransformedBox(mWorldMatrix);
    SetWorldBoundingBox(mWorldBox.GetAABB());
}

// Usages 0, 3, 8 and 10 always get a render, 6 and 7 depend on the node's policy, and 9 needs both
// settings switched on. The choice is made at this call, so a later change of policy or setting
// does not alter it. True is returned in every case.
bool MSkinMeshNode::CreateNodeRender(IMRenderTarget* target) {
    bool wanted = false;
    switch (target->GetUsage()) {
        case 0:
        case 3:
        case 8:
        case 10: wanted = true; break;
        case 6: wanted = GetRenderPolicy().Has(SRenderPolicy::kReflectable); break;
        case 7: wanted = GetRenderPolicy().Has(SRenderPolicy::kRefractable); break;
        case 9: {
            const MEngineSettings& settings = *MEngineSettings::GetInstance();
            wanted = settings.mSkinMeshExtraRender.Get() && settings.mPostProcess.Get();
            break;
        }
        default: break;
    }
    if (wanted) AddNodeRender(target, MakeRefCounted<MSkinMeshNodeRender>(this, target));
    return true;
}

// Needs a node whose model is already attached. Sub-mesh 0 stands for the whole mesh: its pass
// data gives the rasterizer state and the alpha clip flag, and its material the macros, for all
// sub-meshes.
MSkinMeshNodeRender::MSkinMeshNodeRender(MSkinMeshNode* node, IMRenderTarget* target) : mNode(node), mTarget(target) {
    MAssert(node && target);
    const MRefCountPtr<MModel>& model = node->GetModel();
    MAssert(model && model->GetMesh() && model->GetMesh()->GetSubMeshNum(0) > 0, "node %s has no sub-mesh to draw",
            node->GetName().c_str());

    const auto* pass = static_cast<const IMMaterialPassData*>(node->GetMaterialPassData2(0, 0, 0));
    if (pass && pass->GetRasterizerStateData()) mRasterizerState = GetPooledState(*pass->GetRasterizerStateData());

    const IMBaseMesh::RenderDataPtr renderData = node->GetHardwareVertexRenderData(0);
    MAssert(renderData && renderData->GetVertexData(), "node %s has no vertices", node->GetName().c_str());
    MVector<MString> macros;
    const MVertexElementList elements =
        MVertexDeclarationSplitter::GetDeclaration(target->GetVertexDelcarationInfo(), pass && pass->HasAlphaClip(),
                                                   renderData->GetVertexData()->GetElements(), macros);
    mDeclaration = MVertexDeclarationPool::GetInstance()->GetRSIVertexDeclaration(elements);

    MString defines = MVertexDeclarationSplitter::GetMacroText(macros);
    // Asked only when there is a material level, because the call reads the model's material
    // without testing it.
    if (model->GetMatLodCount() > 0) defines += model->GetMaterialShaderMacros(0, target, node, 0);
    mMaterial = MaterialManager::GetInstance()->GetMaterial("/shader/matl/skin_mesh.xml", defines.c_str());
    mEdgeMaterial = MaterialManager::GetInstance()->GetMaterial("/shader/matl/skin_mesh_edge.xml", defines.c_str());

    // Without a material or a pass the indices keep their initial values. Those found in pass 0
    // are used for every pass in DrawSubMeshes.
    const auto lookUp = [](const MRefCountPtr<Material>& material, SParameters& out, bool textured) {
        if (!material || material->GetPassNum() == 0) return;
        const RenderPass& first = *material->GetRenderPass(0);
        out.mBonePalette = first.GetParameterIndex("gBonePalette");
        out.mWorldViewProj = first.GetParameterIndex("gWorldViewProjMatrix");
        out.mVertexMask = first.GetParameterIndex("gVertexMask");
        if (textured) out.mDiffuse = first.GetParameterIndex("gDiffuseSampler_OneT");
    };
    lookUp(mMaterial, mMain, true);
    lookUp(mEdgeMaterial, mEdge, false);
}

MSkinMeshNodeRender::~MSkinMeshNodeRender() = default;

void MSkinMeshNodeRender::Render() {
    // For usage 9 only a node with a mask alpha of exactly 1 is drawn; 0.5 skips it.
    if (mTarget->GetUsage() == 9 && mNode->GetVertexColorMask().a != 1.0f) return;
    const MRefCountPtr<MModel>& model = mNode->GetModel();
    MAssert(model && model->GetMesh(), "node %s has no mesh", mNode->GetName().c_str());
    const IMBaseMesh::RenderDataPtr renderData = mNode->GetHardwareVertexRenderData(0);
    MAssert(renderData, "node %s has no vertices", mNode->GetName().c_str());

    renderData->SetRenderData(false);
    const IMRenderTarget::SRenderParameters& camera = *mTarget->GetRenderParameters();
    MMatrix worldView, wvp;
    MatrixMultiply(worldView, mNode->GetWorldMatrix(), camera.mView);
    MatrixMultiply(wvp, worldView, camera.mProjection);
    RSISetVertexDeclaration(mDeclaration);

    if (mMaterial) DrawSubMeshes(*mMaterial, mMain, wvp, true);
    if (gSAppSettings.mEdgeLight && mEdgeMaterial) DrawSubMeshes(*mEdgeMaterial, mEdge, wvp, false);
    // Comes last because the box draw sets a vertex declaration of its own. The box node makes
    // renders for usages 0 and 10 only, so other targets show no box.
    if (gSAppSettings.mShowBoundingBoxes || mNode->GetRenderPolicy().Has(SRenderPolicy::kShowBoundingBox))
        MBoundBoxRender::GetInstance()->Render2(mNode->GetWorldBox(), mTarget);
}

void MSkinMeshNodeRender::DrawSubMeshes(const Material& material, const SParameters& parameters, const MMatrix& wvp,
                                        bool textured) {
    IMBaseMesh& mesh = *mNode->GetModel()->GetMesh();
    const IMBaseMesh::RenderDataPtr renderData = mNode->GetHardwareVertexRenderData(0);
    const MLinearColor& mask = mNode->GetVertexColorMask();
    // The smaller count wins, since asking for a palette beyond the last one asserts.
    const int subMeshes = std::min(mesh.GetSubMeshNum(0), mNode->GetShaderPaletteNum());
    for (int i = 0; i < subMeshes; ++i) {
        const STextureRenderData* texture = nullptr;
        // The edge draw passes false: its sampler index was never looked up, so no texture may be
        // set there.
        if (textured) {
            const auto* pass = static_cast<const IMMaterialPassData*>(mNode->GetMaterialPassData2(i, 0, 0));
            if (pass) texture = &pass->GetDiffuseMapRenderData();
        }
        for (int p = 0; p < material.GetPassNum(); ++p) {
            RenderPass& pass = *material.GetRenderPass(p);
            // Set before Apply and taken back after the draw, so the override does not stay on the
            // pass for its next use.
            if (mRasterizerState) pass.SetRuntimeRasterizerState(mRasterizerState);
            pass.Apply();
            // Must follow the sub-mesh: its vertices are skinned with its own bone list, so
            // another sub-mesh's palette would move them with the wrong bones.
            pass.SetNumParameter(parameters.mBonePalette, mNode->GetSubMeshShaderPalette(i).data());
            pass.SetNumParameter(parameters.mWorldViewProj, wvp.Data());
            pass.SetNumParameter(parameters.mVertexMask, &mask);
            if (texture && texture->mTexture)
                pass.SetTexParameter(parameters.mDiffuse, texture->mTexture, texture->mSamplerState);
            renderData->DrawSubMesh(mesh.GetSubMesh(i, 0));
            pass.RestoreRasterizerState();
        }
    }
}

}  // namespace Fennibar
