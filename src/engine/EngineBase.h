#pragma once

#include "engine/DisplayMode.h"
#include "engine/geometry/Geometry.h"

namespace astar {
class AMap;
template <typename Map, int N>
class AFinder;
}  // namespace astar

namespace Zandrel {

class AniManager;
class ConfigManager;
class EffectManager;
class FileIOManager;
class IApp;
class IFontRenderer;
class IRunnable;
class ITimer;
class Renderer;
class SpriteManager;
class SystemResourceManager;
class World;

using PathFinder = astar::AFinder<astar::AMap, 16>;

/// The engine as its own objects see it: the way from one manager to all the others. A manager is null until
/// start-up has made it. Main thread only, except for PutTask.
class EngineBase {
public:
    EngineBase(const EngineBase&) = delete;
    EngineBase& operator=(const EngineBase&) = delete;
    virtual ~EngineBase();

    virtual SystemResourceManager* GetSystemResourceManager() const { return nullptr; }
    virtual FileIOManager* GetFileIOManager() const { return nullptr; }
    virtual ConfigManager* GetConfigManager() const { return nullptr; }
    virtual Renderer* GetRenderer() const { return nullptr; }
    virtual AniManager* GetAniManager() const { return nullptr; }
    virtual SpriteManager* GetSpriteManager() const { return nullptr; }
    virtual EffectManager* GetEffectManager() const { return nullptr; }
    virtual World* GetWorld() const { return nullptr; }
    virtual PathFinder* GetPathFinder() const { return nullptr; }
    FileIOManager* GetFileIO() const { return GetFileIOManager(); }

    // What the application has given the engine; each may be null.
    virtual IApp* GetApp() const = 0;
    virtual iadapter* GetAdapter() const = 0;
    virtual IFontRenderer* GetFontRenderer() const = 0;

    /// GetMilliSeconds() as it was at the start of this frame.
    virtual unsigned GetTick() const = 0;
    /// Whether resources are read on the executor thread.
    virtual bool IsAsyncRead() const = 0;
    virtual QVWINDOW_STATE GetWindowState() const { return QVWS_ACTIVE; }

    /// From any thread: takes over a task, which a coming frame runs and deletes. Null is ignored.
    virtual void PutTask(IRunnable* task) = 0;

    /// Registers a repeating timer of 50 ms to an hour, in place of the one it had. Timers are kept, but never fire.
    virtual bool ScheduleTimer(ITimer* timer, int milliseconds) = 0;
    virtual void CancelTimer(ITimer* timer) = 0;

    virtual void Render(bool) = 0;
    /// A render target of the display's size, for drawing one sprite off screen; 0 when there is none.
    virtual int GetSpritePictureHandle() = 0;

    /// What the camera sees, in world pixels; empty without a world.
    virtual CRECT GetViewport() const { return {}; }
    virtual float GetWorldScale() const { return 1.0f; }
    virtual void UpdateSpriteAction(unsigned /*delta*/) {}

    // The world has no sun, no time of day and no deep water.
    virtual bool GetLightPos(CPOINT&) { return false; }
    virtual unsigned GetGameTime() { return 0; }
    virtual bool IsDaytime() const { return true; }
    virtual bool GetWaterDepth(const CPOINT&, unsigned& depth) const {
        depth = 0;
        return true;
    }

    // Told as sprites with 3D models come, go and change.
    virtual void Add3DSprite(bool /*everyFrame*/) {}
    virtual void Remove3DSprite(bool /*everyFrame*/) {}
    virtual void Modify3DSprite(bool /*everyFrame*/) {}

protected:
    /// Makes this the engine that GetEngine() answers, until it is destroyed.
    EngineBase();

private:
    EngineBase* mReplaced;
};

/// The engine of the process, from any thread. It exists before any of the engine's objects does.
EngineBase* GetEngine();

}  // namespace Zandrel
