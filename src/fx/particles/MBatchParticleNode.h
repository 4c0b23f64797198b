#pragma once

#include "fx/kinds/MPlaneEffects.h"
#include "fx/particles/MParticleNode.h"
#include "fx/particles/ParticleQuads.h"

namespace Fennibar {

/// Whether batched particles are drawn with the shared index table (on from the start; nothing turns it off).
inline bool gUseParticleIndex = true;

/// A particle node that draws every particle as one textured quad, all in one draw call, with its shape's material
/// and blend mode. The vertices are rebuilt in place whenever the effect render asks for the matrix. A node with more
/// live particles than the index table covers draws the oldest particlequads::kMaxIndexedParticles of them.
class MBatchParticleNode : public MParticleNode {
public:
    MBatchParticleNode(const MString& name, MAssetParticleData* element);

    /// One draw of all quads; nothing without live particles.
    void DrawMesh() override;
    uint32_t GetBlendMode() const override { return mBlendMode; }

    /// The four corners of one particle, before the sheet's texture cell is applied.
    virtual void ComputeVertics(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad,
                                const MMatrix& view) const = 0;

    /// The particle's colour, premultiplied by alpha for the blend modes that add.
    uint32_t ComputeColor(const MParticleAttribute& particle) const;
    /// Rebuilds the vertex array from the live particles.
    void UpdateVertics(const MMatrix& view) const;
    const MVector<SVertexEffect>& GetVertices() const { return mVertices; }

protected:
    using MParticleNode::InitNode;
    /// Takes the shape's blend mode and a material wrapper of the node's own over the shape's material.
    void InitNode(const MSafeRefCountPtr<MAssetEffectCommonData>& shape);
    /// The material's depth bias.
    float GetDepthBias() const;

    uint32_t mBlendMode = 0;
    mutable MVector<SVertexEffect> mVertices;
};

/// Batched particles whose shape is a 2D plane (asset type 5): camera-facing sprites built in view space.
class MPointSpriteParticleNode final : public MBatchParticleNode {
public:
    MPointSpriteParticleNode(const MString& name, MAssetParticleData* element);

    /// Asserts that the shape is a 2D plane.
    void InitNode() override;
    /// Builds the quads with the target's view; answers its projection.
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;
    void ComputeVertics(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad,
                        const MMatrix& view) const override;

private:
    particlequads::SPlaneShape mShape;
};

/// Batched particles whose shape is a 3D plane (asset type 7): quads in the plane's orientation, or turning about
/// its axis (or the motion) towards the camera.
class M3DBatchParticleNode final : public MBatchParticleNode {
public:
    M3DBatchParticleNode(const MString& name, MAssetParticleData* element);

    /// Asserts that there is a shape and that it is a 3D plane.
    void InitNode() override;
    MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const override;
    void ComputeVertics(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad,
                        const MMatrix& view) const override;

    bool FaceCamera() const { return mPlane->mAxisBillboard != 0; }

private:
    MSafeRefCountPtr<MAsset3DPlaneData> mPlane;
    particlequads::SPlaneShape mShape;
    /// The camera axes of the last view seen, so that a frame's quads take the view apart once.
    mutable MMatrix mCameraView;
    mutable particlequads::SCameraAxes mCamera{MMatrix()};
};

}  // namespace Fennibar
