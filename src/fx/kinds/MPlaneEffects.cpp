/*
 * Makes and draws textured quads, either facing the viewer or fixed in the effect's space. Each
 * node builds its own four vertices from the element in InitNode, which its constructor calls, so
 * later changes to the element's size or pivot do not reach an existing node. Drawing sends those
 * vertices as a strip of two triangles. What sets the two kinds apart is mostly the matrix each
 * node returns for a target: the 2D plane discards the world rotation, while the 3D plane keeps it
 * or turns about an axis.
 */
#include "fx/kinds/MPlaneEffects.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "fx/kinds/EffectGeometry.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

namespace {

// Vectors are rows here, so the length of one of the first three rows is the scale along that
// local axis.
float RowLength(const MMatrix& m, int row) {
    return MVector3(m.m[row][0], m.m[row][1], m.m[row][2]).Size();
}

MMatrix Scaling(float x, float y, float z) {
    MMatrix m;
    m.m[0][0] = x, m.m[1][1] = y, m.m[2][2] = z;
    return m;
}

// With row vectors, a takes effect first and b second.
MMatrix Multiply(const MMatrix& a, const MMatrix& b) {
    MMatrix out;
    MatrixMultiply(out, a, b);
    return out;
}

/// A new buffer holding the quad of a plane.
MEffectVertexBufferPtr BuildPlane(float width, float height, float pivotX, float pivotY) {
    MEffectVertexBufferPtr buffer = MakeEffectVertexBuffer(4);
    // The span covers all four vertices from the first one's address, so they must lie next to
    // each other in the buffer.
    effectgeometry::BuildQuad(width, height, pivotX, pivotY,
                              std::span<SVertexEffect, 4>(buffer->GetVertexDataAt(0), 4));
    return buffer;
}

}  // namespace

MAsset2DPlaneData::MAsset2DPlaneData() : MAssetEffectCommonData(kAsset2DPlane) {}

void MAsset2DPlaneData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mHeight << mWidth << mPivotX << mPivotY;
}

MAssetEffectDataPtr MAsset2DPlaneData::Clone() const {
    return MakeSafeRefCounted<MAsset2DPlaneData>(*this);
}

MModelNodePtr MAsset2DPlaneData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<M2DPlaneNode>(name, this);
}

MAsset3DPlaneData::MAsset3DPlaneData() : MAssetEffectCommonData(kAsset3DPlane) {}

void MAsset3DPlaneData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mDecal << mAxisBillboard << mWidth << mHeight << mAxis << mScale << mOffset << mRotation << mPivotX
           << mPivotY;
}

MAssetEffectDataPtr MAsset3DPlaneData::Clone() const {
    return MakeSafeRefCounted<MAsset3DPlaneData>(*this);
}

MModelNodePtr MAsset3DPlaneData::OnCreateModelNode(const MString& name) {
    if (mDecal) MLogManager::Log(kEngineLog, ELogLevel::Error, "DecalNode Not support");
    return MakeRefCounted<M3DPlaneNode>(name, this);
}

const MMatrix& MAsset3DPlaneData::GetTransform() const {
    if (!mTransformValid) {
        // Scale comes first, then rotation, and the offset is written in afterwards, so it is
        // neither scaled nor turned. With scale 2, no rotation and offset (1, 0, 0), the point (1,
        // 0, 0) goes to (3, 0, 0). The result is kept, so the fields must be final before the
        // first call.
        mTransform = Multiply(Scaling(mScale, mScale, mScale), mRotation);
        mTransform.m[3][0] = mOffset.x, mTransform.m[3][1] = mOffset.y, mTransform.m[3][2] = mOffset.z;
        mTransform.m[3][3] = 1;
        mTransformValid = true;
    }
    return mTransform;
}

M2DPlaneNode::M2DPlaneNode(const MString& name, MAsset2DPlaneData* element)
    : MEffectCommonNode(name, SNT_2DPlane, element), mElement(element) {
    MAssert(!name.empty() && element, "2D plane without a name or an element");
    InitNode();
}

void M2DPlaneNode::InitNode() {
    MEffectCommonNode::InitNode();
    const MAsset2DPlaneData& e = *mElement;
    mVertexBuffer = BuildPlane(e.mWidth, e.mHeight, e.mPivotX, e.mPivotY);
    SetLocalBoundingBox(MBox(MVector3(-e.mWidth / 2, -e.mHeight / 2, 0), MVector3(e.mWidth / 2, e.mHeight / 2, 0)));
    SetLocalDirty();
}

void M2DPlaneNode::DrawMesh() {
    DrawEffectStrip(*mVertexBuffer, 2);
}

