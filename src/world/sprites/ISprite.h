#pragma once

#include <cstdint>
#include <string>

#include "base/containers/CVector.h"
#include "engine/XHardRef.h"
#include "engine/geometry/Color.h"
#include "engine/geometry/Direction.h"
#include "world/Renderable.h"
#include "world/anim/AniTypes.h"
#include "world/path/Point.h"
#include "world/sprites/SpriteTypes.h"

namespace Zandrel {

class C3DEffect;
class IEffect;
class Sprite;
struct SortBaseRectType;

/// The one interface to everything that stands in the 2D world, for the world, the camera and the scripts. An operation
/// that a kind of sprite lacks does nothing and gives the answer written here. Positions are world pixels and times
/// milliseconds, unless said otherwise. The world owns its sprites and ends them with Release. Main thread only.
class ISprite : public Renderable {
public:
    using Renderable::Renderable;

    int GetType() const override { return kComponentSpriteType; }
    virtual void Release() { delete this; }

    /// The application's id, which it passes to the scripts with every report.
    virtual void SetUserID(int64_t) {}
    virtual int64_t GetUserID() const { return -1; }

    // ---- Place and facing

    virtual CPOINT GetLocation() const { return {}; }
    virtual CPOINT GetLogicLocation() const { return {}; }
    virtual void SetLocation3D(float /*x*/, float /*y*/, float /*z*/) {}
    /// Both from a logic waypoint.
    virtual void SetLocationDirection(const astar::Point&) {}
    virtual void SetDirection(QVDIRECTION) {}
    /// Faces that point.
    virtual void SetDirection(int /*x*/, int /*y*/) {}
    virtual QVDIRECTION GetDirection() const { return QVDIR_BOTTOM; }
    virtual FPOINT GetVectorDirection() const { return {}; }
    /// Makes GetDirection answer only diagonals.
    virtual void SetOnly4Dir(bool) {}
    virtual bool IsOnly4Dir() const { return false; }
    virtual void SetAutoRotationTimePerPI(float) {}
    virtual float GetAutoRotationTimePerPI() const { return 0; }

    // ---- Appearance

    virtual void SetVisible(bool) {}
    virtual bool IsVisible() const { return false; }
    virtual void SetEntityVisible(bool) {}
    virtual bool IsEntityVisible() const { return false; }
    virtual void SetTitleVisible(bool) {}
    virtual bool IsTitleVisible() const { return false; }
    virtual void SetAlpha(uint8_t) {}
    virtual uint8_t GetAlpha() const { return 0; }
    /// Effects that are attached already keep their scale.
    virtual void SetScale(float) {}
    virtual float GetScale() const { return 0; }
    /// Draws the sprite as translucent as the settings' mask alpha says.
    virtual void SetSolidMask(bool) {}
    virtual bool IsSolidMask() const { return false; }
    virtual void SetHighlight(bool) {}
    virtual bool IsHighlight() const { return false; }
    virtual void EnableShadow(bool) {}
    virtual bool IsEnableShadow() const { return false; }
    virtual void SetShadowSize(const CPOINT&) {}
    virtual CPOINT GetShadowSize() const { return {}; }
    virtual void SetLightEnable(bool) {}
    virtual void SetBorderEnable(bool) {}
    virtual void SetSpriteIncline(float) {}
    virtual void SetTitleBindSocket(const std::string&) {}
    virtual std::string GetTitleBindSocket() const { return {}; }
    /// How far above the feet the title and speech bubbles go.
    virtual int GetBubbleItemOffset() const { return -1; }
    virtual CPOINT GetSize() { return {}; }
    virtual FRECT GetMaxRect() const { return {}; }

    // ---- The model and what it wears. Layers count from 0.

    virtual bool SetModel(const std::string& /*name*/, bool /*async*/) { return false; }
    virtual bool IsModelValid() const { return false; }
    virtual const std::string& GetModelName() const { return NoName(); }
    /// An empty name takes the layer's component off. False for an unknown layer or component.
    virtual bool SetComponent(int /*layer*/, const std::string& /*name*/, QVCOLOR) { return false; }
    virtual bool GetComponent(int /*layer*/, std::string& /*name*/) const { return false; }
    /// The colour multiplies the layer's pictures, or dyes them.
    virtual bool SetComponentColor(int /*layer*/, bool /*dye*/, QVCOLOR) { return false; }
    virtual bool GetComponentColor(int /*layer*/, bool& /*dye*/, QVCOLOR&) const { return false; }
    virtual void SetComponentAniReleaseFlag(QVANI_RELEASE_FLAG) {}
    /// Lifts the rider by the height of that mount; an empty name dismounts.
    virtual void SetRideName(const std::string&) {}
    /// The bounds between which effect layers pulse.
    virtual void SetMinMaxEffectAlpha(float /*min*/, float /*max*/) {}
    virtual float GetMinEffectAlpha() const { return 0; }
    virtual float GetMaxEffectAlpha() const { return 0; }

