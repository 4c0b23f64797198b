#pragma once

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "engine/settings/SystemResourceManager.h"
#include "engine/tasks/FileIOManager.h"
#include "engine/tasks/UserTaskQueue.h"
#include "support/engine/SteppedClock.h"

/// A screen whose logic size is its pixel size.
struct FixedAdapter : Zandrel::iadapter {
    int width = 1280;
    int height = 720;

    bool init() override { return true; }
    int get_screen_w() const override { return width; }
    int get_screen_h() const override { return height; }
    int get_logic_w() const override { return width; }
    int get_logic_h() const override { return height; }
    int get_display_x() const override { return 0; }
    int get_display_y() const override { return 0; }
    int get_display_w() const override { return width; }
    int get_display_h() const override { return height; }
};

/// The engine for tests of what stands below runtime/; GetEngine() answers it while it lives. It has a stepped
/// clock, default settings, a task queue and a running file worker (the test mounts its own files). The test
/// sets the other managers, and keeps them: declare them after the engine, so that they go first.
class LightEngine : public Zandrel::EngineBase {
public:
    LightEngine();

    /// Starts a frame that much later: moves the clock and the tick, runs tasks and hands back some reads.
    void Step(unsigned milliseconds);
    /// Waits until the worker has done all that it was given, without handing anything back.
    void WaitForWorker();
    /// Hands back every read, also those that their handlers submit. The clock stands still.
    void FinishReads();

    SteppedClock clock;
    FixedAdapter adapter;
    mutable Zandrel::ConfigManager config{this};
    mutable Zandrel::SystemResourceManager systemResources{nullptr};
    mutable Zandrel::FileIOManager fileIO;
    Zandrel::UserTaskQueue tasks;

    Zandrel::IApp* app = nullptr;
    Zandrel::IFontRenderer* fontRenderer = nullptr;
    Zandrel::Renderer* renderer = nullptr;
    Zandrel::AniManager* aniManager = nullptr;
    Zandrel::SpriteManager* spriteManager = nullptr;
    Zandrel::EffectManager* effectManager = nullptr;
    Zandrel::World* world = nullptr;
    Zandrel::PathFinder* pathFinder = nullptr;

    Zandrel::CRECT viewport{0, 0, adapter.width, adapter.height};
    float worldScale = 1;
    bool asyncRead = false;
    int spritePictureHandle = 0;

    Zandrel::SystemResourceManager* GetSystemResourceManager() const override { return &systemResources; }
    Zandrel::FileIOManager* GetFileIOManager() const override { return &fileIO; }
    Zandrel::ConfigManager* GetConfigManager() const override { return &config; }
    Zandrel::Renderer* GetRenderer() const override { return renderer; }
    Zandrel::AniManager* GetAniManager() const override { return aniManager; }
    Zandrel::SpriteManager* GetSpriteManager() const override { return spriteManager; }
    Zandrel::EffectManager* GetEffectManager() const override { return effectManager; }
    Zandrel::World* GetWorld() const override { return world; }
    Zandrel::PathFinder* GetPathFinder() const override { return pathFinder; }
    Zandrel::IApp* GetApp() const override { return app; }
    Zandrel::iadapter* GetAdapter() const override { return const_cast<FixedAdapter*>(&adapter); }
    Zandrel::IFontRenderer* GetFontRenderer() const override { return fontRenderer; }
    unsigned GetTick() const override { return mTick; }
    bool IsAsyncRead() const override { return asyncRead; }
    void PutTask(Zandrel::IRunnable* task) override { tasks.Put(std::unique_ptr<Zandrel::IRunnable>(task)); }
    bool ScheduleTimer(Zandrel::ITimer*, int) override { return false; }
    void CancelTimer(Zandrel::ITimer*) override {}
    void Render(bool) override {}
    int GetSpritePictureHandle() override { return spritePictureHandle; }
    Zandrel::CRECT GetViewport() const override { return viewport; }
    float GetWorldScale() const override { return worldScale; }

private:
    unsigned mTick = Zandrel::GetMilliSeconds();
};

/// Waits until the executor has done all that it was given so far.
void WaitUntilIdle(Zandrel::Executor& executor);
