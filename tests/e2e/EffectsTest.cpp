/*
 * Runs Lua scripts in the host against a few small generated effects and checks what they print
 * and which yellow pixels end up on the screen. Each test creates a game, generates the effect
 * files into its resource folder and only then runs it, since the engine has to find the files and
 * the changed mount at start-up. Between them the scripts cover a composite loaded in the
 * background, an animation and a list effect, and particles.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/world/Generate.h"

using testing::ElementsAre;

namespace {

// Python source for Generate. The dot is a 4 x 4 picture shown in a square from -10 to 10, thus 20
// pixels wide, for 400 ms. The particles have no speed, so they stay in one place. The mount is
// added only if the list has none for /effect yet.
constexpr const char* kFiles = R"(
put("/effect/ani/dot.png", png(4, 4, lambda x, y: (255, 255, 255, 255)))
put("/effect/ani/dot.vum", Pack([strip(".png", 1, (-10, -10, 10, 10))], time=400).encode())
put("/effect/geffect/spell.efct.xml", composite([clip("ani/dot", pos=[(0, 30, 0)], color=[(0, 0, 1, 1, 1)])]))

from formats import particles
put(particles.TEXTURES + "dot.png", png(8, 8, lambda x, y: (255, 255, 255, 255)))
put(particles.DEFINITIONS + "dots.psl", particles.definition(["dot.png"], bEmitterType=0, nSysMaxParticles=3, fSpeedMax=0,
    fParticleLifeMin=5, nParAlphaMid=255, nParAlphaEnd=255, **particles.colors((255, 255, 0))))

# The folder takes the place of the sample's own effects.
Path(root, "effect.pfs").unlink(missing_ok=True)
mounts = Path(root, "cfg/mount_android.lmx").read_text()
if '"/effect"' not in mounts:
    put("/cfg/mount_android.lmx", mounts.replace("</", '<mount device="/ext/effect" dir="/effect"/></'))
)";

// The effect is still empty right after creation, so the script waits for it to play and counts
// three frames before it finishes.
TEST(Effects, AScriptPlaysACompositeThatLoadsInTheBackground) {
    const TestGame game(R"(
        local effect, framesPlayed
        on("Tick", function()
            if not effect then
                say(engine:CreateEffect("nonsense", true))
                effect = engine:CreateEffect("geffect/spell", true)
                effect:SetLocation(Zandrel.CPOINT(600, 360))
                effect:SetScale(2, 2)
                say(effect:GetName(), effect:GetType() == Zandrel.QVET_GEFFECT, effect:GetPlayState() == Zandrel.QVES_EMPTY)
            elseif effect:GetPlayState() == Zandrel.QVES_PLAYING then
                framesPlayed = (framesPlayed or 0) + 1
                if framesPlayed == 3 then finish() end
            end
        end)
        on("RenderUI", function() engine:DrawEffect(effect) end)
    )");
    Generate(game.Directory().Path("artres"), kFiles);

    // The frame count is just an upper bound, as the script ends the run itself.
    const HostRun run = game.Run(100000);
    EXPECT_THAT(run.Lines(), ElementsAre("nil", "geffect/spell true true")) << run.output;
    // At scale 2 the 20 pixel dot is 40 wide, and its offset of 30 becomes 60: the centre is 600 +
    // 60 = 660, so the box runs from 640 to 680.
    EXPECT_EQ(run.screenshot.BoundsOf(kYellow), (PixelBox{640, 340, 680, 380}));
}

// The listener has no Lua variable holding it when the garbage is collected, so stopping the list
// afterwards checks that this does no harm.
TEST(Effects, ScriptsInspectAnimationsAndBuildLists) {
    const TestGame game(R"(
        local ani, piece = Zandrel.XAni(), Zandrel.XAni.XPic()
        say(engine:GetAniManager():SyncLoadVum("/effect/ani/dot.vum", ani), ani:GetPlayTime(), ani:GetBorder().left,
            ani:GetPic(Zandrel.QVDIR_LEFT, 0, 0, piece), piece.rect.right, ani:GetBase().right.x)
        local effects = engine:GetEffectManager()
        local list = effects:CreateListEffect("ani/dot", "ani/dot", "", 1000, false, false, false)
        list:AddNotify(Zandrel.IEffectNotify())
        collectgarbage()
        say(list:GetPlayOnceTime(), list:Stop())
        effects:RemoveEffect(list)
    )");
    Generate(game.Directory().Path("artres"), kFiles);

    const HostRun run = game.Run(12);
    EXPECT_THAT(run.Lines(), ElementsAre("true 400 -10 true 10 10", "1200 true")) << run.output;
    EXPECT_EQ(run.status, 0);
}

TEST(Effects, AScriptControlsAParticleEffect) {
    const TestGame game(R"(
        local effect = engine:CreateEffect("particle/psl/dots", false)
        effect:SetLocation(Zandrel.CPOINT(640, 360))
        local controls = effect:TryConvertToParticle()
        say(controls:GetCycleMode() == Zandrel.QVPCM_PULSE_EMISSION, controls:SetSysLife(9), controls:GetSysLife())

        local from, to = Zandrel.CPOINT(0, 0), Zandrel.CPOINT(100, 50)
        local link = engine:GetEffectManager():CreateLinkedEffect("particle/psl/dots", from, to, 1)
        say(link:GetLocation().x, link:GetParticleSystemInfo().m_bCycle, link:GetParticleSystemParameter().m_ptLineEmitterEnd.y)
        link:delete()

        on("RenderUI", function() engine:DrawEffect(effect) end)
    )");
    Generate(game.Directory().Path("artres"), kFiles);

    const HostRun run = game.Run(14);
    // The linked effect from (0, 0) to (100, 50) sits halfway, at x = 50.
    EXPECT_THAT(run.Lines(), ElementsAre("true true 9", "50 true 50")) << run.output;
    // The particles lie exactly on top of each other, so however many there are they cover one 8 x
    // 8 square.
    EXPECT_EQ(run.screenshot.Count(kYellow), 8 * 8);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
