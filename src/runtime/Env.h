/*
 * Gives one interface over settings that live in several places. A call goes straight through to
 * the owner of its setting: the renderer, the system resource manager, the configuration, the task
 * queue, the file I/O manager, the sprite manager, the world or the engine itself. Nothing is
 * stored here but the reference to the engine, so a getter asks the owner again at each call.
 * Apart from the world, these parts are used without a null check, so they must exist before the
 * calls are made.
 */
#pragma once

#include "draw/Renderer.h"
#include "engine/settings/IEnv.h"
#include "engine/settings/SystemResourceManager.h"
#include "engine/tasks/FileIOManager.h"
#include "runtime/Engine.h"
#include "world/World.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

/// Passes the operations of IEnv on to where each switch lives, in an engine that has run its first frame.
/// It is only a base: nothing makes one.
class Env : public IEnv {
public:
    // The device.
    XDisplayMode GetDisplayMode() const override { return mEngine.GetRenderer()->GetDisplayMode(); }
    QVMULTISAMPLE_TYPE GetCurrentMultiSampleType() const override {
        return mEngine.GetRenderer()->GetCurrentMultiSampleType();
    }
    // Both flags go to the renderer in the order given, together with the caller's list; nothing
    // is added or filtered here.
    void GetAvailableMultiSampleType(bool a, bool b, Fennibar::CVector<QVMULTISAMPLE_TYPE>& types) override {
        mEngine.GetRenderer()->GetAvailableMultiSampleType(a, b, types);
    }
    // A fixed answer that does not depend on the device. To learn which types the renderer offers,
    // GetAvailableMultiSampleType must be asked.
    bool IsMultiSampleTypeEnable() const override { return true; }
    bool IsSoundInited() const override { return mEngine.GetSystemResourceManager()->IsSoundInited(); }
    // This and the two cursor calls give fixed answers: an empty string for the directory, false
    // for the cursor. GetCursorPosition does not write to its argument, so a caller must test the
    // result before it reads the point.
    std::string GetCurrentDirectory() const override { return {}; }
    bool SetCursorPosition(const CPOINT&) override { return false; }
    bool GetCursorPosition(CPOINT&) const override { return false; }

    // The console.
    bool TestConsoleInfo(unsigned bits) const override { return Config().TestConsoleInfo(bits); }
    // The bits are passed on whole, whereas the frame state calls below take one kind per call.
    void SetConsoleInfo(unsigned bits, bool on) override { Config().SetConsoleInfo(bits, on); }
    bool TestFrameStateInfo(QVFRAMESTAT_TYPE kind) const override { return Config().TestFrameStateInfo(kind); }
    void SetFrameStateInfo(QVFRAMESTAT_TYPE kind, bool on) override { Config().SetFrameStateInfo(kind, on); }
    QVCOLOR GetFrameStateColor(QVFRAMESTAT_TYPE kind) const override { return Config().GetFrameStateColor(kind); }
    void SetFrameStateColor(QVFRAMESTAT_TYPE kind, QVCOLOR color) override { Config().SetFrameStateColor(kind, color); }

    // Drawing.
    bool IsRenderNightEffectByShader() const override { return Config().IsRenderNightEffectByShader(); }
    // Separate from the render target switch below: setting one here does not set the other.
    void SetRenderNightEffectByShader(bool on) override { Config().SetRenderNightEffectByShader(on); }
    bool IsRenderNightEffectWithRenderTarget() const override { return Config().IsRenderNightEffectWithRenderTarget(); }
    void SetRenderNightEffectWithRenderTarget(bool on) override { Config().SetRenderNightEffectWithRenderTarget(on); }
    bool IsEnableMaskPic() const override { return Config().IsEnableMaskPic(); }
    void SetEnableMaskPic(bool on) override { Config().SetEnableMaskPic(on); }
    bool IsRenderSpriteShadow() const override { return Config().IsRenderSpriteShadow(); }
    void SetRenderSpriteShadow(bool on) override { Config().SetRenderSpriteShadow(on); }
    bool IsBlurForTeleport() const override { return Config().IsBlurForTeleport(); }
    void SetBlurForTeleport(bool on) override { Config().SetBlurForTeleport(on); }
    // The configuration knows this switch as UseSurfaceCache. Getter and setter must go to the
    // same one, or a value set here would not be read back.
    bool IsEnableSurfaceCache() const override { return Config().IsUseSurfaceCache(); }
    void SetEnableSurfaceCache(bool on) override { Config().SetUseSurfaceCache(on); }
    bool IsSyncBeforeWater() const override { return Config().IsSyncBeforeWater(); }
    void SetSyncBeforeWater(bool on) override { Config().SetSyncBeforeWater(on); }
    QVSPRITE_TRANSLUCENT_TYPE GetSpriteTranslucentType() const override { return Config().GetSpriteTranslucentType(); }
    void SetSpriteTranslucentType(QVSPRITE_TRANSLUCENT_TYPE value) override {
        Config().SetSpriteTranslucentType(value);
    }
    float GetMaskAlpha() const override { return Config().GetMaskAlpha(); }
    void SetMaskAlpha(float value) override { Config().SetMaskAlpha(value); }
    bool IsRenderSolidMask() const override { return Config().IsRenderSolidMask(); }
    void SetRenderSolidMask(bool on) override { Config().SetRenderSolidMask(on); }

