#pragma once

#include <map>
#include <memory>
#include <set>

#include "world/effects/C3DEffect.h"
#include "world/sprites/GMSpriteManager.h"
#include "world/sprites/Sprite.h"

namespace Zandrel {

class C3DSprite;

/// Hands the framework sprite's action events and action ends to its 3D sprite.
class C3DSpriteNotify final : public Fennibar::IEventHandler, public Fennibar::IStopHandler {
public:
    explicit C3DSpriteNotify(C3DSprite* sprite) : mSprite(sprite) {}
    void Process(const Fennibar::CVector<int>& ids) override;
    void OnStop(const Fennibar::MString& action) override;

private:
    C3DSprite* mSprite;
};

/// A sprite of the 2D world whose body is a 3D character of the game framework, drawn inside the world's tilted 3D
/// frame. Its framework sprite comes from the pool and may still load in the background: what is set meanwhile
/// (actions and speeds, scale, turn time, light, components) is kept and applied once the load completes. A 2D
/// location (x, y) at height h stands at (x, h, -y / s) in the 3D frame, s being the sine of the frame's tilt.
/// Main thread only.
class C3DSprite : public Sprite, public I3DSpriteOwner, public IEffectNotify {
public:
    C3DSprite(EngineBase* engine, const std::string& model, bool async);
    ~C3DSprite() override;

    int GetType() const override { return k3DSpriteType; }
    /// Deleted at once, or by the last mesh answer still outstanding.
    void Release() override;

    // The model.
    bool SetModel(const std::string& name, bool async) override;
    bool IsModelValid() const override;
    void On3DSpriteLoaded(Fennibar::GSprite* sprite, bool ok) override;
    /// Null when the model failed.
    Fennibar::GSprite* GetGSprite() const { return mGSprite; }
    bool IsLoading() const { return mLoading; }

    // Actions. Speeds are kept as 1 / s of the caller's s; s <= 0 counts as 1.
    bool SetDefaultAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed, bool playOnce) override;
    QVPREFETCH_RESULT PrefetchAction(const std::string&) override { return QVPR_OK; }
    void DumpAllActionNames(Fennibar::CVector<std::string>& names) const override;
    bool GetActionTimeByName(const std::string& name, float& seconds) const override;
    void GetActionEvents(const std::string& name, Fennibar::CVector<SpriteActionEvent>& events) const override;
    int GetCurrentFrame() const override { return 0; }
    int GetTotalFrame() const override { return 0; }
    /// Shows that frame of the playing action and holds it there; applied once the model is there.
    void SeekToFrame(int frame) override;
    void PauseAction() override;
    void ResumeAction() override;
    /// The framework's events, handed to the application.
    void ProcessEvent(const Fennibar::CVector<int>& ids);
    /// An action ended: back to the default action, reported to the application.
    void OnActionEnd();

    // 3D effects on sockets. Each is hung with its offset as the translation under the socket.
    /// Keeps the effect, endlessly looping; while the model loads it is hung once the model is there.
    bool SetDurativeEffectImpl(const XHardRef<C3DEffect>& effect, const CPOINT& offset, const std::string& socket,
                               bool async) override;
    /// Plays the effect, which the sprite then owns, until it stops.
    void PlayEffectImpl(C3DEffect* effect, const CPOINT& offset, int loops, const std::string& socket,
                        bool async) override;
    /// Hands a bound effect over to the other sprite's socket.
    bool MoveDurativeEffectToOtherSprite(IEffect* effect, ISprite* target, const CPOINT& offset,
                                         const std::string& socket) override;
    /// A played effect stopped: it is dropped at the next update.
    void OnStop(IEffect* effect) override;
    size_t GetBoundEffectCount() const { return mBoundEffects.size(); }
    /// The action's length at that speed, in ms; 0 when there is no such action.
    int GetActionTimeByNameAndSpeed(const std::string& name, float speed) const;

    // Components: body parts as the model's mesh parts, "model/M/body/N/N.skn".
    bool SetComponent(int layer, const std::string& name, QVCOLOR color) override;
    bool GetComponent(int layer, std::string& name) const override;
    bool GetComponentColor(int layer, bool& dye, QVCOLOR& color) const override;
    void On3DSpriteComponentPrefetch(bool ok, const std::string& file, int layer);

    // Appearance.
    void SetScale(float scale) override;
    void SetAutoRotationTimePerPI(float seconds) override;
    float GetAutoRotationTimePerPI() const override { return mTurnTime; }
    void SetLightEnable(bool on) override;
    void SetBorderEnable(bool on) override { mBorderEnabled = on; }
    void OnSetAlpha(uint8_t alpha) override;
    void OnHighlight(bool on) override;
    void OnSetVisible() override;
    void SetActive(bool active) override;
    bool IsUpdateEveryFrame() const override { return mUpdateEveryFrame; }
    void SetUpdateEveryFrame(bool on) override;

    // Sockets.
    bool IsSocketExist(const std::string& name) const override;
    bool GetSocketPos(const std::string& name, QVVECTOR3& position) const override;

