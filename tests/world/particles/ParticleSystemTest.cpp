/*
 * Checks how a system emits, moves and draws its particles, by running small definitions for a
 * known time and comparing positions, counts and vertices with values worked out by hand. A test
 * usually calls Start with the keys that differ from the plain definition, then Run, then reads
 * Particles or Draw; changes to `block` take effect with Start or Apply. Positions are in pixels
 * with y downwards, while an emission direction of 90 points up. Where the keys and calls do not
 * say otherwise, a step lasts 0.1 s, a particle is 64 pixels wide and its speed carries it to the
 * right.
 */
#include <set>

#include "ParticleTesting.h"

using namespace Zandrel;
using testing::Each;
using testing::ElementsAre;
using testing::Field;

namespace {

using ParticleSystemTest = ParticleTest;

constexpr float kQuarterTurn = 1.5708f;

// Corners 0 and 2 lie opposite each other, so their mean is the centre however the quad is turned.
FPOINT CentreOf(const VERTEX_PCT* quad) {
    return FPOINT(quad[0].x + quad[2].x, quad[0].y + quad[2].y) / 2;
}

// ---- Emission

TEST_F(ParticleSystemTest, AContinuousEmitterKeepsItsRateThroughShortSteps) {
    Start("bEmitterType=1, nEmissionRate=25, nSysMaxParticles=100");
    // 125 steps of 0.016 s make 2 s, so 25 a second give 50. One step is worth only 0.4 of a
    // particle, and the fraction has to be carried over or nothing would ever be emitted.
    Run(125, 0.016f);
    EXPECT_NEAR(Count(), 50, 1);
}

TEST_F(ParticleSystemTest, ABurstFiresAgainOnlyWhenAllHaveDied) {
    Start("nSysMaxParticles=20, fParticleLifeMin=0.3, fParticleLifeMax=1");
    std::vector<int> counts{Count()};
    // The first living particle has age 0 again when a new burst has fired. That must happen in
    // the very update in which the last one dies, since at(0) throws when none is alive.
    do {
        Run(1);
        counts.push_back(Count());
    } while (Particles().at(0).age > 0);
    EXPECT_EQ(counts.back(), 20);
    EXPECT_GE(counts.size(), 10u);
    // Read backwards without the final burst, the counts must rise, which means that nothing was
    // added while some of the first burst still lived.
    EXPECT_TRUE(std::is_sorted(counts.rbegin() + 1, counts.rend()));
}

TEST_F(ParticleSystemTest, ACyclingSystemRecyclesItsDeadInPlaceOfNewOnes) {
    parameter.cycle = true;
    Start("bEmitterType=1, nEmissionRate=10, nSysMaxParticles=100, fSysLife=1, **life(0.45)");
    // One particle is born per step. The first, born in step 1, has aged 0.5 s by step 6, which is
    // 0.05 s over its life of 0.45 s, and it starts anew at that age. Five were born before that,
    // and the count stays there.
    Run(6);
    EXPECT_NEAR(Particles().at(0).age, 0.05, 1e-4) << "it keeps the time by which it overshot";
    Run(100);
    EXPECT_EQ(Count(), 5);
}

TEST_F(ParticleSystemTest, ALongStepMovesNothingAndAgesOnlyWhatDoesNotCycle) {
    for (const bool cycle : {false, true}) {
        parameter.cycle = cycle;
        Start("**speed(100)");
        Run(1, 0.5f);
        // At 100 pixels a second, half a second would have meant 50 pixels.
        EXPECT_THAT(Position(), IsAt(400, 400));
        EXPECT_EQ(Particles().at(0).age, cycle ? 0 : 0.5f);
    }
    // This acts on the cycling system, the last one started. Stopped, it no longer ages, even in
    // steps of ordinary length.
    manager.SetStopFlag(handle, true);
    Run(3);
    EXPECT_EQ(Particles().at(0).age, 0);
    EXPECT_FALSE(manager.UpdateParticleSystem(handle, -1));
}

// The huge maximum is cut to 6000, while a negative one or a life of 0 leaves no particle. Draw
// must agree with the count, at four vertices a particle.
TEST_F(ParticleSystemTest, AbsurdDefinitionsAreHarmless) {
    const std::pair<const char*, int> cases[] = {
        {"nSysMaxParticles=2000000000", 6000},
        {"nSysMaxParticles=-5", 0},
        {"**life(0)", 0},
        {"bEmitterType=1, nEmissionRate=2000000000, **life(0)", 0},
        {"fParSizeVar=90, fParAlphaVar=-90", 1},
    };
    for (const auto& [keys, count] : cases) {
        Start(keys);
        Run(2);
        EXPECT_EQ(Count(), count) << keys;
        EXPECT_EQ(std::ssize(Draw()), 4 * count) << keys;
    }
}

TEST_F(ParticleSystemTest, EachEmitterCoversItsShape) {
    // Path files have y pointing up, so the point (10, 20) appears at (10, -20) on the screen.
    Write("put(PATHS + 'p', point_path([(0, 0), (10, 20), (30, 5)]))");
    using Holds = bool (*)(FPOINT);
    // Bounds are relative to the emitter. In the first case the emitter, 10 to the left of its
    // centre of spin, is turned clockwise to 10 above it, at (10, -10). In the last, (10, -20) is
    // doubled to (20, -40), and mirror and quarter turn together bring it to (40, -20).
    const struct {
        std::string keys;
        FRECT bounds;
        // Tells whether a point belongs to the shape itself, as the bounds alone could not tell an
        // outline from a filled area. It is null where the bounds suffice.
        Holds holds;
    } cases[] = {
        {"fEmitterSpin=90, pointEmitterSpinCentX=10", {10, -10, 10, -10}, nullptr},
        {"nPosType=LINE, fPointX1=100, fPointY1=50, fPSLzoom=2",
         {-100, -50, 100, 50},
         [](FPOINT p) { return std::abs(p.x - 2 * p.y) < 0.01f; }},
        {"nPosType=ELLIPSE, nSysPosRadiusY=50",
         {-100, -50, 100, 50},
         [](FPOINT p) { return std::abs(std::hypot(p.x, 2 * p.y) - 100) < 0.01f; }},
        {"nPosType=RECTANGLE, nRctLeft=0",
         {0, -50, 50, 50},
         [](FPOINT p) { return p.x == 0 || p.x == 50 || std::abs(p.y) == 50; }},
        {"nPosType=RECTANGLE, bParFillMode=1", {-50, -50, 50, 50}, [](FPOINT p) { return std::abs(p.x) != 50; }},
        {"nPosType=RECTANGLE, bPathOrder=1", {-50, -50, -50, -50}, nullptr},
        {"nPosType=PATH, strFullPathFile='p', nParticlePathInitPosType=1", {0, -20, 30, 0}, nullptr},
        {"nPosType=PATH, strFullPathFile='p', nParticlePathInitPosType=1, fPathZoom=2, fPathSpin=90, nPathMirrorType=1",
         {0, -60, 40, 0},
         nullptr},
    };
    for (const auto& [keys, bounds, holds] : cases) {
        SCOPED_TRACE(keys);
        Start("nSysMaxParticles=500, " + keys);
        FPOINT low(1000, 1000), high(-1000, -1000);
        for (const CParticle& particle : Particles()) {
            const FPOINT p = particle.position - FPOINT(400, 400);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            ASSERT_TRUE(!holds || holds(p)) << p.x << ", " << p.y;
        }
        // Random points need not hit the very ends of a shape, hence the tolerance of 2.
        EXPECT_THAT(low, IsNear(bounds.left, bounds.top, 2));
        EXPECT_THAT(high, IsNear(bounds.right, bounds.bottom, 2));
    }
}

TEST_F(ParticleSystemTest, ALargerEmitterGetsMoreParticles) {
    // The count grows with the measure that fits the shape. The line goes from 100 to 300, so 10
    // become 30. The area goes from 100 by 100 to 200 by 300, six times as much, and the border
    // from 400 to 1000, which gives 25. "capped" would reach 6000 but stops at 2000, and "flat",
    // with no width to compare, keeps its 10.
    block.m_fLineLength = 300;
    block.m_fRctWidth = 200;
    block.m_fRctHeight = 300;
    Write(R"(
psl("line", nPosType=LINE, fPointX1=100, nSysMaxParticles=10)
psl("area", nPosType=RECTANGLE, nSysMaxParticles=10)
psl("border", nPosType=RECTANGLE, nSysMaxParticles=10, nMotionToPath=1)
psl("capped", nPosType=RECTANGLE, nSysMaxParticles=1000)
psl("flat", nPosType=RECTANGLE, nSysMaxParticles=10, nRctRight=-50)
)");
    for (const auto& [name, count] :
         {std::pair{"line", 30}, {"area", 60}, {"border", 25}, {"capped", 2000}, {"flat", 10}}) {
        handle = manager.CreateParticleSystem(name, {}, true);
        Apply();
        Run(1);
        EXPECT_EQ(Count(), count) << name;
    }
}

TEST_F(ParticleSystemTest, PathsAreFollowedByTheEmitterOrByItsParticles) {
    Write("put(PATHS + 'p', point_path([(10 * n, 0) for n in range(10)]))");
    const std::string path = "nPosType=PATH, strFullPathFile='p', ";
    Start(path + "bPathOrder=1, nEmitterSpeed=8, bEmitterType=1, nEmissionRate=8, nSysMaxParticles=9, nAlignToPath=1");
    // At 0.125 s a step, the emitter advances by one point and emits one particle each time, so
    // the fourth particle lies on point 3, at x = 430.
    Run(4, 0.125f);
    EXPECT_THAT(Particles().at(3).position, IsAt(430, 400));
    EXPECT_NEAR(Particles().at(3).spin, 270, 0.01);

    // The speed is meant for a path of half as many points.
    Start(path + "nMotionToPath=1, nNumPointFullPath=5, nSysMaxParticles=10, **speed(4)");
    // Ten points in place of five double the speed to 8 points a second. In 1.5 s that makes 12
    // points, which wraps round the path to point 2.
    Run(12, 0.125f);
    EXPECT_THAT(Position(), IsAt(420, 400));

    // Ten points have the indices 0 to 9, so 10 is refused. Index 5 leaves five of the ten
    // particles, and the first keeps walking.
    EXPECT_FALSE(manager.SetKeyPointIndex(handle, 10));
    ASSERT_TRUE(manager.SetKeyPointIndex(handle, 5));
    Run(8, 0.125f);
    EXPECT_EQ(Count(), 5);
    EXPECT_THAT(Position(), IsAt(410, 400));
}

TEST_F(ParticleSystemTest, ALinkIsFilledEvenlyAndStretchedToItsEnds) {
    parameter.m_bModifyLineEmitter = true;
    // The ends go into both places: the parameter's own pair and the block. Only the block's end
    // is moved afterwards.
    parameter.m_ptLineEmitterStrt = block.m_fpoint0 = {100, 300};
    parameter.m_ptLineEmitterEnd = block.m_fpoint1 = {200, 300};
    Start("nPosType=LINE, nMoveType=FOLLOW_EMITTER, nSysMaxParticles=4");
    block.m_fpoint1 = {100, 100};
    Apply();
    Run(1);
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 16u);
    // The link now runs 200 pixels up from (100, 300), so four particles sit 50 apart, the first
    // at y = 250 and the last on the end itself, at 100.
    for (int n = 0; n < 4; ++n) EXPECT_THAT(CentreOf(&quads[4 * n]), IsNear(100, 250 - 50 * n, 1.5));
}

