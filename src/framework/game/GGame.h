#pragma once

#include <memory>

#include "scene/app/MGameApp.h"
#include "scene/frame/MRenderFrame2D.h"
#include "scene/tasks/IMTask.h"

namespace Zandrel {
class FileIOManager;
}

namespace Fennibar {

class MOctreeSceneManager;

/// The game's configuration, copied whole by every SetConfig.
struct _GConfig {
    bool viewDistanceFading = true;
    bool spareEngineSwitch = false;
    bool textureReloadSwitch = false;
    bool showCollision = false;
    bool showOctree = false;
    bool spareAppSwitch2 = false;
    bool showStatistics = true;
    bool showBoundingBoxes = false;
    bool frameThrottle = false;
    bool spareAppSwitch1 = false;
    bool postProcessSwitch = true;
    bool antiAliasing = false;
    bool distortionSwitch = false;
    bool unusedSwitch1 = false;
    bool unusedSwitch2 = false;
    bool strictAsync = false;
    bool effectAudio3D = true;
    uint32_t edgeLightColor = 0xFFFF9919;
    float edgeLightStrength = 1.2f;
    uint32_t edgeLight2Color = 0xFF7FFFFF;
    float edgeLight2Strength = 0.9f;
    float frameIntervalScale = 1.0f;
    int32_t maxEffectComponents = 128;
    int32_t effectPriority = 2;
    float volumeScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

/// A piece of main-thread work that a caller posts to the game.
class ITask {
public:
    virtual ~ITask() = default;
    virtual void Do() = 0;
    virtual bool IsDone() = 0;
};

/// Runs a caller's task on the application's main-thread queue; owns it.
class GTask final : public IMTask {
public:
    explicit GTask(ITask* task) : IMTask(MThreadPool::kMainThread, 2), mTask(task) {}
    void Do() override { mTask->Do(); }
    bool IsDone() override { return mTask->IsDone(); }

private:
    std::unique_ptr<ITask> mTask;
};

/// The game: the 3D application with its octree scene, its viewport, the "Shader2D" frame and the camera through
/// which the 2D engine draws 3D models. One exists at a time. Main thread only.
class GGame : public MGameApp {
public:
    static GGame* mGame;

    /// Asserts when another game exists.
    GGame();
    /// Exits the application; what was still listed is logged, not thrown.
    ~GGame() override;

    /// The viewport, the world and the configuration; false when no viewport could be made.
    bool Create(uint32_t viewportId, bool flag, float fovY, uint32_t width, uint32_t height);
    void SetConfig(const _GConfig& config);
    const _GConfig& GetConfig() const { return mConfig; }
    bool IsCreated() const { return mCreated; }
    uint32_t GetViewportId() const { return mViewportId; }

    void ZandrelSetCameraPos(int left, int top, int right, int bottom);
    /// Always (0, 0, 0).
    MVector3 ZandrelGetCameraPos() const;

    /// The screen pixel of a world point through the game's viewport and camera.
    bool GetScreenPos(const MVector3& world, float& x, float& y) const;
    float GetFOV() const;
    void SetFOV(float fovY);

    void ShowCollision(bool) {}
    void ShowOctree(bool) {}
    void ShowStatis(bool) {}
    /// An empty name turns the hardware cursor off.
    void SetCursor(const MString& path, uint32_t hotX, uint32_t hotY);

    bool PostMainThreadTask(ITask* task);
    void ExecuteMainThreadTasks() { ExecutePendingTasks(0); }
    void DumpTextures(const MString& folder);

    MRefCountPtr<MRenderFrame2D> GetRenderFrame2D() const { return mRenderFrame2D.HardRef(); }

    /// The 2D engine's file thread, on which background loads read their files; null until the bridge gives it.
    void SetFileIOManager(Zandrel::FileIOManager* io) { mFileIO = io; }
    Zandrel::FileIOManager* GetFileIOManager() const { return mFileIO; }

protected:
    void OnBeforeRender() override;

private:
    bool CreateWorld(uint32_t viewportId);

    _GConfig mConfig;
    uint32_t mViewportId = 0;
    bool mCreated = false;  // viewport id 0 is a valid id
    int mFrameCount = 0;
    float mFrameTimeSum = 0;
    std::unique_ptr<MOctreeSceneManager> mSceneManager;
    MRefCountWPtr<MRenderFrame2D> mRenderFrame2D;
    Zandrel::FileIOManager* mFileIO = nullptr;
};

}  // namespace Fennibar
