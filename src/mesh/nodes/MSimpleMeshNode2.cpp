/*
 * Keeps a list of in-memory geometry pieces and draws them straight from their buffers. The node
 * owns the list and its bounding box; each node render reads the list again on every draw, so
 * changed vertices show without an upload step. What a render fixes when it is made is the vertex
 * layout and the shader programs, both taken from piece 0. Pieces must therefore be added before a
 * target gets its render, and later ones must match the first one's layout.
 */
#include "mesh/nodes/MSimpleMeshNode2.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "render/RSI.h"
#include "render/vertex/MVertexDeclaration.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

MSimpleMeshNode2::MSimpleMeshNode2(const MString& name) : MModelNode(name, SNT_SimpleMesh) {}

MSimpleMeshNode2::~MSimpleMeshNode2() = default;

// Returns true for other usages too, where no render is added; true does not mean that the target
// has one.
bool MSimpleMeshNode2::CreateNodeRender(IMRenderTarget* target) {
    const int usage = target->GetUsage();
    if (usage == 0 || usage == 10) AddNodeRender(target, MakeRefCounted<MSimpleMeshNodeRender2>(this, target));
    return true;
}

const void* MSimpleMeshNode2::GetMaterialPassData2(int piece, int, int) const {
    MAssert(piece >= 0 && piece < GetSubMeshNum(), "piece %d of %d", piece, GetSubMeshNum());
    return mSubMeshes[piece].mMatlData.Get();
}

// The box is computed again here, but not when a piece is edited through GetSubMesh; the caller
// then has to call UpdateBoundingBox.
bool MSimpleMeshNode2::AddSubMesh(const MSubMeshData& piece) {
    mSubMeshes.push_back(piece);
    UpdateBoundingBox();
    return true;
}

bool MSimpleMeshNode2::RmvSubMesh(int index) {
    if (index < 0 || index >= GetSubMeshNum()) return false;
    // Later pieces move down by one: removing index 1 of three makes the former piece 2 piece 1,
    // so indices held by callers go stale.
    mSubMeshes.erase(mSubMeshes.begin() + index);
    UpdateBoundingBox();
    return true;
}

bool MSimpleMeshNode2::RmvSubMesh(const MString& name) {
    // Returns right after the removal, so the loop never goes on over the shifted list. Further
    // pieces of the same name stay.
    for (int i = 0; i < GetSubMeshNum(); ++i)
        if (mSubMeshes[i].mName == name) return RmvSubMesh(i);
    return false;
}

MSimpleMeshNode2::MSubMeshData& MSimpleMeshNode2::GetSubMesh(int index) {
    MAssert(index >= 0 && index < GetSubMeshNum(), "piece %d of %d", index, GetSubMeshNum());
    return mSubMeshes[index];
}

MSimpleMeshNode2::MSubMeshData* MSimpleMeshNode2::GetSubMesh(const MString& name) {
    for (MSubMeshData& piece : mSubMeshes)
        if (piece.mName == name) return &piece;
    return nullptr;
}

void MSimpleMeshNode2::UpdateBoundingBox() {
    MBox box;
    for (const MSubMeshData& piece : mSubMeshes) {
        // Pieces without vertex data, bytes, a position element or any vertices are passed over
        // and leave the box as it was.
        if (!piece.mMeshData || !piece.mMeshData->GetVertexData()) continue;
        const MVertexData& vertices = *piece.mMeshData->GetVertexData();
        const unsigned char* data = vertices.GetBuffer() ? vertices.GetBuffer()->GetData() : nullptr;
        const int offset = vertices.GetUsageOffset(VEU_Position, 0);
        if (!data || offset < 0 || vertices.GetVertexCount() == 0) continue;
        // Each piece's own box is made from its positions, read at offset within every stride, and
        // merged into the running one.
        box = MBox::CreateBoundingBox(
            box, MBox::CreateBoundingBox(data, vertices.GetStride(), vertices.GetVertexCount(), offset));
    }
    // With no usable piece this stores a default MBox. It is set before CalcBoundingBox so that
    // the world boxes follow the new local box.
    mLocalBoundingBox = box;
    CalcBoundingBox();
}