// ---- Motion

TEST_F(ParticleSystemTest, ForcesActAlongAcrossAndDownwards) {
    Start("fEmissionDirection=90, fGravity=3, fRadialAcc=1, fTangAcc=2, **speed(100)");
    Run(100, 0.01f);
    // One second has passed. Accelerations count in units of 10 pixels: gravity adds 30 downwards,
    // the radial one 10 along the upward flight, and the tangential one 20 to the right.
    EXPECT_THAT(Particles().at(0).velocity, IsAt(20, -100 + 30 - 10));
    // A steady acceleration covers half its final speed in the first second: 20 / 2 = 10 to the
    // right and (30 - 10) / 2 = 10 downwards. Moving in steps explains the tolerance.
    EXPECT_THAT(Position(), IsNear(400 + 10, 400 - 100 + 10, 0.2));
}

TEST_F(ParticleSystemTest, TheMoveTypeSaysWhatParticlesHoldOnTo) {
    const struct {
        const char* keys;
        bool onScreen;
        FPOINT expected;
    } cases[] = {
        {"nMoveType=STAY_IN_WORLD", false, {370, 400}},  {"nMoveType=STAY_IN_WORLD", true, {400, 400}},
        {"nMoveType=FOLLOW_EMITTER", false, {370, 450}}, {"nMoveType=FOLLOW_EMITTER", true, {400, 450}},
        {"nMoveType=FILL_SCREEN", true, {370, 300}},
    };
    for (const auto& [keys, onScreen, expected] : cases) {
        parameter.m_bScreenCoord = onScreen;
        // The previous case left the emitter and the viewport moved, so both go back before Start
        // uses them.
        block.m_pointCent = {400, 400};
        manager.OnViewportUpdate({0, 0, 800, 600});
        Start(keys);
        block.m_pointCent = {400, 450};
        // The emitter has gone 50 down and the view 30 to the right. A world particle therefore
        // shifts to x = 370 unless it has screen coordinates, and a follower takes up the 50.
        // FILL_SCREEN starts from the middle of the view, (400, 300), and shifts with it.
        manager.OnViewportUpdate({30, 0, 830, 600});
        Apply();
        Run(2);
        EXPECT_THAT(Position(), IsAt(expected.x, expected.y)) << keys << onScreen;
    }
}