    // Maps.
    bool IsDynamicMapLoading() const override { return Config().IsDynamicMapLoading(); }
    void SetDynamicMapLoading(bool on) override { Config().SetDynamicMapLoading(on); }
    // The same switch as SortMapObjects in the configuration.
    bool IsEnableSortMapObjects() const override { return Config().IsSortMapObjects(); }
    void SetEnableSortMapObjects(bool on) override { Config().SetSortMapObjects(on); }
    bool IsEnableLinkedObjs() const override { return Config().IsEnableLinkedObjs(); }
    void SetEnableLinkedObjs(bool on) override { Config().SetEnableLinkedObjs(on); }
    float GetLogicToWorldScaleX() const override { return Config().GetLogicToWorldScaleX(); }
    void SetLogicToWorldScaleX(float value) override { Config().SetLogicToWorldScaleX(value); }

    // Movement.
    int GetSpriteMoveSmoothLimit() const override { return Config().GetSpriteMoveSmoothLimit(); }
    void SetSpriteMoveSmoothLimit(int value) override { Config().SetSpriteMoveSmoothLimit(value); }
    bool IsSmoothMove() const override { return Config().IsSmoothMove(); }
    void SetSmoothMove(bool on) override { Config().SetSmoothMove(on); }
    // This limit and the next two are short values. Where a short has 16 bits, a caller's 40000 is
    // narrowed before it arrives and does not come through as 40000.
    short GetMinDelta() const override { return Config().GetMinDelta(); }
    void SetMinDelta(short value) override { Config().SetMinDelta(value); }
    short GetMaxDiffDelta() const override { return Config().GetMaxDiffDelta(); }
    void SetMaxDiffDelta(short value) override { Config().SetMaxDiffDelta(value); }
    short GetMaxDiffFromAvg() const override { return Config().GetMaxDiffFromAvg(); }
    void SetMaxDiffFromAvg(short value) override { Config().SetMaxDiffFromAvg(value); }
    // Kept by the engine itself, unlike the other movement settings, which are in the
    // configuration.
    bool IsEnableWade() const override { return mEngine.IsEnableWade(); }
    void SetEnableWade(bool on) override { mEngine.SetEnableWade(on); }

    // Sound.
    int GetUnloadMapBGSoundFadeOutTime() const override { return Config().GetUnloadMapBGSoundFadeOutTime(); }
    void SetUnloadMapBGSoundFadeOutTime(int value) override { Config().SetUnloadMapBGSoundFadeOutTime(value); }
    // The three sound types are uint8_t, so a caller's 256 would arrive as 0. They are passed on
    // without a range check.
    uint8_t GetBGMType() const override { return Config().GetBGMType(); }
    void SetBGMType(uint8_t value) override { Config().SetBGMType(value); }
    uint8_t GetEnvSoundType() const override { return Config().GetEnvSoundType(); }
    void SetEnvSoundType(uint8_t value) override { Config().SetEnvSoundType(value); }
    uint8_t GetStepSoundType() const override { return Config().GetStepSoundType(); }
    void SetStepSoundType(uint8_t value) override { Config().SetStepSoundType(value); }
    short GetStepSoundPriority() const override { return Config().GetStepSoundPriority(); }
    void SetStepSoundPriority(short value) override { Config().SetStepSoundPriority(value); }

