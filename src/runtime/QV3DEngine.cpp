/*
 * Holds the one bridge between the 2D engine and the 3D game. GetInstanceAndInit builds the
 * framework's global state, takes the game from it and configures it; Destroy releases both and
 * forgets the notifier. In between, the frame, camera and volume calls go through Guarded, which
 * skips them while there is no game and turns an assertion into a notification. Settings are
 * changed by copying the game's whole configuration, altering the copy and giving it back, so that
 * the other fields keep their values.
 */
#include "runtime/QV3DEngine.h"

#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "framework/game/GGame.h"
#include "framework/game/GGlobal.h"
#include "framework/host/GZandrel.h"

namespace Zandrel {

using namespace Fennibar;

namespace {

// A quarter of pi, which is 45 degrees in radians.
constexpr float kFieldOfView = 0.7853982f;
constexpr double kQuietVolume = 0.05;
// An index into volumeScale of the game's configuration, as is the next one: slot 0 for actions,
// slot 1 for effects.
constexpr int kActionVolume = 0;
constexpr int kEffectVolume = 1;

}  // namespace

QV3DEngine* QV3DEngine::s_pInstance = nullptr;
QV3DNotify* QV3DEngine::s_pNotify = nullptr;

QV3DEngine* QV3DEngine::GetInstanceAndInit(QV3DNotify* notify, bool mipMap) {
    // A later call returns the existing bridge and ignores its arguments: the first notifier and
    // mipMap stay in force until Destroy.
    if (s_pInstance) return s_pInstance;
    s_pInstance = new QV3DEngine;
    // Set before Init, because Init can already meet an assertion and report it.
    s_pNotify = notify;
    if (!s_pInstance->Init(mipMap)) {
        // Clears away the half-made bridge and the notifier, so that a later call starts from the
        // beginning.
        Destroy();
        return nullptr;
    }
    return s_pInstance;
}

void QV3DEngine::Destroy() {
    if (!s_pInstance) return;
    // The framework is released while the bridge and the notifier still exist. Both pointers are
    // cleared afterwards, so GetInstance gives null and a new bridge can be made.
    s_pInstance->ReleaseAll();
    delete s_pInstance;
    s_pInstance = nullptr;
    s_pNotify = nullptr;
}

template <class Call>
void QV3DEngine::Guarded(Call call) {
    if (!mGame) return;
    // Exceptions of other types pass through to the caller. After an assertion the rest of the
    // call is skipped, but the game is kept and later calls still reach it.
    try {
        call(*mGame);
    } catch (const MAssertException&) {
        On3DAssertErr();
    }
}

bool QV3DEngine::Init(bool mipMap) {
    try {
        GGlobal::Create();
        GGlobal::Initialize(0, {}, {}, {});
        mGame = GGame::mGame;
        if (GetEngine()) mGame->SetFileIOManager(GetEngine()->GetFileIOManager());
        if (!mGame->Create(0, false, kFieldOfView, gSDeviceCaps.mBackBufferWidth, gSDeviceCaps.mBackBufferHeight)) {
            MLogManager::Log(kEngineLog, ELogLevel::Error, "3D渲染器创建失败");
            return false;
        }
        if (const auto frame = mGame->GetRenderFrame2D()) {
            // The screen matrix maps onto the logical screen that the 2D engine and the GUI draw in.
            if (const iadapter* adapter = GetEngine() ? GetEngine()->GetAdapter() : nullptr) {
                frame->SetLogicSize(static_cast<float>(adapter->get_logic_w()),
                                    static_cast<float>(adapter->get_logic_h()));
            }
        }
        _GConfig config = mGame->GetConfig();
        config.maxEffectComponents = mMax3DEffectComponentCount;
        config.textureReloadSwitch = mipMap;
        config.spareAppSwitch1 = true;
        config.effectAudio3D = false;
        mGame->SetConfig(config);
    } catch (const MAssertException&) {
        // With no game yet, Init fails. Once there is one, the assertion is reported and Init
        // still returns true, so the steps after the failing one have not run.
        if (!mGame) return false;
        On3DAssertErr();
    }
    return true;
}

void QV3DEngine::ReleaseAll() {
    // Cleared first, so that a guarded call made while the framework goes down finds no game and
    // does nothing.
    mGame = nullptr;
    GGlobal::Destroy();
    GGlobal::Finalize();
}

void QV3DEngine::On3DAssertErr() {
    if (s_pNotify) s_pNotify->On3DAssertErr();
}

void QV3DEngine::Update(int deltaMs) {
    // Milliseconds become seconds: 16 is passed on as 0.016.
    Guarded([deltaMs](GGame& game) { game.ZandrelUpdate(static_cast<float>(deltaMs) / 1000.0f); });
}

void QV3DEngine::SetCameraPos(int left, int top, int right, int bottom) {
    Guarded([&](GGame& game) { game.ZandrelSetCameraPos(left, top, right, bottom); });
}

void QV3DEngine::UpdateRenderParameters(float width, float height, float far) {
    Guarded([&](GGame&) { GZandrel::UpdateRenderParameters(width, height, far); });
}

void QV3DEngine::PrepareDistort() {
    Guarded([](GGame& game) {
        if (const auto frame = game.GetRenderFrame2D()) frame->PrepareDistort();
    });
}

void QV3DEngine::RenderDistort() {
    Guarded([](GGame& game) {
        if (const auto frame = game.GetRenderFrame2D()) frame->RenderDistort();
    });
}

void QV3DEngine::OnResetDevice() {
    Guarded([](GGame& game) {
        game.OnViewportResize(game.GetViewportId(), static_cast<int>(gSDeviceCaps.mBackBufferWidth),
                              static_cast<int>(gSDeviceCaps.mBackBufferHeight));
    });
}

void QV3DEngine::OnScreenResize(float logicWidth, float logicHeight) {
    // Guarded on its own, so an assertion over the viewport does not keep the logical size from
    // being set.
    OnResetDevice();
    Guarded([&](GGame& game) {
        if (const auto frame = game.GetRenderFrame2D()) frame->SetLogicSize(logicWidth, logicHeight);
    });
}

void QV3DEngine::SetMax3DEffectComponentCount(int count) {
    if (count == mMax3DEffectComponentCount) return;
    mMax3DEffectComponentCount = count;
    if (!mGame) return;
    _GConfig config = mGame->GetConfig();
    config.maxEffectComponents = count;
    mGame->SetConfig(config);
}

void QV3DEngine::SetEffectPriority(int priority) {
    if (priority == mEffectPriority) return;
    mEffectPriority = priority;
    Guarded([priority](GGame& game) {
        _GConfig config = game.GetConfig();
        config.effectPriority = priority;
        game.SetConfig(config);
    });
}

float QV3DEngine::Get3DVolume(float volume) {
    // Quiet volumes must skip the formula, which would turn silence into 0.5. The result jumps at
    // the threshold: 0.04 stays 0.04, while 0.06 becomes 0.53, 0.5 becomes 0.75 and 1 stays 1.
    if (static_cast<double>(volume) <= kQuietVolume) return volume;
    return 0.5f + 0.5f * volume;
}

void QV3DEngine::SetActionAudioVolume(float volume) {
    if (volume == mActionAudioVolume) return;
    // The member keeps the plain volume and the configuration gets the mapped one. Were 0.5 stored
    // as its mapped 0.75, SetFadeRate would map it again, to 0.875.
    mActionAudioVolume = volume;
    Guarded([&](GGame& game) {
        _GConfig config = game.GetConfig();
        config.volumeScale[kActionVolume] = Get3DVolume(volume);
        game.SetConfig(config);
    });
}

void QV3DEngine::SetEffectAudioVolume(float volume) {
    if (volume == mEffectAudioVolume) return;
    mEffectAudioVolume = volume;
    Guarded([&](GGame& game) {
        _GConfig config = game.GetConfig();
        config.volumeScale[kEffectVolume] = Get3DVolume(volume);
        game.SetConfig(config);
    });
}

void QV3DEngine::SetFadeRate(float rate, bool force) {
    if (rate == mFadeRate && !force) return;
    mFadeRate = rate;
    Guarded([&](GGame& game) {
        _GConfig config = game.GetConfig();
        config.volumeScale[kActionVolume] = Get3DVolume(mActionAudioVolume);
        config.volumeScale[kEffectVolume] = Get3DVolume(mEffectAudioVolume);
        game.SetConfig(config);
    });
}

void QV3DEngine::SetTimeLimit(float milliseconds) {
    if (mGame) mGame->SetTaskBudget(milliseconds);
}

float QV3DEngine::GetTimeLimit() const {
    // Without a game the answer is 0, which a caller cannot tell from a budget of 0.
    return mGame ? mGame->GetTaskBudget() : 0;
}

void QV3DEngine::LogCache() {
    if (mGame) mGame->LogCache();
}

void QV3DEngine::LogRes() {
    if (mGame) mGame->LogRes();
}

void QV3DEngine::DumpTextures(const std::string& folder) {
    Guarded([&](GGame& game) { game.DumpTextures(folder.c_str()); });
}

}  // namespace Zandrel