TEST_F(ParticleSystemTest, FollowersTurnWithTheirEmitter) {
    Start("nMoveType=FOLLOW_EMITTER, **speed(100)");
    Run(1);
    block.m_fEmitterSpinAngle = kQuarterTurn;
    Apply();
    Run(2);
    // The 10 pixels covered before the turn are turned as well. Otherwise the particle would end
    // at (410, 420).
    EXPECT_THAT(Position(), IsAt(400, 430));
}

TEST_F(ParticleSystemTest, WeatherFallsFromTheTopAndWrapsAroundTheScreen) {
    Start("nMoveType=FILL_SCREEN, nPosType=LINE, nSysMaxParticles=200, fEmissionDirection=-90, **speed(1000)");
    // The view jumps by 500 between two updates, and the particles must still be found spread over
    // its whole width.
    manager.OnViewportUpdate({500, 0, 1300, 600});
    Run(7);
    std::set<int> columns;
    for (const CParticle& particle : Particles()) {
        // In 0.7 s they fall 700 pixels, one round of 664, the view's height plus a particle, and
        // 36 more. Sideways they may stick out by half a particle, so x lies within 400 + 32 of
        // the middle. The wide tolerance says nothing about y, which the next check covers.
        EXPECT_THAT(particle.position, IsNear(400, 700 - (600 + 64), 432));
        EXPECT_NEAR(particle.position.y, 700 - (600 + 64), 0.01);
        columns.insert(static_cast<int>(particle.position.x) / 100);
    }
    EXPECT_GE(columns.size(), 8u);
}

