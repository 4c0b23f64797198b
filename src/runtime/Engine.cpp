/*
 * Brings the engine up and down, and passes device, screen and timer events on to the parts that
 * exist at that moment. Run prepares files, render system and renderer and leaves the phase at
 * kEngineInit; the first OnIdle then calls Init, which makes the managers and moves on to
 * kAppInit. Exit takes it all back to kStopped. Since managers come and go with these phases,
 * methods that can be called at other times check their pointers first.
 */
#include "runtime/Engine.h"

#include "base/log/MLogManager.h"
#include "draw/Renderer.h"
#include "engine/settings/ConfigManager.h"
#include "engine/settings/SystemResourceManager.h"
#include "engine/tasks/FileIOManager.h"
#include "engine/util/Clock.h"
#include "render/AppSettings.h"
#include "render/RSI.h"
#include "render/materials/Material.h"
#include "runtime/CApplication.h"
#include "runtime/CDirector.h"
#include "runtime/HeldEffects.h"
#include "runtime/QV3DEngine.h"
#include "scene/frame/MRenderFrame2D.h"
#include "world/World.h"
#include "world/anim/AniManager.h"
#include "world/camera/EffectScreenShake.h"
#include "world/effects/EffectManager.h"
#include "world/particles/ParticleManager.h"
#include "world/path/AFinder.h"
#include "world/sprites/SpriteManager.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr int kMinTimerInterval = 50;
constexpr int kMaxTimerInterval = 60 * 60 * 1000;

constexpr int kBitsPerPixel = 32;
constexpr float kAntiAliasingScale = 2.0f;
constexpr float kLargestPlainScale = 1.001f;

// The loop in CreateSettings applies this table. Hidden entries get a colour as well, so switching
// one on later needs only its flag.
constexpr struct {
    QVFRAMESTAT_TYPE kind;
    bool shown;
    QVCOLOR color;
} kFrameStates[] = {
    {QVFRAMESTAT_FRAME_TIME, true, 0xFFFFFF00}, {QVFRAMESTAT_CAMERA_DIS, true, 0xFFFF0000},
    {QVFRAMESTAT_FILE_IO, true, 0xFF00FF00},    {QVFRAMESTAT_TASK_TIME, false, 0xFFFF00FF},
    {QVFRAMESTAT_IAPP_MSG, false, 0xFFFFFFFF},
};

void LogInfo(const char* text) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "%s", text);
}

}  // namespace

Engine& Engine::GetInstance() {
    // Initialisation of a local static is thread-safe, so threads that race for the first call
    // still get one engine. Exit, not the destructor, is what releases the managers.
    static auto* const engine = new Engine;
    return *engine;
}

Engine::Engine() : mTick(GetMilliSeconds()) {}

// Defined here because the header only forward-declares types such as HeldEffects, and a
// unique_ptr needs the complete type to delete it.
Engine::~Engine() = default;

namespace {

/// Hands the 3D framework's assertions to the engine.
class ThreeDNotify final : public Zandrel::QV3DNotify {
public:
    void On3DAssertErr() override { Engine::GetInstance().On3DAssertErr(); }
};

// Handed to the 3D engine by address, so it has to outlive it; static storage sees to that.
ThreeDNotify gThreeDNotify;

}  // namespace

