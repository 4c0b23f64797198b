#pragma once

#include <cstdint>
#include <span>

#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "fx/particles/MParticleAttribute.h"
#include "render/vertex/SVertexEffect.h"

// The quads of the batched particle nodes, one per particle, built on the CPU: pure functions that the nodes call
// for every particle and that tests check against independent computations.
namespace Fennibar::particlequads {

/// The particles that one indexed draw covers: 4 vertices each within the range of 16-bit indices.
inline constexpr uint32_t kMaxIndexedParticles = 16384;

/// Two triangles per quad (4q, 4q+1, 4q+2 and 4q, 4q+2, 4q+3) for kMaxIndexedParticles quads, shared by every node.
std::span<const uint16_t> GetIndexTable();

/// The shape plane's size and pivot (0 .. 1 across each side; 0.5, 0.5 is the centre).
struct SPlaneShape {
    float width = 1, height = 1;
    float pivotX = 0.5f, pivotY = 0.5f;
};

/// The particle's colour as a vertex colour: for blend modes 3, 4 and 5 red, green and blue are first multiplied by
/// alpha.
uint32_t ComputeColor(const MParticleAttribute& particle, int blendMode);

/// Maps the corners' texture coordinates through the particle's UV matrix, when it has one.
void ComputeUV(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad);

/// The quad about `centre` along the unit axes x (width `across`) and y (height `up`), moved by the shape's pivot
/// (not scaled with the particle): corners lower left, upper left, upper right, lower right, with texture
/// coordinates (0, 1), (0, 0), (1, 0), (1, 1), all of `colour`.
void BuildQuad(const MVector3& centre, const MVector3& x, const MVector3& y, float across, float up,
               const SPlaneShape& shape, uint32_t colour, std::span<SVertexEffect, 4> quad);

/// Turns the pair about their common normal y x x (the Y axis when they are nearly parallel) by `angle` radians.
void RotateVectorPairAboutNormal(MVector3& y, MVector3& x, float angle);

/// A camera-facing quad in view space: the particle's world position through `view`, moved along z by the depth
/// bias, sized by scale, size and emitter scale. Asserts that neither size is negative.
void ComputePointSprite(const MParticleAttribute& particle, const MMatrix& view, const SPlaneShape& shape,
                        float depthBias, uint32_t colour, std::span<SVertexEffect, 4> quad);

/// How a 3D plane particle lies.
struct SPlaneOrientation {
    /// The particles keep their positions in the emitter's space.
    bool emitterSpace = false;
    /// The plane turns to the direction of motion.
    bool faceMove = false;
    /// The plane's own transform, applied to its axes when it does not face the motion.
    MMatrix planeTransform;
};

/// A quad fixed in the plane's own orientation (or along the motion).
void ComputePlaneCommon(const MParticleAttribute& particle, const SPlaneShape& shape,
                        const SPlaneOrientation& orientation, uint32_t colour, std::span<SVertexEffect, 4> quad);

/// The camera's view direction and right vector in world space, taken from a view matrix once for many quads.
struct SCameraAxes {
    explicit SCameraAxes(const MMatrix& view);
    MVector3 look, right;
};

/// A quad that turns about its axis towards the camera: the axis is the direction of world motion with face-move,
/// else the plane's axis turned by `nodeWorld`.
void ComputePlaneFaceCamera(const MParticleAttribute& particle, const SPlaneShape& shape, bool faceMove,
                            const MVector3& planeAxis, const MMatrix& nodeWorld, const SCameraAxes& camera,
                            uint32_t colour, std::span<SVertexEffect, 4> quad);

/// Rebuilds `vertices` from the particles in list order, 4 a particle (for indexed drawing) or 6 (corners 0, 1, 2,
/// 0, 2, 3), with `compute` filling each quad; reuses the array's storage.
template <class Compute>
void UpdateVertices(const MParticleList& particles, bool indexed, Compute&& compute, MVector<SVertexEffect>& vertices) {
    vertices.resize(particles.size() * (indexed ? 4 : 6));
    SVertexEffect* out = vertices.data();
    for (const auto& particle : particles) {
        if (indexed) {
            const std::span<SVertexEffect, 4> quad(out, 4);
            compute(*particle, quad);
            ComputeUV(*particle, quad);
            out += 4;
        } else {
            SVertexEffect scratch[4];
            compute(*particle, std::span<SVertexEffect, 4>(scratch));
            ComputeUV(*particle, std::span<SVertexEffect, 4>(scratch));
            for (const int corner : {0, 1, 2, 0, 2, 3}) *out++ = scratch[corner];
        }
    }
}

}  // namespace Fennibar::particlequads