    // ---- Actions. The default action loops; a played one shows once in its place. `speed` multiplies the duration.

    virtual bool SetDefaultAction(const std::string& /*name*/, QVSPRITE_ACTION_LOAD_TYPE, float /*speed*/,
                                  bool /*playOnce*/) {
        return true;
    }
    virtual const std::string& GetDefaultAction() const { return NoName(); }
    /// An empty name returns to the default action. False when the action is unknown or not loaded far enough.
    virtual bool PlayAction(const std::string& /*name*/, QVSPRITE_ACTION_LOAD_TYPE, float /*speed*/) { return false; }
    virtual const std::string& GetCurActionName() const { return NoName(); }
    /// Starts loading the action's animations, and answers how far they are.
    virtual QVPREFETCH_RESULT PrefetchAction(const std::string&) { return QVPR_ASYNC_LOADING; }
    /// Keeps the action's animations in memory until ReleaseAction.
    virtual void HoldAction(const std::string&) {}
    virtual void ReleaseAction(const std::string&) {}
    virtual void DumpAllActionNames(Fennibar::CVector<std::string>&) const {}
    virtual bool GetActionTimeByName(const std::string&, float& /*seconds*/) const { return false; }
    virtual void GetActionEvents(const std::string&, Fennibar::CVector<SpriteActionEvent>&) const {}
    virtual int GetCurrentFrame() const { return -1; }
    virtual int GetTotalFrame() const { return -1; }
    virtual void SeekToFrame(int) {}
    virtual void PauseAction() {}
    virtual void ResumeAction() {}

    /// The listener is not owned, and must be deregistered before it goes.
    virtual void RegisterFrameNotify(SpriteNotify*, const std::string& /*action*/, int /*frame*/) {}
    virtual void DeregisterFrameNotify(SpriteNotify*, const std::string& /*action*/, int /*frame*/) {}
    virtual void ClearAllNotify() {}

    // ---- Sound; the settings are kept, but sprites play none.

    virtual void EnableStepSound(bool) {}
    virtual bool IsStepSoundEnable() const { return false; }
    virtual const std::string& GetSoundActorName() const { return NoName(); }
    virtual void SetActionSoundPriority(short) {}
    virtual short GetActionSoundPriority() const { return 0; }

    // ---- Effects. The sprite owns them, also those it is handed; `flags` are QVSPRITE_EFFECT_FLAG bits.

    /// Plays an effect `loops` times and then deletes it.
    virtual void PlayEffect(const std::string& /*name*/, int /*x*/, int /*y*/, int /*loops*/, unsigned /*flags*/,
                            uint8_t /*soundType*/) {}
    virtual void PlayEffect(IEffect*, int /*x*/, int /*y*/, int /*loops*/, unsigned /*flags*/, uint8_t /*soundType*/) {}
    // These stay until RemoveDurativeEffect. The answer is null for an effect that cannot be loaded.
    virtual IEffect* SetDurativeEffect(const std::string& /*name*/, const CPOINT& /*offset*/, unsigned /*flags*/) {
        return nullptr;
    }
    virtual void SetDurativeEffect(IEffect*, const CPOINT& /*offset*/, unsigned /*flags*/) {}
    // The socket forms take 3D effects only, which hang on a socket of a 3D model.
    virtual void PlayEffect(const std::string& /*name*/, const CPOINT& /*offset*/, int /*loops*/,
                            const std::string& /*socket*/, bool /*async*/) {}
    virtual void PlayEffect(IEffect*, const CPOINT& /*offset*/, int /*loops*/, const std::string& /*socket*/,
                            bool /*async*/) {}
    virtual IEffect* SetDurativeEffect(const std::string& /*name*/, const CPOINT& /*offset*/,
                                       const std::string& /*socket*/, bool /*async*/) {
        return nullptr;
    }
    virtual IEffect* SetContinueEffect(const std::string& /*start*/, const std::string& /*loop*/,
                                       const std::string& /*end*/, int /*totalTime*/, const CPOINT& /*offset*/,
                                       unsigned /*flags*/) {
        return nullptr;
    }
    virtual IEffect* SetTextEffect(const std::string& /*text*/, const CPOINT& /*offset*/) { return nullptr; }
    virtual void RemoveDurativeEffect(IEffect*) {}
    virtual void SetDurativeEffectPos(IEffect*, const CPOINT& /*offset*/) {}
    virtual bool ChangeEffectOffset(IEffect*, const CPOINT& /*offset*/) { return false; }
    virtual bool MoveDurativeEffectToOtherSprite(IEffect*, ISprite* /*target*/, const CPOINT& /*offset*/,
                                                 const std::string& /*socket*/) {
        return false;
    }
    /// The point that QVSPREFFFLAG_BIND_EFF_POS means, relative to the feet.
    virtual CPOINT GetEffectPos() const { return {}; }
    /// The binding file of slot 0 or 1, which drives the effects with QVSPREFFFLAG_BIND_WEAPON_0 or _1.
    virtual bool SetBindFile(int /*slot*/, const std::string& /*path*/) { return false; }
    virtual std::string GetBindFile(int /*slot*/) const { return {}; }

