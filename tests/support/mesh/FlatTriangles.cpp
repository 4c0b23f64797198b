/*
 * Draws coloured corners straight from the caller's memory with the first pass of one simple
 * material. The pass is applied before its projection, the vertex declaration and the draw.
 */
#include "support/mesh/FlatTriangles.h"

#include "render/RSI.h"
#include "render/materials/Material.h"
#include "render/vertex/MVertexDeclaration.h"

using namespace Fennibar;

void DrawFlatTriangles(const std::vector<PositionColor>& corners, const MMatrix& projection) {
    const MRefCountPtr<Material> flat =
        MaterialManager::GetInstance()->GetMaterial("/shader/matl/simple_mesh.xml", "#define DeclareColor\n");
    RenderPass& pass = *flat->GetRenderPass(0);
    pass.Apply();
    pass.SetNumParameter(0, projection.Data());
    RSISetVertexDeclaration(
        MVertexDeclarationPool::GetInstance()->GetRSIVertexDeclaration(PositionColor::GetDeclaration()));
    // The count is in whole triangles: 7 corners give 7 / 3 = 2.
    RSIDrawPrimitiveUP(PT_TriangleList, static_cast<uint32_t>(corners.size() / 3), corners.data(),
                       sizeof(PositionColor));
}