TEST_F(ParticleSystemTest, ParticlesGoOnceRoundARectangle) {
    Start("nPosType=RECTANGLE, bPathOrder=1, nMotionToPath=1, fSysLife=1, **speed(80)");
    // A side of 100 pixels takes 1.25 s at a speed of 80, which is ten steps. The walk begins at
    // the top left corner and goes clockwise.
    for (const FPOINT corner : {FPOINT(450, 350), FPOINT(450, 450), FPOINT(350, 450), FPOINT(350, 350)}) {
        Run(10, 0.125f);
        EXPECT_THAT(Position(), IsAt(corner.x, corner.y));
    }
    // The particle dies on completing the round, though its life of 10 s is not over, and with
    // fSysLife past no new burst replaces it.
    Run(1);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ParticleSystemTest, TrackingParticlesHeadForTheirTarget) {
    block.m_pointObject = {100, 100};
    // 141.42 is 100 times the square root of 2, so one second along the diagonal moves the
    // particle by 100 on both axes.
    Start("bTrackFx=1, **speed(141.42)");
    Run(10);
    EXPECT_THAT(Position(), IsNear(300, 300, 3));
    EXPECT_NEAR(Particles().at(0).spin, 315, 1);

    Start("nAlignToHole=1, pointParticleHoleY=200, **speed(100)");
    Run(10);
    EXPECT_THAT(Position(), IsNear(400, 500, 2));
}

