/*
 * Declares an abstract interface of getters and setters and holds no state itself. Many of its
 * signatures use the same types as ConfigManager, so an implementation can forward those calls
 * unchanged. Others, such as the device queries, the task budgets and the animation times, have no
 * counterpart there and need another source. Only the console group has default bodies; an
 * implementation must supply the rest before it can be instantiated.
 */
#pragma once

#include <string>

#include "base/containers/CVector.h"
#include "engine/settings/ConfigManager.h"

namespace Zandrel {

/// One facade over the switches of the settings manager, the engine and its other managers. The engine keeps
/// none, so the switches are reached on those objects themselves.
class IEnv {
public:
    // Virtual, so that an implementation can be deleted through an IEnv pointer.
    virtual ~IEnv() = default;

    // The device.
    virtual XDisplayMode GetDisplayMode() const = 0;
    virtual QVMULTISAMPLE_TYPE GetCurrentMultiSampleType() const = 0;
    // Answers through `types`, which the caller supplies, because nothing is returned.
    virtual void GetAvailableMultiSampleType(bool, bool, Fennibar::CVector<QVMULTISAMPLE_TYPE>& types) = 0;
    virtual bool IsMultiSampleTypeEnable() const = 0;
    virtual bool IsSoundInited() const = 0;
    virtual std::string GetCurrentDirectory() const = 0;
    virtual bool SetCursorPosition(const CPOINT& position) = 0;
    // Const for the environment, yet it writes to the caller's `position`; the return value is
    // separate from the coordinates.
    virtual bool GetCursorPosition(CPOINT& position) const = 0;

    // The console.
    virtual bool TestConsoleInfo(unsigned) const { return false; }
    virtual void SetConsoleInfo(unsigned, bool) {}
    virtual bool TestFrameStateInfo(QVFRAMESTAT_TYPE) const { return false; }
    virtual void SetFrameStateInfo(QVFRAMESTAT_TYPE, bool) {}
    // The default answer is a value-initialized colour, whatever kind is asked for.
    virtual QVCOLOR GetFrameStateColor(QVFRAMESTAT_TYPE) const { return {}; }
    virtual void SetFrameStateColor(QVFRAMESTAT_TYPE, QVCOLOR) {}

    // Drawing.
    virtual bool IsRenderNightEffectByShader() const = 0;
    virtual void SetRenderNightEffectByShader(bool on) = 0;
    virtual bool IsRenderNightEffectWithRenderTarget() const = 0;
    virtual void SetRenderNightEffectWithRenderTarget(bool on) = 0;
    virtual bool IsEnableMaskPic() const = 0;
    virtual void SetEnableMaskPic(bool on) = 0;
    virtual bool IsRenderSpriteShadow() const = 0;
    virtual void SetRenderSpriteShadow(bool on) = 0;
    virtual bool IsBlurForTeleport() const = 0;
    virtual void SetBlurForTeleport(bool on) = 0;
    // ConfigManager calls its matching switch IsUseSurfaceCache, and there it is false whatever
    // was set.
    virtual bool IsEnableSurfaceCache() const = 0;
    virtual void SetEnableSurfaceCache(bool on) = 0;
    virtual bool IsSyncBeforeWater() const = 0;
    virtual void SetSyncBeforeWater(bool on) = 0;
    virtual QVSPRITE_TRANSLUCENT_TYPE GetSpriteTranslucentType() const = 0;
    virtual void SetSpriteTranslucentType(QVSPRITE_TRANSLUCENT_TYPE value) = 0;
    virtual float GetMaskAlpha() const = 0;
    virtual void SetMaskAlpha(float value) = 0;
    virtual bool IsRenderSolidMask() const = 0;
    virtual void SetRenderSolidMask(bool on) = 0;

    // Maps.
    virtual bool IsDynamicMapLoading() const = 0;
    virtual void SetDynamicMapLoading(bool on) = 0;
    virtual bool IsEnableSortMapObjects() const = 0;
    virtual void SetEnableSortMapObjects(bool on) = 0;
    virtual bool IsEnableLinkedObjs() const = 0;
    virtual void SetEnableLinkedObjs(bool on) = 0;
    virtual float GetLogicToWorldScaleX() const = 0;
    // An implementation should go through ConfigManager's setter rather than keep its own copy,
    // since that setter also updates WorldLogicCoord::N, which coordinate conversion depends on.
    virtual void SetLogicToWorldScaleX(float value) = 0;

