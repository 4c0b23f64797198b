/*
 * Pins down, with hand-worked numbers, how one particle's attributes become a textured, coloured
 * quad and how a list of particles becomes a vertex buffer. Each case fills in a particle, passes
 * it with a view or an orientation to the builders, and compares the four corners that come back.
 * Corners are expected in one fixed order, starting at u 0, v 1, going up to v 0, then across to u
 * 1 and down again. The index table and the six-vertex layout both depend on that order, so
 * changing it breaks several cases at once.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "fx/particles/MParticleAffectors.h"
#include "fx/particles/ParticleQuads.h"

using namespace Fennibar;
using namespace Fennibar::particlequads;

namespace {

struct Corner {
    float x, y, z, u, v;
};

// Taking the expected corners as a reference to an array of exactly four makes a missing or extra
// corner a compile error. Positions get a looser tolerance than texture coordinates because they
// pass through matrices and angles.
void ExpectCorners(std::span<const SVertexEffect, 4> quad, const Corner (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad[i].mX, expected[i].x, 1e-5) << "corner " << i;
        EXPECT_NEAR(quad[i].mY, expected[i].y, 1e-5) << "corner " << i;
        EXPECT_NEAR(quad[i].mZ, expected[i].z, 1e-5) << "corner " << i;
        EXPECT_NEAR(quad[i].mU, expected[i].u, 1e-6) << "corner " << i;
        EXPECT_NEAR(quad[i].mV, expected[i].v, 1e-6) << "corner " << i;
    }
}

}  // namespace

TEST(ParticleQuads, PointSpritesFaceTheViewAtTheParticlesSize) {
    MParticleAttribute particle(0);
    particle.mScale = 2;
    particle.mWorldPosition = {1, 2, 3};
    MMatrix view;
    MatrixTranslation(view, 0, 0, 10);
    SVertexEffect quad[4];
    // The particle's z of 3 becomes 13 in the view, and the bias of 0.25 makes it 13.25. Scale 2
    // turns the 1 by 0.5 plane into 2 by 1, so x runs 0 to 2 about 1 and y runs 1.5 to 2.5 about
    // 2.
    ComputePointSprite(particle, view, {1, 0.5f}, 0.25f, 0xFF00FF00u, quad);
    // 2 wide and 1 high about the particle seen from the view, pushed back by the depth bias.
    ExpectCorners(quad,
                  {{0, 1.5f, 13.25f, 0, 1}, {0, 2.5f, 13.25f, 0, 0}, {2, 2.5f, 13.25f, 1, 0}, {2, 1.5f, 13.25f, 1, 1}});
    EXPECT_EQ(quad[2].mColor, 0xFF00FF00u);

    // The pivot moves the quad by half the plane's width, whatever the particle's scale.
    ComputePointSprite(particle, MMatrix(), {1, 0.5f, 0, 0.5f}, 0, 0, quad);
    // Unmoved, the edges would lie at 0 and 2. A shift multiplied by the particle's scale would be
    // 1 and put this edge at 1 instead of 0.5.
    EXPECT_NEAR(quad[0].mX, 0.5f, 1e-6);
    EXPECT_NEAR(quad[2].mX, 2.5f, 1e-6);

    // Turned a quarter about the view axis, the width runs down the screen.
    particle.mAngle = 1.5707964f;
    ComputePointSprite(particle, MMatrix(), {1, 0.5f}, 0, 0, quad);
    EXPECT_NEAR(quad[3].mX - quad[0].mX, 0, 1e-5);
    // Corners 0 and 3 are the two ends of the bottom edge, so their distance is still the width,
    // 2. The absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::abs(quad[3].mY - quad[0].mY), 2, 1e-5);

    // A negative size is refused by an assertion rather than drawn as a mirrored quad.
    particle.mSizeX = -1;
    EXPECT_THROW(ComputePointSprite(particle, MMatrix(), {}, 0, 0, quad), MAssertException);
}

TEST(ParticleQuads, PremultipliedBlendModesScaleColourByAlpha) {
    MParticleAttribute particle(0);
    particle.mColor = MColor(0x80FF4020u);
    const struct {
        int mode;
        uint32_t expected;
    } cases[] = {{0, 0x80FF4020u}, {2, 0x80FF4020u}, {3, 0x80802010u},
                 {4, 0x80802010u}, {5, 0x80802010u}, {6, 0x80FF4020u}};
    // With alpha 0x80, modes 3, 4 and 5 halve each colour channel: 0xFF to 0x80, 0x40 to 0x20 and
    // 0x20 to 0x10. Alpha itself is never scaled, and modes 0, 2 and 6 leave the colour as it is.
    for (const auto& c : cases) EXPECT_EQ(ComputeColor(particle, c.mode), c.expected) << c.mode;
}

TEST(ParticleQuads, SheetCellsMapTheWholeTextureOntoOneCell) {
    MParticleUVSerialAffector sheet;
    sheet.SetColumnRow(4, 2);
    sheet.mFrameTime = 100;
    MParticleAttribute particle(0);
    particle.mLife = 10;
    // An age of 0.55 s is 550 ms, which over a frame time of 100 gives 5.5, cut down to 5.
    particle.mAge = 0.55f;  // frame 5: row 1, column 1
    sheet.Adjust(particle, 0, {});
    SVertexEffect quad[4];
    BuildQuad({}, {1, 0, 0}, {0, 1, 0}, 1, 1, {}, 0, quad);
    // Must follow BuildQuad, which writes coordinates for the whole texture and would overwrite
    // the cell's. Column 1 of 4 spans u 0.25 to 0.5, and row 1 of 2 spans v 0.5 to 1.
    ComputeUV(particle, quad);
    ExpectCorners(quad, {{-0.5f, -0.5f, 0, 0.25f, 1},
                         {-0.5f, 0.5f, 0, 0.25f, 0.5f},
                         {0.5f, 0.5f, 0, 0.5f, 0.5f},
                         {0.5f, -0.5f, 0, 0.5f, 1}});
}

TEST(ParticleQuads, PlanesLieInTheirOwnOrientationOrFaceTheCamera) {
    MParticleAttribute particle(0);
    particle.mPosition = {1, 0, 0};
    particle.mWorldPosition = {5, 0, 0};
    particle.mEmitterScale = 3;
    particle.mDirection = {0, 0, 1};
    SVertexEffect quad[4];
    // Emitter-space particles are sized without the emitter's scale (the node's matrix carries it).
    SPlaneOrientation local{true, false, MMatrix()};
    // Centred on the local position, x 1, not the world position, x 5, so a width of 2 runs from 0
    // to 2.
    ComputePlaneCommon(particle, {2, 1}, local, 0, quad);
    ExpectCorners(quad, {{0, -0.5f, 0, 0, 1}, {0, 0.5f, 0, 0, 0}, {2, 0.5f, 0, 1, 0}, {2, -0.5f, 0, 1, 1}});
    // World-space particles moving along z, with face-move: the height runs along the motion.
    SPlaneOrientation moving{false, true, MMatrix()};
    particle.mWorldDirection = {0, 0, 1};
    ComputePlaneCommon(particle, {1, 1}, moving, 0, quad);
    // In world space the emitter's scale of 3 does apply and stretches the unit height to 3.
    EXPECT_NEAR(quad[1].mZ - quad[0].mZ, 3, 1e-5);
    EXPECT_NEAR(quad[1].mX - quad[0].mX, 0, 1e-5);

    // An axis pointing straight at the camera builds its width from the camera's right: across both, upwards.
    MMatrix view;
    MatrixLookAtLH(view, {0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    particle.mEmitterScale = 1;
    // The axis and the camera's forward are both z, so their cross product is zero and gives no
    // width direction. Crossing z with the camera's right, x, gives y, which is where the width of
    // 2 must show up.
    ComputePlaneFaceCamera(particle, {2, 1}, false, {0, 0, 1}, MMatrix(), SCameraAxes(view), 0, quad);
    EXPECT_NEAR(quad[3].mX - quad[0].mX, 0, 1e-5);
    EXPECT_NEAR(std::abs(quad[3].mY - quad[0].mY), 2, 1e-5);
    EXPECT_NEAR(quad[1].mZ - quad[0].mZ, 1, 1e-5);
}

TEST(ParticleQuads, OneIndexTableServesEveryDrawAndVerticesAreRebuiltInPlace) {
    const auto indices = GetIndexTable();
    ASSERT_EQ(indices.size(), kMaxIndexedParticles * 6);
    // The last particle's first vertex is 65532, or 4 times 16383, and its highest index, 65535,
    // is the largest a 16-bit index can hold. The pattern within a quad is 0, 1, 2, 0, 2, 3.
    const uint16_t last[6] = {65532, 65533, 65534, 65532, 65534, 65535};
    EXPECT_TRUE(std::equal(std::begin(last), std::end(last), indices.end() - 6));

    MParticleList particles;
    MParticleAttributePool pool;
    pool.Allocate(3, particles);
    MVector<SVertexEffect> vertices;
    const auto compute = [](const MParticleAttribute& p, std::span<SVertexEffect, 4> quad) {
        // The particle's id is stored as the colour, so a vertex can be traced back to the
        // particle that wrote it.
        BuildQuad(p.mWorldPosition, {1, 0, 0}, {0, 1, 0}, 1, 1, {}, p.GetId(), quad);
    };
    // Without indices each particle takes six vertices, 3 times 6 being 18. Vertex 3 repeats
    // corner 0, vertex 5 is corner 3, and vertex 17 belongs to the third particle, id 2.
    UpdateVertices(particles, false, compute, vertices);
    ASSERT_EQ(vertices.size(), 18u);
    EXPECT_EQ(vertices[3].mU, vertices[0].mU);
    EXPECT_EQ(vertices[5].mU, 1);
    EXPECT_EQ(vertices[17].mColor, 2u);
    // The same vector is reused and must shrink to four vertices per particle, leaving nothing of
    // the longer list behind. Vertex 11 is then corner 3 of the last particle.
    UpdateVertices(particles, true, compute, vertices);
    EXPECT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[11].mV, 1);
}
