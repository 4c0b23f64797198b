/*
 * Keeps the 2D engine's settings in one Values record and gives them out through small getters and
 * setters. Setters notify nobody, so a change takes effect when a reader next asks. Settings held
 * per window state or per frame-state kind live in arrays, and their methods check the index. One
 * setting is mirrored: the horizontal scale is also kept in the global WorldLogicCoord::N, and the
 * two have to change together.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/DisplayMode.h"
#include "engine/geometry/Color.h"

namespace Zandrel {

// A forward declaration is enough, since the class only stores the pointer and returns it.
class EngineBase;

enum QVSPRITE_TRANSLUCENT_TYPE : int { QVSTT_NONE, QVSTT_ELEMENT_TRANSLUCENT, QVSTT_SPRITE_TRANSLUCENT };
enum QVCOMPUTERCONFIGTYPE : int { QVCOMPUTERCONFIG_L, QVCOMPUTERCONFIG_M, QVCOMPUTERCONFIG_H };

/// Bits, one for each kind of console information.
enum QVCONSOLE_INFO : uint32_t {
    // Each kind has its own bit, so kinds combine with |: FPS and FRAMESTAT together are 1 | 32 =
    // 33.
    QVCSINFO_FPS = 1,
    QVCSINFO_COORDINATE = 2,
    QVCSINFO_RENDERINFO = 4,
    QVCSINFO_SYSINFO = 8,
    QVCSINFO_WORLDINFO = 16,
    QVCSINFO_FRAMESTAT = 32,
    // Covers bits without a name too, so switching it off clears the whole mask, and testing it
    // asks whether anything at all is on.
    QVCSINFO_ALL = 0xFFFFFFFF,
};

// These values index the frame-state arrays, so they run from 0 without gaps. Unlike the console
// bits, they can't be combined in one call.
enum QVFRAMESTAT_TYPE : int {
    QVFRAMESTAT_FRAME_TIME,
    QVFRAMESTAT_CAMERA_DIS,
    QVFRAMESTAT_FILE_IO,
    QVFRAMESTAT_TASK_TIME,
    QVFRAMESTAT_IAPP_MSG,
    // Has to stay last: it is the number of kinds and sizes the arrays, so a new kind goes above
    // it.
    QVFRAMESTAT_COUNT,
};

/// Logic coordinates, in which sprites move and paths are found: logic x = world x / N, logic y = world y.
struct WorldLogicCoord {
    static constexpr float kDefaultScale = 1.5f;
    // One variable for the whole program, however many managers there are. It is a divisor, so it
    // must not be 0. At 1.5, world x 150 is logic x 100.
    static inline float N = kDefaultScale;
};

/// The 2D engine's run-time switches and tuning values. They have no file: the scripts set what differs from
/// the defaults. A frame-state kind or window state out of range is ignored and reads as 0. Main thread only.
class ConfigManager {
public:
    explicit ConfigManager(EngineBase* engine);

    /// Puts every setting to its default.
    void Init();
    // There is nothing to recompute, but Init and OnTimer both call this, so work added here would
    // run at both times.
    void Update() {}
    void OnTimer(int) { Update(); }

    EngineBase* GetEngine() const { return mEngine; }

    // Drawing.
    QVPOOL_TYPE GetCreateTexturePoolType() const { return QVPOOL_MANAGED; }
    bool IsRenderNightEffectByShader() const { return mValues.nightByShader; }
    void SetRenderNightEffectByShader(bool on) { mValues.nightByShader = on; }
    bool IsRenderNightEffectWithRenderTarget() const { return mValues.nightWithRenderTarget; }
    void SetRenderNightEffectWithRenderTarget(bool on) { mValues.nightWithRenderTarget = on; }
    bool IsRenderSpriteShadow() const { return mValues.spriteShadow; }
    void SetRenderSpriteShadow(bool on) { mValues.spriteShadow = on; }
    bool IsRenderSolidMask() const { return mValues.solidMask; }
    void SetRenderSolidMask(bool on) { mValues.solidMask = on; }
    float GetMaskAlpha() const { return mValues.maskAlpha; }
    // Stored as given; keeping the value in range is up to the caller.
    void SetMaskAlpha(float alpha) { mValues.maskAlpha = alpha; }
    bool IsEnableMaskPic() const { return mValues.maskPictures; }
    void SetEnableMaskPic(bool on) { mValues.maskPictures = on; }
    QVSPRITE_TRANSLUCENT_TYPE GetSpriteTranslucentType() const { return mValues.translucency; }
    void SetSpriteTranslucentType(QVSPRITE_TRANSLUCENT_TYPE type) { mValues.translucency = type; }
    bool IsBlurForTeleport() const { return mValues.blurForTeleport; }
    void SetBlurForTeleport(bool on) { mValues.blurForTeleport = on; }
    bool IsSyncBeforeWater() const { return mValues.syncBeforeWater; }
    void SetSyncBeforeWater(bool on) { mValues.syncBeforeWater = on; }
    QVCOMPUTERCONFIGTYPE GetSystemLevel() const { return mValues.systemLevel; }
    void SetSystemLevel(QVCOMPUTERCONFIGTYPE level) { mValues.systemLevel = level; }
    /// This platform has no surface cache, whatever was asked for.
    bool IsUseSurfaceCache() const { return false; }
    void SetUseSurfaceCache(bool) {}

    // Maps.
    bool IsDynamicMapLoading() const { return mValues.dynamicMapLoading; }
    void SetDynamicMapLoading(bool on) { mValues.dynamicMapLoading = on; }
    bool IsSortMapObjects() const { return mValues.sortMapObjects; }
    void SetSortMapObjects(bool on) { mValues.sortMapObjects = on; }
    bool IsEnableLinkedObjs() const { return mValues.linkedObjects; }
    void SetEnableLinkedObjs(bool on) { mValues.linkedObjects = on; }
    // Reads the manager's own copy, which equals WorldLogicCoord::N as long as the scale is
    // changed through the setter and not by writing N directly.
    float GetLogicToWorldScaleX() const { return mValues.logicToWorldScaleX; }
    /// Also sets WorldLogicCoord::N.
    void SetLogicToWorldScaleX(float scale) { WorldLogicCoord::N = mValues.logicToWorldScaleX = scale; }

    // Movement.
    int GetSpriteMoveSmoothLimit() const { return mValues.smoothLimit; }
    void SetSpriteMoveSmoothLimit(int limit) { mValues.smoothLimit = limit; }
    bool IsSmoothMove() const { return mValues.smoothMove; }
    void SetSmoothMove(bool on) { mValues.smoothMove = on; }
    short GetMinDelta() const { return mValues.minDelta; }
    void SetMinDelta(short delta) { mValues.minDelta = delta; }
    short GetMaxDiffDelta() const { return mValues.maxDiffDelta; }
    void SetMaxDiffDelta(short difference) { mValues.maxDiffDelta = difference; }
    short GetMaxDiffFromAvg() const { return mValues.maxDiffFromAverage; }
    void SetMaxDiffFromAvg(short difference) { mValues.maxDiffFromAverage = difference; }

    // Sound.
    uint8_t GetBGMType() const { return mValues.musicType; }
    void SetBGMType(uint8_t type) { mValues.musicType = type; }
    uint8_t GetEnvSoundType() const { return mValues.environmentSoundType; }
    void SetEnvSoundType(uint8_t type) { mValues.environmentSoundType = type; }
    uint8_t GetStepSoundType() const { return mValues.stepSoundType; }
    void SetStepSoundType(uint8_t type) { mValues.stepSoundType = type; }
    short GetStepSoundPriority() const { return mValues.stepSoundPriority; }
    void SetStepSoundPriority(short priority) { mValues.stepSoundPriority = priority; }
    int GetUnloadMapBGSoundFadeOutTime() const { return mValues.musicFadeOutTime; }
    // A negative time is stored as 0, so readers need no check of their own: -200 becomes 0, while
    // 500 stays 500.
    void SetUnloadMapBGSoundFadeOutTime(int time) { mValues.musicFadeOutTime = std::max(time, 0); }

    // Frame rate.
    bool IsControlFPS() const { return mValues.controlFps; }
    // Only the switch: the rates of the window states are kept while it is off and are still there
    // when it is turned on again.
    void SetControlFPS(bool on) { mValues.controlFps = on; }
    int GetControlFPS(QVWINDOW_STATE state) const;
    // The overload with two arguments sets the rate of one state and leaves the switch as it is.
    void SetControlFPS(QVWINDOW_STATE state, int fps);

    // Debugging aids.
    bool IsShowSpritePath() const { return mValues.showSpritePath; }
    void SetShowSpritePath(bool on) { mValues.showSpritePath = on; }
    bool IsShowSpriteTrail() const { return mValues.showSpriteTrail; }
    void SetShowSpriteTrail(bool on) { mValues.showSpriteTrail = on; }
    bool IsShowMazeGrid() const { return mValues.showMazeGrid; }
    void SetShowMazeGrid(bool on) { mValues.showMazeGrid = on; }
    unsigned GetMazeMask() const { return mValues.mazeMask; }
    // Replaces the whole mask, where SetConsoleInfo changes only the bits it is given.
    void SetMazeMask(unsigned mask) { mValues.mazeMask = mask; }
    /// True when any of the given QVCONSOLE_INFO bits is set.
    bool TestConsoleInfo(unsigned bits) const { return (mValues.consoleInfo & bits) != 0; }
    void SetConsoleInfo(unsigned bits, bool on);
    bool TestFrameStateInfo(QVFRAMESTAT_TYPE kind) const;
    void SetFrameStateInfo(QVFRAMESTAT_TYPE kind, bool on);
    QVCOLOR GetFrameStateColor(QVFRAMESTAT_TYPE kind) const;
    void SetFrameStateColor(QVFRAMESTAT_TYPE kind, QVCOLOR color);

private:
    // Grouped so that Init can reset everything by assigning a fresh Values. A new setting needs
    // only an initializer here to take part in that.
    struct Values {
        bool nightByShader = false;
        bool nightWithRenderTarget = false;
        bool spriteShadow = true;
        bool solidMask = true;
        float maskAlpha = 0.6f;
        bool maskPictures = false;
        QVSPRITE_TRANSLUCENT_TYPE translucency = QVSTT_ELEMENT_TRANSLUCENT;
        bool blurForTeleport = true;
        bool syncBeforeWater = false;
        QVCOMPUTERCONFIGTYPE systemLevel = QVCOMPUTERCONFIG_H;
        bool dynamicMapLoading = true;
        bool sortMapObjects = true;
        bool linkedObjects = true;
        int smoothLimit = 0;
        bool smoothMove = false;
        short minDelta = 2;
        short maxDiffDelta = 10;
        short maxDiffFromAverage = 20;
        uint8_t musicType = 0;
        uint8_t environmentSoundType = 1;
        uint8_t stepSoundType = 1;
        short stepSoundPriority = 40;
        bool controlFps = true;
        bool showSpritePath = true;
        bool showSpriteTrail = true;
        bool showMazeGrid = false;
        unsigned mazeMask = 0;
        // WorldLogicCoord::N starts from the same constant, so the two agree even before Init is
        // called.
        float logicToWorldScaleX = WorldLogicCoord::kDefaultScale;
        int musicFadeOutTime = 0;
        unsigned consoleInfo = 0;
        // One rate for each QVWINDOW_STATE, by its value: states 0 and 1 start at 60 and state 2
        // at 30. A state added to the enum without a rate here would start at 0.
        std::array<int, QVWS_COUNT> frameRates = {60, 60, 30};
        // The empty braces make every element false, so no kind is shown until it is switched on.
        std::array<bool, QVFRAMESTAT_COUNT> frameStateShown = {};
        std::array<QVCOLOR, QVFRAMESTAT_COUNT> frameStateColors = {};
    };

    // Not owned: the manager has no destructor that would delete it.
    EngineBase* mEngine;
    Values mValues;
};

}  // namespace Zandrel