    // Other 3D sprites hung on sockets. The parent owns them, moves them and draws them with itself.
    /// Hangs the child by its socket on this one's socket, with the offset under it; with `head` the child carries
    /// the title of every sprite it hangs under. False unless both are 3D sprites and the child hangs nowhere yet.
    bool AttachSprite(const std::string& socket, const std::string& childSocket, Sprite* child, const QVVECTOR3& offset,
                      int head) override;
    bool DetachSprite(Sprite* child) override;
    C3DSprite* GetParent() const { return mParent; }
    /// The hung sprite that carries the title, or null.
    C3DSprite* GetHead() const { return mHead; }
    int GetTitleOffset() const { return mTitleOffset; }
    /// Lifts the title of the sprite tree over the head, or over this sprite's own height without one.
    void ResetTitlePos();
    void RenderChildSpriteEffectFront() override;
    void RenderChildSpriteEffectBack() override;

    // The frame.
    void UpdateAction(unsigned delta) override;
    void Update3DPos() override;
    void SetLocation3D(float x, float y, float z) override;
    bool TestViewport(const CRECT& viewport) override;
    bool TestPoint(const CPOINT&, int, float) override { return true; }
    void GetBase(SortBaseRectType& base) const override;
    /// A translucent sprite first fills the depth alone, so that only its nearest surfaces show.
    void RenderSprite(bool sync, Canvas* canvas, FRECT* bounds, bool translucent) override;
    void Render3DFrontEffect() override;
    /// The screen rectangle of the character's box, in world pixels; empty while not live.
    CRECT GetDrawRect() const;
    /// The union of the draw rectangles of this sprite and of the sprites hung on it.
    FRECT GetMaxRect() const override;
    void X3DRenderCanvas(Sprite* owner, Canvas* canvas) override;
    CPOINT GetSize() override;

    /// The sine of the selected render frame's tilt.
    static float GetYScale();

protected:
    bool PlayActionImpl(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed) override;
    bool RemoveEffectImpl(IEffect* effect) override;
    bool ChangeEffectOffsetImpl(IEffect* effect, const CPOINT& offset) override;

private:
    struct C3DEffectStruct {
        XHardRef<C3DEffect> effect;
        std::string socket;
        CPOINT offset;
    };

    struct AttachSpriteSockets {
        std::string socket;       ///< On this sprite.
        std::string childSocket;  ///< On the child.
        QVVECTOR3 offset;
    };

    struct ComponentParam {
        std::string name;
        QVCOLOR color;
    };

    bool IsLive() const { return mGSprite && !mLoading; }
    /// Calls into the framework; its assertion is reported to the application and answers false.
    template <class Call>
    bool Guarded(Call call) const;
    void RebindRes();
    bool LoadComponent(int layer, const std::string& name, QVCOLOR color);
    std::string ComponentFile(const std::string& name) const;
    void PutOffAllComponent();
    void ReleaseAll();
    /// Takes every bound effect off the model and forgets them.
    void DropAllEffects();
    bool AttachEffect(C3DEffect& effect, const CPOINT& offset, const std::string& socket, bool async);
    /// Hangs the child's framework sprite on ours, or on the models' default places when the sockets fail.
    void LinkChild(C3DSprite& child, const AttachSpriteSockets& sockets, const char* failed, const char* lost);
    /// Gives the character node this sprite's scale. A node hung on `carrier` is scaled by the carrier's node too, so
    /// it takes only what the carrier lacks: a carried sprite stands at the size it has alone.
    void ApplyScale(const C3DSprite* carrier);
    void ReleaseChildren();
    /// Hands the head on to every sprite up the parent chain.
    void SetHead();
    void WidenMaxRect(FRECT& rect) const;
    /// Draws what the attacks cast by this sprite and the sprites it carries show, where the sprite is drawn.
    void RenderAttacks(bool effects, bool others);
    bool UpdateState() const;
    void PushPopUpdateQueue(bool wasQueued);
    Fennibar::_GVector3 Mapped3DPosition() const;
    Fennibar::_GVector2 MappedFacing() const;
    static bool OnComponentAnswer(bool ok, const Fennibar::MString& file, int layer, void* context);

    std::unique_ptr<C3DSpriteNotify> mNotify;
    Fennibar::GSprite* mGSprite = nullptr;
    float mDefaultSpeed = 1;
    float mCurrentSpeed = 1;
    float mTurnTime = 0;
    C3DSprite* mParent = nullptr;
    std::map<Sprite*, AttachSpriteSockets> mChildren;
    C3DSprite* mHead = nullptr;
    std::map<int, ComponentParam> mComponents;
    std::map<IEffect*, C3DEffectStruct> mBoundEffects;
    std::vector<IEffect*> mStoppedEffects;
    std::set<int> mRequiredLayers;
    bool mLoading = false;
    bool mActive = true;
    bool mUpdateEveryFrame = false;
    bool mVisibleState = true;
    int mPendingSeekFrame = -1;
    int mElapsed = 0;
    int mActionTime = 0;
    bool mReleased = false;
    uint8_t mPendingComponentLoads = 0;
    bool mLightEnabled = false;
    bool mBorderEnabled = true;
    bool mPlayOnce = false;
    float mHeight = 0;
};

}  // namespace Zandrel
