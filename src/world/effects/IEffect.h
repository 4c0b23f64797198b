#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry/Color.h"
#include "world/Renderable.h"
#include "world/anim/AniTypes.h"

namespace XMLIO {
class CINode;
class CONode;
}  // namespace XMLIO

namespace Zandrel {

class IEffect;
class IParticleEffect;
class ParticleEffect;

enum QVPLAY_MODE : int {
    QVPM_LOOP,     ///< Without end.
    QVPM_LOOPNUM,  ///< A number of loops.
    QVPM_TIME,     ///< A total time.
};

enum QVEFFECT_STATE : int {
    QVES_PLAYING,
    QVES_PAUSE,
    QVES_STOP,   ///< The resources are ready.
    QVES_EMPTY,  ///< There are no resources.
};

enum QVEFFECT_ASSURE_RES_RESULT : int { QVEARR_RESREADY, QVEARR_LOADING, QVEARR_LOAD_ERROR };

/// What of an effect follows the world's scale: nothing, its position, or its size too.
enum QVEFFECT_SCALE_TYPE : int { QVEST_NOSCALE, QVEST_ONLY_SCALE_POS, QVEST_ALLSCALE };

/// What an effect's GetType answers.
enum QVEFFECT_TYPE : int { QVET_ANI, QVET_PARTICLE, QVET_AUDIO, QVET_GEFFECT, QVET_LISTEFFECT, QVET_3D };
/// The type of an effect that shows a GUI window.
inline constexpr int kWindowEffectType = 6;

/// Hears what becomes of effects. Inside a callback a listener may remove or delete any listener, itself included,
/// and, except in OnDelete, delete the effect. A deleted listener leaves its effects by itself.
class IEffectNotify {
public:
    IEffectNotify() = default;
    IEffectNotify(const IEffectNotify&) = delete;
    IEffectNotify& operator=(const IEffectNotify&) = delete;
    virtual ~IEffectNotify();

    virtual void OnStop(IEffect*) {}
    /// After each loop that was played to its end.
    virtual void OnEnd(IEffect*) {}
    /// From the effect's destructor: only its address is still of use.
    virtual void OnDelete(IEffect*) {}
    virtual void OnAsyncLoaded(IEffect*, bool /*ok*/) {}

private:
    friend class IEffect;

    std::vector<IEffect*> mSubjects;
};

/// Any visible or audible effect. Its owner has the EffectManager create it, calls AssureResource, and then Update and
/// one of the render operations in every frame. Most kinds start to play once their resources are ready. Times are in
/// milliseconds. Main thread only.
class IEffect : public Renderable {
public:
    explicit IEffect(EngineBase* engine, std::string name = {});
    ~IEffect() override;

    /// A QVEFFECT_TYPE.
    int GetType() const override = 0;
    /// As it was given to the EffectManager.
    const std::string& GetName() const { return mName; }

    // ---- Resources

    /// A QVEFFECT_ASSURE_RES_RESULT. QVEARR_LOADING ends with OnAsyncLoaded to the listeners.
    virtual int AssureResource(bool async) = 0;
    /// Gives a stopped effect's resources back.
    virtual void Release() = 0;
    /// Keeps cached resources from being collected while the effect lives.
    virtual void HoldRes() {}
    /// For the kinds that would otherwise wait for Play.
    void SetAutoPlayAfterAsyncLoad(bool on) { mAutoPlay = on; }

    /// The kind's attributes on a clip element; 0 is success.
    virtual int LoadAttribute(const XMLIO::CINode& clip) = 0;
    virtual int SaveAttribute(XMLIO::CONode&) { return 0; }

    // ---- Listeners, which are not owned. Null is ignored.

    virtual void AddNotify(IEffectNotify* listener);
    virtual void RemoveNotify(IEffectNotify* listener);
    virtual void ClearNotify();

    // ---- Playing. Each of the four answers false, and changes nothing, in a state that does not allow it.

    virtual bool Play();
    virtual bool Stop();
    virtual bool Pause();
    virtual bool Resume();
    virtual QVEFFECT_STATE GetPlayState() const { return mState; }

    /// OnUpdate with the time scaled by the play speed.
    bool Update(unsigned milliseconds);
    /// False when the effect stopped itself, or a listener deleted it.
    virtual bool OnUpdate(unsigned milliseconds) = 0;
    void SetPlaySpeed(float speed) { mPlaySpeed = speed; }

    virtual QVPLAY_MODE GetPlayMode() const { return mPlayMode; }
    virtual void SetPlayMode(QVPLAY_MODE mode) { mPlayMode = mode; }
    /// A negative count means without end.
    virtual bool SetLoopNum(int count);
    virtual bool SetPlayTime(unsigned milliseconds);
    /// Both are -1 without end; the count is 0 in QVPM_TIME.
    virtual int GetLoopNum() const;
    virtual int GetPlayTime() const;
    /// The length of one loop.
    virtual int GetPlayOnceTime() const = 0;
    virtual float GetEffectTime() { return 0; }

    // ---- Drawing. The back part goes behind the sprite that carries the effect, the front part before it.

    bool RenderMid(Canvas* canvas) override { return Render(canvas); }
    virtual bool RenderFront(Canvas* canvas) { return Render(canvas); }
    virtual bool RenderBack(Canvas*) { return false; }

