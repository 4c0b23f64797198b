#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/effect/GEffect.h"
#include "framework/game/GGame.h"
#include "framework/game/GGlobal.h"
#include "framework/sprite/GSprite.h"
#include "render/IMResource.h"
#include "render/RSI.h"
#include "render/materials/Material.h"
#include "scene/manager/IMSceneManager.h"
#include "support/base/LogCapture.h"
#include "support/engine/LightEngine.h"
#include "support/framework/SampleCharacter.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/HeadlessGL.h"

namespace Fennibar {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SELKOR_SANITIZED 1
#endif
#endif

/// The frames of a run; fewer where each frame costs ten times as much or more: under the sanitizers, and on ARM,
/// whose tests run emulated. The variable SELKOR_LONG_RUN_FRAMES asks for another number (the whole 10,000 there, by
/// hand), 2,000 at least.
int RunFrames() {
#if defined(SELKOR_SANITIZED) || defined(__arm__)
    int frames = 3000;
#else
    int frames = 10000;
#endif
    if (const char* asked = std::getenv("SELKOR_LONG_RUN_FRAMES")) frames = std::max(std::atoi(asked), 2000);
    return frames;
}

constexpr float kFrameSeconds = 1.0f / 30;
constexpr int kWidth = 160;
constexpr int kHeight = 120;
/// The character walks to the other end of its path every 125 frames, which takes it 100 frames, then stands.
constexpr int kWalkFrames = 125;
constexpr float kWalkSpeed = 1.2f;
constexpr float kPathEnd = 2;
/// It casts its spell every 100 frames; the spell's files are read by frame 20 of the cast, and the spell (which
/// lasts 45 frames from its load) is dropped at frame 90.
constexpr int kCastFrames = 100;
constexpr int kSpellReadFrames = 20;
constexpr int kSpellFrames = 90;
constexpr int kFirstSample = 1000;
#ifndef SELKOR_SANITIZED
/// How far the resident size may rise from frame 1,000 to the last: the driver maps and unmaps its buffers a MiB at a
/// time, so the size steps up and down by that much (by up to 3 MiB, seen over runs of up to 30,000 frames); a frame
/// that kept 700 bytes would pass the bound within the run.
constexpr long kResidentBoundKiB = 6 * 1024;
#endif

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

/// What the run holds at one moment: resident memory, the render system's live resources, the scene's root nodes.
struct Holdings {
    long residentKiB = 0;
    std::vector<std::string> resources;  // sorted
    size_t rootNodes = 0;
};

/// Forgets first the dead entries of the caches, as the game does every ten seconds.
Holdings Measure(GGame& game) {
    game.ClearCache(true);
    std::vector<std::string> resources = MResourceManager::GetInstance()->GetAllResourceInfo();
    std::sort(resources.begin(), resources.end());
    return {ResidentKiB(), resources, IMSceneManager::spSceneManager->GetRootNodes().size()};
}

void SpellLoaded(IEffect* spell, bool ok, void* casts) {
    if (ok && spell->Play(1)) ++*static_cast<int*>(casts);
}

/// The game as the application makes it (GGlobal::Create: the kinds, the game with its cache hooks, the camera),
/// reading in the background on a running file thread, in a headless device.
struct Stage {
    Stage() { game.SetFileIOManager(&engine.fileIO); }
    /// Lets the file thread finish; the game's exit then lists what is still held.
    ~Stage() {
        engine.WaitForWorker();
        MaterialManager::GetInstance()
            ->ReleaseAll();  // the 2D engine's materials go first, as at the application's exit
        GGlobal::Destroy();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// Frames until neither the file thread nor the main thread has anything left.
    void Settle() {
        for (int frame = 0; frame < 1000; ++frame) {
            engine.WaitForWorker();
            if (game.GetTaskQueue().GetTaskNum() == 0) return;
            game.ZandrelUpdate(kFrameSeconds);
        }
        ADD_FAILURE() << "the loads do not settle";
    }

    RenderDevice device{kWidth, kHeight};
    LightEngine engine;
    GGame& game = MakeGame();

private:
    static GGame& MakeGame() {
        GGlobal::Create();
        return *GGlobal::mGame;
    }
};

class LongRunThreads : public testing::Test {
protected:
    LongRunThreads() { mWorld.WriteAll(SampleCharacterFiles()); }