bool Engine::Run(const EngineParameter& parameter) {
    if (mPhase != Phase::kStopped) return false;
    MTimeSnapshot::SetReportSwitch([] { return gSAppSettings.mTimingReport; });
    mInitTimeUse.Start();
    MLogManager::AddLogger(kEngineLog, ELogLevel::Error);
    LogInfo("引擎开始启动...");
    if (!parameter.pApp || !mAdapter) return false;

    // Stored only after the checks, so a call that is refused because the engine runs leaves the
    // running application's parameters alone. GetApp answers from here on.
    mParameter = parameter;
    mPathFinder = std::make_unique<PathFinder>();
    if (!StartFileSystem()) return false;

    if (CApplication* application = CApplication::sharedApplication()) application->run();
    MarkStartUp("Application run finish\n");

    StartRenderSystem();
    // Must follow RSIInit and precede StartRenderer: CResolutionAdapter reads the back buffer size
    // from the render system's device data, and the renderer is created with the logical size that
    // comes out.
    mAdapter->init();
    Zandrel::QV3DEngine::GetInstanceAndInit(&gThreeDNotify, mParameter.bEnableMipMap);
    // Looks the renderer up at each call instead of capturing it: it does not exist yet at this
    // point, and Exit sets it back to null.
    MRenderFrame2D::SetExtraTransformSource([]() -> const MMatrix* {
        const Renderer* const renderer = Engine::GetInstance().GetRenderer();
        return renderer ? renderer->GetExtraTransform() : nullptr;
    });
    MarkStartUp("3d engine init finish\n");
    StartRenderer();

    // Set last, because OnIdle and Render do nothing while the phase is kStopped. An early return
    // above therefore leaves an engine that is still stopped and can be given another Run.
    mPhase = Phase::kEngineInit;
    mInitStep = 0;
    mFrameCount = 0;
    mTick = GetMilliSeconds();
    return true;
}

bool Engine::StartFileSystem() {
    mFileIO = std::make_unique<FileIOManager>();
    if (!mFileIO->Init(false, mParameter.bApplictionInBuild)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "PFS路径初始化失败");
        mFileIO.reset();
        mParameter = {};  // An application that was never started hears nothing.
        return false;
    }
    LogInfo("  引擎文件系统初始化成功");
    MarkStartUp("FileIO init finish\n");
    return true;
}

void Engine::StartRenderSystem() {
    gSAppSettings.mRenderSystemType = RST_OpenGLES2;
    RSIInit();
    MarkStartUp("RSI init finish\n");
}

void Engine::StartRenderer() {
    const XDisplayMode mode{mAdapter->get_logic_w(), mAdapter->get_logic_h(), kBitsPerPixel, 0};
    const int result = CreateRenderer(&mRenderer, mode, mFileIO.get(), mParameter.dwRenderFlags, QVRV_GLES2,
                                      mParameter.multiSampleType, ParticleManager::Make);
    // Failure is logged but not reported to Run, which carries on and still answers true.
    if (result != QVCRR_OK) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "渲染器创建失败，错误码：%d", result);
        return;
    }
    mRenderer->SetAutoTestDevice(false);
    // The task is a member of the engine, so the pointer stays good for as long as the renderer
    // lives. It leads to OnRendererRestore.
    mRenderer->SetRestoreTask(&mRestoreTask);
    MarkStartUp("renderer init finish\n");
    LogInfo("  渲染器创建成功");
}

/// The first frame. A manager that fails is logged, and start-up goes on.
bool Engine::Init() {
    CreateSettings();
    mAnimations = std::make_unique<AniManager>(this);
    LogInfo("  动画管理器初始化成功");
    CreateSpriteManager();
    mEffects = std::make_unique<EffectManager>(this);
    // Built on the effect manager, so it is made after it and dropped before it in Exit.
    mHeldEffects = std::make_unique<HeldEffects>(*mEffects);
    CreateWorld();

    // From the next OnIdle on, mInitStep counts the application's steps instead of the engine's,
    // hence the restart at 0.
    mPhase = Phase::kAppInit;
    mInitStep = 0;
    return true;
}

void Engine::CreateSettings() {
    mSystemResources = std::make_unique<SystemResourceManager>(GetRenderer());
    LogInfo("  系统资源管理器器创建成功");
    mSystemResources->Init();

    mConfig = std::make_unique<ConfigManager>(this);
    LogInfo("  配置管理器器创建成功");
    mConfig->Init();
    mConfig->SetConsoleInfo(QVCSINFO_ALL, true);
    for (const auto& [kind, shown, color] : kFrameStates) {
        mConfig->SetFrameStateInfo(kind, shown);
        mConfig->SetFrameStateColor(kind, color);
    }
}

void Engine::CreateSpriteManager() {
    mSprites = std::make_unique<SpriteManager>(this);
    if (!mSprites->PreInit()) LogInfo("精灵管理器整体初始化失败！");
    // Initialises the whole range, from 0 to GetInitCount, in one call. Any result but 0 counts as
    // failure and is logged as a number; the cast makes its type match the format.
    if (const uint64_t failed = mSprites->Init(0, mSprites->GetInitCount())) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "精灵管理器模型初始化失败！错误信息：%lld",
                         static_cast<long long>(failed));
    }
    if (!mSprites->PostInit()) LogInfo("精灵管理器初始化失败");
}