// Node and target are kept as plain pointers, so both must outlive the render.
MSimpleMeshNodeRender2::MSimpleMeshNodeRender2(MSimpleMeshNode2* node, IMRenderTarget* target)
    : mNode(node), mTarget(target) {
    MAssert(node && target);
    MAssert(node->GetSubMeshNum() > 0 && node->GetSubMesh(0).mMatlData, "node %s has no material for piece 0",
            node->GetName().c_str());
    const MSimpleMeshNode2::MSubMeshData& first = node->GetSubMesh(0);
    MAssert(first.mMeshData && first.mMeshData->GetVertexData());
    MVector<MString> defines;
    // Besides returning the elements, the call fills defines, from which the shader macros are
    // built; layout and program thus come from the same source.
    const MVertexElementList elements =
        MVertexDeclarationSplitter::GetDeclaration(target->GetVertexDelcarationInfo(), first.mMatlData->HasAlphaClip(),
                                                   first.mMeshData->GetVertexData()->GetElements(), defines);
    mDeclaration = MVertexDeclarationPool::GetInstance()->GetRSIVertexDeclaration(elements);

    // The shaders read what the layout holds: colours, texture coordinates.
    const MString macros = MVertexDeclarationSplitter::GetMacroText(defines);
    MaterialManager& materials = *MaterialManager::GetInstance();
    mMaterial = materials.GetMaterial("/shader/matl/simple_mesh.xml", macros);
    // Pieces with a texture draw with a second program that samples it; the others keep their plain colours.
    if (std::ranges::find(defines, MString("DeclareInputUV0")) == defines.end()) return;
    mTexturedMaterial = materials.GetMaterial("/shader/matl/simple_mesh.xml", macros + "#define DeclareOutputUV0\n");
    // The sampler is looked up in pass 0 alone, and RenderSubMesh uses that index for every pass.
    if (mTexturedMaterial && mTexturedMaterial->GetPassNum() > 0)
        mDiffuse = mTexturedMaterial->GetRenderPass(0)->GetParameterIndex("gDiffuseSampler");
}

MSimpleMeshNodeRender2::~MSimpleMeshNodeRender2() = default;

void MSimpleMeshNodeRender2::Render() {
    for (int i = 0; i < mNode->GetSubMeshNum(); ++i) RenderSubMesh(i);
}

void MSimpleMeshNodeRender2::RenderSubMesh(int index) {
    if (index < 0 || index >= mNode->GetSubMeshNum()) return;
    const MSimpleMeshNode2::MSubMeshData& piece = mNode->GetSubMesh(index);
    if (!piece.mVisible || !piece.mMeshData || !piece.mMeshData->GetVertexData() || !mMaterial) return;

    const IMRenderTarget::SRenderParameters& camera = *mTarget->GetRenderParameters();
    MMatrix worldView, wvp;
    MatrixMultiply(worldView, mNode->GetWorldMatrix(), camera.mView);
    // World, then view, then projection: the combined matrix takes a vertex from the node's space
    // to clip space in one step.
    MatrixMultiply(wvp, worldView, camera.mProjection);
    RSISetVertexDeclaration(mDeclaration);

    const MSimpleMeshData& mesh = *piece.mMeshData;
    const MVertexData& vertices = *mesh.GetVertexData();
    const unsigned char* vertexBytes = vertices.GetBuffer() ? vertices.GetBuffer()->GetData() : nullptr;
    if (!vertexBytes) return;
    const uint32_t stride = vertices.GetStride();
    // The draw calls take sizes in bytes: 8 vertices with a stride of 16 make 128 bytes.
    const uint32_t vertexByteCount = vertices.GetVertexCount() * stride;
    const SMeshFragment& fragment = mesh.GetSubMesh();
    const MIndexDataPtr& indices = mesh.GetIndexData();
    const unsigned char* indexBytes = indices ? indices->GetData() : nullptr;
    // Index data without indices draws nothing, whatever the vertices hold.
    if (indices ? !indexBytes || indices->GetIndexCount() == 0 : fragment.GetNumPrimitives() <= 0) return;

    const STextureRenderData* texture = nullptr;
    // A texture is used only if the layout has texture coordinates and the piece brings one;
    // otherwise the pointer stays null and the plain program is chosen below.
    if (mTexturedMaterial && piece.mMatlData && piece.mMatlData->HasDiffsueTexture())
        texture = &piece.mMatlData->GetDiffuseMapRenderData();
    const Material& material = texture ? *mTexturedMaterial : *mMaterial;
    for (int p = 0; p < material.GetPassNum(); ++p) {
        RenderPass& pass = *material.GetRenderPass(p);
        pass.Apply();
        // Set by position, not by name: the shader's parameter 0 has to be the combined matrix.
        pass.SetNumParameter(0, wvp.Data());
        if (texture) pass.SetTexParameter(mDiffuse, texture->mTexture, texture->mSamplerState);
        if (indices) {
            // The index size goes in twice, alone and multiplied by the count: 36 indices of 2
            // bytes make 72 bytes.
            RSIDrawIndexedPrimitiveUp(mesh.GetPrimitiveType(), 0, fragment.GetVertexNum(), fragment.GetNumPrimitives(),
                                      indexBytes, indices->GetIndexSize(),
                                      indices->GetIndexCount() * indices->GetIndexSize(), vertexBytes, stride,
                                      vertexByteCount);
        } else {
            // Without indices the vertices are taken in buffer order, and the fragment's primitive
            // count alone says how many are used.
            RSIDrawPrimitiveUP(mesh.GetPrimitiveType(), fragment.GetNumPrimitives(), vertexBytes, stride,
                               vertexByteCount);
        }
    }
}

}  // namespace Fennibar