TEST_F(ParticleSystemTest, LinesStopAndReflectParticles) {
    const std::string falling = "fEmissionDirection=-90, **speed(5)";
    // The line is relative to the emitter, so it lies at y = 410. The particle falls by 0.5 a step
    // and is held one pixel before it.
    block.m_blockLines = {{{-50, 10}, {50, 10}}};
    Start(falling);
    Run(40);
    EXPECT_THAT(Position(), IsAt(400, 409));

    // The same line now reflects and no longer stops. After 18 steps down to 409, the other 22
    // carry the particle up by 11, to 398.
    std::swap(block.m_blockLines, block.m_reflectLines);
    Start(falling);
    Run(40);
    EXPECT_THAT(Position(), IsNear(400, 398, 0.6));
}

// ---- Looks

TEST_F(ParticleSystemTest, SizeSpinAndColourRunOverTheLife) {
    Start(
        "fParSizeEndX=3, fParSpinEnd=180, nParAlphaMid=100, nParAlphaEnd=0, nDestBlendMode=ADD, "
        "BlendMode='D3DTOP_ADDSIGNED',"
        "**life(1), **colors((200, 0, 0), (0, 0, 100))");
    EXPECT_EQ(Draw().at(0).color, 0xFFC80000);
    // Half of the life has passed: the width factor has gone from 1 to 2, the spin from 0 to 90
    // degrees, red from 200 to 100 and blue from 0 to 50.
    Run(4, 0.125f);
    const auto quad = Draw();
    // Twice as wide as high, and turned by a quarter.
    EXPECT_THAT(quad, ElementsAre(IsAt(431.5, 335.5), IsAt(431.5, 463.5), IsAt(367.5, 463.5), IsAt(367.5, 335.5)));
    EXPECT_THAT(quad, Each(Field(&VERTEX_PCT::color, QVCOLOR(50, 100, 0, 50))));
    EXPECT_EQ(renderer.blend, QVTEXBM_ADDITIVE);
    EXPECT_EQ(renderer.textureOperation, QVTOP_ADDSIGNED);
}