MMatrix M2DPlaneNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const MMatrix& world = GetWorldMatrix();
    const IMRenderTarget::SRenderParameters& parameters = *target->GetRenderParameters();
    // Only the lengths of the world rows are used, which drops the node's world rotation and
    // leaves the quad parallel to the view plane.
    MMatrix m = Multiply(Scaling(RowLength(world, 0), RowLength(world, 1), RowLength(world, 2)), GetModelRotation());
    MVector3 p;
    Vec3TransformCoord(p, GetWorldPosition(), parameters.mView);
    // The offset is added in view space, before projection, so it shifts depth alone: a view
    // position of (1, 2, 10) with offset -0.5 becomes (1, 2, 9.5).
    p.z += mElement->mDepthOffset;
    m.m[3][0] = p.x, m.m[3][1] = p.y, m.m[3][2] = p.z, m.m[3][3] = 1;
    return Multiply(m, parameters.mProjection);
}

M3DPlaneNode::M3DPlaneNode(const MString& name, MAsset3DPlaneData* element)
    : MEffectCommonNode(name, SNT_3DPlane, element), mElement(element) {
    MAssert(!name.empty() && element, "3D plane without a name or an element");
    InitNode();
}

void M3DPlaneNode::InitNode() {
    MEffectCommonNode::InitNode();
    const MAsset3DPlaneData& e = *mElement;
    mVertexBuffer = BuildPlane(e.mWidth, e.mHeight, e.mPivotX, e.mPivotY);
    const MMatrix& transform = e.GetTransform();
    // Bakes the element's transform into the vertices once, so the world matrix need not include
    // it. The box below must be taken after this loop to enclose the moved corners.
    for (int i = 0; i < 4; ++i) {
        SVertexEffect& v = *mVertexBuffer->GetVertexDataAt(i);
        MVector3 p;
        Vec3TransformCoord(p, MVector3(v.mX, v.mY, v.mZ), transform);
        v.mX = p.x, v.mY = p.y, v.mZ = p.z;
    }
    SetLocalBoundingBox(
        MBox::CreateBoundingBox(mVertexBuffer->GetVertexDataAt(0), MEffectVertexBuffer::GetStride(), 4, 0));
    SetLocalDirty();
}

void M3DPlaneNode::DrawMesh() {
    DrawEffectStrip(*mVertexBuffer, 2);
}

MMatrix M3DPlaneNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& parameters = *target->GetRenderParameters();
    const MMatrix& world = GetWorldMatrix();
    const float depthOffset = mElement->mDepthOffset;
    if (!mElement->mAxisBillboard) {
        // A copy, so the depth offset affects this node and not the target's own view matrix.
        MMatrix view = parameters.mView;
        view.m[3][2] += depthOffset;
        return Multiply(Multiply(world, view), parameters.mProjection);
    }
    // These directions stand in when the target has usage 8 or no camera.
    MVector3 look(0, 0, 1), right(1, 0, 0);
    if (target->GetUsage() != 8 && target->GetCamera()) {
        look = target->GetCamera()->GetWorldLook();
        right = target->GetCamera()->GetWorldRight();
    }
    MVector3 axis = world.TransformNormal(mElement->mAxis).XYZ().SafeNormal(1e-8f);
    // The cross product is perpendicular to both the axis and the view, which turns the quad's
    // width across the line of sight. It vanishes when the camera looks along the axis, so the
    // camera's right vector then replaces the look, before Normalize would meet a zero vector.
    MVector3 side = axis ^ look;
    if (std::abs(side.x) < 1e-4f && std::abs(side.y) < 1e-4f && std::abs(side.z) < 1e-4f) side = axis ^ right;
    side.Normalize();
    // With axis (0, 1, 0) and look (0, 0, 1), side is (1, 0, 0) and forward comes out as (0, 0,
    // 1), the look itself.
    const MVector3 forward = side ^ axis;
    // Here the offset moves the origin along the look direction in world space, since the view
    // matrix is applied later.
    const MVector3 origin = GetWorldPosition() + look * depthOffset;
    MMatrix frame;
    const MVector3 rows[4] = {side, axis, forward, origin};
    for (int r = 0; r < 4; ++r) frame.m[r][0] = rows[r].x, frame.m[r][1] = rows[r].y, frame.m[r][2] = rows[r].z;
    // The frame has unit axes, so the node's scale is put back here; its rotation acts only
    // through the axis.
    const MMatrix scaled = Multiply(Scaling(RowLength(world, 0), RowLength(world, 1), RowLength(world, 2)), frame);
    return Multiply(Multiply(scaled, parameters.mView), parameters.mProjection);
}

}  // namespace Fennibar
