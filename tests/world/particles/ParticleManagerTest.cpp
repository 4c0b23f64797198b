/*
 * Exercises the particle manager through scripted definition files, a recording renderer and a
 * light engine whose clock and file reads the tests drive by hand. Create yields a handle without
 * updating the system, so loading, permission and first use can be checked one after another,
 * where Start from the base fixture does them at once. Ears serves as both kinds of listener and
 * can act on the manager from inside a callback. The renderer's picture count shows when textures
 * are shared, released or collected.
 */
#include <functional>

#include "ParticleTesting.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

struct Ears : IParticleNotify, ParticleLoadingNotify {
    void OnFinished() override { Hear("finished"); }
    void OnNewCycle() override { Hear("cycle"); }
    void OnReady(bool success) override { Hear(success ? "ready" : "failed"); }
    void Hear(const char* event) {
        // The event is noted before react runs, so it is on record even when the reaction deletes
        // the system that reported it.
        heard.push_back(event);
        if (react) react();
    }

    std::vector<std::string> heard;
    std::function<void()> react;
};

class ParticleManagerTest : public ParticleTest {
protected:
    // Gives 0 on failure and leaves `handle` alone, so a test can hold several systems. Draw and
    // Run work on `handle`, which the test must then set itself.
    int Create(const char* name, bool ensureNow = true) {
        return manager.CreateParticleSystem(name, parameter, ensureNow);
    }

    Ears ears;
};

TEST_F(ParticleManagerTest, SystemsShareTheirDefinitionAndTexture) {
    Write("psl('fire'); psl('a.ps')");
    // The .psl ending is optional and case is ignored: psl('a.ps') writes a.ps.psl, and "A.ps"
    // finds it.
    const int handles[] = {Create("fire"), Create("fire.psl"), Create("A.ps")};
    EXPECT_THAT(handles, ElementsAre(1, 2, 3));
    EXPECT_EQ(&manager.GetParticleSysByHandle(1)->GetDefinition(), &manager.GetParticleSysByHandle(2)->GetDefinition());
    EXPECT_EQ(renderer.pictureCount, 1);

    manager.ClearAllResouce();
    EXPECT_EQ(renderer.pictureCount, 0);
    EXPECT_EQ(manager.GetNumActiveParticles(1), -1);
    EXPECT_EQ(manager.GetParticleSystemInfo(1).m_rctMaxBox, CRECT(0, 0, 200, 200));
    // Numbering goes on after a clear, so the stale handles 1 to 3 do not come to mean a new
    // system.
    EXPECT_EQ(Create("fire"), 4);
}

TEST_F(ParticleManagerTest, AFailedCreationLeavesItsCause) {
    Write(R"(
put(DEFINITIONS + "garbled.psl", "garbled")
psl("no-texture", textures=["missing.png"])
psl("no-path", nPosType=PATH, strFullPathFile="missing")
psl("untextured", textures=[])
psl("no-shapes", nAbsrtactPsl=1, strVtxsObjectPath="missing")
psl("no-columns", nColNum=0)
psl("no-cells", nTextureNum=0)
psl("two-atlases", textures=["t.png"] * 2)
psl("too-many", textures=["t.png"] * 33, version=3)
)");
    EXPECT_EQ(manager.GetLastError(), 100);
    // The code tells which stage failed: 5 the definition, 6 the textures or their cells, 7 the
    // path, 8 the shapes.
    const std::pair<const char*, int> cases[] = {
        {"missing", 5},    {"no-texture", 6}, {"no-path", 7},  {"untextured", 6},  {"no-shapes", 8},
        {"no-columns", 6}, {"garbled", 5},    {"no-cells", 6}, {"two-atlases", 6}, {"too-many", 6}};
    for (const auto& [name, error] : cases) {
        EXPECT_EQ(Create(name), 0) << name;
        EXPECT_EQ(manager.GetLastError(), error) << name;
    }
    EXPECT_EQ(manager.GetParticleSystemCount(), 0);
}

