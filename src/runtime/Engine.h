#pragma once

#include <functional>

#include <memory>
#include <string>

#include "base/containers/CMap.h"
#include "base/thread/MTimeSnapshot.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "engine/geometry/Color.h"
#include "engine/tasks/TimerManager.h"
#include "engine/tasks/UserTaskQueue.h"

namespace Zandrel {

class HeldEffects;
class IEffect;
class IEnv;

/// How the application starts the engine.
struct EngineParameter {
    // These three describe a window, which this platform does not have.
    const char* szWindowTitle = nullptr;
    const char* szClassName = nullptr;
    XDisplayMode dmode;

    bool bAsyncRead = false;  ///< Read resources on the executor thread.
    bool bApplictionInBuild = false;
    bool bHasMaximizbox = false;
    bool bSizeBox = false;
    bool bEnableMipMap = false;
    unsigned dwRenderFlags = 0;
    QVMULTISAMPLE_TYPE multiSampleType = QVMULTISAMPLE_NONE;
    int nAppInitStepCount = 0;  ///< How many frames call IApp::OnInit.
    IApp* pApp = nullptr;
};

/// The one engine of the process: it owns the managers, starts them, and runs and draws every frame. Everything
/// but PutTask belongs to the render thread.
///
/// After Run, the first frame makes the managers, each of the next runs one start-up step of the application,
/// and all later ones run the main loop.
class Engine final : public EngineBase {
public:
    /// Made on first use, from which moment GetEngine() answers it too; never destroyed, so that other threads
    /// can put tasks until the process ends.
    static Engine& GetInstance();

    // Life cycle.

    /// Not owned. Needed before Run.
    void SetAdapter(iadapter* adapter) { mAdapter = adapter; }
    /// Mounts the packs, lets the application finish launching, and starts the render system and the renderer.
    /// False without an application or an adapter, when the engine runs already, or when the packs cannot be
    /// mounted; the frames of an engine that was not started do nothing. Without a renderer it runs, unseen.
    bool Run(const EngineParameter& parameter);
    /// Tells the application, and destroys all that Run and the first frame made, but for the render system.
    bool Exit();

    /// After the GL context was made anew.
    void OnResetDevice();
    /// The screen has a new size in pixels: the render system, the GL view, the adapter, the renderer and the 3D
    /// game take it, and the logical size that the adapter then works out.
    void OnScreenResize(int width, int height);
    /// Reloads the map's pictures, and forgets the render targets that died with the device.
    void OnRendererRestore();

    // The frame; the director calls these two in turn.
    void OnIdle();
    void Render(bool) override;

    unsigned GetTick() const override { return mTick; }
    /// Frames drawn in the last full second.
    float GetFPS() const;
    /// How fast game time runs: 1 is real time, and 0 stops all updates.
    void SetGameTimeSpeedScale(float scale) { mSpeedScale = scale; }
    float GetGameTimeSpeedScale() const { return mSpeedScale; }

    // Tasks and timers.
    void PutTask(IRunnable* task) override;
    /// Deletes all tasks unrun.
    void ClearTasks() { mTasks.Clear(); }
    UserTaskQueue& GetUserTasks() { return mTasks; }
    /// Tasks that the last frame left over.
    int GetTaskListCount() const { return mTasks.GetRunListCount(); }
    /// Finished reads that wait to be handed back.
    int GetQueueOfIOTaskSize() const;
    bool ScheduleTimer(ITimer* timer, int milliseconds) override;
    void CancelTimer(ITimer* timer) override;
    /// Passes a script's timer on to the managers.
    void OnTimer(int id);

    // Input arrives in screen pixels, is scaled in place to logic coordinates and goes to the application.
    // Without one it is dropped.
    bool handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    bool handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    bool handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    bool handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces);
    bool OnGestureMessage(QVGestureParam& gesture);
    /// Answers bit 1 of the application's result.
    bool OnWindowsMessage(unsigned message, unsigned wparam, int x, int y);
    void handleKeyDown(int key);
    bool shouldResignFirstResponder();

    // Managers and collaborators.
    SystemResourceManager* GetSystemResourceManager() const override { return mSystemResources.get(); }
    FileIOManager* GetFileIOManager() const override { return mFileIO.get(); }
    ConfigManager* GetConfigManager() const override { return mConfig.get(); }
    Renderer* GetRenderer() const override { return mRenderer; }
    AniManager* GetAniManager() const override { return mAnimations.get(); }
    SpriteManager* GetSpriteManager() const override { return mSprites.get(); }
    PathFinder* GetPathFinder() const override { return mPathFinder.get(); }
    EffectManager* GetEffectManager() const override { return mEffects.get(); }
    World* GetWorld() const override { return mWorld.get(); }
    IApp* GetApp() const override { return mParameter.pApp; }
    iadapter* GetAdapter() const override { return mAdapter; }
    IFontRenderer* GetFontRenderer() const override { return mFontRenderer; }
    /// Not owned.
    void SetFontRenderer(IFontRenderer* fontRenderer) { mFontRenderer = fontRenderer; }
    /// The engine keeps no settings facade.
    IEnv* GetEnv() const { return nullptr; }
    bool IsAsyncRead() const override { return mParameter.bAsyncRead; }

