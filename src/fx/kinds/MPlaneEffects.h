#pragma once

#include "base/math/MMatrix.h"
#include "fx/effect/MEffectNode.h"
#include "fx/kinds/MEffectVertices.h"

namespace Fennibar {

/// A textured quad that always faces the viewer (asset type 5). Its node lies in the view plane at the node's place,
/// sized by the node's scale and turned only by its model rotation.
class MAsset2DPlaneData : public MAssetEffectCommonData {
public:
    MAsset2DPlaneData();
    /// The common fields, then height, width and the pivot.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    MModelNodePtr OnCreateModelNode(const MString& name) override;

    float mWidth = 1;
    float mHeight = 1;
    float mPivotX = 0.5f;  ///< 0 puts the left edge on the node's origin, 1 the right edge
    float mPivotY = 0.5f;  ///< 0 puts the bottom edge there, 1 the top edge
};

/// A textured quad fixed in the effect's space (asset type 7), optionally turning about an axis towards the camera.
class MAsset3DPlaneData : public MAssetEffectCommonData {
public:
    MAsset3DPlaneData();
    /// The common fields, then decal, axis billboard, width, height, axis, scale, offset, rotation and the pivot.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;
    /// Decals are not drawn as such: a decal logs "DecalNode Not support" and makes an ordinary plane.
    MModelNodePtr OnCreateModelNode(const MString& name) override;
    /// Scale x rotation with the offset as translation, computed at the first call and kept.
    const MMatrix& GetTransform() const;

    int mDecal = 0;
    int mAxisBillboard = 0;
    float mHeight = 1;
    float mWidth = 1;
    MVector3 mAxis{0, 1, 0};
    float mScale = 1;
    MVector3 mOffset{0, 0, 0};
    MMatrix mRotation;
    float mPivotX = 0.5f;
    float mPivotY = 0.5f;

private:
    mutable bool mTransformValid = false;
    mutable MMatrix mTransform;
};

/// The node of a 2D plane: four vertices in a software buffer, drawn as a strip in the view plane.
class M2DPlaneNode : public MEffectCommonNode {
public:
    /// Asserts on an empty name or without an element.
    M2DPlaneNode(const MString& name, MAsset2DPlaneData* element);

    void InitNode() override;
    void DrawMesh() override;
    /// Scale by the world rows' lengths, the model rotation, and the world position carried into view space (plus
    /// the depth offset), then the projection.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;

    const MEffectVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }

private:
    MAsset2DPlaneData* mElement;
    MEffectVertexBufferPtr mVertexBuffer;
};

/// The node of a 3D plane.
class M3DPlaneNode : public MEffectCommonNode {
public:
    /// Asserts on an empty name or without an element.
    M3DPlaneNode(const MString& name, MAsset3DPlaneData* element);

    void InitNode() override;
    void DrawMesh() override;
    /// World x view x projection, or with the axis billboard a frame whose Y runs along the axis and which turns
    /// about it to face the camera.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;

    const MEffectVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }

private:
    MAsset3DPlaneData* mElement;
    MEffectVertexBufferPtr mVertexBuffer;
};

}  // namespace Fennibar