    // Movement.
    virtual int GetSpriteMoveSmoothLimit() const = 0;
    virtual void SetSpriteMoveSmoothLimit(int value) = 0;
    virtual bool IsSmoothMove() const = 0;
    virtual void SetSmoothMove(bool on) = 0;
    virtual short GetMinDelta() const = 0;
    virtual void SetMinDelta(short value) = 0;
    virtual short GetMaxDiffDelta() const = 0;
    virtual void SetMaxDiffDelta(short value) = 0;
    virtual short GetMaxDiffFromAvg() const = 0;
    virtual void SetMaxDiffFromAvg(short value) = 0;
    // Has no counterpart in ConfigManager, unlike the other movement switches.
    virtual bool IsEnableWade() const = 0;
    virtual void SetEnableWade(bool on) = 0;

    // Sound.
    virtual int GetUnloadMapBGSoundFadeOutTime() const = 0;
    // ConfigManager raises a negative value to 0, so with forwarding the getter may return
    // something other than what was set.
    virtual void SetUnloadMapBGSoundFadeOutTime(int value) = 0;
    virtual uint8_t GetBGMType() const = 0;
    virtual void SetBGMType(uint8_t value) = 0;
    virtual uint8_t GetEnvSoundType() const = 0;
    virtual void SetEnvSoundType(uint8_t value) = 0;
    virtual uint8_t GetStepSoundType() const = 0;
    virtual void SetStepSoundType(uint8_t value) = 0;
    virtual short GetStepSoundPriority() const = 0;
    virtual void SetStepSoundPriority(short value) = 0;

    // Debugging aids.
    virtual bool IsShowSpritePath() const = 0;
    virtual void ShowSpritePath(bool on) = 0;
    virtual bool IsShowSpriteTrail() const = 0;
    virtual void ShowSpriteTrail(bool on) = 0;
    // The map grid and the mask below correspond to ConfigManager's maze grid and maze mask, under
    // different names.
    virtual bool IsShowMapGrid() const = 0;
    virtual void ShowMapGrid(bool on) = 0;
    virtual unsigned GetMapMazeMask() const = 0;
    virtual void SetMapMazeMask(unsigned value) = 0;

    // The budgets of a frame.
    virtual int GetTaskExecuteTime() const = 0;
    virtual void SetTaskExecuteTime(int value) = 0;
    virtual int GetTaskExecuteNums() const = 0;
    virtual void SetTaskExecuteNums(int value) = 0;
    virtual int GetIOUpdateExecuteTime() const = 0;
    virtual void SetIOUpdateExecuteTime(int value) = 0;
    virtual bool IsControlFPS() const = 0;
    virtual void SetControlFPS(bool on) = 0;
    // Overloaded on the argument count: without a state the getter tells whether the rate is
    // controlled, with one it gives that state's rate.
    virtual int GetControlFPS(QVWINDOW_STATE state) const = 0;
    virtual void SetControlFPS(QVWINDOW_STATE state, int fps) = 0;

    // The world, its sprites and their animations.
    virtual bool IsRenderDuringLoading() const = 0;
    /// False without a world.
    virtual bool EnableRenderDuringLoading(bool on) = 0;
    // Not const, unlike the other getters, so it can't be called through a const IEnv.
    virtual uint8_t GetActionSoundType(const std::string& action) = 0;
    virtual void SetActionSoundType(const std::string& action, uint8_t type) = 0;
    virtual int GetAniPicGCTime() const = 0;
    // Both collection times are in milliseconds and are set independently of each other.
    virtual void SetAniPicGCTime(int milliseconds) = 0;
    virtual int GetAniVumGCTime() const = 0;
    virtual void SetAniVumGCTime(int milliseconds) = 0;
};

}  // namespace Zandrel
