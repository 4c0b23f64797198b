/*
 * Plays particle effects through the effect manager with simulated time and checks how long they
 * last, what their listeners hear and which pixels they draw. Definitions and textures are written
 * by a script before an effect is started, and updates then advance it in fixed steps. Effects
 * must be gone when a test body ends, because the fixture finally expects that no particle system
 * is left.
 */
#include "../effects/EffectTesting.h"
#include "ParticleTesting.h"
#include "world/particles/ParticleEffect.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

/// "particle/psl/dot" is one white square of 8 pixels; its system lives for 2 s and each particle for 3.
class ParticleEffectTest : public EffectTest {
protected:
    ParticleEffectTest() {
        // Fixes the random sequence, so that emission is the same in each run.
        srand48(1);
        Write("psl('dot', fSysLife=2, rctMaxBoxR=40, **life(3))");
    }
    ~ParticleEffectTest() override {
        // The count is taken after one more tick of the manager, and by then the test's own effect
        // pointers have been destroyed.
        effects.OnTick();
        EXPECT_EQ(Renderer().GetParticleManager()->GetParticleSystemCount(), 0);
    }

    void Write(const std::string& script) { Generate(kParticleScript + script); }

    /// The middle of the pixels of that colour.
    static FPOINT Middle(const Frame& frame, Rgba color) {
        const PixelBox box = frame.BoundsOf(color, 2);
        return CRECT(box.left, box.top, box.right, box.bottom).Center().ToFloat();
    }
};

TEST_F(ParticleEffectTest, ALoopLastsForTheSystemsLifeAndItsLastParticles) {
    const auto effect = Start("particle/psl/dot");
    // The definition sets only the right side of the box, so the other three show the default of
    // 400.
    EXPECT_EQ(effect->GetRelBouningBox(), CRECT(-400, -400, 40, 400));
    effect->AddNotify(&ears);
    // Emission ends after 2 s and the last particle lives 3 s more, hence 5000 ms.
    EXPECT_EQ(TimeToStop(*effect), 5000);
    EXPECT_THAT(ears.heard, ElementsAre("end", "stop"));

    // The time asked for is not a plain cut: 1000 still runs for 3100, just over one particle's
    // life, while 4000 stops on time and before the natural 5000.
    for (const auto& [asked, played] : {std::pair{1000, 3100}, {4000, 4000}}) {
        effect->SetPlayTime(asked);
        effect->Play();
        effect->Update(0);
        EXPECT_EQ(TimeToStop(*effect), played);
    }
}

TEST_F(ParticleEffectTest, OnlyAPulsingEffectTakesALifeAndPauses) {
    Write(
        "psl('stream', bEmitterType=1, nSysMaxParticles=100, fSysLife=0.5, fParticleLifeMin=0.1, "
        "fParticleLifeMax=0.5)");
    for (const auto mode : {QVPCM_ALWAY_EMISSION, QVPCM_PULSE_EMISSION}) {
        const auto effect = Start("particle/psl/stream");
        IParticleEffect& particles = *effect->TryConvertToParticle();
        EXPECT_FALSE(particles.SetCycleMode(QVPCM_NO_CYCLE));
        particles.SetCycleMode(mode);
        EXPECT_EQ(particles.GetCycleMode(), mode);
        // Only the pulsing mode accepts a new life; the steady one keeps its emission going and
        // refuses.
        EXPECT_EQ(particles.SetSysLife(0.25f), mode == QVPCM_PULSE_EMISSION);

        std::string alive;
        for (int step = 0; step < 20; ++step) {
            EXPECT_TRUE(effect->Update(100));
            // Samples after 400, 900, 1400 and 1900 ms. With a pulse of 0.25 s and particles of at
            // most 0.5 s, the pulsing effect has run empty at every second sample, while the
            // steady one never does.
            if (step % 5 == 3) alive += particles.GetNumActiveParticles() > 0 ? 'x' : '-';
        }
        EXPECT_EQ(alive, mode == QVPCM_PULSE_EMISSION ? "x-x-" : "xxxx");
    }
}

// Follows three effects on one pending texture: one deleted before it asks, one deleted while it
// waits, and one that waits until the read is over. Only the last has a listener, so the list
// shows its events alone.
TEST_F(ParticleEffectTest, ItPlaysOnceItsTextureHasArrived) {
    Write("psl('broken', textures=['missing.png'])");
    // Without a definition there is no effect at all; "broken" has one and fails only later, over
    // its texture.
    EXPECT_EQ(effects.CreateEffect("particle/psl/missing", false), nullptr);
    engine.asyncRead = true;
    for (const char* name : {"particle/psl/dot", "particle/psl/broken"}) {
        delete effects.CreateEffect(name, false);
        std::unique_ptr<IEffect> impatient(effects.CreateEffect(name, false));
        const std::unique_ptr<IEffect> effect(effects.CreateEffect(name, false));
        effect->AddNotify(&ears);
        EXPECT_EQ(impatient->AssureResource(true), QVEARR_LOADING);
        EXPECT_EQ(effect->AssureResource(true), QVEARR_LOADING);
        // Goes before the reads finish, so their completion must not reach an effect that no
        // longer exists.
        impatient.reset();
        engine.FinishReads();
        ears.heard.push_back(effect->GetPlayState() == QVES_PLAYING ? "playing" : "idle");
    }
    // The "delete" comes from the effect leaving scope at the end of each round. A failed texture
    // leaves the effect idle.
    EXPECT_THAT(ears.heard, ElementsAre("loaded", "playing", "delete", "failed", "idle", "delete"));
}