    // ---- Movement; MovableSpriteImp says more. Ranges and paths are in logic pixels.

    virtual void SetMoveSpeed(float /*logicPixelsPerMillisecond*/) {}
    virtual float GetMoveSpeed() const { return 0; }
    /// The obstacle bits that block this sprite.
    virtual void SetMoveMask(unsigned) {}
    virtual astar::eFindResult MoveTo(int /*x*/, int /*y*/, int /*range*/, const CPOINT* /*window*/) {
        return astar::kNoPath;
    }
    virtual astar::eFindResult MoveToNearest(int /*x*/, int /*y*/, int /*range*/, const CPOINT* /*window*/) {
        return astar::kNoPath;
    }
    virtual astar::eFindResult MoveDir(float /*radians*/) { return astar::kNoPath; }
    virtual void MoveTo(const astar::Path&) {}
    virtual void AppendPathPoint(float /*x*/, float /*y*/) {}
    virtual void StopMove() {}
    virtual bool IsMoving() const { return false; }
    /// Whether it walks in a free direction, after MoveDir.
    virtual bool HasMoveRadis() const { return false; }
    virtual void SetMoveSuspended(bool) {}
    virtual bool IsMoveSuspended() const { return false; }
    virtual void GetPath(astar::Path&) const {}
    virtual void KeepMoveTrail(bool) {}
    virtual bool IsKeepMoveTrail() const { return false; }
    virtual bool TakeMoveTrail(astar::Path&) { return false; }
    virtual bool InAttackRange(const CPOINT& /*target*/, int /*range*/, unsigned /*mask*/) { return false; }
    /// Glides to the target in `duration`, leaving ghosts that fade over `hold`.
    virtual void TeleportWithBlur(const CPOINT& /*target*/, int /*duration*/, int /*hold*/) {}

    // ---- For the world

    virtual void UpdateAction(unsigned /*delta*/) {}
    virtual void SetActive(bool) {}
    virtual bool TestViewport(const CRECT&) { return false; }
    virtual void GetBase(SortBaseRectType&) const {}
    virtual void SetMouseTestMode(QVMOUSE_TEST_MODE) {}
    virtual QVMOUSE_TEST_MODE GetMouseTestMode() const { return QVTM_ALPHA; }
    /// For a point that lies in one of the sprite's rectangles on the canvas.
    virtual bool TestPoint(const CPOINT&, int /*tolerance*/, float /*alphaThreshold*/) { return false; }
    /// Draws the model alone. With `sync` what is missing is loaded first. The canvas and `bounds`, which receives
    /// what was covered on the screen, may be null.
    virtual void RenderSprite(bool /*sync*/, Canvas*, FRECT* /*bounds*/, bool /*translucent*/) {}

    // ---- For sprites with 3D models, which have sockets and carry other sprites

    virtual bool IsUpdateEveryFrame() const { return false; }
    virtual void SetUpdateEveryFrame(bool) {}
    virtual void Update3DPos() {}
    virtual bool IsSocketExist(const std::string&) const { return false; }
    virtual bool GetSocketPos(const std::string&, QVVECTOR3&) const { return false; }
    virtual bool AttachSprite(const std::string& /*socket*/, const std::string& /*childSocket*/, Sprite* /*child*/,
                              const QVVECTOR3& /*offset*/, int /*flags*/) {
        return false;
    }
    virtual bool DetachSprite(Sprite*) { return false; }
    virtual void X3DRenderCanvas(Sprite* /*owner*/, Canvas*) {}
    virtual void Render3DFrontEffect() {}
    virtual void RenderChildSpriteEffectFront() {}
    virtual void RenderChildSpriteEffectBack() {}
    virtual bool SetDurativeEffectImpl(const XHardRef<C3DEffect>&, const CPOINT& /*offset*/,
                                       const std::string& /*socket*/, bool /*async*/) {
        return false;
    }
    virtual void PlayEffectImpl(C3DEffect*, const CPOINT& /*offset*/, int /*loops*/, const std::string& /*socket*/,
                                bool /*async*/) {}

protected:
    static const std::string& NoName() {
        static const std::string kNone;
        return kNone;
    }

    virtual bool PlayActionImpl(const std::string& /*name*/, QVSPRITE_ACTION_LOAD_TYPE, float /*speed*/) {
        return false;
    }
    // Asked about effects that the sprite base does not know.
    virtual bool RemoveEffectImpl(IEffect*) { return false; }
    virtual bool ChangeEffectOffsetImpl(IEffect*, const CPOINT& /*offset*/) { return false; }

    virtual void OnSetAlpha(uint8_t) {}
    virtual void OnSetVisible() {}
    virtual void OnHighlight(bool) {}
};

}  // namespace Zandrel
