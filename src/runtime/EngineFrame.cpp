/*
 * Advances and draws one frame. OnIdle acts on the phase: it makes the managers, runs one
 * application step, or runs the main loop, which handles timers, tasks and finished reads before
 * game time moves. Render then draws loading progress, world, interface and statistics, in that
 * order. Both share mPhase, mInitStep and mTick, and application code called from either may
 * change the phase.
 */
#include "draw/IFontRenderer.h"
#include "draw/Renderer.h"
#include "engine/tasks/FileIOManager.h"
#include "engine/util/Clock.h"
#include "render/IMResource.h"
#include "runtime/CDirector.h"
#include "runtime/Engine.h"
#include "runtime/HeldEffects.h"
#include "runtime/QV3DEngine.h"
#include "runtime/SystemStat.h"
#include "world/World.h"
#include "world/anim/AniManager.h"
#include "world/effects/EffectManager.h"

namespace Zandrel {
namespace {

/// How far the loading screen has come when the engine's own start-up is over.
constexpr int kEngineInitProgress = 5;
constexpr int kUnknownProgressTotal = -1;
constexpr float kMillisecondsPerSecond = 1000;

constexpr unsigned kFramesPerCollection = 64;
/// The far distance of the 3D render frame's projection.
constexpr float kFar3D = 10000;

constexpr wchar_t kStatFont[] = L"title-14";
constexpr FPOINT kStatOrigin{100, 100};
constexpr float kStatLineHeight = 15;

}  // namespace

void Engine::OnIdle() {
    switch (mPhase) {
        case Phase::kStopped: return;
        case Phase::kEngineInit: {
            const std::string label = "Engine_init_InitStep_" + std::to_string(mInitStep) + "\n";
            MarkStartUp(label);
            Init();
            MarkStartUp(label);
            return;
        }
        case Phase::kAppInit:
            // With a count of 3, three frames call OnInit with 0, 1 and 2, and the fourth falls
            // through into the main loop. With 0, the main loop starts right away.
            if (mInitStep < mParameter.nAppInitStepCount) return RunAppInitStep();
            mPhase = Phase::kRunning;
            MarkStartUp("Init Finish\n");
            mInitTimeUse.Print();
            [[fallthrough]];
        case Phase::kRunning: MainLoop();
    }
}

void Engine::RunAppInitStep() {
    const int step = mInitStep++;
    const std::string label = "Engine_OnIdle_InitStep_" + std::to_string(step) + "\n";
    MarkStartUp(label);
    GetApp()->OnInit(step);
    MarkStartUp(label);
}

void Engine::MainLoop() {
    mTimers.Tick();
    const unsigned now = GetMilliSeconds();
    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 5 gives 11. The
    // scale applies to the difference only, so mTick remains real time; 16 ms at scale 0.5 become
    // 8. A delta of 0 skips UpdateGame, but timers, tasks and reads go on.
    const int delta = TruncateToInt(static_cast<float>(now - mTick) * mSpeedScale);
    mTick = now;

    mTasks.RunUserTask();
    if (mPhase != Phase::kRunning) return;  // A task has shut the engine down.
    mFileIO->OnUpdate();
    if (delta != 0) UpdateGame(delta);
    // Counts after the test, so frames 0, 64, 128 and so on collect.
    if (mFrameCount++ % kFramesPerCollection == 0 && mAnimations) mAnimations->GarbageCollection(mTick);
}

/// All that moves with game time.
void Engine::UpdateGame(int delta) {
    GetApp()->OnTick(static_cast<int>(mTick), delta);
    // OnTick may have called Exit, after which the managers used below are gone.
    if (mPhase != Phase::kRunning) return;
    // The 3D engine, like the application and the animations, gets the signed delta, while the
    // world's tick, sprites and held effects get the clamped one. At scale -1, 16 ms give -16 and
    // 0.
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) bridge->Update(delta);
    const auto forward = static_cast<unsigned>(std::max(delta, 0));  // The speed scale may be negative.
    if (m3DUpdate) m3DUpdate(static_cast<float>(forward) / kMillisecondsPerSecond);
    mEffects->OnTick();
    mWorld->OnTick(static_cast<int>(mTick), static_cast<int>(forward));
    UpdateSpriteAction(forward);
    mHeldEffects->Update(forward);
    mWorld->UpdateBeforeRender(delta);
    mWorld->SortMid();
    mAnimations->Run(delta);
}

void Engine::Render(bool) {
    if (mPhase == Phase::kStopped || !mRenderer) return;
    ResetFrameStats();
    mRenderer->Begin(QVCOLOR(0));
    // Start-up frames continue past this point, so the application must be ready for OnRenderUI
    // before its OnInit steps are done.
    if (mPhase != Phase::kRunning) InitNotify();
    if (mWorld) RenderWorld();
    RenderUI();
    if (mFontRenderer && mShowSystemStat) DrawSystemStat();
    mRenderer->End();
    GUObject::s_effectLog = false;
}

/// Also keeps the tick current, so that the first update does not span all of start-up.
void Engine::InitNotify() {
    mTick = GetMilliSeconds();
    // Reads 0 before Init has run, 5 right after it, and 6 after the first application step.
    const int progress = mInitStep + (mPhase == Phase::kAppInit ? kEngineInitProgress : 0);
    GetApp()->OnRenderInit(static_cast<int>(mTick), progress, kUnknownProgressTotal);
}

void Engine::RenderWorld() {
    if (mFontRenderer) mFontRenderer->ClearTexts();
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) {
        const CRECT& view = mWorld->GetViewport();
        // Points the 3D camera at the part of the world in view; RenderUI moves it again.
        bridge->SetCameraPos(view.left, view.top, view.right, view.bottom);
        bridge->UpdateRenderParameters(static_cast<float>(view.right - view.left),
                                       static_cast<float>(view.bottom - view.top), kFar3D);
    }
    mWorld->Render(static_cast<int>(mTick), true);
}

void Engine::RenderUI() {
    // Clears the depth the world left behind, so that it cannot hide the interface. The camera
    // then returns to the logical screen, with its origin at 0, 0.
    mRenderer->ClearZ();
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) {
        const int width = mAdapter->get_logic_w();
        const int height = mAdapter->get_logic_h();
        bridge->SetCameraPos(0, 0, width, height);
        bridge->UpdateRenderParameters(static_cast<float>(width), static_cast<float>(height), kFar3D);
    }
    GetApp()->OnRenderUI(static_cast<int>(mTick));
}

void Engine::DrawSystemStat() {
    const SystemStat stat{Fennibar::gSAppStats, Fennibar::MResourceManager::GetInstance()->GetAllResourceInfo(),
                          GUObject::s_spriteNum, GUObject::s_effectNum};
    // Lines run downwards from 100, 100: the second is at height 115, the third at 130.
    FPOINT position = kStatOrigin;
    for (const std::wstring& line : stat.FormatLines()) {
        mFontRenderer->AddText(line, kStatFont, position.x, position.y, kOpaqueWhite, kOpaqueBlack, false);
        position.y += kStatLineHeight;
    }
}

float Engine::GetFPS() const {
    return CDirector::sharedDirector()->getFrameRate();
}

}  // namespace Zandrel