void Engine::CreateWorld() {
    // The view starts at the logical size; OnScreenResize later keeps it in step through
    // SetViewSize.
    mWorld = std::make_unique<World>(this, mAdapter->get_logic_w(), mAdapter->get_logic_h());
    if (!mWorld->Init()) LogInfo(" world init fail ");
    InstallEffectScreenShake();
    LogInfo("  游戏世界初始化成功");
}

// Adds a mark to the timer that Run started. OnIdle prints the collected marks when it enters
// kRunning.
void Engine::MarkStartUp(const std::string& label) {
    mInitTimeUse.Mark(label.c_str(), false);
}

bool Engine::Exit() {
    if (mPhase == Phase::kStopped) return true;
    // Changed before anything is torn down. If OnExit calls Exit again, that call returns at once,
    // and MainLoop and UpdateGame, which look at the phase after running foreign code, stop before
    // they touch a destroyed manager. OnExit itself still finds all managers in place.
    mPhase = Phase::kStopped;
    GetApp()->OnExit();

    // A handle other than 0 implies a renderer, since GetSpritePictureHandle makes one only
    // through it. It has to be freed while the renderer exists.
    if (mSpritePicture != 0) mRenderer->FreeRenderTarget(std::exchange(mSpritePicture, 0));

    mHeldEffects.reset();
    mWorld.reset();
    mEffects.reset();
    mSprites.reset();
    mAnimations.reset();
    // The member is null before destruction begins, so code that asks GetRenderer during the
    // teardown gets null and not a dying object.
    DestroyRenderer(std::exchange(mRenderer, nullptr));
    MaterialManager::GetInstance()->ReleaseAll();
    Zandrel::QV3DEngine::Destroy();
    mConfig.reset();
    mSystemResources.reset();
    mFileIO->Destroy();
    mFileIO.reset();
    mPathFinder.reset();

    // From here GetApp answers null. The adapter, queued tasks, timers and 3D update are kept for
    // another Run, but the font renderer must be set again.
    mParameter = {};
    mFontRenderer = nullptr;
    return true;
}

// May come in any phase, so each receiver is checked; between Run and the first frame, for
// example, there is no world.
void Engine::OnResetDevice() {
    if (mRenderer) mRenderer->OnResetDevice();
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) bridge->OnResetDevice();
    if (mWorld) mWorld->OnReloadAllTexture();
    if (IApp* app = GetApp()) app->OnReloadAllTexture();
}

void Engine::OnScreenResize(int width, int height) {
    if (width <= 0 || height <= 0 || !gRenderSystem) return;
    // The back buffer changes first because the adapter's init reads its size. Turning a 1080 by
    // 1920 screen to 1920 by 1080 thus changes the logical size from 1080 by 1920 to 1280 by 720,
    // and the renderer, world and 3D engine below receive the latter. If the adapter fails, they
    // keep their old size.
    RSIResizeBackbuffer(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    CGLView* const view = CGLView::sharedOpenGLView();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    CDirector::sharedDirector()->reshapeProjection(view->getSize());
    if (!mAdapter || !mAdapter->init()) return;
    const XDisplayMode logic{mAdapter->get_logic_w(), mAdapter->get_logic_h(), kBitsPerPixel, 0};
    if (mRenderer) {
        mRenderer->OnScreenResize(logic);
        // Made again at the new size when next asked for.
        if (mSpritePicture) mRenderer->FreeRenderTarget(std::exchange(mSpritePicture, 0));
    }
    // The world's view fills the logical screen, whose shape may have changed with it.
    if (mWorld) mWorld->SetViewSize(logic.width, logic.height);
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) {
        bridge->OnScreenResize(static_cast<float>(logic.width), static_cast<float>(logic.height));
    }
}