    // Debugging aids.
    bool IsShowSpritePath() const override { return Config().IsShowSpritePath(); }
    // The flag decides, despite the name: ShowSpritePath(false) passes false on to
    // SetShowSpritePath. ShowSpriteTrail and ShowMapGrid work the same way.
    void ShowSpritePath(bool on) override { Config().SetShowSpritePath(on); }
    bool IsShowSpriteTrail() const override { return Config().IsShowSpriteTrail(); }
    void ShowSpriteTrail(bool on) override { Config().SetShowSpriteTrail(on); }
    // The map grid and the mask below are the maze grid and maze mask of the configuration.
    bool IsShowMapGrid() const override { return Config().IsShowMazeGrid(); }
    void ShowMapGrid(bool on) override { Config().SetShowMazeGrid(on); }
    unsigned GetMapMazeMask() const override { return Config().GetMazeMask(); }
    void SetMapMazeMask(unsigned value) override { Config().SetMazeMask(value); }

    // The budgets of a frame.
    int GetTaskExecuteTime() const override { return Tasks().GetTaskExecuteTime(); }
    // Time and number are set separately on the same queue, while the I/O update time belongs to
    // the file I/O manager.
    void SetTaskExecuteTime(int value) override { Tasks().SetTaskExecuteTime(value); }
    int GetTaskExecuteNums() const override { return Tasks().GetTaskExecuteNums(); }
    void SetTaskExecuteNums(int value) override { Tasks().SetTaskExecuteNums(value); }
    int GetIOUpdateExecuteTime() const override { return FileIO().GetIOUpdateExecuteTime(); }
    void SetIOUpdateExecuteTime(int value) override { FileIO().SetIOUpdateExecuteTime(value); }
    bool IsControlFPS() const override { return Config().IsControlFPS(); }
    // Two overloads share this name: the bool one is the switch, the one with a window state sets
    // the rate for that state. Setting a rate does not turn the switch on here.
    void SetControlFPS(bool on) override { Config().SetControlFPS(on); }
    int GetControlFPS(QVWINDOW_STATE state) const override { return Config().GetControlFPS(state); }
    void SetControlFPS(QVWINDOW_STATE state, int fps) override { Config().SetControlFPS(state, fps); }

    // Sprites and their animations.
    uint8_t GetActionSoundType(const std::string& action) override {
        // Looked up by the action's name; no sprite is given, so the call is not tied to a
        // particular one.
        return mEngine.GetSpriteManager()->GetActionSoundType(action);
    }
    void SetActionSoundType(const std::string& action, uint8_t type) override {
        mEngine.GetSpriteManager()->SetActionSoundType(action, type);
    }
    bool IsRenderDuringLoading() const override {
        // Without a world the answer is true; with one, the world decides.
        return !mEngine.GetWorld() || mEngine.GetWorld()->IsRenderDuringLoading();
    }
    bool EnableRenderDuringLoading(bool on) override {
        // Without a world the request is dropped here, not remembered for a world that comes
        // later.
        if (mEngine.GetWorld()) mEngine.GetWorld()->EnableRenderDuringLoading(on);
        // Tells whether there was a world to take the setting, not the setting itself: turning it
        // off in an existing world returns true.
        return mEngine.GetWorld() != nullptr;
    }
    // The two GC times belong to the engine itself, not to the configuration, and are set one at a
    // time.
    int GetAniPicGCTime() const override { return mEngine.GetAniPicGCTime(); }
    void SetAniPicGCTime(int value) override { mEngine.SetAniPicGCTime(value); }
    int GetAniVumGCTime() const override { return mEngine.GetAniVumGCTime(); }
    void SetAniVumGCTime(int value) override { mEngine.SetAniVumGCTime(value); }

protected:
    // Keeps a reference, not a copy, so the engine must outlive this object. Protected, so that
    // building one is left to derived classes.
    explicit Env(Engine& engine) : mEngine(engine) {}

private:
    // Const, yet it returns a configuration that can be changed, because that object belongs to
    // the engine and not to this one. The pointer is not tested, so the engine must have its
    // configuration by then.
    ConfigManager& Config() const { return *mEngine.GetConfigManager(); }
    // Fetched from the engine at each call, so no pointer to a manager is kept here that could go
    // stale.
    FileIOManager& FileIO() const { return *mEngine.GetFileIOManager(); }
    // The queue comes as a reference, so unlike the two above there is no pointer to dereference.
    UserTaskQueue& Tasks() const { return mEngine.GetUserTasks(); }

    // Not owned. A reference cannot be reseated, so this object stays with one engine for life and
    // cannot be assigned.
    Engine& mEngine;
};

}  // namespace Zandrel
