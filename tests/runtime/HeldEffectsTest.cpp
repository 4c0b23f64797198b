/*
 * Follows effects and their animation packs from creation to disposal, using two generated packs,
 * "ani/a" and "ani/b". Live effects are counted against the number at the fixture's construction,
 * while a pack's survival is read from its handle, which turns false once the pack is collected.
 */
#include <gtest/gtest.h>

#include "support/engine/QuietApp.h"
#include "support/runtime/EngineHost.h"
#include "support/world/Generate.h"
#include "world/anim/AniManager.h"
#include "world/effects/IEffect.h"

using namespace Zandrel;

namespace {

class EngineEffects : public testing::Test {
protected:
    EngineEffects() {
        // Writes both packs and adds a mount for /effect, which must be done before Run.
        Generate(host.files.Path("artres"), R"(
for name in "a", "b":
    put(f"/effect/ani/{name}.png", png(4, 4, lambda x, y: (255,) * 4))
    put(f"/effect/ani/{name}.vum", Pack([strip(".png", 1, (0, 0, 4, 4))]).encode())
mounts = Path(root, "cfg/mount_android.lmx")
mounts.write_text(mounts.read_text().replace("</", '<mount dir="/effect" device="/ext/effect" mt="2"/></'))
)");
        host.Run(&app);
        host.FinishStartUp();
    }

    unsigned LiveEffects() const { return GUObject::s_effectNum - effectsBefore; }

    const unsigned effectsBefore = GUObject::s_effectNum;
    QuietApp<> app;
    EngineHost host;
    Engine& engine = host.engine;
};

TEST_F(EngineEffects, PlayEachFrameAndGoWithTheNextUpdateOrTheEngine) {
    IEffect* const effect = engine.CreateEffect("ani/a", false);
    engine.CreateEffect("ani/b", true);
    EXPECT_TRUE(effect->IsScreenCrood());
    engine.OpenEffectLog();
    host.Frames(3);
    // Three frames leave one line, so opening the log covers a single update.
    EXPECT_EQ(host.log.Count("UpdateEffect : ani/a"), 1);

    engine.ReleaseEffect(effect);
    engine.ReleaseEffect(effect);
    // A frame without time does not dispose of the released effect; the next one does, and the
    // double release counts once.
    host.Frames(1, 0);
    EXPECT_EQ(LiveEffects(), 2u);
    host.Frames(1);
    EXPECT_EQ(LiveEffects(), 1u);
    engine.Exit();
    EXPECT_EQ(LiveEffects(), 0u);
}

TEST_F(EngineEffects, OnlyAPackHeldByNameOutlastsTheCollection) {
    AniManager& animations = *engine.GetAniManager();
    const auto held = animations.GetAni("/effect/ani/a.vum", false),
               idle = animations.GetAni("/effect/ani/b.vum", false);
    animations.SyncLoadAni(held.HardRef());
    engine.HoldEffect("ani/a");
    // A second hold of the same name makes no second effect, and one release below ends both.
    engine.HoldEffect("ani/a");
    engine.ReleaseEffect("ani/b");
    EXPECT_EQ(LiveEffects(), 1u);

    engine.SetAniVumGCTime(100);
    host.Frames(64);
    EXPECT_TRUE(idle);
    host.Frames(1);
    EXPECT_TRUE(held && !idle);
    engine.ReleaseEffect("ani/a");
    host.Frames(1, 5000);
    engine.GCNow();
    EXPECT_FALSE(held);
}

}  // namespace
