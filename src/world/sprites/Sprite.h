#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "world/sprites/Entity.h"
#include "world/sprites/MovableSpriteImp.h"
#include "world/sprites/SpriteEffects.h"

namespace Zandrel {

/// The base of sprites that move: it walks, teleports, carries effects and tells frame listeners, and leaves the
/// model and its actions to the kinds. ISprite describes the operations.
class Sprite : public Entity {
public:
    explicit Sprite(EngineBase* engine);
    ~Sprite() override;

    /// Once a frame, from the world: advances the teleport, the walk and the effects.
    void tick(unsigned now, unsigned delta);

    /// Makes the location mean pixels of the screen rather than of the world.
    virtual void SetScreenCoord(bool on) { mScreenCoord = on; }
    virtual bool GetScreenCoord() const { return mScreenCoord; }
    /// The shown action's bits from the table of action types.
    virtual uint16_t GetCurrentActionType() const { return mCurrentActionType; }
    /// The frame of the shown action, whatever the kind answers to GetCurrentFrame.
    int GetShownFrame() const { return mFrame; }
    virtual void DetachAllSprites() {}

    MovableSpriteImp& GetMover() { return mMover; }
    /// The loaded effects that it carries.
    std::vector<const IEffect*> GetEffects() const { return mEffects.GetAll(); }

    int GetType() const override { return kPlainSpriteType; }
    void SetUserID(int64_t id) override { mUserId = id; }
    int64_t GetUserID() const override { return mUserId; }

    void RenderBeforeMid() override;
    void RenderSpriteOnly() override;

    // ---- Place and facing
    void SetLocation(const CPOINT& location) override { mMover.setLocation(location.ToFloat()); }
    CPOINT GetLocation() const override { return mMover.getLocation(); }
    CPOINT GetLogicLocation() const override { return mMover.getLogicLocation(); }
    void SetLocationDirection(const astar::Point& point) override { mMover.setLocationDirection(point); }
    void SetDirection(QVDIRECTION direction) override { mMover.setDirection(direction); }
    void SetDirection(int x, int y) override;
    QVDIRECTION GetDirection() const override { return mMover.getDirection(); }
    FPOINT GetVectorDirection() const override { return {mMover.getFacing().x, mMover.getFacing().y}; }
    void SetOnly4Dir(bool on) override { mMover.SetOnly4Dir(on); }
    bool IsOnly4Dir() const override { return mMover.IsOnly4Dir(); }

    // ---- Appearance
    void SetVisible(bool visible) override;
    void SetEntityVisible(bool visible) override;
    void SetHighlight(bool on) override;
    void SetAlpha(uint8_t alpha) override;
    uint8_t GetAlpha() const override { return mAlpha; }
    void SetScale(float scale) override { mScale = scale; }
    float GetScale() const override { return mScale; }
    void SetSolidMask(bool on) override { mSolidMask = on; }
    bool IsSolidMask() const override { return mSolidMask; }
    void EnableShadow(bool on) override { mShadow = on; }
    bool IsEnableShadow() const override { return mShadow; }
    void SetShadowSize(const CPOINT& size) override { mShadowSize = size; }
    CPOINT GetShadowSize() const override { return mShadowSize; }
    void SetTitleBindSocket(const std::string& socket) override { mTitleBindSocket = socket; }
    std::string GetTitleBindSocket() const override { return mTitleBindSocket; }
    int GetBubbleItemOffset() const override { return mTitleOffset + mHorseHeight; }

    // ---- Model and actions
    bool SetModel(const std::string& name, bool async) override;
    const std::string& GetModelName() const override { return mModelName; }
    void SetRideName(const std::string& name) override;
    float GetMaxEffectAlpha() const override { return 1; }
    const std::string& GetDefaultAction() const override { return mDefaultActionName; }
    bool PlayAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed) override;
    const std::string& GetCurActionName() const override { return mCurrentActionName; }
    int GetCurrentFrame() const override { return mFrame; }
    void RegisterFrameNotify(SpriteNotify* listener, const std::string& action, int frame) override;
    void DeregisterFrameNotify(SpriteNotify* listener, const std::string& action, int frame) override;
    void ClearAllNotify() override { mFrameListeners.clear(); }
    const std::string& GetSoundActorName() const override { return mSoundActorName; }

