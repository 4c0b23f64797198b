#pragma once

#include <optional>

#include "world/camera/CCameraSmoother.h"

namespace Zandrel {

class ISprite;

/// How the camera follows its sprite.
enum QVCAMERA_UPDATE_TYPE : int {
    QVCAMERA_HERO_ALWAYS_IN_CENTER,
    QVCAMERA_UPDATE_TYPE2,                          ///< Drifts after it.
    QVCAMERA_FOLLOW_HERO_WHEN_OUT_OF_INSENCE,       ///< Keeps it within a box at the centre.
    QVCAMERA_FOLLOW_HEROS_DIR_WHEN_OUT_OF_INSENCE,  ///< Moves as it does, once it has left that box.
    QVCAMERA_SMOOTH,                                ///< Eases after it while it walks.
    QVCAMERA_BATTLE_SMOOTH,                         ///< Looks ahead of it.
};

class ShakeScreenController {
public:
    virtual ~ShakeScreenController() = default;
    /// The view's offset in this frame.
    virtual CPOINT GetShakeScreenAdjust(int now, int delta) = 0;
};

/// The world's window on its map: a rectangle in world pixels, of the screen's size divided by the scale.
class Camera {
public:
    /// Once a frame: follows the sprite, unless `noFollow`, and shakes.
    void Update(int now, int delta, bool noFollow);
    /// For a new map: lifts the border, and puts the view and the sprite at `centre`.
    void Reset(CPOINT centre, int mapWidth, int mapHeight);
    void ResetSmooth(int mapWidth, int mapHeight);

    const CRECT& GetViewport() const { return mViewport; }
    /// Moves the view, as far as the border allows.
    void SetPosition(int left, int top);
    /// The left top of a view around that centre, inside a map of that size; a side of 0 sets no limit.
    CPOINT GetLTPosFromCenterPos(int x, int y, int mapWidth, int mapHeight) const;
    void SetBorder(int left, int top, int right, int bottom);
    void ResetBorder() { SetBorder(0, 0, mMapSize.x, mMapSize.y); }

    /// Of the screen.
    void SetSize(int width, int height);
    CPOINT GetScreenSize() const { return mScreenSize; }
    // A scale that is not positive is ignored.
    /// About the view's centre.
    void SetScale(float scale);
    /// About a point of the screen.
    void SetScaleWithFocus(float scale, const CPOINT& focus);
    /// Lets go of the sprite and centres on a point of the world.
    void SetScaleWithPoint(float scale, const CPOINT& point);
    float GetScale() const { return mScale; }

    /// Not owned; null for none.
    void Attach(ISprite* sprite);
    ISprite* GetAttached() const { return mSprite; }
    /// An unknown type is remembered, and the camera follows as before. Always true.
    bool SetCameraUpdateType(QVCAMERA_UPDATE_TYPE type);
    QVCAMERA_UPDATE_TYPE GetCameraUpdateType() const { return mType; }

    /// Not owned; null stops the shaking, and leaves the view where the last frame shook it.
    void SetShakeScreenController(ShakeScreenController* controller);
    ShakeScreenController* GetShakeScreenController() const { return mShaker; }

    /// Whether the view has changed since its viewer last cleared this.
    bool IsDirty() const { return mDirty; }
    void SetDirty(bool dirty) { mDirty = dirty; }

private:
    using Follow = void (Camera::*)(int delta);

    // One for each update type; they need a sprite, but for the smooth one.
    void UpdateCameraPos1(int delta);
    void UpdateCameraPos2(int delta);
    void UpdateCameraPos3(int delta);
    void UpdateCameraPos4(int delta);
    void UpdateCameraPosSmooth(int delta);
    void UpdateCameraPosBattleSmooth(int delta);

    void TickSmoother(int delta);
    void ResizeSmoother(const CPOINT& size);
    bool Zoom(float scale);
    void Resize();
    void Shift(const CPOINT& offset);
    void MoveTo(const CPOINT& leftTop);
    void MoveWithinMap(const CPOINT& leftTop);
    CPOINT ViewSize() const { return {mViewport.Width(), mViewport.Height()}; }
    CPOINT HalfView() const { return {mViewport.Width() / 2, mViewport.Height() / 2}; }
    CPOINT ViewCentre() const { return mViewport.LeftTop() + HalfView(); }
    CPOINT SpriteLocation() const;
    CPOINT LeftTopAroundSprite() const;

    CRECT mViewport;
    CRECT mBorder;
    CPOINT mMapSize;
    CPOINT mScreenSize;
    float mScale = 1;
    bool mDirty = true;

    ISprite* mSprite = nullptr;
    QVCAMERA_UPDATE_TYPE mType = QVCAMERA_HERO_ALWAYS_IN_CENTER;
    Follow mFollow = &Camera::UpdateCameraPos1;

    // What the update types remember.
    std::optional<unsigned> mDriftStart;
    CPOINT mDriftTarget;
    std::optional<CPOINT> mLastSpriteLocation;
    CCameraSmoother mSmoother;
    CPOINT mLookAhead;

    ShakeScreenController* mShaker = nullptr;
    CPOINT mShake;  ///< What the last frame added.
};

}  // namespace Zandrel