TEST_F(ParticleManagerTest, SeveralTexturesAreCombinedIntoAGrid) {
    Start("textures=['t.png'] * 4, version=3");
    EXPECT_EQ(renderer.newPictureSize, CPOINT(128, 128));
    // A cell measures 64 by 64. Four textures fit in 2 by 2 cells, while five need 4 by 2 and
    // leave three cells empty, which no particle may show.
    Start("textures=['t.png'] * 5, version=3, nSysMaxParticles=100");
    EXPECT_EQ(renderer.newPictureSize, CPOINT(256, 128));
    std::set<int> cells;
    for (const CParticle& particle : Particles()) cells.insert(particle.cell);
    EXPECT_THAT(cells, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(ParticleManagerTest, ASystemRunsOnlyWithTexturesAndPermission) {
    // An update that reports true must go with a drawing, and one that reports false with none.
    const auto runs = [&] {
        const bool updated = manager.UpdateParticleSystem(handle, 0.1f);
        EXPECT_EQ(!Draw().empty(), updated);
        return updated;
    };
    Write("psl('fire', nPSConfigReq=1)");
    handle = Create("fire", false);
    // The first round ends by releasing the textures, which puts the system back where it began.
    // The second leaves them loaded for the configuration checks below.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(runs());
        EXPECT_EQ(manager.EnsureParticleSystemResouce(handle, false, nullptr), kParticleReady);
        EXPECT_TRUE(runs());
        if (round == 0) manager.ReleaseParticleSystemRes(handle);
    }
    manager.SetSystemConfig(QVCOMPUTERCONFIG_L);
    EXPECT_FALSE(runs());
    manager.SetSystemConfig(QVCOMPUTERCONFIG_M);
    EXPECT_TRUE(runs());
    manager.SetEnabled(false);
    EXPECT_FALSE(runs());
    EXPECT_EQ(Create("fire"), 0);
}

TEST_F(ParticleManagerTest, BackgroundReadsAreSharedAndReportedOnce) {
    Write("psl('good'); psl('half', textures=['t.png', 'missing.png'], version=3)");
    const int good = Create("good", false);
    const int doomed = Create("good", false);
    const int half = Create("half", false);
    Ears doomedEars, halfEars;
    // Deleting `doomed` while the success of `good` is being reported must keep the report for
    // `doomed` from going out, though both wait for the same texture.
    ears.react = [&] { manager.DeleteParticleSystem(doomed); };
    for (const auto& [system, listener] :
         {std::pair{good, &ears}, {good, &ears}, {doomed, &doomedEars}, {half, &halfEars}}) {
        EXPECT_EQ(manager.EnsureParticleSystemResouce(system, true, listener), kParticleLoading);
    }
    // Four requests share two reads, and `ears`, handed in twice for `good`, still hears of it
    // once.
    EXPECT_EQ(engine.fileIO.GetPendingCount(), 2);

    engine.FinishReads();
    EXPECT_THAT(ears.heard, ElementsAre("ready"));
    EXPECT_THAT(doomedEars.heard, ElementsAre());
    EXPECT_THAT(halfEars.heard, ElementsAre("failed"));
    EXPECT_TRUE(manager.UpdateParticleSystem(good, 0));
    EXPECT_EQ(manager.EnsureParticleSystemResouce(Create("good", false), true, &ears), kParticleReady);
}

TEST_F(ParticleManagerTest, AReadMayOutliveItsManager) {
    Write("psl('fire')");
    {
        // The inner scope destroys this manager while its read is pending. When the read ends,
        // neither the listener nor the renderer may be reached on its behalf.
        ParticleManager brief(&renderer, &engine.fileIO, false);
        brief.SetParticlePath("/effect/particle/");
        ASSERT_EQ(brief.EnsureParticleSystemResouce(brief.CreateParticleSystem("fire", {}, false), true, &ears),
                  kParticleLoading);
    }
    engine.FinishReads();
    EXPECT_THAT(ears.heard, ElementsAre());
    EXPECT_EQ(renderer.pictureCount, 0);
}

TEST_F(ParticleManagerTest, ListenersHearOfTheLifeAndMayDeleteTheSystem) {
    // `handle` is looked up when the callback runs, so this one lambda deletes the system of
    // either round.
    ears.react = [&] { manager.DeleteParticleSystem(handle); };
    parameter.autorender = true;
    for (const bool cycle : {false, true}) {
        parameter.cycle = cycle;
        Start("fSysLife=0.25, **life(0.35)");
        manager.InsertParticleNotify(handle, &ears);
        // Ten frames of 50 ms make 0.5 s, which outlasts both the 0.25 s of the system and the
        // 0.35 s of its particle.
        for (int frame = 0; frame < 10; ++frame) {
            engine.Step(50);
            manager.RenderParticleSystemByLayer(0);
        }
        EXPECT_EQ(manager.GetParticleSystemCount(), 0);
    }
    EXPECT_THAT(ears.heard, ElementsAre("finished", "cycle"));
}

TEST_F(ParticleManagerTest, ALayerIsDrawnByTheClock) {
    parameter.autorender = true;
    parameter.layer = 2;
    Start("**speed(100)");
    // At 100 pixels a second the first 50 ms move the particle by 5. The step of 500 ms still
    // draws but is too long to move anything, and the last call names another layer, so it neither
    // draws nor updates.
    for (const auto& [milliseconds, layer] : {std::pair{50, 2}, {500, 2}, {50, 1}}) {
        engine.Step(milliseconds);
        manager.RenderParticleSystemByLayer(layer);
    }
    EXPECT_EQ(renderer.particleDraws, 2);
    EXPECT_THAT(Position(), IsAt(405, 400));
}

TEST_F(ParticleManagerTest, OnlyIdleResourcesAboveTheThresholdAreCollected) {
    Write("put(TEXTURES + 'other.png', glow(4))");
    const int kept = Start("textures=['other.png']");
    const float megabytes = manager.GetMegabytesInUse();
    manager.DeleteParticleSystem(Start(""));

    // `kept` holds on to other.png, while t.png fell idle with the deleted system. The second
    // parameter is an age in minutes: 59 s are too few, 61 s are enough. The first is a size,
    // which the idle picture does not reach once it is 1.
    manager.SetGCParam(0, 1);
    engine.Step(59'000);
    manager.GarbageCollect();
    EXPECT_EQ(renderer.pictureCount, 2) << "too young";
    manager.SetGCParam(1, 1);
    engine.Step(2000);
    manager.GarbageCollect();
    EXPECT_EQ(renderer.pictureCount, 2) << "too small";

    manager.SetGCParam(0, 1);
    // There is no call to GarbageCollect here: an update by 601 s sets off the collection itself.
    manager.UpdateParticleSystem(kept, 601);
    EXPECT_EQ(renderer.pictureCount, 1);
    EXPECT_EQ(manager.GetMegabytesInUse(), megabytes);
}

}  // namespace