    // ---- Effects
    void PlayEffect(const std::string& name, int x, int y, int loops, unsigned flags, uint8_t soundType) override;
    void PlayEffect(IEffect* effect, int x, int y, int loops, unsigned flags, uint8_t soundType) override;
    IEffect* SetDurativeEffect(const std::string& name, const CPOINT& offset, unsigned flags) override;
    void SetDurativeEffect(IEffect* effect, const CPOINT& offset, unsigned flags) override;
    /// Plays a 3D effect on the socket; any other effect is logged and deleted.
    void PlayEffect(const std::string& name, const CPOINT& offset, int loops, const std::string& socket,
                    bool async) override;
    void PlayEffect(IEffect* effect, const CPOINT& offset, int loops, const std::string& socket, bool async) override;
    /// Keeps a 3D effect on the socket; null when it is no 3D effect or cannot be hung there.
    IEffect* SetDurativeEffect(const std::string& name, const CPOINT& offset, const std::string& socket,
                               bool async) override;
    /// A sprite without sockets cannot hold a 3D effect: it is deleted.
    void PlayEffectImpl(C3DEffect* effect, const CPOINT& offset, int loops, const std::string& socket,
                        bool async) override;
    IEffect* SetContinueEffect(const std::string& start, const std::string& loop, const std::string& end, int totalTime,
                               const CPOINT& offset, unsigned flags) override;
    IEffect* SetTextEffect(const std::string& text, const CPOINT& offset) override;
    void RemoveDurativeEffect(IEffect* effect) override;
    void SetDurativeEffectPos(IEffect* effect, const CPOINT& offset) override { mEffects.SetOffset(effect, offset); }
    bool ChangeEffectOffset(IEffect* effect, const CPOINT& offset) override;
    CPOINT GetEffectPos() const override { return mEffectPos; }
    bool SetBindFile(int slot, const std::string& path) override;
    std::string GetBindFile(int slot) const override { return mEffects.GetBindFile(slot); }
    void UpdateEffect(unsigned delta) { mEffects.Update(delta); }
    void RenderEffectBack(Canvas* canvas);
    void RenderEffectFront(Canvas* canvas);

    // ---- Movement
    void SetMoveSpeed(float speed) override { mMover.SetSpeed(speed); }
    float GetMoveSpeed() const override { return mMover.GetSpeed(); }
    void SetMoveMask(unsigned mask) override { mMover.SetMoveMask(mask); }
    astar::eFindResult MoveTo(int x, int y, int range, const CPOINT* window) override {
        return mMover.MoveTo(x, y, range, window);
    }
    astar::eFindResult MoveToNearest(int x, int y, int range, const CPOINT* window) override {
        return mMover.MoveToNearest(x, y, range, window);
    }
    astar::eFindResult MoveDir(float radians) override { return mMover.MoveDir(radians); }
    void MoveTo(const astar::Path& path) override { mMover.MoveTo(path); }
    void AppendPathPoint(float x, float y) override { mMover.AppendPathPoint(x, y); }
    void StopMove() override { mMover.StopMove(); }
    bool IsMoving() const override { return mMover.IsMoving(); }
    bool HasMoveRadis() const override { return mMover.HasMoveRadis(); }
    void SetMoveSuspended(bool suspended) override { mMover.SetSuspended(suspended); }
    bool IsMoveSuspended() const override { return mMover.IsSuspended(); }
    void GetPath(astar::Path& path) const override { mMover.GetPath(path); }
    void KeepMoveTrail(bool keep) override { mMover.KeepMoveTrail(keep); }
    bool IsKeepMoveTrail() const override { return mMover.IsKeepMoveTrail(); }
    bool TakeMoveTrail(astar::Path& path) override { return mMover.TakeMoveTrail(path); }
    bool InAttackRange(const CPOINT& target, int range, unsigned mask) override {
        return mMover.InAttackRange(target, range, mask);
    }
    void TeleportWithBlur(const CPOINT& target, int duration, int hold) override;

protected:
    void RenderEntity(Canvas* canvas) override;
    /// The kind's share of tick.
    virtual void Update(unsigned delta);

    // Called as the sprite mounts and dismounts.
    virtual void ResetHorseHeight(const std::string& /*mount*/) { mHorseHeight = 0; }
    virtual void ResetEffectPos() { mEffectPos = {}; }
    virtual void ResetStepAction(const std::string& /*mount*/) { mSoundActorName.clear(); }

    /// Makes the current action type the default action's.
    void PlayDefaultAction() { mCurrentActionType = LookUpActionType(mDefaultActionName); }
    uint16_t LookUpActionType(const std::string& action) const;
    /// Tells the listeners of that frame of the shown action.
    void NotifyFrame(int frame);
    void Report(QVUSA_TYPE type);

    std::string mModelName;
    std::string mDefaultActionName;
    std::string mCurrentActionName;  ///< Empty while the default action shows.
    int mFrame = 0;
    int16_t mTitleOffset = 0;
    int mWaterSurfaceType = 0;
    bool mRiding = false;
    int mHorseHeight = 0;  ///< 0 unless riding.
    CPOINT mEffectPos;

private:
    struct Teleport {
        CPOINT start;
        CPOINT target;
        unsigned startTick = 0;
        int duration = 0;
        int hold = 0;
    };
    /// Where a ghost of a teleport stands, and since when.
    struct BlurFrame {
        CPOINT position;
        unsigned tick = 0;
    };

    void AdvanceTeleport(unsigned now);
    unsigned CheckLocation();
    void RenderThroughPicture(int picture, Canvas* canvas, bool ghosts);

    MovableSpriteImp mMover;
    std::optional<Teleport> mTeleport;
    std::vector<BlurFrame> mBlurFrames;
    std::map<std::pair<int, std::string>, std::set<SpriteNotify*>> mFrameListeners;  ///< By frame and action.

    int64_t mUserId = 0;
    std::string mTitleBindSocket;
    std::string mSoundActorName;
    CPOINT mShadowSize;
    float mScale = 1;
    uint16_t mCurrentActionType = 0;
    uint8_t mAlpha = 255;
    bool mShadow = false;
    bool mScreenCoord = false;
    bool mSolidMask = false;
    bool mLocationInvalid = false;

    SpriteEffects mEffects;  ///< Last, so that the listeners of dying effects still find the rest.
};

}  // namespace Zandrel