    // ---- Placing. The effect stands at location + translation; the translation belongs to a parent effect.

    void SetLocation(const CPOINT& location) override { mLocation = location; }
    const CPOINT& GetLocation() const { return mLocation; }
    void SetTranslation(const FPOINT& translation) { mTranslation = translation; }
    const FPOINT& GetTranslation() const { return mTranslation; }
    /// In screen coordinates rather than the world's.
    virtual void SetScreenCrood(bool on) = 0;
    virtual bool IsScreenCrood() const = 0;

    virtual void SetDirection(QVDIRECTION direction) { mDirection = direction; }
    /// The direction nearest to a vector; QVDIR_TOP for the zero vector.
    virtual void SetDirection(const FPOINT& vector);
    virtual void SetDirection(QVDIRECTION direction, const FPOINT& /*vector*/) { mDirection = direction; }
    virtual QVDIRECTION GetDirection() const { return mDirection; }
    virtual void SetRotationRadian(float radians) { mRotation = radians; }
    virtual float GetRotationRadian() const { return mRotation; }
    virtual void SetScale(float x, float y) { mScale = {x, y}; }
    void SetScale(const FPOINT& scale) { SetScale(scale.x, scale.y); }
    virtual FPOINT GetScale() const { return mScale; }
    virtual void SetScaleType(QVEFFECT_SCALE_TYPE type) = 0;
    virtual QVEFFECT_SCALE_TYPE GetScaleType() const = 0;

    /// Both are relative to the location. False when the effect has no base line.
    virtual CRECT GetRelBouningBox() const { return mBoundingBox; }
    virtual bool GetBase(QVBase& base) = 0;
    virtual void SetEffectBindType(QVEFFECT_BIND_TYPE type) = 0;
    virtual QVEFFECT_BIND_TYPE GetEffectBindType() const = 0;

    // ---- Colour

    virtual void SetVertexColor(QVCOLOR color) = 0;
    virtual QVCOLOR GetVertexColor() const = 0;
    /// From 0, unseen, to 1, opaque.
    virtual void SetTransparent(float alpha) = 0;
    virtual float GetTransparent() const = 0;
    /// Factors on blue, green, red and alpha, by which a parent effect tints this one.
    virtual void Colorate(const QVVECTOR4& factors) = 0;
    virtual QVVECTOR4 GetColorate() const = 0;

    // ---- Of use to some kinds only

    virtual IParticleEffect* TryConvertToParticle() { return nullptr; }
    virtual const IParticleEffect* TryConvertToParticle() const { return nullptr; }
    virtual ParticleEffect* TryConvertToParticleEffect() { return nullptr; }
    virtual const ParticleEffect* TryConvertToParticleEffect() const { return nullptr; }

    virtual void SetLocation3D(float, float, float) {}
    virtual void Set3DScale(float, float, float) {}
    virtual void SetRibbonTarget(float, float, float) {}
    virtual void SetRibbonUVScale(float, float) {}

    virtual void SetSoundType(uint8_t) {}
    virtual uint8_t GetSoundType() const { return 0; }
    virtual void SetSoundPriority(short) {}
    virtual short GetSoundPriority() const { return 0; }
    virtual void RemoveAudio() {}

protected:
    /// On the stack, for code that goes on after listeners were called: tells whether the effect still exists.
    class Watch {
    public:
        explicit Watch(IEffect& effect) : mEffect(&effect), mOuter(effect.mWatches) { effect.mWatches = this; }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() {
            if (mEffect) mEffect->mWatches = mOuter;
        }

        bool IsAlive() const { return mEffect != nullptr; }

    private:
        friend class IEffect;

        IEffect* mEffect;
        Watch* mOuter;
    };

    /// Each answers false when a listener deleted the effect, which must then not be touched. Stop calls NotifyStop.
    bool NotifyStop();
    bool NotifyEnd();
    bool NotifyAsyncLoadResult(bool ok);
    void NotifyDelete();

    /// Adds an update's time to mElapsed and answers what counted: nothing of the first update after Play.
    unsigned Advance(unsigned milliseconds);

    enum class LoopEnd {
        kAgain,        ///< The next loop begins, with mElapsed at 0.
        kInterrupted,  ///< A listener changed the play state.
        kOver,         ///< The effect has stopped, and may be gone.
    };
    /// Ends a loop of a kind for which QVPM_TIME means one loop.
    LoopEnd EndLoop();

    FPOINT GetPosition() const { return mLocation.ToFloat() + mTranslation; }

    CRECT mBoundingBox;
    std::string mName;
    QVPLAY_MODE mPlayMode = QVPM_LOOPNUM;
    int mPlayValue = 1;  ///< The loops or the time, as the mode says; -1 without end.
    float mPlaySpeed = 1;
    CPOINT mLocation;
    FPOINT mTranslation;
    FPOINT mScale{1, 1};
    float mRotation = 0;
    QVDIRECTION mDirection = QVDIR_TOP;
    QVEFFECT_STATE mState = QVES_EMPTY;
    int mLoopsDone = 0;
    int mElapsed = -1;  ///< Within the current loop; negative before the first update.
    bool mAutoPlay = false;

private:
    friend class IEffectNotify;

    template <class Event>
    bool Send(Event event);

    std::set<IEffectNotify*> mListeners;
    Watch* mWatches = nullptr;
};

}  // namespace Zandrel
