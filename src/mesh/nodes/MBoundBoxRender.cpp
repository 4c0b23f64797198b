/*
 * Draws a box as a wireframe through one shared, hidden scene node. Render2 builds the node on
 * first use, finds its render for the given target, overwrites the node's vertices with the box's
 * corners and draws at once. Release takes the node out of the scene and forgets it, so the next
 * draw builds it anew. Both building and releasing assert that a scene manager exists.
 */
#include "mesh/nodes/MBoundBoxRender.h"

#include <cstring>

#include "base/log/MAssert.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

namespace {

const char* const kBoxNodeName = "__RENDER_BOUNDINGBOX__";

}  // namespace

MBoundBoxRender* MBoundBoxRender::GetInstance() {
    static MBoundBoxRender instance;
    return &instance;
}

void MBoundBoxRender::BuildBoxNode() {
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    MAssert(manager != nullptr, "no scene manager for the bounding-box node");
    mBoxNode = MakeRefCounted<MSimpleMeshNode2>(kBoxNodeName);
    mBoxNode->SetVisible(false);

    // The zeros are placeholders that fix the buffer's size; Render2 fills in real corners before
    // it draws.
    auto corners = MakeSafeRefCounted<MVectorResBuffer<MVector3>>(MBox::kCornerCount, MVector3{0, 0, 0});
    // One three-float position per vertex, 12 bytes, which must match the MVector3 corners that
    // Render2 copies in.
    const MVertexElementList elements = MakeVertexElementList({{0, 0, VET_Float3, VEU_Position, 0, 12}});
    auto vertices = MakeSafeRefCounted<MVertexData>(corners, elements, true);
    auto indexBuffer =
        MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(std::begin(MBox::mIndexBuf), std::end(MBox::mIndexBuf));
    auto indices = MakeSafeRefCounted<MIndexData>(indexBuffer, 2, 1);
    auto mesh = MakeSafeRefCounted<MSimpleMeshData>(vertices, indices, PT_TriangleList, 0, false);

    const SBlendStateData blend{BO_Add, BF_SourceAlpha, BF_InverseSourceAlpha, BO_Add, BF_One, BF_One, 7, 0};
    const SDepthStateData depth{CF_LessEqual, 1, 0};
    const SSamplerStateData sampler{TF_AppDefault, TA_Clamp, TA_Clamp, TA_Clamp, 0};
    const SRasterizerStateData rasterizer{FM_Wireframe, CM_None, 0, 0};
    auto material =
        MakeSafeRefCounted<MSimpleMeshMatlData>(blend, depth, sampler, rasterizer, MLinearColor{1, 1, 1, 1});
    mBoxNode->AddSubMesh({"BOX", mesh, material, true});
    // Only now: the scene makes the node its renders for the targets it knows, and they need the box.
    manager->AddSceneNode(mBoxNode, 0);
}

void MBoundBoxRender::Render2(const MBox& box, IMRenderTarget* target) {
    if (!mBoxNode) BuildBoxNode();
    for (const MModelNode::SNodeRenderPair& pair : mBoxNode->GetNodeRenders()) {
        // A target for which the node has no render gets no box.
        if (pair.mTarget != target) continue;
        if (!pair.mRender) return;
        const MVertexDataPtr& vertices = mBoxNode->GetSubMesh(0).mMeshData->GetVertexData();
        // The copy must come right before the draw, because each box for each target goes through
        // this same buffer. The corners are taken as they stand in the box.
        std::memcpy(vertices->GetBuffer()->GetData(), box.mVertices.data(), sizeof(MVector3) * MBox::kCornerCount);
        pair.mRender->Render();
        return;
    }
}

void MBoundBoxRender::Release() {
    mRasterizerState = {};
    mDeclaration = {};
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    // Asserted even when no box was ever drawn, so call this while the scene manager is still
    // alive.
    MAssert(manager != nullptr, "no scene manager for the bounding-box node");
    if (mBoxNode) manager->RmvSceneNode(mBoxNode);
    mBoxNode = {};
}

}  // namespace Fennibar