TEST_F(ParticleSystemTest, TextureCoordinatesShowTheCell) {
    const std::pair<const char*, FRECT> cases[] = {
        {"bUVmirrorh=1", {1, 0, 0, 1}},
        {"fParAngleStrt=90, fParAngleEnd=90", {1, 0, 0, 1}},
        {"nRowNum=2, nColNum=4, nTextureNum=8, bParticleAniTextureIndex1=1, bUVmirrorv=1", {0, 0.5f, 0.25f, 0}},
        {"nRowNum=2, nColNum=4, nTextureNum=7, bParticleAniTextureIndex1=1, bSingleParticleAni=1, nAniPlaySpeed=12",
         {0.25f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [keys, expected] : cases) {
        Start(keys);
        // In one second, 12 animation steps over 7 cells end on cell 5. In rows of four that is
        // row 1, column 1, hence u from 0.25 and v from 0.5.
        Run(10);
        const auto quad = Draw();
        EXPECT_THAT(FPOINT(quad.at(0).u, quad.at(0).v), IsAt(expected.left, expected.top)) << keys;
        EXPECT_THAT(FPOINT(quad.at(2).u, quad.at(2).v), IsAt(expected.right, expected.bottom)) << keys;
    }
}

TEST_F(ParticleSystemTest, TheWorldsScaleAppliesAsTheScaleTypeSays) {
    block.m_fParticlePosCoef = 0.5f;
    block.m_fParticleSizeCoef = 2;
    // Type 0 ignores both factors. Type 1 halves the position to 100 and doubles the size, so half
    // a particle is 64. Type 2 uses the position factor for the size too, which makes it 16.
    // Vertices lie half a pixel up and left.
    for (const auto& [scaleType, left] : {std::pair{0, 199.5 - 32}, {1, 99.5 - 64}, {2, 99.5 - 16}}) {
        block.m_pointCent = {200, 200};
        block.m_scaleType = scaleType;
        Start("");
        EXPECT_THAT(Draw().at(0), IsAt(left, left)) << scaleType;
    }
}

TEST_F(ParticleSystemTest, HiddenParticlesAreNotDrawn) {
    block.m_blindAreas = {{5, -5, 15, 5}};
    Start("**speed(100)");
    std::vector<size_t> drawn;
    // The particle is seen at the start, is in the blind area after 10 pixels, and is visible
    // again at 830, where its left edge of 798 is still within the 800 of the view. At 840 that
    // edge is at 808 and nothing is drawn.
    for (const int steps : {0, 1, 42, 1}) {
        Run(steps);
        drawn.push_back(Draw().size());
    }
    EXPECT_THAT(drawn, ElementsAre(4, 0, 4, 0));
}

// ---- Shape systems

TEST_F(ParticleSystemTest, AShapeSystemShowsItsPictureAndThenBreaksIt) {
    Write("put(SHAPES + 'halves', shape_list(grid(2, 1)))");
    for (const char* parting : {"nDirMotion=1", "fEmissionDirection=180"}) {
        Start(std::string("nAbsrtactPsl=1, strVtxsObjectPath='halves', fSysLife=0.5, **life(1), **speed(80), ") +
              parting);
        EXPECT_FALSE(manager.UpdateParticleSystem(handle, 0.1f)) << "it has no picture yet";
        manager.SetSpecialPsTexture(handle, 77, 0.5f, 1);
        // Until this time is over the picture stays whole, so the first step of 0.125 s yields a
        // single fan.
        manager.SetSilentTime(handle, 0.25f);
        Run(1, 0.125f);
        Draw();
        EXPECT_THAT(renderer.fans,
                    ElementsAre(ElementsAre(IsAt(368, 268), IsAt(432, 268), IsAt(432, 332), IsAt(368, 332))));

        // Of the 0.375 s now passed, 0.25 were silent, which leaves one step of motion: 80 * 0.125
        // = 10 pixels. The left half goes left and the right half goes right, from 32 to 42.
        Run(2, 0.125f);
        Draw();
        ASSERT_EQ(renderer.fans.size(), 2u);
        EXPECT_THAT(renderer.fans[0], ElementsAre(IsAt(-10, 0), IsAt(22, 0), IsAt(22, 64), IsAt(-10, 64)));
        EXPECT_THAT(renderer.fans[1][0], IsAt(42, 0));
        // The picture uses u from 0 to 0.5 of its texture, so the right half begins at 0.25.
        EXPECT_EQ(renderer.fans[1][0].u, 0.25f);

        Run(10);
        EXPECT_FALSE(manager.UpdateParticleSystem(handle, 0.1f));
    }
}

}  // namespace
