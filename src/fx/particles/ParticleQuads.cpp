/*
 * Builds the four corners of a particle's quad from its position, size, angle and colour.
 * UpdateVertices calls a compute function for each particle; the three here choose a centre and
 * two axes, turn the axes by the particle's angle and hand them to BuildQuad, which writes
 * positions, texture coordinates and colour. ComputeUV must come after that, since it remaps the
 * coordinates BuildQuad wrote. Apart from the index table, built once, nothing is kept between
 * calls.
 */
#include "fx/particles/ParticleQuads.h"

#include <array>
#include <cmath>

#include "base/log/MAssert.h"
#include "scene/behaviors/MBehvFaceCamera.h"

namespace Fennibar::particlequads {

namespace {

constexpr float kAngleTolerance = 1e-8f;
constexpr float kParallelTolerance = 1e-4f;
constexpr float kFacingTolerance = 0.1f;

// The 32-bit product cannot overflow for byte inputs, and the division rounds down: 200 at alpha
// 128 gives 25600 / 255 = 100. Alpha 255 leaves the channel unchanged.
uint8_t TimesAlpha(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(channel * alpha / 255);
}

/// A unit vector perpendicular to v, from v's two largest components swapped with one negated.
MVector3 Across(const MVector3& v) {
    return v.GetPerpendicular().SafeNormal(kAngleTolerance);
}

}  // namespace

std::span<const uint16_t> GetIndexTable() {
    // Built on the first call and kept for the rest of the program, so the returned span stays
    // valid. The last quad, 16383, starts at vertex 65532 and ends at 65535, the largest 16-bit
    // index; a higher kMaxIndexedParticles would wrap.
    static const auto table = [] {
        std::array<uint16_t, kMaxIndexedParticles * 6> indices{};
        for (uint32_t quad = 0; quad < kMaxIndexedParticles; ++quad) {
            const auto first = static_cast<uint16_t>(quad * 4);
            const uint16_t corners[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                         first, uint16_t(first + 2), uint16_t(first + 3)};
            std::copy(std::begin(corners), std::end(corners), indices.begin() + quad * 6);
        }
        return indices;
    }();
    return table;
}

uint32_t ComputeColor(const MParticleAttribute& particle, int blendMode) {
    MColor colour = particle.mColor;
    // Works on a copy, so the particle keeps its colour. Alpha itself is not scaled and reaches
    // the vertex as it was.
    if (blendMode >= 3 && blendMode <= 5) {
        colour.r = TimesAlpha(colour.r, colour.a);
        colour.g = TimesAlpha(colour.g, colour.a);
        colour.b = TimesAlpha(colour.b, colour.a);
    }
    return colour.ToARGB();
}

void ComputeUV(const MParticleAttribute& particle, std::span<SVertexEffect, 4> quad) {
    if (!particle.mHasUVMatrix) return;
    for (SVertexEffect& vertex : quad) {
        MVector4 uv;
        // The third and fourth components are both 1, so the matrix terms that multiply either of
        // them add a constant shift to u and v.
        MatrixTransformVector4(uv, MVector4(vertex.mU, vertex.mV, 1, 1), particle.mUVMatrix);
        vertex.mU = uv.x;
        vertex.mV = uv.y;
    }
}

void BuildQuad(const MVector3& centre, const MVector3& x, const MVector3& y, float across, float up,
               const SPlaneShape& shape, uint32_t colour, std::span<SVertexEffect, 4> quad) {
    // The shift uses the shape's own size, not across and up, so it stays the same as a particle
    // grows. With width 2, pivotX 0 and across 4 the shift is +1 along x, and the corners lie at
    // -1 and 3 instead of -2 and 2.
    const MVector3 pivot = x * (-shape.width * (shape.pivotX - 0.5f)) + y * (-shape.height * (shape.pivotY - 0.5f));
    const MVector3 halfX = x * (across / 2), halfY = y * (up / 2);
    const MVector3 corners[4] = {centre - halfX - halfY, centre - halfX + halfY, centre + halfX + halfY,
                                 centre + halfX - halfY};
    static constexpr float kUV[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const MVector3 at = corners[i] + pivot;
        quad[i] = {at.x, at.y, at.z, kUV[i][0], kUV[i][1], colour};
    }
}

void RotateVectorPairAboutNormal(MVector3& y, MVector3& x, float angle) {
    // The normal is taken before either vector changes, and one matrix turns both, so the angle
    // between them is kept. Nearly parallel vectors give no usable normal, hence the fixed axis.
    MVector3 normal = y ^ x;
    if (normal.IsNearlyZero(kParallelTolerance)) normal = {0, 1, 0};
    MMatrix turn;
    MatrixRotationAxis(turn, normal, angle);
    y = turn.TransformNormal(y).XYZ();
    x = turn.TransformNormal(x).XYZ();
}

void ComputePointSprite(const MParticleAttribute& particle, const MMatrix& view, const SPlaneShape& shape,
                        float depthBias, uint32_t colour, std::span<SVertexEffect, 4> quad) {
    const float ax = particle.mScale * particle.mSizeX * particle.mEmitterScale;
    const float ay = particle.mScale * particle.mSizeY * particle.mEmitterScale;
    // A negative size would swap opposite corners in BuildQuad, mirroring the quad.
    MAssert(ax >= 0 && ay >= 0, "negative particle size");
    // In view space the X and Y axes already span the screen plane, so the quad faces the camera
    // without further work, and the particle's angle is a turn about the depth axis.
    MVector3 x(1, 0, 0), y(0, 1, 0);
    if (std::abs(particle.mAngle) >= kAngleTolerance) {
        MMatrix turn;
        MatrixRotationAxis(turn, {0, 0, -1}, particle.mAngle);
        x = turn.TransformNormal(x).XYZ();
        y = turn.TransformNormal(y).XYZ();
    }
    MVector3 centre = view.TransformPoint3(particle.mWorldPosition).XYZ();
    // Added after the view transform, so the bias moves the quad in depth only.
    centre.z += depthBias;
    BuildQuad(centre, x, y, shape.width * ax, shape.height * ay, shape, colour, quad);
}

void ComputePlaneCommon(const MParticleAttribute& particle, const SPlaneShape& shape,
                        const SPlaneOrientation& orientation, uint32_t colour, std::span<SVertexEffect, 4> quad) {
    const bool local = orientation.emitterSpace;
    const MVector3& centre = local ? particle.mPosition : particle.mWorldPosition;
    // In emitter space the local position and direction are used and the emitter scale is left out
    // of the size.
    const float k = local ? 1.0f : particle.mEmitterScale;
    const float across = shape.width * particle.mScale * particle.mSizeX * k;
    const float up = shape.height * particle.mScale * particle.mSizeY * k;
    MVector3 x, y;
    if (orientation.faceMove) {
        // The quad's height runs along the motion. Its width may take any perpendicular, as
        // nothing here turns the quad to the viewer.
        y = local ? particle.mDirection : particle.mWorldDirection;
        x = Across(y);
    } else {
        x = orientation.planeTransform.TransformNormal({1, 0, 0}).XYZ();
        y = orientation.planeTransform.TransformNormal({0, 1, 0}).XYZ();
    }
    if (std::abs(particle.mAngle) >= kAngleTolerance) RotateVectorPairAboutNormal(y, x, particle.mAngle);
    BuildQuad(centre, x, y, across, up, shape, colour, quad);
}

SCameraAxes::SCameraAxes(const MMatrix& view) {
    const MDecompViewMatrix camera(view);
    look = camera.mLook;
    right = camera.mRight;
}

void ComputePlaneFaceCamera(const MParticleAttribute& particle, const SPlaneShape& shape, bool faceMove,
                            const MVector3& planeAxis, const MMatrix& nodeWorld, const SCameraAxes& camera,
                            uint32_t colour, std::span<SVertexEffect, 4> quad) {
    const float across = shape.width * particle.mScale * particle.mSizeX * particle.mEmitterScale;
    const float up = shape.height * particle.mScale * particle.mSizeY * particle.mEmitterScale;
    MVector3 y = faceMove ? particle.mWorldDirection : nodeWorld.TransformNormal(planeAxis).XYZ();
    // The cross product is perpendicular to both the axis and the view direction, which turns the
    // quad as broadside to the camera as its axis allows. It shrinks towards zero as the axis
    // lines up with the view, so the camera's right vector then takes over.
    MVector3 x = y ^ camera.look;
    if (x.IsNearlyZero(kFacingTolerance)) x = y ^ camera.right;
    // Keeps x on the camera's right-hand side, so that the texture does not flip left to right
    // between particles whose axes point opposite ways.
    if ((x | camera.right) < 0) x = -x;
    // The quad's width must not shrink as the axis tilts towards the camera.
    x = x.SafeNormal(kAngleTolerance);
    if (std::abs(particle.mAngle) >= kAngleTolerance) RotateVectorPairAboutNormal(y, x, particle.mAngle);
    BuildQuad(particle.mWorldPosition, x, y, across, up, shape, colour, quad);
}

}  // namespace Fennibar::particlequads
