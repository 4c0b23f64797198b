#pragma once

#include "fx/effect/MEffectNode.h"
#include "fx/kinds/MEffectVertices.h"

namespace Fennibar {

class MViewport;

/// A textured quad placed straight in clip space, whatever the camera (asset type 72): full-screen flashes,
/// vignettes and overlays. Each axis is sized in clip units, or in pixels of the current viewport when adapted.
class MAssetScreenPlaneData : public MAssetEffectCommonData {
public:
    MAssetScreenPlaneData();
    /// The common fields, then height, width, the pivot, the two adapt flags and a reserved word (written as 0).
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;
    /// The clip-space scale of the adapted axes: pixels over the viewport's size; 1 on the others.
    MVector3 CalcAdaptScreenScale(const MViewport* viewport) const;

    float mWidth = 1;
    float mHeight = 1;
    float mPivotX = 0.5f;
    float mPivotY = 0.5f;
    int mAdaptWidth = 0;
    int mAdaptHeight = 0;
};

/// The node of a screen plane: never culled, drawn with a plain scale and offset from its model transform.
class MScreenPlaneNode : public MEffectCommonNode {
public:
    /// Asserts on an empty name or without an element.
    MScreenPlaneNode(const MString& name, MAssetScreenPlaneData* element);

    void InitNode() override;
    void DrawMesh() override;
    /// The adapted scale of the application's current viewport times the model scale, offset by the model
    /// translation; no view or projection.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;

    const MEffectVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }

private:
    MAssetScreenPlaneData* mElement;
    MEffectVertexBufferPtr mVertexBuffer;
};

}  // namespace Fennibar