// The listener destroys the effect while TimeToStop still holds a reference to it, so nothing may
// touch the object after "end" has been sent.
TEST_F(ParticleEffectTest, AListenerMayDeleteItAtItsEnd) {
    auto effect = Start("particle/psl/dot");
    effect->AddNotify(&ears);
    ears.react = [&](const std::string& event) {
        if (event == "end") effect.reset();
    };
    EXPECT_EQ(TimeToStop(*effect), 5000);
}

TEST_F(ParticleEffectTest, ALinkedEffectLiesBetweenItsEnds) {
    const std::unique_ptr<ParticleEffect> effect(effects.CreateLinkedEffect("particle/psl/dot", {0, 0}, {101, 50}, 1));
    // The middle of 0 and 101 is 50.5, which rounds up to 51.
    EXPECT_EQ(effect->GetLocation(), CPOINT(51, 25));
    // Moving the effect by 10 takes both ends along, so the second end goes from 101 to 111.
    effect->SetLocation({61, 25});
    FPOINT end;
    EXPECT_TRUE(effect->GetEmitterLinkPoint(end, 1));
    EXPECT_THAT(end, IsAt(111, 50));
    EXPECT_FALSE(effect->SetEmitterLinkPoint({}, 2));

    // Setting one end leaves the other at (111, 50) and moves the location to the new middle: (89
    // + 111) / 2 and (150 + 50) / 2.
    effect->SetEmitterLinkPoint({89, 150}, 0);
    EXPECT_EQ(effect->GetLocation(), CPOINT(100, 100));
    effect->AssureResource(false);
    effect->Update(0);
    EXPECT_THAT(Middle(Draw(*effect), kWhite), IsNear(100, 100, 1));
}

// Ten frames at 10 fps make one step of 100 ms one frame. The green clip starts at frame 2, so the
// first drawing must not show it.
TEST_F(ParticleEffectTest, ACompositePlaysAPackAndParticlesToPixels) {
    Write(R"(
psl("shot", nMoveType=FOLLOW_EMITTER, fEmissionDirection=90, **speed(100))
put("/effect/geffect/spell.efct.xml", composite([
    clip("ani/red", play_mode=0),
    clip("particle/psl/shot", start_frame=2, layer=1, vertex_color=0xFF00FF00, pos=[(0, 0, 0), (10, 100, 0)]),
    clip("particle/psl/dot", layer=2),
], total_frames=10, fps=10))
)");
    const auto spell = Start("geffect/spell");
    Frame frame = Draw(*spell);
    EXPECT_EQ(frame.BoundsOf(kRed), SquareAt(100, 100));
    EXPECT_EQ(frame.At(100, 100), kBlack) << "particles without a vertex colour are black";
    EXPECT_EQ(frame.Count(kGreen), 0);

    for (int step = 0; step < 7; ++step) spell->Update(100);
    frame = Draw(*spell);
    // After seven steps the green clip has run for five frames. Its path, 100 pixels in ten
    // frames, has brought it 50 to the right, and the particle has risen 50 at 100 pixels per
    // second.
    EXPECT_THAT(Middle(frame, kGreen), IsNear(150, 50, 1));
    EXPECT_EQ(frame.Count(kGreen), 8 * 8);

    ResetDevice();
    // A lost device must not change the picture or the state of the particles.
    EXPECT_EQ(Draw(*spell), frame);
}

TEST_F(ParticleEffectTest, AFountainRisesAndFallsToBothSides) {
    Write(R"(
put(TEXTURES + "glow.png", glow(8))
put(DEFINITIONS + "fountain.psl", definition(["glow.png"], nEmissionRate=400, fEmissionDirection=90, fEmissionSpread=24,
    fSpeedMin=200, fSpeedMax=250, fGravity=25, fParticleLifeMin=1.5, fParticleLifeMax=1.8, nDestBlendMode=ADD_BY_ALPHA,
    nParAlphaMid=255, **colors((90, 170, 255), (0, 40, 255))))
)");
    const auto fountain = Play("particle/psl/fountain", true);
    fountain->SetLocation({100, 180});
    // 180 steps of 16 ms are 2.88 s, longer than the longest particle life of 1.8 s, so the
    // fountain has reached its steady form.
    for (int step = 0; step < 180; ++step) fountain->Update(16);
    const Frame frame = Draw(*fountain);

    const auto isLit = [&](const PixelBox& box) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (frame.At(x, y) != kBlack) return true;
            }
        }
        return false;
    };
    // The fastest drop rises by 250^2 / (2 * 250) pixels.
    EXPECT_FALSE(isLit({0, 0, 200, 180 - 125 - 8}));
    // Covers heights from 110 to 125, which only the fastest drops reach near the axis.
    EXPECT_TRUE(isLit({90, 55, 110, 70}));
    EXPECT_TRUE(isLit({20, 130, 60, 180}));
    EXPECT_TRUE(isLit({140, 130, 180, 180}));
}

}  // namespace
