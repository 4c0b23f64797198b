/*
 * Draws a particle system's live particles as quads in a single call. Asking a node for its matrix
 * also rebuilds its vertex array from the particles and the target's view, and DrawMesh then
 * submits that array, so the matrix must be requested before each draw. Point sprites are built in
 * view space and need only the projection, while 3D planes also need the view and sometimes the
 * node's world matrix.
 */
#include "fx/particles/MBatchParticleNode.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "render/RSI.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/material/IMMaterialData.h"

namespace Fennibar {

using namespace particlequads;

namespace {

constexpr uint32_t kVertexStride = sizeof(SVertexEffect);

}  // namespace

MBatchParticleNode::MBatchParticleNode(const MString& name, MAssetParticleData* element)
    : MParticleNode(name, element) {}

void MBatchParticleNode::InitNode(const MSafeRefCountPtr<MAssetEffectCommonData>& shape) {
    mBlendMode = shape->mBlendMode;
    // The material has to be set before the next line, which creates the animation controllers
    // from it for this node.
    mMaterial = shape->GetMateialPassData();
    mMaterial->CreateAnimationController(mMatlAnimCtrls, this);
}

float MBatchParticleNode::GetDepthBias() const {
    const SRasterizerStateData* rasterizer = mMaterial ? mMaterial->GetRasterizerStateData() : nullptr;
    return rasterizer ? rasterizer->mDepthBias : 0.0f;
}

uint32_t MBatchParticleNode::ComputeColor(const MParticleAttribute& particle) const {
    // The namespace must be spelled out, because inside the class the member of the same name
    // hides the free function.
    return particlequads::ComputeColor(particle, static_cast<int>(mBlendMode));
}

// Const although it rewrites the vertex array, which is mutable because the const matrix getters
// call this.
void MBatchParticleNode::UpdateVertics(const MMatrix& view) const {
    UpdateVertices(
        mParticles, gUseParticleIndex,
        [&](const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad) {
            ComputeVertics(particle, quad, view);
        },
        mVertices);
}

void MBatchParticleNode::DrawMesh() {
    if (mParticles.empty()) return;
    if (gUseParticleIndex) {
        // Four shared corners make one quad of two triangles, so 100 particles give 400 vertices
        // and 200 triangles. The cap keeps the draw within the quads that the index table covers.
        const auto quads = static_cast<uint32_t>(std::min<size_t>(mVertices.size() / 4, kMaxIndexedParticles));
        RSIDrawIndexedPrimitiveUp(PT_TriangleList, 0, quads * 4, quads * 2, GetIndexTable().data(), sizeof(uint16_t),
                                  mVertices.data(), kVertexStride);
    } else {
        // Without indices each quad takes six vertices of its own, so 600 vertices make 100 quads
        // and 200 triangles.
        const auto quads = static_cast<uint32_t>(mVertices.size() / 6);
        RSIDrawPrimitiveUP(PT_TriangleList, quads * 2, mVertices.data(), kVertexStride,
                           static_cast<uint32_t>(mVertices.size() * kVertexStride));
    }
}

// Point sprites.

MPointSpriteParticleNode::MPointSpriteParticleNode(const MString& name, MAssetParticleData* element)
    : MBatchParticleNode(name, element) {
    // A virtual call made in a constructor runs this class's own version, so the setup belongs
    // here and not in the base constructor, where the override would not be reached.
    InitNode();
}

void MPointSpriteParticleNode::InitNode() {
    MParticleNode::InitNode();
    const MAssetDataPtr& shape = GetParticleElement()->GetShape();
    MAssert(shape && shape->GetType() == kAsset2DPlane && dynamic_cast<MAsset2DPlaneData*>(shape.Get()),
            "point-sprite particles need a 2D plane shape");
    const auto plane = StaticPointerCast<MAsset2DPlaneData>(shape);
    MBatchParticleNode::InitNode(plane);
    // Size and pivot are copied, so later changes to the plane asset do not reach this node.
    mShape = {plane->mWidth, plane->mHeight, plane->mPivotX, plane->mPivotY};
}

MMatrix MPointSpriteParticleNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& camera = *target->GetRenderParameters();
    UpdateVertics(camera.mView);
    // The corners already include the view transform, so multiplying by the view here would apply
    // it twice.
    return camera.mProjection;
}

void MPointSpriteParticleNode::ComputeVertics(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad,
                                              const MMatrix& view) const {
    // The depth bias goes into the corners, since the matrix returned for sprites is the bare
    // projection.
    ComputePointSprite(particle, view, mShape, GetDepthBias(), ComputeColor(particle), quad);
}

// 3D planes.

M3DBatchParticleNode::M3DBatchParticleNode(const MString& name, MAssetParticleData* element)
    : MBatchParticleNode(name, element) {
    InitNode();
}

void M3DBatchParticleNode::InitNode() {
    MParticleNode::InitNode();
    const MAssetDataPtr& shape = GetParticleElement()->GetShape();
    MAssert(shape, "3D batch particles without a shape");
    MAssert(shape->GetType() == kAsset3DPlane && dynamic_cast<MAsset3DPlaneData*>(shape.Get()),
            "3D batch particles need a 3D plane shape");
    mPlane = StaticPointerCast<MAsset3DPlaneData>(shape);
    MBatchParticleNode::InitNode(mPlane);
    // These four values are fixed from here on, whereas the axis, the billboard flag and the
    // transform are read through mPlane each time quads are built.
    mShape = {mPlane->mWidth, mPlane->mHeight, mPlane->mPivotX, mPlane->mPivotY};
}

void M3DBatchParticleNode::ComputeVertics(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad,
                                          const MMatrix& view) const {
    const uint32_t colour = ComputeColor(particle);
    if (FaceCamera()) {
        // The view is the same for every particle of one rebuild, so the axes are extracted at
        // most once per rebuild and reused until the view changes.
        if (!(view == mCameraView)) {
            mCameraView = view;
            mCamera = SCameraAxes(view);
        }
        ComputePlaneFaceCamera(particle, mShape, FaceMove(), mPlane->mAxis, mWorldMatrix, mCamera, colour, quad);
    } else {
        ComputePlaneCommon(particle, mShape, {KeepsParticlesInEmitterSpace(), FaceMove(), mPlane->GetTransform()},
                           colour, quad);
    }
}

MMatrix M3DBatchParticleNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& camera = *target->GetRenderParameters();
    UpdateVertics(camera.mView);
    MMatrix view = camera.mView;
    const float bias = GetDepthBias();
    // Row 3 holds the translation, so this shifts the quads along the view's z axis; a bias of 0.5
    // adds 0.5 to each view-space depth. It changes a local copy, not the target's camera.
    if (bias != 0) view.m[3][2] += bias;
    MMatrix result;
    MatrixMultiply(result, view, camera.mProjection);
    // Fixed-orientation quads kept in emitter space still need the node's world matrix in front of
    // the view. Camera-facing quads had it passed to ComputePlaneFaceCamera, so it is left out for
    // them.
    if (KeepsParticlesInEmitterSpace() && !FaceCamera()) MatrixMultiply(result, mWorldMatrix, result);
    return result;
}

}  // namespace Fennibar