void Engine::OnRendererRestore() {
    if (mWorld) mWorld->OnRendererRestore();
    // Only forgotten, not freed as in OnScreenResize: the target was lost with the device. The
    // next GetSpritePictureHandle makes a new one.
    mSpritePicture = 0;
}

// Makes the target on first use, in screen pixels and not logical units. Ask for the handle each
// time instead of keeping it, since a resize or a restored device replaces it. Without a renderer
// the answer is 0.
int Engine::GetSpritePictureHandle() {
    if (mSpritePicture == 0 && mRenderer) {
        mSpritePicture =
            mRenderer->CreateRenderTarget(mAdapter->get_display_w(), mAdapter->get_display_h(), QVTEXFMT_A8R8G8B8);
    }
    return mSpritePicture;
}

void Engine::SetAntiAliasing(bool on) {
    if (mRenderer) mRenderer->SetDefaultFrameBufferScale(on ? kAntiAliasingScale : 1.0f);
}

bool Engine::GetAntiAliasing() const {
    // The threshold lies just above 1, so a plain scale with a small rounding error still reads as
    // off, while 2 reads as on.
    return mRenderer && mRenderer->GetDefaultFrameBufferScale() > kLargestPlainScale;
}

// Takes ownership, so the caller must not delete the task. MainLoop runs the queue.
void Engine::PutTask(IRunnable* task) {
    mTasks.Put(std::unique_ptr<IRunnable>(task));
}

int Engine::GetQueueOfIOTaskSize() const {
    return mFileIO ? mFileIO->GetDoneCount() : 0;
}

bool Engine::ScheduleTimer(ITimer* timer, int milliseconds) {
    // Checked before the old timer is cancelled, so a refused interval leaves a running timer
    // untouched. 49 is refused; 50 and 3600000, one hour, are accepted.
    if (!timer || milliseconds < kMinTimerInterval || milliseconds > kMaxTimerInterval) return false;
    CancelTimer(timer);
    const auto fire = [](void* due) { static_cast<ITimer*>(due)->OnTimer(); };
    // The raw pointer goes into the callback, so the timer must be cancelled before its object is
    // destroyed.
    timer->m_iTimerID = mTimers.SetTimer(static_cast<unsigned>(milliseconds), fire, timer, true);
    return timer->m_iTimerID != 0;
}

void Engine::CancelTimer(ITimer* timer) {
    if (timer) mTimers.KillTimer(timer->m_iTimerID);
}

// Separate from ScheduleTimer, whose callback goes straight to ITimer::OnTimer and not through
// here.
void Engine::OnTimer(int id) {
    if (mSystemResources) mSystemResources->OnTimer(id);
    if (mConfig) mConfig->OnTimer(id);
    if (mWorld) mWorld->OnTimer(id);
}

// Without a renderer the request is dropped, not remembered, so it has to come after Run. The two
// settings below live in global state and can be set earlier.
void Engine::EnableParticle(bool on) {
    if (ParticleManager* const particles = mRenderer ? mRenderer->GetParticleManager() : nullptr)
        particles->SetEnabled(on);
}

void Engine::SetParticleNumLimit(int limit) {
    gSAppSettings.mParticleNumLimit = static_cast<uint32_t>(limit);
}

void Engine::SetEnableCartoonBorder(bool on) {
    gSAppSettings.mCartoonBorder = on;
}

bool Engine::GetEnableCartoonBorder() const {
    return gSAppSettings.mCartoonBorder;
}

void Engine::SetTimeLimitof3DEngineTask(float milliseconds) {
    // Lost when there is no 3D engine, so set it after Run, and again after an Exit and a new Run.
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) bridge->SetTimeLimit(milliseconds);
}

float Engine::GetTimeLimitof3DEngineTask() const {
    const auto* const bridge = Zandrel::QV3DEngine::GetInstance();
    return bridge ? bridge->GetTimeLimit() : 0;
}

void Engine::LogCache() {
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) bridge->LogCache();
}

void Engine::LogRes() {
    if (auto* const bridge = Zandrel::QV3DEngine::GetInstance()) bridge->LogRes();
}

void Engine::On3DAssertErr() {
    if (IApp* app = GetApp()) app->On3DAssertErr();
}

}  // namespace Zandrel