    /// One frame as the 2D world runs one: the 3D update, the character's walk and animation, its spell's time, then
    /// both drawn through the game's 2D frame.
    void Frame(GSprite& walker, GEffect* spell) {
        mStage->game.ZandrelUpdate(kFrameSeconds);
        walker.Update(true, true);
        if (spell) spell->UpdateNodeByElapseTime(kFrameSeconds, true);
        RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
        walker.ZandrelRender(true, true);
        if (spell) spell->ZandrelRender(true, true);
        mStage->device.ReadScreen();  // as a device shows each frame; else the driver keeps what each frame drew
    }

    SpriteWorld mWorld{false};  // the game makes the scene
    LogCapture mLog{ELogLevel::Warn};
    std::unique_ptr<Stage> mStage = std::make_unique<Stage>();
};

TEST_F(LongRunThreads, TheCharacterWalksAndCastsForThousandsOfFramesAndHoldsNoMoreThanAtTheStart) {
    GGame& game = mStage->game;
    ASSERT_TRUE(game.Create(0, false, 0.7853982f, kWidth, kHeight));
    game.GetRenderFrame2D()->UpdateRenderParameter(kWidth, kHeight, 10000);
    game.GetRenderFrame2D()->SetCameraPos(-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2);

    const int frames = RunFrames();
    auto walker = std::make_unique<GSprite>();
    int loaded = 0;
    walker->LoadAsync(
        kSampleSpriteModel, "walker", [](ISprite*, bool ok, void* done) { *static_cast<int*>(done) = ok; }, &loaded,
        kFileSystemStreams, nullptr, false);
    mStage->Settle();
    ASSERT_EQ(loaded, 1) << "the character loaded in the background";
    walker->SetScale(20);

    std::unique_ptr<GEffect> spell;
    int casts = 0, walks = 0;
    float end = 0;
    Holdings first, last;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame % kWalkFrames == 1) {
            if (walks > 0) {
                ASSERT_NEAR(walker->GetPosition().x, end, 0.01f) << "frame " << frame << ": arrived";
            }
            end = walks++ % 2 ? -kPathEnd : kPathEnd;
            ASSERT_TRUE(walker->MoveTo({end, 0, 0}, kWalkSpeed));
            ASSERT_TRUE(walker->PlayAction("walk", -1));
        } else if (walker->MoveToEnd() && walker->GetActionName() != MString("stand")) {
            ASSERT_TRUE(walker->PlayAction("stand", -1));
        }
        if (frame % kCastFrames == kSpellReadFrames) mStage->engine.WaitForWorker();
        if (frame % kCastFrames == kSpellFrames && spell) {
            EXPECT_FALSE(spell->IsPlaying()) << "frame " << frame << ": the spell has run its course";
            spell.reset();
        }
        if (frame == kFirstSample) first = Measure(game);
        if (frame == frames) last = Measure(game);
        if (frame % kCastFrames == 0 && frame < frames) {
            spell = std::make_unique<GEffect>();
            spell->LoadAsync(kSampleSpell, "spell", walker.get(), "hand", _GMatrix44(), &SpellLoaded, &casts,
                             kFileSystemStreams, true);
        }
        Frame(*walker, spell.get());
    }
    std::printf("after frame %d: %ld KiB resident, %zu render resources, %zu root nodes\n", kFirstSample,
                first.residentKiB, first.resources.size(), first.rootNodes);
    std::printf("after frame %d: %ld KiB resident, %zu render resources, %zu root nodes; %d casts, %d walks\n", frames,
                last.residentKiB, last.resources.size(), last.rootNodes, casts, walks);
    EXPECT_EQ(casts, frames / kCastFrames - 1) << "every spell loaded and played";
    EXPECT_EQ(last.resources, first.resources);
    EXPECT_EQ(last.rootNodes, first.rootNodes);
#ifndef SELKOR_SANITIZED  // the address sanitizer keeps freed memory in quarantine for a while
    EXPECT_LE(last.residentKiB - first.residentKiB, kResidentBoundKiB);
#endif

    spell.reset();
    walker.reset();
    mStage.reset();  // the game's exit lists what is still held
    EXPECT_THAT(mLog.Messages(), testing::Not(testing::Contains(testing::HasSubstr("resource leak"))));
}

}  // namespace
}  // namespace Fennibar
