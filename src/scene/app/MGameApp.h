#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/thread/MTimeSnapshot.h"
#include "scene/tasks/MPendingTasks.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {

/// The 3D engine's application: exactly one exists, made by the game framework, which derives from it. It owns the
/// registered viewports and the main-thread task queue, and drives one 3D frame: the tasks other threads posted,
/// the scene update, the viewports and the trimming of the resource caches. Main thread only, except AddTask on its
/// queue.
class MGameApp {
public:
    /// What a cache kept above the scene module does at the frame's end and at exit; the module registers it.
    struct SCacheHooks {
        MString mName;
        std::function<void(bool clearPool)> mTrim;
        std::function<void()> mEmpty;
        /// The names of its strong cache, or with `pool` of its pool; set, LogCache and LogRes list them after the
        /// assets under "<mName>Res Cache" and "<mName>Res Pool".
        std::function<std::vector<MString>(bool pool)> mKeys;
    };

    static MGameApp* pInstance;
    /// While set, Render takes gElapsedTime as the frame interval.
    static bool gEnableFixedElapsTime;
    static float gElapsedTime;

    static constexpr float kDefaultTaskBudgetMs = kUpdateTaskBudgetMs;
    static constexpr float kDefaultCachePeriod = 10.0f;

    /// Asserts when another exists.
    MGameApp();
    MGameApp(const MGameApp&) = delete;
    MGameApp& operator=(const MGameApp&) = delete;
    /// Queued tasks are not run.
    virtual ~MGameApp();

    virtual void OnBeforeRender() {}
    virtual void OnAfterRender() {}
    virtual void OnViewportChange(MViewport*) {}
    virtual void OnIdle() {}

    /// The application settings' defaults, and the viewport listener manager.
    void Init();

    /// The frame of a stand-alone 3D application: tasks, scene update, every active viewport, cache trimming.
    void Render();
    /// The frame when the 2D engine drives the 3D engine and draws the scene itself. Nothing runs for 0 seconds.
    void ZandrelUpdate(float elapsedSeconds);

    /// Steps the first task until the queue is empty or, with a budget above 0, more than `budgetMs` have passed.
    void ExecutePendingTasks(float budgetMs);
    /// Deletes every queued task without running it.
    void AbandonPendingTasks();
    MTaskQueue& GetTaskQueue() { return mTaskQueue; }
    float GetTaskBudget() const { return mTaskBudgetMs; }
    void SetTaskBudget(float milliseconds) { mTaskBudgetMs = milliseconds; }
    /// The clock that times the task steps against the budget, read once before the first step and once after each.
    void SetTaskClock(MTimeSnapshot::Clock clock) { mTaskClock = clock; }

    /// What a module above the scene advances every frame, with the frame's seconds, after the before-render hook and
    /// before the scene update; in ZandrelUpdate too, so that what it runs ends there as well. Run in the order added.
    void AddUpdateHook(std::function<void(float elapsedSeconds)> hook);
    /// What a module above the scene advances in ZandrelUpdate only, after the update hooks, where Render updates the
    /// scene: scene nodes that no object of the 2D engine advances. Run in the order added.
    void AddZandrelUpdateHook(std::function<void(float elapsedSeconds)> hook);

    /// Trims every strong cache; with `clearPool` also forgets dead objects.
    void ClearCache(bool clearPool);
    void AddCacheHooks(SCacheHooks hooks);
    float GetCachePeriod() const { return mCachePeriod; }
    void SetCachePeriod(float seconds) { mCachePeriod = seconds; }

    /// The first registration of an id stays. Makes a new screen quad for post-processing.
    void RegisterViewport(const MViewportPtr& viewport);
    void UnRegisterViewport(const MViewportPtr& viewport);
    /// Empty for an id not registered.
    MViewportPtr GetViewport(uint32_t id) const;
    /// Resizes a registered viewport to a size with no zero side, and the global render targets with it.
    void OnViewportResize(uint32_t id, int width, int height);
    MViewport* GetCurrentViewport() const { return mCurrentViewport; }
    bool IsPostProcessing() const { return mPostProcess; }

    void SetFrameIntervalScale(float scale) { mFrameIntervalScale = scale; }
    float GetFrameIntervalScale() const { return mFrameIntervalScale; }
    /// Seconds since the previous call, times the scale, averaged with the last; 0 until more than 2 ms gathered.
    float UpdateFrameInterval();
    float GetFrameInterval() const { return mFrameInterval; }
    /// Goes up by one at the start of every frame that runs.
    uint32_t GetFrameCounter() const { return mFrameCounter; }
    void EnterMsgLoop() {}

    /// The keys of the strong caches and of the pools, to "engine.log".
    void LogCache();
    void LogRes();

    /// Whether the hardware cursor may be emulated; off until the game sets a cursor.
    void SetHardwareCursorSwitch(bool on) { mHardwareCursor = on; }

    /// Releases every engine resource in order and shuts the render system down. Asserts, after all of it, when
    /// resources were still listed.
    void Exit();

private:
    void EndFrame();
    void RunUpdateHooks();
    void LogHookKeys(bool pool);

    std::map<uint32_t, MViewportPtr> mViewports;
    float mFrameInterval = 0;
    float mFrameIntervalScale = 1.0f;
    float mShortInterval = 0;
    float mLastInterval = -1;
    double mLastFrameTime = -1;
    float mCachePeriod = kDefaultCachePeriod;
    float mCacheTimer = 0;
    uint32_t mFrameCounter = 1;
    MTaskQueue mTaskQueue;
    bool mPostProcess = false;
    float mTaskBudgetMs = kDefaultTaskBudgetMs;
    MTimeSnapshot::Clock mTaskClock = &GetCurrTimeMS;
    MViewport* mCurrentViewport = nullptr;
    MVector<SCacheHooks> mCacheHooks;
    MVector<std::function<void(float)>> mUpdateHooks;
    MVector<std::function<void(float)>> mZandrelUpdateHooks;
    MTimeSnapshot mFrameSnapshot;
    MTimeSnapshot mFrameIntervalTimer;
    bool mHardwareCursor = false;
};

}  // namespace Fennibar