    // Drawing.
    int GetSpritePictureHandle() override;
    int GetAlphaSpritePictureHandle() const { return 0; }
    /// Draws every frame at twice its size and scales it down. Off, whatever is asked, without a renderer.
    void SetAntiAliasing(bool on);
    bool GetAntiAliasing() const;
    void SetCleanColor(QVCOLOR color) { mCleanColor = color; }
    QVCOLOR GetCleanColor() const { return mCleanColor; }
    /// Shows the render statistics over every frame, once there is a font renderer.
    void SetShowSystemStat(bool show) { mShowSystemStat = show; }
    /// While off, no 2D particle system is created, updated or drawn.
    void EnableParticle(bool on);
    void SetParticleNumLimit(int limit);
    void SetEnableCartoonBorder(bool on);
    bool GetEnableCartoonBorder() const;
    void SetEnableWade(bool on) { mWade = on; }
    bool IsEnableWade() const { return mWade; }

    // The world. Before the first frame it counts as empty.
    CRECT GetViewport() const override;
    float GetWorldScale() const override;
    void UpdateSpriteAction(unsigned delta) override;
    int GetAllSpriteCount() const;
    /// The number of sprites of each model.
    void GetAllSpriteDetail(Fennibar::CMap<std::string, int>& counts) const;
    void GetSpriteShadowParam(float& first, float& second) const;
    /// A new render target, the caller's to free, that shows the ground in the view; 0 without a map.
    int CaptureWorld();

    // Effects on the screen; see HeldEffects. Before the first frame there are none.
    IEffect* CreateEffect(const std::string& name, bool async);
    void DrawEffect(IEffect* effect);
    void ReleaseEffect(IEffect* effect);
    void HoldEffect(const std::string& name);
    void ReleaseEffect(const std::string& name);
    /// Logs every effect update until the end of this frame.
    void OpenEffectLog();

    // The collection of idle animations; see AniManager. Before the first frame the times read as 0.
    int GetAniPicGCTime() const;
    void SetAniPicGCTime(int milliseconds);
    int GetAniVumGCTime() const;
    void SetAniVumGCTime(int milliseconds);
    void setGCCooldown(int milliseconds);
    void GCNow();

    /// Tells the application that the 3D framework raised an assertion.
    void On3DAssertErr();
    /// The 3D framework's per-frame budget of main-thread tasks, in milliseconds.
    void SetTimeLimitof3DEngineTask(float milliseconds);
    /// 0 while there is no 3D framework.
    float GetTimeLimitof3DEngineTask() const;
    /// The names the 3D engine's caches and pools hold, to "engine.log".
    void LogCache();
    void LogRes();
    /// What the 3D engine does in each frame that moves game time, after the application's tick, with the
    /// elapsed seconds. Whoever starts the engine fills it; empty, the frame has no 3D part.
    void Set3DUpdate(std::function<void(float)> update) { m3DUpdate = std::move(update); }

    // Without a meaning on this platform.
    bool SetInfoLogPath(const std::string&) { return false; }
    bool SetErrorLogPath(const std::string&) { return false; }
    void OnActive(bool) {}
    void SetWindowState(QVWINDOW_STATE) {}
    int IsComponentAvailable(const std::string&, const std::string&) { return -1; }

private:
    enum class Phase { kStopped, kEngineInit, kAppInit, kRunning };

    /// Lets the renderer tell the engine that its device was restored.
    class RestoreTask final : public IRunnable {
        void Run() override { GetInstance().OnRendererRestore(); }
    };

    Engine();
    ~Engine() override;

    // Engine.cpp: start-up and shutdown.
    bool StartFileSystem();
    void StartRenderSystem();
    void StartRenderer();
    bool Init();
    void CreateSettings();
    void CreateSpriteManager();
    void CreateWorld();
    void MarkStartUp(const std::string& label);

    // EngineFrame.cpp: updating and drawing.
    void RunAppInitStep();
    void MainLoop();
    void UpdateGame(int delta);
    void InitNotify();
    void RenderWorld();
    void RenderUI();
    void DrawSystemStat();

    // EngineInput.cpp.
    FPOINT DisplayToLogicScale() const;
    bool ScaleTouches(int count, float* xs, float* ys) const;

    EngineParameter mParameter;
    iadapter* mAdapter = nullptr;
    IFontRenderer* mFontRenderer = nullptr;
    std::function<void(float)> m3DUpdate;

    std::unique_ptr<FileIOManager> mFileIO;
    std::unique_ptr<SystemResourceManager> mSystemResources;
    std::unique_ptr<ConfigManager> mConfig;
    Renderer* mRenderer = nullptr;  ///< From CreateRenderer, until Exit hands it to DestroyRenderer.
    std::unique_ptr<PathFinder> mPathFinder;
    std::unique_ptr<AniManager> mAnimations;
    std::unique_ptr<SpriteManager> mSprites;
    std::unique_ptr<EffectManager> mEffects;
    std::unique_ptr<World> mWorld;
    std::unique_ptr<HeldEffects> mHeldEffects;
    RestoreTask mRestoreTask;
    UserTaskQueue mTasks;
    CTimerManager mTimers;

    Phase mPhase = Phase::kStopped;
    int mInitStep = 0;
    Fennibar::MTimeSnapshot mInitTimeUse;

    unsigned mTick;
    unsigned mFrameCount = 0;  ///< Frames of the main loop.
    float mSpeedScale = 1;

    int mSpritePicture = 0;
    QVCOLOR mCleanColor = 0x0000C090;
    bool mShowSystemStat = false;
    bool mWade = true;
};

}  // namespace Zandrel
